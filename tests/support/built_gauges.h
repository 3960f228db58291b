// The deliverable modules of this build, as configuring listed them from the
// folders of gauges/: the first field of each line of gauge_modules.txt in
// the build folder, where every test runs. Tests that go over every module
// read them here, so that a new gauge folder is among them with no edit.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace test {

inline std::vector<std::string> BuiltGaugeModules() {
    std::vector<std::string> modules;
    std::ifstream listing("gauge_modules.txt");
    for (std::string line; std::getline(listing, line);)
        if (!line.empty()) modules.push_back(line.substr(0, line.find('\t')));
    return modules;
}

}  // namespace test

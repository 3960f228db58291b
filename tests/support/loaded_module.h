// Loads a built module through the stand-in host for a test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gauge.h"
#include "host.h"
#include "gauge_module.h"
#include "raw_record.h"

namespace test {

// Built modules are found relative to the build directory, where CTest runs;
// the host's test-only modules are in "fixtures".
inline std::string ModulePath(const std::string& deliverable, const std::string& folder = "modules") {
    return folder + "/" + deliverable + ".gau";
}

struct LoadedModule {
    host::Host host;
    std::unique_ptr<host::GaugeModule> module;

    explicit LoadedModule(const std::string& deliverable, const std::string& folder = "modules") {
        host.pass_sounds_on = false;
        host::Result<std::unique_ptr<host::GaugeModule>> loaded =
            host::GaugeModule::Load(host, ModulePath(deliverable, folder));
        if (loaded)
            module = std::move(*loaded);
        else
            ADD_FAILURE() << loaded.message();
    }
    Raw linkage() const { return Raw(module->linkage()); }
    Raw header() const { return linkage().at(0x18); }
    Raw root() const { return header().at(0x08).at(0); }
    // The chain from the root, in drawing order: element i of the chain.
    Raw chain(int index) const {
        Raw element = root();
        for (int i = 0; i < index; ++i) element = element.at(0x28).at(0);
        return element;
    }
};

}  // namespace test

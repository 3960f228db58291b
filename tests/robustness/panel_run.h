// All five modules on one panel in one host, driven at random: hostile
// variable values, clicks of every kind inside and outside the gauges,
// service numbers of every sign, first-generation gauges installed and killed
// and second-generation ones restarted. After every step every check runs:
// the host's fault log, the modules' memory against what it held at load, the
// state cells against the reference models, texts, readings and pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "state_cells.h"

namespace test {

class PanelRun {
public:
    // Loads the five modules afresh, so that every seed starts from load.
    PanelRun(uint32_t seed, const TransponderCells& transponder, const RadioCells& radio);
    ~PanelRun();

    // One random action and every check after it; failures go to the current test.
    void Step();
    // What the run has reached so far: clicks taken, IDENT periods ended...
    std::string Summary() const;
    // The latest actions, oldest first, for a failure message.
    std::string Recent() const;

private:
    class Driver;
    std::unique_ptr<Driver> driver_;
};

}  // namespace test

// KAVORN_FUEL's seven routines: which services they call, in which order,
// with which arguments; the capacity is initialized once and looked up after
// every element update.
#include <gtest/gtest.h>

#include "frame_checks.h"

namespace {

using namespace test;

TEST(FuelRoutines, InstallHandsOverTheImageSizeOnlyAfterInstallElements) {
    LoadedModule loaded{"KAVORN_FUEL"};
    ExpectInstallSequence(loaded, 302, 302);
}

TEST(FuelRoutines, EachRoutineCallsItsServicesInOrder) {
    LoadedModule loaded{"KAVORN_FUEL"};
    ExpectFirstGenerationRoutines(loaded, {290}, {290});
}

}  // namespace

// LUNDAR_TRIM's seven routines: which services they call, in which order,
// with which arguments. The gauge has no variable of its own, so nothing is
// initialized or looked up beside the element tree.
#include <gtest/gtest.h>

#include "frame_checks.h"

namespace {

using namespace test;

TEST(TrimRoutines, InstallHandsOverTheImageSizeOnlyAfterInstallElements) {
    LoadedModule loaded{"LUNDAR_TRIM"};
    ExpectInstallSequence(loaded, 64, 225);
}

TEST(TrimRoutines, EachRoutineCallsItsServicesInOrder) {
    LoadedModule loaded{"LUNDAR_TRIM"};
    ExpectFirstGenerationRoutines(loaded, {}, {});
}

}  // namespace

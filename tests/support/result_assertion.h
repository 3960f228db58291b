// A host Result or Status as a test's assertion: it holds, or the failure
// shows its message.
#pragma once

#include <gtest/gtest.h>

namespace test {

template <typename R>
testing::AssertionResult Ok(const R& result) {
    if (result) return testing::AssertionSuccess();
    return testing::AssertionFailure() << result.message();
}

}  // namespace test

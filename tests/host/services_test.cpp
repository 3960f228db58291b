// The services table: a position the host does not offer ends the call that
// reached it, as a fault would, naming the position, because a module that
// calls one has broken the interface and its stack cannot be trusted
// afterwards; and the one host the services report to.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host.h"

namespace {

TEST(HostServices, UnofferedPositionsEndTheCallNamingThePosition) {
    for (int position : {0, 1, 23, 30, 35, 37, 39}) {
        SCOPED_TRACE(position);
        host::Host host;
        auto* slots = reinterpret_cast<void**>(host.services());
        bool returned = false;
        host::Status outcome = host.guard().Run([&] {
            host.guard().Call(host::CallSite{.kind = host::CallSite::kRoutine, .routine = host::Routine::kUpdate}, [&] {
                reinterpret_cast<void(__stdcall*)()>(slots[position])();
                returned = true;
            });
        });
        EXPECT_FALSE(returned);
        ASSERT_FALSE(outcome.ok());
        EXPECT_TRUE(outcome.error().gauge_stopped());
        const std::string& failure = outcome.message();
        EXPECT_NE(
            failure.find("called services position " + std::to_string(position) + ", which this host does not offer"),
            std::string::npos)
            << failure;
        EXPECT_NE(failure.find("in the update routine"), std::string::npos) << failure;
        EXPECT_EQ(host::ServiceName(position), "not offered");
    }
    EXPECT_EQ(host::ServiceName(38), "initialize variable");
}

TEST(HostServices, OfferedPositionsAreTheThirteenOperations) {
    host::Host host;
    auto* slots = reinterpret_cast<void**>(host.services());
    // An unoffered position's trap is a function of its own; the offered ones are distinct from every trap.
    std::set<void*> traps;
    for (int position : {0, 1, 23, 30, 35, 37, 39}) traps.insert(slots[position]);
    EXPECT_EQ(traps.size(), 7u);
    for (int position : {24, 25, 26, 27, 28, 29, 31, 32, 33, 34, 36, 38, 40}) {
        EXPECT_NE(slots[position], nullptr) << position;
        EXPECT_EQ(traps.count(slots[position]), 0u) << position;
    }
}

// A module cannot tell which host loaded it, so hosts come one at a time: one
// made after another has gone is the one the services report to, and one
// made while another lives stops the process.
TEST(HostDeathTest, OneHostLivesAtATime) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    { host::Host earlier; }
    host::Host host;
    EXPECT_EQ(&host::Host::Current(), &host);
    EXPECT_EXIT({ host::Host second; }, ::testing::ExitedWithCode(host::kTrapExitCode),
                "a second host was made while one lives");
}

}  // namespace

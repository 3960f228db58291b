// The host's side of a runner's board against a runner that breaks it
// (hostile_runner.cpp): whatever a runner writes, the host reads no further
// than the board, believes no count the message cannot hold, and stops the
// gauge with words that say so, within the hang limit, instead of
// faulting, hanging or drawing what it was told.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "canvas.h"
#include "panel.h"
#include "runner_pool.h"
#include "wide_text.h"

namespace {

constexpr double kHangSeconds = 1;
// Wine's start under an emulator on a busy machine, on top of the limit.
constexpr double kMarginSeconds = 40;

struct HostileCase {
    const char* way;
    const char* says;  // in what the host reports, "" for anything that stops it
    bool loads;        // the loading is answered as a runner answers it
};

const HostileCase kCases[] = {
    {"truncated-load", "its runner sent what the host cannot read", false},
    {"silent", "its runner did not answer within 1 s", false},
    {"huge-count", "its runner sent what the host cannot read", true},
    {"unknown-kind", "its runner sent what the host cannot read", true},
    {"long-length", "", true},
    {"exits", "its runner ended with exit code 5", true},
    {"asks-forever", "did not return within 1 s", true},
};

std::string Folder() {
    wchar_t folder[MAX_PATH];
    DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
    return length && length < MAX_PATH ? host::Utf8(folder) : ".";
}

class HostileRunner : public testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override {
        SetEnvironmentVariableW(L"HOSTILE_RUNNER", host::Wide(GetParam().way).c_str());
        host::RunnerPool::Shared().set_program(Folder() + "\\fixtures\\hostile_runner.exe");
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"HOSTILE_RUNNER", nullptr);
        host::RunnerPool::Shared().set_program(Folder() + "\\gaugerunner.exe");
    }
};

TEST_P(HostileRunner, IsStoppedAndNamedWithinTheHangLimit) {
    const HostileCase& c = GetParam();
    ULONGLONG started = GetTickCount64();
    std::string told;
    {
        host::Host host;
        host.guard().set_hang_seconds(kHangSeconds);
        host::Panel panel(host, host::Isolation::kRunners);
        host::Status placed = panel.Place("modules/KAVORN_CHT.gau", 0, 0, 0, 0);
        ASSERT_EQ(placed.ok(), c.loads) << (placed ? "" : placed.message());
        if (placed) {
            ASSERT_EQ(panel.size(), 1u);
            panel.Start();
            for (int i = 0; i < 3; ++i) panel.Frame();
            (void)panel.gauge(0).ChildAreas();
            (void)panel.gauge(0).Texts();
            host::Canvas canvas;
            canvas.Reset(panel.width(), panel.height(), 0);
            panel.Draw(canvas);
            EXPECT_TRUE(panel.gauge(0).stopped()) << "the gauge of a runner that broke its board runs on";
            for (const std::string& s : host.stopped()) told += s + "\n";
        } else {
            told = placed.message();
            EXPECT_TRUE(placed.error().gauge_stopped()) << told;
        }
    }
    EXPECT_NE(told.find(c.says), std::string::npos) << told;
    EXPECT_LT((GetTickCount64() - started) / 1000.0, kHangSeconds + kMarginSeconds);
}

INSTANTIATE_TEST_SUITE_P(EachWay, HostileRunner, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                             std::string name = info.param.way;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace

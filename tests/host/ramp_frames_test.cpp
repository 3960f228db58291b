// Ramps, in a layout and on panelhost's command line, reach their end values
// at the run's first and last frames; --frames-to writes one PNG per frame.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "file_system.h"
#include "layout_panel.h"
#include "loaded_module.h"
#include "panel_layout.h"
#include "png_image.h"
#include "result_assertion.h"
#include "scratch_file.h"
#include "tool_run.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The value the temperature needle's source held at each frame of the
// layout's run, as every front end runs a layout.
std::vector<double> NeedleValuesPerFrame(const std::string& layout_text) {
    host::Result<host::PanelLayout> layout = host::ParseLayout(layout_text, "ramp.ini");
    EXPECT_TRUE(test::Ok(layout));
    if (!layout) return {};
    // In this process: the test reads the needle's record at every frame.
    host::LayoutPanel panel(*layout, host::kDefaultHangSeconds, host::Isolation::kInProcess);
    for (const host::GaugeOutcome& outcome : panel.PlaceGauges("modules"))
        EXPECT_EQ(outcome.state, host::GaugeOutcome::kPlaced) << outcome.message;
    if (panel.panel().size() != 1) return {};
    panel.SetValues();
    test::Raw needle = test::Raw(panel.panel().gauge(0).in_process()->module().root()).at(0x28).at(0);
    std::vector<double> values;
    panel.panel().after_frame = [&] { values.push_back(needle.f64(0x3c + 0x0c)); };
    panel.Start();
    panel.RunFrames();
    EXPECT_EQ(int(values.size()), host::LayoutRunFrames(*layout));
    return values;
}

const char kRampLayout[] = "[panel]\nframes = 3\n[gauges]\nKAVORN_CHT.gau, 0, 0\n[variables]\n146 = 200..500\n";

TEST(Ramp, RunsFromTheFirstFrameToTheLast) {
    // One frame, a click (and its frame), then three: five frames in all.
    EXPECT_EQ(NeedleValuesPerFrame(std::string(kRampLayout) + "[clicks]\n5, 5\n"),
              (std::vector<double>{200, 275, 350, 425, 500}));
    // Downwards, over the fewest frames a run has: a start and its first frame.
    EXPECT_EQ(
        NeedleValuesPerFrame("[panel]\nframes = 0\n[gauges]\nKAVORN_CHT.gau, 0, 0\n[variables]\n146 = 500..200\n"),
        (std::vector<double>{200}));
    // A later setting of the same variable wins over the ramp.
    EXPECT_EQ(NeedleValuesPerFrame(std::string(kRampLayout) + "146 = 300\n"),
              (std::vector<double>{300, 300, 300, 300}));
}

TEST(Ramp, SettingsAreReadOrRefusedClearly) {
    const struct {
        const char* text;
        bool good;
        double first, last;
        const char* message;
    } cases[] = {
        {"146=200..500", true, 200, 500, ""},
        {"146 = -5.5 .. -2", true, -5.5, -2, ""},
        {"38=word:0x1200..0x1300", false, 0, 0, "a BCD word cannot ramp"},
        {"38=1200..word:0x1300", false, 0, 0, "a BCD word cannot ramp"},
        {"146=200..", false, 0, 0, "does not end in a number"},
        {"146=200..hot", false, 0, 0, "does not end in a number"},
        {"146=..500", false, 0, 0, "is not a number or a ramp FIRST..LAST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host::Result<host::VariableSetting> setting = host::ParseVariableSetting(c.text);
        ASSERT_EQ(bool(setting), c.good) << (setting ? "" : setting.message());
        if (c.good) {
            EXPECT_EQ(setting->real, c.first);
            ASSERT_TRUE(setting->ramp_to);
            EXPECT_EQ(*setting->ramp_to, c.last);
        } else {
            EXPECT_TRUE(Contains(setting.message(), c.message)) << setting.message();
        }
    }
}

// A run's first and last frames are the pictures of runs held at the ramp's
// end values; the frames are numbered from 1 and nothing of an earlier run stays.
TEST(FramesTo, WritesEveryFrameOfTheRampedRun) {
    test::ScratchFolder frames("frames");
    ASSERT_TRUE(frames.made()) << GetLastError();
    const std::string& folder = frames.path();
    std::ofstream(folder + "/frame-0009.png") << "left by an earlier run";
    std::ofstream(folder + "/notes.txt") << "the user's own";
    test::ScratchFile last("last", ".png");
    test::ToolRun run = test::RunTool(
        "panelhost", "modules/KAVORN_CHT.gau -s 146=200..500 -f 3 -c 5,5 --frames-to " + folder + " -o " + last.path());
    ASSERT_EQ(run.status, 0u) << run.output;
    EXPECT_TRUE(Contains(run.output, "wrote 5 frames to " + folder)) << run.output;
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(host::Exists(folder + "/frame-000" + std::to_string(i) + ".png")) << i;
    EXPECT_FALSE(host::Exists(folder + "/frame-0006.png"));
    EXPECT_FALSE(host::Exists(folder + "/frame-0009.png"));
    EXPECT_TRUE(host::Exists(folder + "/notes.txt"));

    auto held = [](const char* value) {
        test::ScratchFile png("held", ".png");
        test::ToolRun r = test::RunTool(
            "panelhost", std::string("modules/KAVORN_CHT.gau -f 0 -s 146=") + value + " -o " + png.path());
        EXPECT_EQ(r.status, 0u) << r.output;
        return test::ReadPng(png.path()).rgba;
    };
    std::vector<uint8_t> first = test::ReadPng(folder + "/frame-0001.png").rgba;
    std::vector<uint8_t> fifth = test::ReadPng(folder + "/frame-0005.png").rgba;
    EXPECT_TRUE(first == held("200"));
    EXPECT_TRUE(fifth == held("500"));
    EXPECT_FALSE(first == fifth);
    EXPECT_TRUE(fifth == test::ReadPng(last.path()).rgba);
}

TEST(FramesTo, RefusesAFileForAFolder) {
    test::ScratchFile file("not_a_folder", ".png", "x");
    test::ToolRun run = test::RunTool("panelhost", "modules/KAVORN_CHT.gau --frames-to " + file.path());
    EXPECT_EQ(run.status, 1u) << run.output;
    EXPECT_TRUE(Contains(run.output, file.path() + ": is a file, not a folder for the frames")) << run.output;
}

// A run of more than 1,000 frames is warned of before any is written: here
// the folder is a file, so the run ends before the first frame, and what
// was said before it shows.
TEST(FramesTo, WarnsOfMoreThanAThousandFramesBeforeWritingAny) {
    test::ScratchFile file("not_a_folder", ".png", "x");
    const struct {
        const char* frames;  // -f; the start adds one
        bool warned;
    } cases[] = {{"998", false}, {"999", false}, {"1000", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        test::ToolRun run = test::RunTool(
            "panelhost", std::string("modules/KAVORN_CHT.gau -f ") + c.frames + " --frames-to " + file.path());
        EXPECT_EQ(run.status, 1u) << run.output;
        const std::string warning = "--frames-to: " + std::to_string(std::stoi(c.frames) + 1) +
                                    " frames make as many PNG files in " + file.path();
        EXPECT_EQ(Contains(run.output, warning), c.warned) << warning << "\n" << run.output;
        EXPECT_EQ(Contains(run.output, "frames make as many"), c.warned) << run.output;
    }
}

}  // namespace

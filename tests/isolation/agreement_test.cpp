// A panel with runners shows and sends what the same panel shows and sends
// with its modules in panelhost's own process: the same picture, byte for
// byte, and the same lines (key events and sounds in order, values in
// words, warnings, faults), on panels that go through every path between
// the two processes: clicks, key events that change what the gauges read,
// placements of one module side by side and overlapping, scaled and cut off
// at the panel's edge, variables set and ramped; and the same description.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "scratch_file.h"
#include "tool_run.h"

namespace {

using test::ScratchFile;

const char kCrowded[] =
    "[panel]\nframes = 4\nbackground = 203040\n"
    "[gauges]\n"
    "modules/NAVCOM1_ORNAK.gau, 0, 0\n"
    "modules/XPDR_ORNAK.gau, 30, 90, 517, 141\n"
    "modules/KAVORN_CHT.gau, 400, 10, 150, 80\n"
    "modules/KAVORN_FUEL.gau, 480, 40, 197, 203\n"
    "modules/KAVORN_CHT.gau, 520, 160\n"
    "modules/LUNDAR_TRIM.gau, 640, -20, 61, 233\n"
    "[variables]\n146 = 250..480\n305 = 12\n23 = word:0x1850\n"
    "[clicks]\n"
    "NAVCOM1_ORNAK: 66, 117\n"    // power on
    "NAVCOM1_ORNAK: 196, 104\n"   // COM standby a MHz up
    "NAVCOM1_ORNAK: 100, 80\n"    // COM swap
    "2: 60, 50\n"                 // the transponder's mode knob, scaled
    "LUNDAR_TRIM: 30, 60, drag\n";

struct PanelRun {
    test::ToolRun tool;
    std::string picture;
};

PanelRun Panelhost(const std::string& input, const std::string& options) {
    ScratchFile png("agreement", ".png");
    PanelRun run{test::RunTool("panelhost", input + " --values -o " + png.path() + " " + options), ""};
    run.picture = test::FileBytes(png.path());
    // The file each run writes is its own: the line that names it is left out.
    size_t named = run.tool.output.find(png.path());
    if (named != std::string::npos) run.tool.output.erase(named, png.path().size());
    return run;
}

TEST(Agreement, PanelsDrawAndSendTheSameWithRunnersAsInProcess) {
    ScratchFile crowded("agreement_crowded", ".ini", kCrowded);
    const struct {
        const char* what;
        std::string input;
        std::string options;
    } cases[] = {
        {"the in-flight panel", PANELS_DIR "/in_flight.ini", ""},
        {"a crowded panel", crowded.path(), ""},
        {"a module scaled, clicked and set", "modules/XPDR_ORNAK.gau",
         "--size 300x100 -c 181,55 -c 60,50 -s 38=word:0x7700"},
        {"the bus off", PANELS_DIR "/in_flight.ini", "--bus off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRun apart = Panelhost(c.input, c.options), inside = Panelhost(c.input, c.options + " --in-process");
        EXPECT_EQ(apart.tool.status, 0u) << apart.tool.output;
        EXPECT_EQ(inside.tool.status, 0u) << inside.tool.output;
        EXPECT_FALSE(apart.picture.empty());
        EXPECT_TRUE(apart.picture == inside.picture) << "the pictures differ";
        EXPECT_EQ(apart.tool.output, inside.tool.output);
    }
}

// A module's runner works on its frame beside the others'; one whose gauge
// sends a key event in a frame is told by it and from then on goes in turn,
// so that the gauges after it see what the event did in the same frame, as
// in one process. Only the frame it first sends in may show the old value.
TEST(Agreement, AKeyEventSentInAFrameReachesTheGaugesAfterItFromTheNextFrameOn) {
    ScratchFile layout("agreement_sender", ".ini",
                       "[panel]\nframes = 5\n[gauges]\nfixtures/sets_trim_in_frames.gau, 0, 0\n"
                       "modules/LUNDAR_TRIM.gau, 130, 0\n");
    test::ScratchFolder apart("agreement_frames_apart"), inside("agreement_frames_inside");
    ScratchFile png("agreement_sender", ".png");
    for (const auto& [folder, mode] : {std::pair{&apart, ""}, std::pair{&inside, " --in-process"}}) {
        test::ToolRun run = test::RunTool(
            "panelhost", layout.path() + " -q -o " + png.path() + " --frames-to " + folder->path() + mode);
        EXPECT_EQ(run.status, 0u) << run.output;
    }
    for (int frame = 2; frame <= 6; ++frame) {
        SCOPED_TRACE(frame);
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%04d.png", frame);
        std::string drawn = test::FileBytes(apart.path() + name);
        EXPECT_FALSE(drawn.empty());
        EXPECT_TRUE(drawn == test::FileBytes(inside.path() + name)) << "the frame differs";
    }
}

TEST(Agreement, ModulesAreDescribedAlikeInARunner) {
    for (const char* module : {"KAVORN_FUEL", "LUNDAR_TRIM", "XPDR_ORNAK", "NAVCOM1_ORNAK"}) {
        SCOPED_TRACE(module);
        std::string input = std::string("--describe --json modules/") + module + ".gau";
        test::ToolRun apart = test::RunTool("panelhost", input, "", true);
        test::ToolRun inside = test::RunTool("panelhost", input + " --in-process", "", true);
        EXPECT_EQ(apart.status, 0u) << apart.errors;
        EXPECT_FALSE(apart.output.empty());
        EXPECT_EQ(apart.output, inside.output);
        EXPECT_EQ(apart.errors, inside.errors);
    }
}

}  // namespace

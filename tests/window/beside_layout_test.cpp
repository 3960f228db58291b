// The window follows its layout file and writes beside it: an edit is taken
// once the file holds still and opened to a new panel; an edit that cannot be
// read is an Error with the file and line, taken once too. Pictures go to a new file each time, the log to NAME.log.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "file_system.h"
#include "layout_follower.h"
#include "message_log.h"
#include "picture_saving.h"
#include "result_assertion.h"
#include "scratch_file.h"
#include "wide_text.h"

namespace {

constexpr char kGauge[] = "fixtures\\fixture_first_generation.gau";

// The stream is a temporary, closed at the end of the statement, so the whole text is in the file
// before the follower looks again. Binary mode keeps each \n a single byte.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(std::filesystem::path(host::Wide(path)), std::ios::binary) << text;
}

// Changed() needs two looks to report an edit: the first notices the difference, the second finds
// the file unchanged since. Open() then takes that state, whether or not it yields a panel.
TEST(LayoutFollower, AnEditIsTakenOnceItHoldsStillAndABadOneNamesItsLine) {
    test::ScratchFolder scratch("follow-test");
    ASSERT_TRUE(CopyFileA(kGauge, (scratch.path() + "\\gauge.gau").c_str(), FALSE)) << GetLastError();
    std::string layout = scratch.path() + "\\panel.ini";
    Write(layout, "[gauges]\ngauge.gau, 10, 10\n");
    panelwindow::LayoutFollower follower(layout, {"modules"});
    host::Result<std::unique_ptr<panelwindow::PanelSession>> shown = follower.Open();
    ASSERT_TRUE(test::Ok(shown));
    EXPECT_FALSE(follower.Changed()) << "as opened";

    Write(layout, "[gauges]\ngauge.gau, 40\n");
    EXPECT_FALSE(follower.Changed()) << "the first look sees it change";
    ASSERT_TRUE(follower.Changed()) << "held still since";
    host::Result<std::unique_ptr<panelwindow::PanelSession>> bad = follower.Open();
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.message().find("panel.ini:2: "), std::string::npos) << bad.message();
    // Two looks are needed, because one false could also be the first sight of a new change.
    EXPECT_FALSE(follower.Changed()) << "taken, good or not";
    EXPECT_FALSE(follower.Changed());

    // A failed edit must not stop the following: the next good one goes through the same two
    // looks.
    Write(layout, "[gauges]\ngauge.gau, 40, 20\n");
    EXPECT_FALSE(follower.Changed());
    ASSERT_TRUE(follower.Changed());
    // Destroys the first session, and its host with it, before Open() builds another.
    shown->reset();  // one host at a time
    host::Result<std::unique_ptr<panelwindow::PanelSession>> moved = follower.Open();
    ASSERT_TRUE(test::Ok(moved));
    ASSERT_EQ((*moved)->layout().gauges.size(), 1u);
    EXPECT_EQ((*moved)->layout().gauges[0].x, 40);
    EXPECT_EQ((*moved)->not_running(), 0u) << (*moved)->RunningText();
}

// Read() takes the file's state without opening a panel. The module is then replaced by a
// different one, and both looks must stay false, since a followed file would report the change at
// the second.
TEST(LayoutFollower, AModuleShownAloneIsNotFollowedAsALayout) {
    test::ScratchFolder scratch("follow-test");
    std::string module = scratch.path() + "\\gauge.gau";
    ASSERT_TRUE(CopyFileA(kGauge, module.c_str(), FALSE)) << GetLastError();
    panelwindow::LayoutFollower follower(module, {"modules"});
    ASSERT_TRUE(test::Ok(follower.Read()));
    ASSERT_TRUE(CopyFileA("fixtures\\fixture_second_generation.gau", module.c_str(), FALSE)) << GetLastError();
    EXPECT_FALSE(follower.Changed());
    EXPECT_FALSE(follower.Changed()) << "its session's rebuild watch reloads it";
}

// The free name depends on what is already on disk, so each picture is written before the next
// name is asked for; without that write the same name would come back. The log's name carries no
// number.
TEST(FilesBesideTheLayout, APictureNeverReplacesAnEarlierOneAndTheLogIsNamedAfterTheLayout) {
    test::ScratchFolder scratch("beside-test");
    std::string layout = scratch.path() + "\\in_flight.ini";
    for (const char* name : {"in_flight.png", "in_flight-2.png", "in_flight-3.png"}) {
        std::string picture = panelwindow::FreePictureName(layout);
        EXPECT_EQ(picture, scratch.path() + "\\" + name);
        Write(picture, "taken");
    }
    EXPECT_EQ(panelwindow::LogFileFor(layout), scratch.path() + "\\in_flight.log");
    // With a folder that does not exist, the log must go somewhere else, under a name that still
    // holds the layout's own and gains a panelwindow- prefix.
    std::string unwritable = scratch.path() + "\\no such folder\\in_flight.ini";
    std::string elsewhere = panelwindow::LogFileFor(unwritable);
    EXPECT_NE(elsewhere.find("panelwindow-in_flight.log"), std::string::npos) << elsewhere;
    EXPECT_EQ(elsewhere.find("no such folder"), std::string::npos) << elsewhere;
}

}  // namespace

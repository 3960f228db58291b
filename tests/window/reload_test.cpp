// A rebuilt module loaded again while the panel runs: under every placement
// of it, in their places and drawing order, with the variables kept; a file
// that does not load leaves its places empty and named with the reason, and
// the next good build brings them back. The window runs modules from private
// copies, so the module files stay free for the build to write.
#include <gtest/gtest.h>
#include <windows.h>

#include <regex>
#include <string>

#include "file_names.h"
#include "file_system.h"
#include "module_reloader.h"
#include "panel.h"
#include "panel_layout.h"
#include "panel_session.h"
#include "path_names.h"
#include "rebuild_watch.h"
#include "result_assertion.h"
#include "scratch_file.h"

namespace {

using panelwindow::FileStamp;
using panelwindow::LinesOf;
using panelwindow::RebuildWatch;

constexpr char kFirst[] = "fixtures\\fixture_first_generation.gau";
constexpr char kSecond[] = "fixtures\\fixture_second_generation.gau";
constexpr char kBroken[] = "fixtures\\not_a_gauge.dll";
constexpr char kTransponder[] = "modules\\XPDR_ORNAK.gau";
constexpr char kFaultsInUpdate[] = "fixtures\\faulty_service.gau";
constexpr char kFaultsInEntry[] = "fixtures\\faulty_entry.gau";
constexpr char kConstImportTable[] = "fixtures\\const_import_table.dll";

std::string TemporaryFolder() {
    char temporary[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, temporary);
    return length && length < MAX_PATH ? temporary : ".\\";
}

// A folder of this test's own in the temporary folder, removed with what is in it.
class Scratch {
public:
    const std::string& path() const { return folder_.path(); }
    // "Rebuilds" name by copying another module file over it.
    std::string Put(const std::string& name, const std::string& from) const {
        std::string to = path() + "\\" + name;
        EXPECT_TRUE(CopyFileA(from.c_str(), to.c_str(), FALSE)) << from << " to " << to;
        return to;
    }

private:
    test::ScratchFolder folder_{"reload-test", TemporaryFolder()};
};

TEST(RebuildWatch, AChangedFileIsReadyOnceItHoldsStill) {
    const FileStamp loaded{true, 100, 5000}, writing{true, 200, 1000}, written{true, 210, 6000}, missing{false, 0, 0},
        again{true, 300, 6000};
    struct Look {
        const char* what;
        FileStamp now;
        bool ready;
    };
    const Look looks[] = {
        {"as loaded", loaded, false},
        {"being written", writing, false},
        {"still being written", written, false},
        {"held still: ready", written, true},
        {"taken: as loaded now", written, false},
        {"removed by a clean build", missing, false},
        {"still removed", missing, false},
        {"written again", again, false},
        {"held still: ready", again, true},
        {"changed back to the first file", loaded, false},
        {"changed again before holding still", again, false},
        {"back to the file taken: nothing to do", again, false},
    };
    RebuildWatch watch(loaded);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.what);
        bool ready = watch.Ready(look.now);
        EXPECT_EQ(ready, look.ready);
        if (ready) watch.Taken(look.now);
    }
}

TEST(RebuildWatch, StampsAFilesTimeAndSize) {
    Scratch scratch;
    std::string file = scratch.Put("stamped.gau", kFirst);
    FileStamp first = panelwindow::StampOf(file);
    EXPECT_TRUE(first.exists);
    EXPECT_GT(first.size, 0u);
    scratch.Put("stamped.gau", kSecond);
    EXPECT_NE(panelwindow::StampOf(file), first);
    EXPECT_FALSE(panelwindow::StampOf(scratch.path() + "\\nothing.gau").exists);
}

// Two placements of one module with another gauge between them.
TEST(PanelReplace, EveryPlacementOfTheModuleTakesTheNewOneInItsPlace) {
    Scratch scratch;
    std::string module = scratch.Put("rebuilt.gau", kFirst);
    host::Host host;
    host.pass_sounds_on = false;
    host::Panel panel(host);
    ASSERT_TRUE(test::Ok(panel.Place(module, 10, 20, 0, 0)));
    ASSERT_TRUE(test::Ok(panel.Place(kTransponder, 200, 0, 0, 0)));
    ASSERT_TRUE(test::Ok(panel.Place(module, 700, 20, 160, 160)));
    panel.Start();
    panel.Frame();
    host.variables().SetReal(146, 432);

    ASSERT_TRUE(test::Ok(panel.Replace(module, kSecond)));
    ASSERT_EQ(panel.size(), 3u);
    for (size_t i : {0u, 2u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(panel.gauge(i).module().generation(), 2);
        EXPECT_TRUE(panel.gauge(i).started()) << "started again at once";
    }
    EXPECT_EQ(&panel.gauge(0).module(), &panel.gauge(2).module()) << "one module for both, as placed";
    EXPECT_EQ(panel.gauge(1).module().name(), "XPDR_ORNAK");
    EXPECT_EQ(panel.gauge(2).x(), 700);
    EXPECT_EQ(panel.gauge(2).width(), 160) << "the asked size kept";
    EXPECT_EQ(panel.gauge(0).width(), 120) << "a natural size is the new module's";
    EXPECT_EQ(host.variables().Real(146), 432.0) << "the variables stay";
    panel.Frame();

    host::Status broken = panel.Replace(module, kBroken);
    EXPECT_FALSE(broken);
    EXPECT_NE(broken.message().find("it exports no Linkage"), std::string::npos) << broken.message();
    ASSERT_EQ(panel.size(), 1u) << "the places of a module that did not load are empty";
    EXPECT_EQ(panel.gauge(0).module().name(), "XPDR_ORNAK");
    panel.Frame();

    ASSERT_TRUE(test::Ok(panel.Replace(module, kFirst)));
    ASSERT_EQ(panel.size(), 3u);
    EXPECT_EQ(panel.gauge(0).x(), 10) << "back in drawing order";
    EXPECT_EQ(panel.gauge(1).module().name(), "XPDR_ORNAK");
    EXPECT_EQ(panel.gauge(2).module().generation(), 1);
    EXPECT_EQ(panel.gauge(0).width(), 80);
    panel.Frame();

    host::Status other = panel.Replace(scratch.path() + "\\other.gau", kFirst);
    EXPECT_FALSE(other);
    EXPECT_NE(other.message().find("no gauge on the panel was placed from it"), std::string::npos) << other.message();
    EXPECT_EQ(panel.size(), 3u);
}

class SessionReload : public ::testing::Test {
protected:
    host::PanelLayout Layout(const std::string& text) {
        host::Result<host::PanelLayout> layout = host::ParseLayout(text, "panel.ini");
        EXPECT_TRUE(test::Ok(layout));
        if (!layout) return {};
        layout->path = scratch_.path() + "\\panel.ini";  // as if read from that file
        return *layout;
    }
    // The window looks twice a second; a rebuild is taken at the look after
    // the one that saw it change.
    std::vector<std::string> LookTwice(panelwindow::PanelSession& session) {
        EXPECT_TRUE(session.ReloadRebuiltModules().empty()) << "the first look sees the file change";
        return session.ReloadRebuiltModules();
    }
    static void ExpectLine(const std::vector<std::string>& lines, const std::string& pattern) {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(std::regex_match(lines[0], std::regex(pattern))) << lines[0];
    }

    Scratch scratch_;
};

TEST_F(SessionReload, ARebuiltModuleIsReloadedAndABrokenBuildNamedUntilAGoodOne) {
    std::string module = scratch_.Put("rebuilt.gau", kFirst);
    std::string copy;
    {
        panelwindow::PanelSession session(Layout("[gauges]\nrebuilt.gau, 0, 0\nrebuilt.gau, 100, 0\n"), "modules");
        ASSERT_EQ(session.panel().size(), 2u);
        session.Start();
        copy = session.panel().gauge(0).module().path();
        EXPECT_FALSE(panelwindow::SameFile(copy, module)) << "runs from a copy";
        EXPECT_EQ(host::FileName(copy), "rebuilt.gau") << "named as the module file";
        EXPECT_TRUE(session.ReloadRebuiltModules().empty()) << "nothing changed";

        scratch_.Put("rebuilt.gau", kSecond);
        ExpectLine(LookTwice(session), R"(\d\d:\d\d:\d\d rebuilt\.gau reloaded)");
        ASSERT_EQ(session.panel().size(), 2u);
        EXPECT_EQ(session.panel().gauge(1).module().generation(), 2);
        EXPECT_EQ(session.panel().gauge(1).module().name(), "rebuilt");
        EXPECT_FALSE(host::Exists(copy)) << "the copy unloaded is removed";
        EXPECT_TRUE(session.ReloadRebuiltModules().empty()) << "reloaded once";

        scratch_.Put("rebuilt.gau", kBroken);
        ExpectLine(LookTwice(session), R"(\d\d:\d\d:\d\d rebuilt\.gau did not reload, its gauges are not running: .*)" +
                                           std::regex_replace(module, std::regex(R"([\\.])"), R"(\$&)") +
                                           ": not a gauge module: it exports no Linkage");
        EXPECT_EQ(session.panel().size(), 0u);
        ASSERT_EQ(session.failures().size(), 2u);
        EXPECT_TRUE(std::regex_match(session.failures()[1].message,
                                     std::regex(R"(.*panel\.ini:3: did not reload at \d\d:\d\d:\d\d: .*Linkage)")))
            << session.failures()[1].message;
        session.panel().Frame();

        scratch_.Put("rebuilt.gau", kFirst);
        ExpectLine(LookTwice(session), R"(\d\d:\d\d:\d\d rebuilt\.gau reloaded)");
        EXPECT_TRUE(session.failures().empty());
        ASSERT_EQ(session.panel().size(), 2u);
        EXPECT_EQ(session.panel().gauge(0).module().generation(), 1);
        EXPECT_TRUE(session.panel().gauge(0).started());
        copy = session.panel().gauge(0).module().path();
    }
    EXPECT_FALSE(host::Exists(copy)) << "no copy left once the window closes";
    EXPECT_FALSE(host::Exists(host::FolderOf(host::FolderOf(copy))));
}

TEST_F(SessionReload, AModuleBrokenAtTheStartComesBackWithAGoodBuildAndOthersRunOn) {
    scratch_.Put("rebuilt.gau", kBroken);
    panelwindow::PanelSession session(Layout("[gauges]\nrebuilt.gau, 0, 0\nNOWHERE.gau, 0, 0\n"), "modules");
    ASSERT_EQ(session.failures().size(), 2u);
    EXPECT_NE(session.failures()[0].message.find("rebuilt.gau: not a gauge module"), std::string::npos)
        << "names the module file, not its copy: " << session.failures()[0].message;
    session.Start();
    scratch_.Put("rebuilt.gau", kSecond);
    ExpectLine(LookTwice(session), R"(\d\d:\d\d:\d\d rebuilt\.gau reloaded)");
    ASSERT_EQ(session.failures().size(), 1u) << "the missing module is still named";
    EXPECT_NE(session.failures()[0].message.find("not found"), std::string::npos);
    EXPECT_EQ(session.panel().size(), 1u);
}

// One module file rebuilt again and again under a running panel, a build a
// step. After each the strip counts the gauges that run and names each that
// does not by the user's file, never by its private copy; a build that does
// not load keeps its place at the size the gauge had, so the panel's picture
// keeps its size and nothing else on it is rescaled.
TEST_F(SessionReload, EachBuildInTurnIsCountedAndNamedAndKeepsThePanelsSize) {
    enum Outcome { kDoesNotLoad, kStops, kRuns };
    const struct {
        const char* what;
        const char* build;  // copied over the module file
        const char* told;   // the reload line after the time and file name
        Outcome outcome;
    } steps[] = {
        {"a file that is no gauge module", kBroken,
         "did not reload, its gauges are not running: .*it exports no Linkage", kDoesNotLoad},
        {"a build whose ImportTable is read-only", kConstImportTable,
         "did not reload, its gauges are not running: .*ImportTable is in a read-only section \\(\\.rdata\\).*",
         kDoesNotLoad},
        {"a good build", kSecond, "reloaded", kRuns},
        {"a build whose update faults", kFaultsInUpdate, "reloaded", kStops},
        {"a build whose entry point faults", kFaultsInEntry,
         "did not reload, its gauges are not running: .*its entry point failed.*", kDoesNotLoad},
        {"a good build again", kFirst, "reloaded", kRuns},
    };
    std::string module = scratch_.Put("rebuilt.gau", kFirst);
    panelwindow::PanelSession session(
        Layout("[gauges]\nmodules/XPDR_ORNAK.gau, 0, 0\nmodules/KAVORN_CHT.gau, 0, 120\nrebuilt.gau, 300, 200\n"),
        "modules");
    session.Start();
    ASSERT_EQ(session.RunningText(), "All 3 of 3 gauges running.");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        std::pair<int, int> size_before = session.PictureSize();
        scratch_.Put("rebuilt.gau", step.build);
        ExpectLine(LookTwice(session), R"(\d\d:\d\d:\d\d rebuilt\.gau )" + std::string(step.told));
        session.panel().Frame();
        std::vector<std::string> log = LinesOf(session.TakeLog());
        std::string running = session.RunningText();
        for (const std::string& text : log) EXPECT_EQ(text.find("panelwindow-"), std::string::npos) << text;
        EXPECT_EQ(running.find("panelwindow-"), std::string::npos) << running;
        if (step.outcome == kRuns) {
            EXPECT_EQ(running, "All 3 of 3 gauges running.");
            continue;
        }
        EXPECT_EQ(running.rfind("2 of 3 gauges running; not running:", 0), 0u) << running;
        EXPECT_NE(running.find(module), std::string::npos) << "named by the module file: " << running;
        if (step.outcome == kDoesNotLoad) {
            EXPECT_EQ(session.PictureSize(), size_before);
        }
    }
}

// The window runs a private copy of each module; the symbol file beside the
// module goes with it, so that a fault is named by its function there too.
TEST_F(SessionReload, AFaultInTheCopyIsNamedByItsFunction) {
    scratch_.Put("faulty_service.gau", kFaultsInUpdate);
    scratch_.Put("faulty_service.sym", "fixtures\\faulty_service.sym");
    panelwindow::PanelSession session(Layout("[gauges]\nfaulty_service.gau, 0, 0\n"), "modules");
    session.Start();
    session.panel().Frame();
    std::string told = session.RunningText();
    for (const std::string& line : LinesOf(session.TakeLog())) told += "\n" + line;
    EXPECT_TRUE(std::regex_search(told, std::regex(R"(faulty_service\.gau\+0x[0-9A-F]+ \(FaultyCallback\(void\*, int, )"
                                                   R"(void\*\)\+0x[0-9A-F]+, faulty_gauge\.cpp:\d+\))")))
        << told;
}

// A stopped gauge's module stays loaded, so its copy outlives the window.
// Such leftovers go when the next window starts, unless their window still
// runs; a window given the process id of an earlier one removes what that
// one left in their folder as it closes.
TEST(ModuleCopies, LeftByWindowsThatHaveEndedGoWhenTheNextStarts) {
    auto leave_copy = [](DWORD process_id) {
        std::string folder = TemporaryFolder() + "panelwindow-" + std::to_string(process_id);
        CreateDirectoryA(folder.c_str(), nullptr);
        CreateDirectoryA((folder + "\\7").c_str(), nullptr);
        EXPECT_TRUE(CopyFileA(kFirst, (folder + "\\7\\left.gau").c_str(), FALSE)) << GetLastError();
        return folder;
    };
    // Another process, standing for a window that runs; its handle stays open
    // until the end, so that its id is not handed out again meanwhile.
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION other{};
    char command[] = "panelhost.exe --help";
    ASSERT_TRUE(
        CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup, &other))
        << GetLastError();
    std::string running = leave_copy(other.dwProcessId), own = leave_copy(GetCurrentProcessId());
    { panelwindow::ModuleReloader reloader; }
    EXPECT_TRUE(host::Exists(running + "\\7\\left.gau")) << "the copies of a window that runs are its own";
    // The folder itself may stay: gauges this test program stopped keep their copies there.
    EXPECT_FALSE(host::Exists(own + "\\7\\left.gau")) << "left under this process's id by an earlier window";

    TerminateProcess(other.hProcess, 1);
    EXPECT_EQ(WaitForSingleObject(other.hProcess, 10000), WAIT_OBJECT_0);
    { panelwindow::ModuleReloader reloader; }
    EXPECT_FALSE(host::Exists(running)) << "left by a window that has ended";
    CloseHandle(other.hThread);
    CloseHandle(other.hProcess);
}

}  // namespace

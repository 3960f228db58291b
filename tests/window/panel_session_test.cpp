// What the window runs behind its picture: a layout's gauges placed as far as
// they load, with the reason for each that does not; the layout's values and
// clicks; the log the strip lists; the area under the mouse for its cursor.
#include <gtest/gtest.h>

#include "cursors.h"
#include "panel_layout.h"
#include "panel_session.h"
#include "result_assertion.h"

namespace {

using panelwindow::LinesOf;
using panelwindow::LogEntry;
using panelwindow::PanelSession;

// A text that does not parse fails the test and gives an empty layout. Otherwise the path is
// filled in by hand, since the text was never read from a file.
host::PanelLayout Layout(const std::string& text) {
    host::Result<host::PanelLayout> layout = host::ParseLayout(text, "test.ini");
    EXPECT_TRUE(test::Ok(layout));
    if (!layout) return {};
    layout->path = "test.ini";  // as if read from a file in the build folder
    return *layout;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(PanelSession, GaugesThatCannotRunAreNamedWithTheReasonAndTheOthersRun) {
    PanelSession session(Layout("[gauges]\n"
                                "modules/XPDR_ORNAK.gau, 0, 0\n"
                                "modules/NOWHERE.gau, 500, 0\n"
                                "fixtures/not_a_gauge.dll, 0, 200\n"
                                "modules/KAVORN_CHT.gau, 500, 200\n"),
                         "modules");
    // The failures are known as soon as the session is built, before Start. ASSERT guards the
    // indexing below.
    ASSERT_EQ(session.failures().size(), 2u);
    EXPECT_EQ(session.failures()[0].module, "modules/NOWHERE.gau");
    EXPECT_EQ(session.failures()[0].line, 3);
    EXPECT_TRUE(
        Contains(session.failures()[0].message, "test.ini:3: module 'modules/NOWHERE.gau' not found (looked for"))
        << session.failures()[0].message;
    EXPECT_TRUE(Contains(session.failures()[1].message, "test.ini:4: fixtures/not_a_gauge.dll: "))
        << session.failures()[1].message;
    EXPECT_TRUE(Contains(session.failures()[1].message, "not a gauge module: it exports no Linkage"))
        << session.failures()[1].message;

    // The panel numbers only the gauges that loaded, so KAVORN_CHT, fourth in the layout, is gauge
    // 1 here.
    ASSERT_EQ(session.panel().size(), 2u);
    EXPECT_EQ(session.panel().gauge(0).module().name(), "XPDR_ORNAK");
    EXPECT_EQ(session.panel().gauge(1).module().name(), "KAVORN_CHT");
    session.Start();
    EXPECT_TRUE(session.panel().gauge(0).started());
    EXPECT_TRUE(session.panel().gauge(1).started());
}

TEST(PanelSession, LayoutClicksRunForTheGaugesThatRunAndSkipTheOthers) {
    PanelSession session(Layout("[gauges]\n"
                                "modules/NOWHERE.gau, 0, 0\n"
                                "modules/XPDR_ORNAK.gau, 0, 0\n"
                                "[variables]\n"
                                "38 = word:0x1200\n"
                                "[clicks]\n"
                                "NOWHERE: 10, 10\n"
                                "XPDR_ORNAK: 181, 55\n"
                                "XPDR_ORNAK: 181, 55\n"),
                         "modules");
    session.Start();
    // Start plays the layout's clicks on top of its variables: 0x1200 goes to 0x2200 and then to
    // 0x3200. The click for NOWHERE is passed over without stopping the ones after it.
    EXPECT_EQ(session.host().variables().Word(38), 0x3200u) << "two steps of the thousands digit";
    std::vector<std::string> log = LinesOf(session.TakeLog());
    // One key line for each of the two transponder clicks. The skipped click leaves no line of its
    // own.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "key 0x10073 transponder thousands up from XPDR_ORNAK");
    EXPECT_TRUE(session.TakeLog().empty()) << "each line is told once";
}

TEST(PanelSession, LogTellsKeyEventsSoundsAndEachFaultOnce) {
    // Run in-process because the test needs the gauge object itself, which in_process() gives.
    PanelSession session(Layout("[gauges]\nmodules/XPDR_ORNAK.gau, 0, 0\n"), "modules", host::kDefaultHangSeconds,
                         host::Isolation::kInProcess);
    session.Start();
    // Empties the log of whatever the start wrote, so that the comparison below sees only what
    // follows.
    session.TakeLog();
    host::PlacedGauge& transponder = *session.panel().gauge(0).in_process();
    transponder.Click(60, 50);   // mode knob right half: OFF to SBY, a click sound
    transponder.Click(160, 55);  // code knob 1 left half: thousands down
    session.host().Fault("an overrun");
    // The same text as the fault before it, so the two give a single line.
    session.host().Fault("an overrun");
    std::vector<std::string> log = LinesOf(session.TakeLog());
    EXPECT_EQ(log, (std::vector<std::string>{"sound sound\\click.wav from XPDR_ORNAK",
                                             "key 0x10397 transponder thousands down from XPDR_ORNAK",
                                             "host fault: an overrun"}))
        << "in the order they happened";
    // The first telling is remembered even after TakeLog has emptied the log, so a fault that
    // repeats at each frame cannot fill the list.
    session.host().Fault("an overrun");
    EXPECT_TRUE(session.TakeLog().empty()) << "a fault already told";
    EXPECT_FALSE(session.host().record_calls) << "a window runs for long: no per-call log";
}

// A gauge that faults is told in the log once, as an entry of its own kind,
// and counted among the panel's stopped gauges; the gauge beside it runs on.
TEST(PanelSession, AGaugeThatStopsIsLoggedAsStoppedOnceAndCounted) {
    PanelSession session(Layout("[gauges]\nmodules/KAVORN_CHT.gau, 0, 0\nfixtures/faulty_service.gau, 0, 150\n"),
                         "modules");
    EXPECT_EQ(session.panel().StoppedCount(), 0u);
    session.Start();  // the faulty gauge faults at its first frame
    // Each call drains the whole log and keeps only the entries of the stopped kind, so other
    // lines do not disturb the count, and a second call sees only what was logged since the first.
    auto stopped_entries = [&] {
        std::vector<LogEntry> log = session.TakeLog();
        std::erase_if(log, [](const LogEntry& e) { return e.kind != LogEntry::kStoppedGauge; });
        return log;
    };
    std::vector<LogEntry> stopped = stopped_entries();
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_TRUE(Contains(stopped[0].Line(), "stopped: ")) << stopped[0].Line();
    EXPECT_TRUE(Contains(stopped[0].text, "faulty_service.gau: gauge \"faulty gauge\" stopped: ")) << stopped[0].text;
    EXPECT_EQ(session.panel().StoppedCount(), 1u);
    EXPECT_EQ(session.not_running(), 1u);
    // A further frame with the stopped gauge still on the panel must neither log it again nor
    // raise the count.
    session.panel().Frame();
    EXPECT_TRUE(stopped_entries().empty()) << "told once";
    EXPECT_EQ(session.panel().StoppedCount(), 1u);
    EXPECT_FALSE(session.panel().gauge(0).stopped());
}

// A value set by hand that no gauge on the panel reads, or a real where the
// gauges read a BCD word, is warned of once the panel has started; the
// warning names the word that means what the real said, where there is one.
TEST(PanelSession, WarnsOfVariablesThatDoNotReachTheGauges) {
    // Where a real spells valid digits, the warning gives the word to write: 7700 becomes 0x7700,
    // 12 is padded to 0x0012 and 118.025 is cut to 0x1802. 7800 has an 8, 12.5 a fraction, and 5
    // is no NAV frequency, so these get general advice instead. The 617 = 118.025 setting comes
    // twice to check two parts of one message.
    const struct {
        const char* setting;
        const char* warning;  // "" for none
    } cases[] = {
        {"38 = word:0x7700", ""},
        {"773 = 0", ""},
        {"604 = 3", ""},
        {"38 = 7700",
         "variable 38 (transponder code, BCD) is a BCD word: the real 7700 reads as the word 0x0; write word:0x7700"},
        {"38 = 12", "write word:0x0012"},
        {"38 = 7800", "write the code's four digits, as word:0x7700 for 7700"},
        {"38 = 12.5", "write the code's four digits"},
        {"617 = 118.025", "variable 617 (COM standby, BCD) is a BCD word: the real 118.025 reads as the word 0x"},
        {"617 = 118.025", "; write word:0x1802"},
        {"872 = 117.95", "write word:0x1795"},
        {"24 = 5", "write the digits after the leading 1, as word:0x1850 for 118.50"},
        {"146 = 400", "variable 146 is read by no gauge on this panel: setting it to 400 changes nothing"},
        {"999 = word:0x12", "variable 999 is read by no gauge on this panel: setting it to word:0x12 changes nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // Made anew for each setting and gone at the end of the pass, so two sessions never exist
        // at the same time.
        PanelSession session(
            Layout(std::string("[gauges]\nmodules/XPDR_ORNAK.gau, 0, 0\nmodules/NAVCOM1_ORNAK.gau, 0, 150\n"
                               "[variables]\n") +
                   c.setting + "\n"),
            "modules");
        session.Start();
        if (!*c.warning) {
            // The streamed text is evaluated only when the check fails, so front() is called only
            // when there is a warning to show.
            EXPECT_TRUE(session.warnings().empty()) << session.warnings().front();
            continue;
        }
        ASSERT_EQ(session.warnings().size(), 1u);
        EXPECT_TRUE(Contains(session.warnings()[0], c.warning)) << session.warnings()[0];
        std::vector<std::string> log = LinesOf(session.TakeLog());
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0], "warning: " + session.warnings()[0]) << "the strip lists it first";
    }
}

TEST(PanelSession, ResetPutsTheSimulationsStartingValuesBackUnderTheLayouts) {
    PanelSession session(Layout("[panel]\nbus = off\n[gauges]\nmodules/KAVORN_CHT.gau, 0, 0\n"
                                "[variables]\n146 = 450\n"),
                         "modules");
    host::VariableStore& store = session.host().variables();
    // The layout's variables and bus are in place once the session is built; this test never calls
    // Start.
    EXPECT_EQ(store.Real(146), 450.0);
    EXPECT_EQ(store.Real(773), 0.0);
    // The changes cover three cases: 146 is set by the layout, 305 only by the simulation, and the
    // bus by the layout's [panel] section, against the simulation's own start.
    store.SetReal(146, 300);
    store.SetReal(305, 5);
    session.panel().simulation().SetBus(true);
    // Both layers come back, with the layout's values winning: 146 goes from 300 to 450 and not to
    // the simulation's value, while 305, which the layout leaves alone, goes from 5 to 31.
    session.ResetValues();
    EXPECT_EQ(store.Real(146), 450.0) << "the layout's value";
    EXPECT_EQ(store.Real(305), 31.0) << "the simulation's starting value";
    EXPECT_EQ(store.Real(773), 0.0) << "the layout's bus";
}

TEST(PanelSession, PictureIsTheLayoutsSizeOrJustAroundTheRunningGauges) {
    {
        PanelSession sized(Layout("[panel]\nsize = 700, 300\n[gauges]\nmodules/KAVORN_CHT.gau, 10, 10\n"), "modules");
        EXPECT_EQ(sized.PictureSize(), std::make_pair(700, 300));
    }  // one session, and so one host, at a time
    PanelSession around(Layout("[gauges]\nmodules/XPDR_ORNAK.gau, 20, 30\nmodules/NOWHERE.gau, 900, 900\n"), "modules");
    // The gauge is 443 by 115, and the gap to its left and above it is repeated on the far sides,
    // which gives 483 by 175. NOWHERE did not load, so its place at 900, 900 does not stretch the
    // picture.
    EXPECT_EQ(around.PictureSize(), std::make_pair(20 + 443 + 20, 30 + 115 + 30));
    EXPECT_EQ(around.background(), 0xFF312D2Au) << "panel grey unless the layout says";
}

// The cursor over a point is that of the area a click there would reach: the
// topmost gauge's area, or one of a gauge below where the top one has none.
TEST(PanelSession, AreaUnderTheMouseGivesItsCursorKind) {
    // The radio and the transponder share the corner 0, 0 on purpose. The radio comes later in the
    // layout and lies on top, so the transponder's areas are reached only where the radio has
    // none.
    PanelSession session(Layout("[gauges]\n"
                                "modules/XPDR_ORNAK.gau, 0, 0\n"
                                "modules/NAVCOM1_ORNAK.gau, 0, 0\n"
                                "modules/LUNDAR_TRIM.gau, 600, 0\n"),
                         "modules");
    session.Start();
    host::Panel& panel = session.panel();
    // All the click kinds asked about at once, so an area is found whichever of them it takes.
    constexpr uint32_t kAny = kLeftClick | kRightClick | kMiddleClick | kLeftDrag;
    struct Case {
        const char* what;
        int x, y;
        int gauge;  // whose area, -1 none
        int32_t cursor_kind;
    };
    const Case cases[] = {
        {"radio power knob, off side, over the transponder", 30, 110, 1, 2},
        {"radio power knob, on side", 66, 117, 1, 1},
        {"radio swap button", 100, 80, 1, 5},
        {"transponder mode knob, right half, where the radio has no area", 60, 50, 0, 1},
        {"transponder mode knob, left half", 40, 50, 0, 2},
        {"transponder IDENT button", 110, 38, 0, 5},
        {"trim slot", 616, 100, 2, 5},
        {"radio face with no control", 300, 30, -1, -1},
        {"between the gauges", 560, 100, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<host::AreaView> area = panel.AreaAt(c.x, c.y, kAny);
        if (c.gauge < 0) {
            EXPECT_FALSE(area);
            continue;
        }
        host::PanelGauge& gauge = panel.gauge(size_t(c.gauge));
        ASSERT_TRUE(area);
        // The panel takes its own coordinates and a gauge takes coordinates from its corner: the
        // trim slot at 616 on the panel is 16 on the gauge, which stands at 600. Both ways must
        // lead to the same area, which shows that the right gauge answered and not merely one with
        // the same cursor kind.
        std::optional<host::AreaView> own = gauge.AreaAt(c.x - gauge.x(), c.y - gauge.y(), kAny);
        ASSERT_TRUE(own);
        EXPECT_EQ(area->index, own->index);
        EXPECT_EQ(area->address, own->address);
        EXPECT_EQ(area->record.cursor_kind, c.cursor_kind);
    }
    EXPECT_EQ(panel.AreaAt(616, 100, kLeftDrag)->address, panel.AreaAt(616, 100, kAny)->address)
        << "the slot takes drags";
    // The same point gave the mode knob when any click counted. The mask leaves out areas that do
    // not take the click asked about, so no cursor promises a click that would do nothing.
    EXPECT_FALSE(panel.AreaAt(60, 50, kRightClick)) << "no transponder area takes a right click";
}

TEST(Cursors, EachKindHasItsOwnCursorAndNoneIsTheArrow) {
    HCURSOR clockwise = panelwindow::CursorForKind(1), anticlockwise = panelwindow::CursorForKind(2);
    // -1 stands for no area, as in the cases of the area test above.
    HCURSOR hand = panelwindow::CursorForKind(5), arrow = panelwindow::CursorForKind(-1);
    EXPECT_NE(clockwise, nullptr);
    EXPECT_NE(anticlockwise, nullptr);
    EXPECT_NE(clockwise, anticlockwise);
    // Windows hands out its stock cursors as shared handles, so loading one again gives the same
    // handle and the two can be compared directly.
    EXPECT_EQ(hand, LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
    EXPECT_EQ(arrow, LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    EXPECT_EQ(panelwindow::CursorForKind(1), clockwise) << "made once";
    // The two turning arrows are mirror images, but for the plus's upright.
    panelwindow::CursorShape right = panelwindow::TurningShape(true), left = panelwindow::TurningShape(false);
    int differing = 0;
    // Compares each pixel of one shape with the pixel at the mirrored column of the other: column
    // 0 against the last, column 1 against the one before it.
    for (int y = 0; y < panelwindow::kCursorSize; ++y)
        for (int x = 0; x < panelwindow::kCursorSize; ++x)
            differing += right[y][x] != left[y][panelwindow::kCursorSize - 1 - x];
    // Above zero, because a perfect mirror image would mean the sign in the shape had lost its
    // difference; below 40, because more than that would mean the arrows themselves no longer
    // match.
    EXPECT_GT(differing, 0);
    EXPECT_LT(differing, 40);
}

}  // namespace

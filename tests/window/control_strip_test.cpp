// The strip driven through its controls as Windows drives them: a typed
// value goes to the store when the entry is left or Enter pressed, a refused
// one is put back with the reason; sliders and boxes set their variables;
// values the gauges change show in the controls; failures are listed.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "control_strip.h"
#include "own_desktop.h"
#include "panel_layout.h"
#include "panel_session.h"
#include "result_assertion.h"

namespace {

using panelwindow::ControlStrip;
using panelwindow::PanelSession;

// A layout that does not parse fails the test through Ok and comes back empty, so the caller goes
// on with a panel of no gauges instead of reading a result that holds nothing.
host::PanelLayout Layout(const std::string& text) {
    host::Result<host::PanelLayout> layout = host::ParseLayout(text, "test.ini");
    EXPECT_TRUE(test::Ok(layout));
    return layout ? *layout : host::PanelLayout();
}

// Takes at most 1023 characters and cuts longer text there. An empty or failed read gives an empty
// string.
std::string Text(HWND hwnd) {
    char text[1024];
    int length = GetWindowTextA(hwnd, text, sizeof text);
    return std::string(text, std::max(length, 0));
}

std::string ClassOf(HWND hwnd) {
    char name[64];
    int length = GetClassNameA(hwnd, name, sizeof name);
    return std::string(name, std::max(length, 0));
}

// The strip's controls of one window class, in the order they were made.
std::vector<HWND> Controls(HWND strip, const char* window_class) {
    std::vector<HWND> found;
    // The walk follows the siblings' Z order, so the indices the tests use into the result hold
    // only while no control is restacked.
    for (HWND child = GetWindow(strip, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (lstrcmpiA(ClassOf(child).c_str(), window_class) == 0) found.push_back(child);
    return found;
}

// Matches the whole text of a direct child of any class, so a label that says more than the one
// looked for is not found. Hidden controls match too. The tests use a non-null result as proof
// that a message has been put up, and nullptr means no control carries it.
HWND Labelled(HWND strip, const char* label) {
    for (HWND child = GetWindow(strip, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (Text(child) == label) return child;
    return nullptr;
}

// Runs a session and its strip under a parent window that is never shown. The parameter of the
// constructor lets derived fixtures run the same SetUp on another layout. The default one has the
// transponder as gauge 0 and the radio as gauge 1.
class StripTest : public ::testing::Test {
protected:
    explicit StripTest(
        const char* layout = "[gauges]\nmodules/XPDR_ORNAK.gau, 0, 0\nmodules/NAVCOM1_ORNAK.gau, 0, 150\n")
        : session_(Layout(layout), "modules"), strip_(session_) {}

    void SetUp() override {
        // Comes before any window is made, since Windows refuses to move a thread to another
        // desktop once it owns a window. A failed ASSERT here skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(OnOwnDesktop());
        parent_ = CreateWindowExA(0, "STATIC", "strip test", WS_OVERLAPPEDWINDOW, 0, 0, 400, 800, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr) << "windows need a display: run through with_display.sh";
        ASSERT_TRUE(test::Ok(
            strip_.Create(parent_, 0, strip_.MinimumHeight(), static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)))));
        // Started only after the strip exists, so a gauge that faults at its first frame does so
        // under a strip made while it still ran. Refresh then brings the controls up to date with
        // what the start changed.
        session_.Start();
        strip_.Refresh();
        for (HWND edit : Controls(strip_.hwnd(), "Edit"))  // the entries, not the read-only list of failures
            if (!(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY)) edits_.push_back(edit);
        bars_ = Controls(strip_.hwnd(), TRACKBAR_CLASSA);
    }
    // parent_ is still null when SetUp stopped early. Destroying the parent also destroys the
    // strip's windows, and this happens while strip_ and session_ are still alive, as members go
    // only after TearDown.
    void TearDown() override {
        if (parent_) DestroyWindow(parent_);
    }

    // As a user types into an entry and then leaves it.
    void Type(HWND edit, const char* text) {
        SetWindowTextA(edit, text);
        // Text set from code does not leave the modified mark that typing leaves, so it is set by
        // hand, and after the text. Without it the entry would count as untouched and its value
        // would not reach the store.
        SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
        // Sent straight to the strip, as the edit control itself would tell its parent, so no real
        // change of focus is needed.
        SendMessageA(strip_.hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(edit), EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(edit));
    }
    void Check(HWND box, bool on) {
        // BM_SETCHECK sends no notification, so the click is reported by hand. The state is set
        // first because BN_CLICKED does not carry it: the strip can learn it only from the box.
        SendMessageA(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        SendMessageA(strip_.hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), BN_CLICKED),
                     reinterpret_cast<LPARAM>(box));
    }
    // The one store that the gauges and the strip share, so a test can play either side by writing
    // to it.
    host::VariableStore& store() { return session_.host().variables(); }

    // Declared before strip_, which is built on it, so it is made first and destroyed last.
    PanelSession session_;
    ControlStrip strip_;
    HWND parent_ = nullptr;
    std::vector<HWND> edits_, bars_;
};

// Entries in order: transponder code, COM active, COM standby, NAV active, NAV standby.
constexpr size_t kCode = 0, kComActive = 1, kComStandby = 2, kNavActive = 3, kNavStandby = 4;

// The layout sets no variables, so these are the simulation's starting values. The store keeps a
// frequency as its four BCD digits after the leading 1: the word 0x1830 shows as 118.30.
TEST_F(StripTest, EntriesShowTheStoresValues) {
    ASSERT_EQ(edits_.size(), 5u);
    EXPECT_EQ(Text(edits_[kCode]), "4521");
    EXPECT_EQ(Text(edits_[kComActive]), "118.30");
    EXPECT_EQ(Text(edits_[kComStandby]), "121.75");
    EXPECT_EQ(Text(edits_[kNavActive]), "113.30");
    EXPECT_EQ(Text(edits_[kNavStandby]), "110.90");
}

TEST_F(StripTest, TypedValuesGoToTheirVariables) {
    ASSERT_EQ(edits_.size(), 5u);
    // The expected words drop the leading 1 and anything past two decimals: 121.5 becomes 0x2150,
    // 108 becomes 0x0800, and 118.025 becomes 0x1802, cut and not rounded, so it shows as 118.02.
    const struct {
        size_t entry;
        const char* text;
        uint32_t token, word;
        const char* shown;
    } cases[] = {
        {kCode, "7700", 38, 0x7700, "7700"},
        {kComActive, "121.5", 23, 0x2150, "121.50"},
        {kComStandby, "118.025", 617, 0x1802, "118.02"},
        {kNavActive, "108", 24, 0x0800, "108.00"},
        {kNavStandby, "117.95", 872, 0x1795, "117.95"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Type(edits_[c.entry], c.text);
        EXPECT_EQ(store().Word(c.token), c.word);
        // No Refresh comes before this: applying a value also rewrites the entry in its full form,
        // so 121.5 turns into 121.50 at once.
        EXPECT_EQ(Text(edits_[c.entry]), c.shown);
    }
}

TEST_F(StripTest, EnterAppliesTheEntryWithTheFocus) {
    SetFocus(edits_[kComActive]);
    ASSERT_EQ(GetFocus(), edits_[kComActive]);
    SetWindowTextA(edits_[kComActive], "124.10");
    SendMessageA(edits_[kComActive], EM_SETMODIFY, TRUE, 0);
    // Enter reaches a dialog-like window as the command IDOK. It names no entry here, as lParam is
    // 0, so the strip has to go by the focus set above.
    SendMessageA(strip_.hwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(store().Word(23), 0x2410u);
}

// Each value lies just past a rule: 137.00 is above the COM band's end at 136.975, 121.50 is fine
// for COM but above the NAV band's 117.95, and 7780 has an 8 where digits end at 7. The store
// keeps its old word in all three cases.
TEST_F(StripTest, ARefusedValueIsPutBackWithTheReason) {
    Type(edits_[kComActive], "137.00");
    EXPECT_EQ(store().Word(23), 0x1830u);
    EXPECT_EQ(Text(edits_[kComActive]), "118.30");
    EXPECT_NE(Labelled(strip_.hwnd(), "'137.00' is outside the COM band, 118.000 to 136.975 MHz"), nullptr);
    Type(edits_[kNavStandby], "121.50");  // a COM frequency in a NAV entry
    EXPECT_EQ(store().Word(872), 0x1090u);
    EXPECT_NE(Labelled(strip_.hwnd(), "'121.50' is outside the NAV band, 108.00 to 117.95 MHz"), nullptr);
    Type(edits_[kCode], "7780");
    EXPECT_EQ(store().Word(38), 0x4521u);
    EXPECT_EQ(Text(edits_[kCode]), "4521");
    EXPECT_NE(Labelled(strip_.hwnd(), "'7780' is not a transponder code of four digits 0 to 7"), nullptr);
}

TEST_F(StripTest, AnEntryLeftUntouchedDoesNotWriteBackAStaleValue) {
    // The user clicked into the entry, the radio's knob then stepped the
    // standby frequency, and the entry lost focus without a keystroke.
    store().SetWord(617, 0x2200);
    // Only the loss of focus is sent, without the modified mark that Type sets. The entry still
    // shows the old 121.75, which would overwrite 0x2200 if the strip applied it.
    SendMessageA(strip_.hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(edits_[kComStandby]), EN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(edits_[kComStandby]));
    EXPECT_EQ(store().Word(617), 0x2200u);
    strip_.Refresh();
    EXPECT_EQ(Text(edits_[kComStandby]), "122.00");
}

// Starting from 118.30 active and 121.75 standby, the knob makes the standby 122.75 and the swap
// then exchanges the two. Click takes coordinates within the gauge, not the panel.
TEST_F(StripTest, ValuesTheGaugesChangeShowInTheControls) {
    host::PanelGauge& radio = session_.panel().gauge(1);
    radio.Click(66, 117, kLeftClick);  // power on
    session_.panel().Frame();
    radio.Click(196, 100, kLeftClick);  // COM outer knob, right side: standby one MHz up
    radio.Click(100, 80, kLeftClick);   // COM swap
    radio.Click(297, 117, kLeftClick);  // ident pull
    session_.panel().Frame();
    strip_.Refresh();
    EXPECT_EQ(Text(edits_[kComActive]), "122.75");
    EXPECT_EQ(Text(edits_[kComStandby]), "118.30");
    EXPECT_EQ(SendMessageA(Labelled(strip_.hwnd(), "NAV ident"), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(StripTest, SlidersSetTheirVariablesAndFollowThem) {
    ASSERT_EQ(bars_.size(), 4u);  // CHT, fuel, capacity, trim
    const struct {
        size_t bar;
        uint32_t token;
        int position;
    } cases[] = {{0, 146, 450}, {1, 305, 12}, {2, 290, 80}, {3, 319, -16383}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        SendMessageA(bars_[c.bar], TBM_SETPOS, TRUE, c.position);
        // Moving the bar from code sends no scroll message, so it is sent by hand. The position
        // travels in 16 bits, -16383 as 0xC001, and must still reach the store as a negative
        // number.
        SendMessageA(strip_.hwnd(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, c.position),
                     reinterpret_cast<LPARAM>(bars_[c.bar]));
        EXPECT_EQ(store().Real(c.token), double(c.position));
    }
    store().SetReal(319, 1234);  // a click in the trim slot
    strip_.Refresh();
    EXPECT_EQ(SendMessageA(bars_[3], TBM_GETPOS, 0, 0), 1234);
    store().SetReal(146, 900);  // past the slider's end: the bar stops, the figure tells
    strip_.Refresh();
    // The trackbar holds its position within its range, which ends at 600 here, so only the figure
    // beside it can show 900.
    EXPECT_EQ(SendMessageA(bars_[0], TBM_GETPOS, 0, 0), 600);
    EXPECT_NE(Labelled(strip_.hwnd(), "900"), nullptr);
}

TEST_F(StripTest, BoxesAndButtonsSetTheBusIdentSoundsAndReplies) {
    Check(Labelled(strip_.hwnd(), "Electrical bus on"), false);
    EXPECT_FALSE(session_.panel().simulation().bus());
    EXPECT_EQ(store().Real(773), 0.0);
    Check(Labelled(strip_.hwnd(), "NAV ident"), true);
    EXPECT_EQ(store().Real(877), 1.0);
    Check(Labelled(strip_.hwnd(), "Play click sounds"), true);
    EXPECT_TRUE(session_.host().pass_sounds_on);
    // Read first instead of assumed, so the check below tests the step of one and not the starting
    // value.
    double replies = store().Real(604);
    HWND plus_one = Labelled(strip_.hwnd(), "+1");
    SendMessageA(strip_.hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(plus_one), BN_CLICKED),
                 reinterpret_cast<LPARAM>(plus_one));
    EXPECT_EQ(store().Real(604), replies + 1);
    HWND reset = Labelled(strip_.hwnd(), "Reset values");
    SendMessageA(strip_.hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(reset), BN_CLICKED),
                 reinterpret_cast<LPARAM>(reset));
    // The layout sets neither variable, so the reset brings back the simulation's own start: bus
    // on, ident off.
    EXPECT_TRUE(session_.panel().simulation().bus());
    EXPECT_EQ(store().Real(877), 0.0);
}

TEST_F(StripTest, EventListKeepsTheLatestLinesLast) {
    HWND list = Controls(strip_.hwnd(), "ListBox").at(0);
    // Lists what the start logged first, so that the click's line has to come after it to be last.
    strip_.AddLog(panelwindow::LinesOf(session_.TakeLog()));
    session_.panel().gauge(0).Click(181, 55, kLeftClick);
    strip_.AddLog(panelwindow::LinesOf(session_.TakeLog()));
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    ASSERT_GT(count, 0);
    char line[256];
    SendMessageA(list, LB_GETTEXT, WPARAM(count - 1), reinterpret_cast<LPARAM>(line));
    EXPECT_STREQ(line, "key 0x10073 transponder thousands up from XPDR_ORNAK");
    // More lines than the list keeps, so it must end at exactly 300 whatever it held before.
    std::vector<std::string> many(400, "line");
    strip_.AddLog(many);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 300) << "the oldest lines go";
}

// One gauge that runs beside two that fail to load for different reasons: a file that is not
// there, and a file that is there but is no gauge.
class StripWithFailuresTest : public StripTest {
protected:
    StripWithFailuresTest()
        : StripTest(
              "[gauges]\nmodules/XPDR_ORNAK.gau, 0, 0\nmodules/NOWHERE.gau, 0, 150\n"
              "fixtures/not_a_gauge.dll, 0, 300\n") {}
};

TEST_F(StripWithFailuresTest, SaysWhichGaugesAreNotRunningAndWhy) {
    std::string listed;
    // Gathers the text of all edit controls, since edits_ leaves out the read-only one that holds
    // the failures.
    for (HWND edit : Controls(strip_.hwnd(), "Edit")) listed += Text(edit) + "\n";
    EXPECT_NE(listed.find("1 of 3 gauges running; not running:"), std::string::npos) << listed;
    EXPECT_NE(listed.find("module 'modules/NOWHERE.gau' not found (looked for "), std::string::npos) << listed;
    EXPECT_NE(listed.find("fixtures/not_a_gauge.dll: not a gauge module"), std::string::npos) << listed;
    EXPECT_NE(listed.find("it exports no Linkage"), std::string::npos) << listed;
}

class StripWithAGaugeThatStopsTest : public StripTest {
protected:
    StripWithAGaugeThatStopsTest()
        : StripTest("[gauges]\nmodules/XPDR_ORNAK.gau, 0, 0\nfixtures/faulty_service.gau, 0, 150\n") {}
};

// The strip is made while both gauges run; the faulty one stops at its first frame, after.
TEST_F(StripWithAGaugeThatStopsTest, NamesAGaugeThatStopsWhileItShows) {
    HWND all = Labelled(strip_.hwnd(), "All 2 of 2 gauges running.");
    // Labelled also finds hidden controls, so the message may either be gone or merely hidden.
    EXPECT_TRUE(!all || !(GetWindowLongA(all, GWL_STYLE) & WS_VISIBLE)) << "no longer says all run";
    std::string listed;
    // Only a visible read-only edit counts here, so a list that was filled but never shown would
    // fail the test.
    for (HWND edit : Controls(strip_.hwnd(), "Edit"))
        if ((GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) && (GetWindowLongA(edit, GWL_STYLE) & WS_VISIBLE))
            listed += Text(edit);
    EXPECT_NE(listed.find("1 of 2 gauges running; not running:"), std::string::npos) << listed;
    EXPECT_NE(listed.find("faulty_service.gau: gauge \"faulty gauge\" stopped: "), std::string::npos) << listed;
}

TEST_F(StripTest, SaysAllGaugesRunWhenTheyDo) {
    EXPECT_NE(Labelled(strip_.hwnd(), "All 2 of 2 gauges running."), nullptr);
}

}  // namespace

// The window on a panel larger than the screen, driven through its view's
// messages as Windows drives them: shrunk to fit or scrolled, a click lands
// on the gauge under it; the keys switch the view and the area overlay but
// leave an entry being typed in alone; the strip names the mouse area under
// the pointer before any click; late frames leave room for the messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "message_log.h"
#include "own_desktop.h"
#include "panel_layout.h"
#include "panel_session.h"
#include "panel_window.h"
#include "pointer_area.h"
#include "result_assertion.h"

namespace {

using panelwindow::PanelSession;
using panelwindow::PanelWindow;

constexpr int kPanelWidth = 2400, kPanelHeight = 1500;  // larger than the test's 1600 x 1000 screen
constexpr int kTransponderX = 20, kTransponderY = 20;
constexpr int kRadioX = 1850, kRadioY = 1300;
constexpr char kTitle[] = "panel window test";

host::PanelLayout LargePanel() {
    host::Result<host::PanelLayout> layout = host::ParseLayout(
        "[panel]\nsize = 2400, 1500\n"
        "[gauges]\n"
        "modules/XPDR_ORNAK.gau, 20, 20\n"
        "modules/NAVCOM1_ORNAK.gau, 1850, 1300\n"
        "[clicks]\n"
        "NAVCOM1_ORNAK: 66, 117\n",  // power on
        "large.ini");
    EXPECT_TRUE(test::Ok(layout));
    return layout ? *layout : host::PanelLayout();
}

std::string Text(HWND hwnd) {
    char text[512];
    int length = GetWindowTextA(hwnd, text, sizeof text);
    return std::string(text, std::max(length, 0));
}

HWND ChildWithText(HWND parent, const std::string& prefix) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (Text(child).compare(0, prefix.size(), prefix) == 0) return child;
    return nullptr;
}

class LargePanelWindow : public ::testing::Test {
protected:
    LargePanelWindow() : session_(LargePanel(), "modules"), window_(session_) {}

    void SetUp() override {
        ASSERT_TRUE(OnOwnDesktop());
        session_.Start();
        ASSERT_TRUE(test::Ok(window_.Create(kTitle)));
        HWND frame = FindWindowA("PanelWindowFrame", kTitle);
        view_ = FindWindowExA(frame, nullptr, "PanelWindowView", nullptr);
        strip_ = FindWindowExA(frame, nullptr, "PanelWindowStrip", nullptr);
        ASSERT_NE(view_, nullptr);
        ASSERT_NE(strip_, nullptr);
    }

    SIZE Inside() const {
        RECT inside;
        GetClientRect(view_, &inside);
        return {inside.right, inside.bottom};
    }
    bool HasScrollBars() const { return (GetWindowLongA(view_, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0; }
    void Click(int x, int y) {
        SendMessageA(view_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(view_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    void Key(WPARAM key) {
        MSG message{GetFocus(), WM_KEYDOWN, key, 0, 0, {0, 0}};
        window_.Dispatch(message);
    }
    bool Checked(const char* label) const {
        return SendMessageA(ChildWithText(strip_, label), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    uint32_t Word(uint32_t token) { return session_.host().variables().Word(token); }

    PanelSession session_;
    PanelWindow window_;
    HWND view_ = nullptr, strip_ = nullptr;
};

TEST_F(LargePanelWindow, ShrunkToFitAClickLandsOnTheGaugeUnderIt) {
    SIZE inside = Inside();
    ASSERT_LT(inside.cx, kPanelWidth) << "the screen has no room for the whole panel";
    EXPECT_FALSE(HasScrollBars());
    EXPECT_TRUE(Checked("Fit to the window"));
    double scale = std::min(double(inside.cx) / kPanelWidth, double(inside.cy) / kPanelHeight);
    // The transponder's first code knob, right half (181, 55 on the gauge): thousands up.
    Click(int((kTransponderX + 181) * scale), int((kTransponderY + 55) * scale));
    EXPECT_EQ(Word(38), 0x5521u);
    // The radio's COM outer knob, right side (196, 100): standby up a MHz.
    Click(int((kRadioX + 196) * scale), int((kRadioY + 100) * scale));
    EXPECT_EQ(Word(617), 0x2275u);
}

TEST_F(LargePanelWindow, ScrolledAClickLandsOnTheGaugeUnderIt) {
    Key('F');
    EXPECT_FALSE(Checked("Fit to the window"));
    EXPECT_TRUE(HasScrollBars());
    Click(kTransponderX + 181, kTransponderY + 55);
    EXPECT_EQ(Word(38), 0x5521u) << "not scrolled yet: the panel's own pixels";

    // To the far corner: the wheel down, the horizontal bar to its end.
    SendMessageA(view_, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA * 100), 0);
    SendMessageA(view_, WM_HSCROLL, SB_BOTTOM, 0);
    SIZE inside = Inside();
    int left = kPanelWidth - inside.cx, top = kPanelHeight - inside.cy;
    ASSERT_GT(left, 0);
    ASSERT_GT(top, 0);
    EXPECT_EQ(GetScrollPos(view_, SB_HORZ), left);
    EXPECT_EQ(GetScrollPos(view_, SB_VERT), top);
    Click(kRadioX + 196 - left, kRadioY + 100 - top);
    EXPECT_EQ(Word(617), 0x2275u);

    Key('F');
    EXPECT_FALSE(HasScrollBars()) << "fitted again";
    Key('F');
    EXPECT_EQ(GetScrollPos(view_, SB_HORZ), left) << "the scroll kept for the session";
}

TEST_F(LargePanelWindow, KeysSwitchTheOverlayAndTheViewButNotWhileTyping) {
    EXPECT_FALSE(Checked("Mouse areas"));
    Key('A');
    EXPECT_TRUE(Checked("Mouse areas"));
    Key('A');
    EXPECT_FALSE(Checked("Mouse areas"));

    HWND entry = FindWindowExA(strip_, nullptr, "Edit", nullptr);
    SetFocus(entry);
    ASSERT_EQ(GetFocus(), entry);
    Key('A');
    Key('F');
    EXPECT_FALSE(Checked("Mouse areas")) << "the letter is the entry's";
    EXPECT_TRUE(Checked("Fit to the window"));

    // The strip's boxes do the same.
    HWND box = ChildWithText(strip_, "Fit to the window");
    SendMessageA(box, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(strip_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), BN_CLICKED), reinterpret_cast<LPARAM>(box));
    EXPECT_TRUE(HasScrollBars());
}

TEST_F(LargePanelWindow, StripNamesTheAreaUnderThePointer) {
    HWND told = ChildWithText(strip_, "Under the pointer:");
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(Text(told), "Under the pointer: no mouse area.");
    Key('F');  // the panel's own pixels
    SendMessageA(view_, WM_MOUSEMOVE, 0, MAKELPARAM(kTransponderX + 110, kTransponderY + 38));
    EXPECT_EQ(Text(told),
              "Under the pointer: XPDR_ORNAK area 3\r\n"
              "box 102,30 29 x 17, cursor 5, no help id\r\n"
              "event flags 0x20000000 (left)")
        << "the IDENT button, third in the list after the parent";
    SendMessageA(view_, WM_MOUSEMOVE, 0, MAKELPARAM(kTransponderX + 300, kTransponderY + 100));
    EXPECT_EQ(Text(told), "Under the pointer: no mouse area.");
}

// A frame that takes longer than its turn must not keep the window from its
// messages (a large panel on a loaded machine could not be closed): however
// late the frames are, one runs at a time. What the window says shows in the
// log pane with the next frame.
TEST_F(LargePanelWindow, LateFramesRunOneAtATimeAndMessagesShowInTheLogPane) {
    panelwindow::Say("a message for the log pane");
    Sleep(200);  // time passes with no frame run: several are due
    uint64_t before = window_.frames();
    window_.RunDueFrames();
    EXPECT_EQ(window_.frames(), before + 1);
    HWND pane = FindWindowExA(strip_, nullptr, "ListBox", nullptr);
    ASSERT_NE(pane, nullptr);
    EXPECT_NE(
        SendMessageA(pane, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("a message for the log pane")),
        LB_ERR);
}

TEST(PointerArea, ClickKindsByEventFlags) {
    const struct {
        uint32_t flags;
        const char* kinds;
    } cases[] = {
        {0x20000000, "left"},   {0x20800000, "left, drag"}, {0xA0000000, "left, right"},
        {0x40000000, "middle"}, {0x00000001, "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(panelwindow::ClickKinds(c.flags), c.kinds) << std::hex << c.flags;
}

}  // namespace

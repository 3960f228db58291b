/*
 * Builds and runs a column of Windows controls that show and change a panel's simulated values.
 * Sliders, entries and boxes write to the host's variable store or the simulation, and Refresh
 * copies the current state back to the controls, skipping what is already shown. Window messages
 * come in through Procedure, go to Handle and from there to Command or SliderMoved. Create makes
 * the controls from top to bottom, each helper returning the y where the next one starts, and
 * needs a session by its end, when it first fills them. The lower part is laid out again whenever
 * the number of stopped gauges changes.
 */
#include "control_strip.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "simulation.h"
#include "strip_values.h"
#include "wide_text.h"

namespace panelwindow {

namespace {

constexpr char kClassName[] = "PanelWindowStrip";

// Entry ids are kFirstEntry plus the index, and Command subtracts it again to find the entry, so
// that range must stay clear of the other ids. Sliders are told apart by window handle instead.
enum ControlId : int {
    kFirstSlider = 100,
    kFirstEntry = 200,
    kBusBox = 300,
    kIdentBox,
    kSoundBox,
    kShowAreasBox,
    kFitBox,
    kReplyButton = 400,
    kResetButton,
};

constexpr int kMargin = 10;
constexpr int kRow = 26;
constexpr int kLabelWidth = 112;
constexpr int kBarWidth = 150;
constexpr int kEditWidth = 62;
constexpr int kTextHeight = 16;
constexpr int kLogLinesKept = 300;
constexpr int kLeastLogHeight = 150;

// One line when nothing failed, else a heading's worth and three for each failure, up to ten: 1
// gives 4, 2 gives 7, and 3 or more give 10.
int FailureLines(size_t failures) { return failures ? std::min<int>(1 + 3 * int(failures), 10) : 1; }
constexpr int kPointerAreaLines = 3;
// The status line wraps, so that a layout's error shows whole with its line.
constexpr int kStatusLines = 3;
// From the top of the gauges' line to the top of the event list, less the lines.
constexpr int kBelowGaugesLines = 8 + 6 + kTextHeight + 4;

// Reads at most 255 characters and cuts longer text. The length returned decides what is used, so
// a failed call gives an empty string.
std::string WindowText(HWND hwnd) {
    char text[256];
    int length = GetWindowTextA(hwnd, text, sizeof text);
    return std::string(text, std::max(length, 0));
}

// Must be called straight after the failed Windows call, as another call in between may change the
// error number.
host::Error Refused(const std::string& what) {
    return host::Failure(what + " (error " + std::to_string(GetLastError()) + ")");
}

// Texts that name files or gauges are UTF-8, shown in any script.
void SetText(HWND hwnd, const std::string& text) { SetWindowTextW(hwnd, host::Wide(text).c_str()); }

}  // namespace

// The 12 rows stand for the controls above the gauges' lines and must follow any change to the Add
// helpers. With no failures this is 10 + 312 + 96 + 34 + 150 + 10 = 612 pixels; the helpers put
// the gauges' lines at y = 398, so the layout itself needs 608.
int ControlStrip::MinimumHeight() const {
    return kMargin + 12 * kRow +
           (kStatusLines - 1 + kPointerAreaLines + FailureLines(session_->failures().size())) * kTextHeight +
           kBelowGaugesLines + kLeastLogHeight + kMargin;
}

HWND ControlStrip::Add(const char* window_class, const char* text, DWORD style, int x, int y, int width, int height,
                       int id) {
    // Typing fields and lists get a sunken edge; labels, buttons and sliders do not.
    DWORD extended =
        std::string(window_class) == "EDIT" || std::string(window_class) == "LISTBOX" ? WS_EX_CLIENTEDGE : 0;
    // hwnd_ must already be set, as it becomes the parent. For a child window the menu argument
    // carries the control's id, which comes back in WM_COMMAND.
    HWND control =
        CreateWindowExA(extended, window_class, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    // A new control uses the system font until told otherwise. It does not take ownership of the
    // font, which must outlive it.
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
}

host::Status ControlStrip::Create(HWND parent, int x, int height, HFONT font) {
    // The class is registered once per process, at the first call, because registering the same
    // name again would fail. Later strips reuse the result.
    static bool registered = [] {
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = Procedure;
        window_class.hInstance = GetModuleHandleA(nullptr);
        window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        window_class.lpszClassName = kClassName;
        return RegisterClassA(&window_class) != 0;
    }();
    if (!registered) return Refused("cannot register the strip's window class");
    font_ = font;
    // Passes `this` along for Procedure to pick up while the window is being created.
    // WS_EX_CONTROLPARENT lets the tab key reach the controls inside the strip.
    hwnd_ = CreateWindowExA(WS_EX_CONTROLPARENT, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x, 0,
                            kStripWidth, height, parent, nullptr, GetModuleHandleA(nullptr), this);
    if (!hwnd_) return Refused("cannot create the strip");

    // Top to bottom, which is also the order the tab key goes in.
    const int left = kMargin, right = kStripWidth - kMargin;
    int y = AddSliders(kMargin);
    bus_ = Add("BUTTON", "Electrical bus on", WS_TABSTOP | BS_AUTOCHECKBOX, left, y, 150, 22, kBusBox);
    sound_ = Add("BUTTON", "Play click sounds", WS_TABSTOP | BS_AUTOCHECKBOX, left + 170, y, 150, 22, kSoundBox);
    y = AddEntries(y + kRow);
    ident_ = Add("BUTTON", "NAV ident", WS_TABSTOP | BS_AUTOCHECKBOX, left, y, 150, 22, kIdentBox);
    Add("BUTTON", "Reset values", WS_TABSTOP | BS_PUSHBUTTON, right - 110, y, 110, 24, kResetButton);
    y += kRow;
    show_areas_ = Add("BUTTON", "Mouse areas (A)", WS_TABSTOP | BS_AUTOCHECKBOX, left, y, 150, 22, kShowAreasBox);
    fit_ = Add("BUTTON", "Fit to the window (F)", WS_TABSTOP | BS_AUTOCHECKBOX, left + 170, y, 150, 22, kFitBox);
    y = AddStatusLines(y + kRow + 4);
    AddGaugesAndLog(y, height);
    // These calls write into the controls, so they come after all of them exist. The first also
    // moves the stacked lower controls to their real places.
    ShowGaugesRunning();
    ShowPointerArea("");
    Refresh();
    return {};
}

void ControlStrip::ShowSession(PanelSession& session) {
    // Keeps a pointer and no copy, so the session must outlive its use here.
    session_ = &session;
    // What was shown belongs to the session before. Forgetting it makes Refresh write the controls
    // anew, even where the old and new values agree.
    for (Slider& s : sliders_) s.has_shown = false;
    for (Entry& e : entries_) e.has_shown = false;
    replies_shown_ = -1;
    ShowGaugesRunning();
    Refresh();
}

int ControlStrip::AddSliders(int y) {
    const int left = kMargin, right = kStripWidth - kMargin;
    sliders_ = {
        {host::kCylinderHead, "Cylinder head, deg F", 100, 600},
        {host::kFuelQuantity, "Fuel, gallons", 0, 100},
        {host::kFuelCapacity, "Fuel capacity, gallons", 0, 100},
        {host::kTrim, "Elevator trim", -16383, 16383},
    };
    for (size_t i = 0; i < sliders_.size(); ++i, y += kRow) {
        Slider& s = sliders_[i];
        Add("STATIC", s.label, SS_LEFT, left, y + 4, kLabelWidth, kTextHeight);
        s.bar = Add(TRACKBAR_CLASSA, "", WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, left + kLabelWidth, y, kBarWidth, 24,
                    kFirstSlider + int(i));
        // Setting the lower end does not redraw; the upper end does, so the bar is painted once
        // with its full range.
        SendMessageA(s.bar, TBM_SETRANGEMIN, FALSE, s.low);
        SendMessageA(s.bar, TBM_SETRANGEMAX, TRUE, s.high);
        // A page step is a twentieth of the range, and at least 1: temperature moves by (600 -
        // 100) / 20 = 25.
        SendMessageA(s.bar, TBM_SETPAGESIZE, 0, std::max(1, (s.high - s.low) / 20));
        s.value = Add("STATIC", "", SS_RIGHT, left + kLabelWidth + kBarWidth, y + 4,
                      right - left - kLabelWidth - kBarWidth, kTextHeight);
    }
    return y;
}

int ControlStrip::AddEntries(int y) {
    const int left = kMargin, right = kStripWidth - kMargin;
    entries_ = {
        {host::kTransponderCode, "Transponder code", EntryKind::kCode, nullptr},
        {host::kComActive, "COM active", EntryKind::kFrequency, &host::kComBand},
        {host::kComStandby, "standby", EntryKind::kFrequency, &host::kComBand},
        {host::kNavActive, "NAV active", EntryKind::kFrequency, &host::kNavBand},
        {host::kNavStandby, "standby", EntryKind::kFrequency, &host::kNavBand},
    };
    // The code alone on its row with the reply pulses; the radios two to a row.
    auto place_entry = [&](Entry& e, int x, int label_width, int id) {
        Add("STATIC", e.label, SS_LEFT, x, y + 4, label_width, kTextHeight);
        e.edit = Add("EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, x + label_width, y, kEditWidth, 22, id);
        SendMessageA(e.edit, EM_SETLIMITTEXT, 12, 0);
    };
    place_entry(entries_[0], left, kLabelWidth, kFirstEntry);
    replies_ = Add("STATIC", "", SS_RIGHT, left + kLabelWidth + kEditWidth, y + 4, 92, kTextHeight);
    Add("BUTTON", "+1", WS_TABSTOP | BS_PUSHBUTTON, right - 40, y, 40, 22, kReplyButton);
    y += kRow;
    // Takes entries in pairs, (1, 2) and (3, 4), so an even number must follow the code, or the
    // second index would run past the end.
    for (size_t i = 1; i < entries_.size(); i += 2, y += kRow) {
        place_entry(entries_[i], left, 80, kFirstEntry + int(i));
        place_entry(entries_[i + 1], left + 170, 70, kFirstEntry + int(i) + 1);
    }
    return y;
}

int ControlStrip::AddStatusLines(int y) {
    const int left = kMargin, right = kStripWidth - kMargin;
    message_ =
        Add("STATIC", "Enter applies a typed value.", SS_LEFT, left, y, right - left, kStatusLines * kTextHeight);
    y += kRow - 6 + (kStatusLines - 1) * kTextHeight;
    rate_ = Add("STATIC", "", SS_LEFT, left, y, right - left, kTextHeight);
    y += kRow - 6;
    pointer_area_ = Add("STATIC", "", SS_LEFT, left, y, right - left, kPointerAreaLines * kTextHeight);
    return y + kPointerAreaLines * kTextHeight + 4;
}

// Stacked at y for now: ShowGaugesRunning sizes the gauges' lines and puts
// the event list below them, down to the strip's height.
void ControlStrip::AddGaugesAndLog(int y, int height) {
    const int left = kMargin, right = kStripWidth - kMargin;
    // Kept for ShowGaugesRunning, which works out the layout below this point from them each time.
    gauges_top_ = y;
    height_ = height;
    all_running_ = Add("STATIC", "", SS_LEFT, left, y, right - left, kTextHeight);
    failures_ = Add("EDIT", "", ES_MULTILINE | ES_READONLY | WS_VSCROLL, left, y, right - left, kTextHeight);
    log_label_ =
        Add("STATIC", "Messages, key events and sounds, latest last:", SS_LEFT, left, y, right - left, kTextHeight);
    log_ = Add("LISTBOX", "", WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOSEL, left, y, right - left,
               kLeastLogHeight);
}

void ControlStrip::Refresh() {
    host::Panel& panel = session_->panel();
    host::VariableStore& store = panel.host().variables();
    for (Slider& s : sliders_) {
        double value = store.Real(s.token);
        // A bar being dragged holds the mouse capture and is left alone, so that the store does
        // not pull it from under the pointer. NaN never equals itself, so it has its own test;
        // without it the slider would be rewritten at each refresh.
        if (GetCapture() == s.bar || (s.has_shown && (value == s.shown || (std::isnan(value) && std::isnan(s.shown)))))
            continue;
        // The bar stays within its range while the text shows the true value: 700 degrees puts the
        // bar at 600 and still reads 700. NaN goes to the low end, as it cannot be rounded to a
        // position.
        double clamped = std::isnan(value) ? s.low : std::clamp(value, double(s.low), double(s.high));
        SendMessageA(s.bar, TBM_SETPOS, TRUE, LPARAM(std::lround(clamped)));
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", value);
        SetWindowTextA(s.value, text);
        s.shown = value;
        s.has_shown = true;
    }
    for (Entry& e : entries_) {
        uint32_t word = store.Word(e.token);
        // An entry that has the focus and has been edited keeps its half-typed text; with the
        // focus alone it still follows the store.
        bool typing = GetFocus() == e.edit && SendMessageA(e.edit, EM_GETMODIFY, 0, 0);
        if (typing || (e.has_shown && word == e.shown)) continue;
        SetWindowTextA(e.edit, (e.kind == EntryKind::kCode ? CodeText(word) : FrequencyText(word)).c_str());
        e.shown = word;
        e.has_shown = true;
    }
    // Sets a box only when it differs, to spare a repaint. BM_SETCHECK sends no click message, so
    // this does not come back through Command.
    auto check = [](HWND box, bool on) {
        if ((SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED) != on)
            SendMessageA(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    };
    // Laying out again redraws the whole strip, so it waits for the count to change.
    if (session_->panel().StoppedCount() != stopped_shown_) ShowGaugesRunning();
    check(bus_, panel.simulation().bus());
    check(ident_, store.Real(host::kNavIdent) != 0.0);
    check(sound_, panel.host().pass_sounds_on);
    double replies = store.Real(host::kReplyPulses);
    if (replies != replies_shown_) {
        char text[48];
        std::snprintf(text, sizeof text, "replies %.0f", replies);
        SetWindowTextA(replies_, text);
        replies_shown_ = replies;
    }
}

void ControlStrip::AddLog(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    // Holds back painting while lines are added and removed, so the list is drawn once at the end.
    SendMessageA(log_, WM_SETREDRAW, FALSE, 0);
    // Long lines (a path, a layout's error) scroll sideways.
    HDC dc = GetDC(log_);
    // The text is measured in the font the list draws with; a fresh device context would use
    // another and give wrong widths.
    HGDIOBJ was = SelectObject(dc, font_);
    for (const std::string& line : lines) {
        std::wstring wide = host::Wide(line);
        SendMessageW(log_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        SIZE size{};
        // A list box does not work out its own scrolling width. It is widened to the longest line
        // so far plus 8 pixels, and does not shrink when that line is dropped.
        if (GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size) && size.cx + 8 > log_width_) {
            log_width_ = size.cx + 8;
            SendMessageA(log_, LB_SETHORIZONTALEXTENT, WPARAM(log_width_), 0);
        }
    }
    // The earlier font goes back before the context is released.
    SelectObject(dc, was);
    ReleaseDC(log_, dc);
    LRESULT count = SendMessageA(log_, LB_GETCOUNT, 0, 0);
    // Drops the oldest lines from the top. With 305 lines, five go and count ends at 300, so the
    // next line scrolls to index 299, the latest.
    for (; count > kLogLinesKept; --count) SendMessageA(log_, LB_DELETESTRING, 0, 0);
    SendMessageA(log_, LB_SETTOPINDEX, WPARAM(count - 1), 0);
    SendMessageA(log_, WM_SETREDRAW, TRUE, 0);
    // Turning redraw on again does not paint what changed meanwhile, so the list is marked for
    // painting here.
    InvalidateRect(log_, nullptr, TRUE);
}

void ControlStrip::ShowRate(uint64_t frame, double rate, double milliseconds_per_frame) {
    char text[80];
    std::snprintf(text, sizeof text, "frame %llu, %.1f frames/s, %.1f ms of work each",
                  static_cast<unsigned long long>(frame), rate, milliseconds_per_frame);
    SetWindowTextA(rate_, text);
}

void ControlStrip::Say(const std::string& text) { SetText(message_, text); }

// The failures box grows with the list, as far as the event list below it
// keeps its least height; past that it scrolls.
void ControlStrip::ShowGaugesRunning() {
    const int left = kMargin, width = kStripWidth - 2 * kMargin;
    // Recorded first, so that Refresh does not lay out again until the count changes.
    stopped_shown_ = session_->panel().StoppedCount();
    size_t not_running = session_->not_running();
    bool all = not_running == 0;
    // Counts the text lines that fit above the event list at its least height. With height_ 660
    // and gauges_top_ 398 this is (660 - 10 - 150 - 34 - 398) / 16 = 68 / 16 = 4, just what one
    // failure asks for.
    int room = (height_ - kMargin - kLeastLogHeight - kBelowGaugesLines - gauges_top_) / kTextHeight;
    // The upper bound is at least 2 even when room is small or negative, since clamp needs its
    // bounds in order.
    int lines = std::clamp(FailureLines(not_running), 1, std::max(room, 2));
    if (all) {
        SetText(all_running_, session_->RunningText());
    } else {
        SetText(failures_, session_->RunningText());
        MoveWindow(failures_, left, gauges_top_, width, lines * kTextHeight + 6, TRUE);
    }
    // Both controls stand in the same place, so exactly one is shown.
    ShowWindow(all_running_, all ? SW_SHOW : SW_HIDE);
    ShowWindow(failures_, all ? SW_HIDE : SW_SHOW);
    // The 6 matches the extra height given to the failures box for its edge, and the 8 is the gap
    // below it.
    int y = gauges_top_ + lines * kTextHeight + 8 + 6;
    MoveWindow(log_label_, left, y, width, kTextHeight, TRUE);
    y += kTextHeight + 4;
    MoveWindow(log_, left, y, width, height_ - kMargin - y, TRUE);
    InvalidateRect(hwnd_, nullptr, TRUE);  // where the moved controls stood
}

void ControlStrip::ShowPointerArea(const std::string& text) {
    std::string shown = text.empty() ? "Under the pointer: no mouse area." : text;
    // An unchanged text returns before the control is touched, so repeated calls cause no flicker.
    if (shown == pointer_area_shown_) return;
    SetText(pointer_area_, shown);
    pointer_area_shown_ = shown;
}

void ControlStrip::ShowViewChoices(bool areas_shown, bool fitted) {
    // Setting a box from here sends no click, so on_show_areas and on_fit are not called back.
    SendMessageA(show_areas_, BM_SETCHECK, areas_shown ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(fit_, BM_SETCHECK, fitted ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ControlStrip::SliderMoved(Slider& slider) {
    // Asks the bar itself, because the scroll message carries a position only for some kinds of
    // movement.
    int position = int(SendMessageA(slider.bar, TBM_GETPOS, 0, 0));
    session_->panel().host().variables().SetReal(slider.token, position);
    // During a drag Refresh still skips this slider, so the number beside it changes at the first
    // refresh after the mouse lets go.
    slider.has_shown = false;  // the next refresh writes the value beside it
    Refresh();
}

void ControlStrip::ApplyEntry(Entry& entry) {
    // Tabbing through an entry without typing writes nothing. It also keeps a value applied with
    // Enter from being applied again when the focus leaves.
    if (!SendMessageA(entry.edit, EM_GETMODIFY, 0, 0)) return;
    std::string text = WindowText(entry.edit), why;
    // The band is read only for a frequency; the code entry has none, and its pointer is null.
    std::optional<uint32_t> word =
        entry.kind == EntryKind::kCode ? ParseCode(text, &why) : ParseFrequency(text, *entry.band, &why);
    if (word) {
        session_->panel().host().variables().SetWord(entry.token, *word);
        Say(std::string(entry.label) + " set to " +
            (entry.kind == EntryKind::kCode ? CodeText(*word) : FrequencyText(*word)));
    } else {
        Say(why);
    }
    entry.has_shown = false;  // shows what the store now holds
    // Has to come before Refresh, which would otherwise take the entry for one still being typed
    // in and skip it. A refused text is thus replaced by the value in the store, while the message
    // keeps the reason.
    SendMessageA(entry.edit, EM_SETMODIFY, FALSE, 0);
    Refresh();
}

void ControlStrip::Command(int id, int code, HWND control) {
    host::Panel& panel = session_->panel();
    host::VariableStore& store = panel.host().variables();
    if (id == IDOK) {  // Enter, passed on by the dialog keys of the message loop
        for (Entry& e : entries_)
            if (GetFocus() == e.edit) {
                ApplyEntry(e);
                // Selects the whole text, so that the next typing replaces it.
                SendMessageA(e.edit, EM_SETSEL, 0, -1);
            }
        return;
    }
    if (id >= kFirstEntry && id < kFirstEntry + int(entries_.size())) {
        // Leaving an entry applies it just as Enter does; its other notices are ignored.
        if (code == EN_KILLFOCUS) ApplyEntry(entries_[size_t(id - kFirstEntry)]);
        return;
    }
    if (code != BN_CLICKED) return;
    // An automatic check box has already changed when its click arrives, so this is the new state.
    // The push buttons make no use of it.
    bool checked = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    switch (id) {
    // Goes through the simulation and not the store, so that the reply pulses stop along with the
    // bus variable.
    case kBusBox: panel.simulation().SetBus(checked); break;
    case kIdentBox: store.SetReal(host::kNavIdent, checked ? 1.0 : 0.0); break;
    case kSoundBox: panel.host().pass_sounds_on = checked; break;
    case kReplyButton: store.SetReal(host::kReplyPulses, store.Real(host::kReplyPulses) + 1.0); break;
    case kShowAreasBox:
        // The callback is optional, and calling an empty one would fail.
        if (on_show_areas) on_show_areas(checked);
        break;
    case kFitBox:
        if (on_fit) on_fit(checked);
        break;
    case kResetButton:
        session_->ResetValues();
        Say("Every value back where the simulation starts it.");
        break;
    }
    Refresh();
}

LRESULT ControlStrip::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_HSCROLL:
        // The message comes to the parent window, with the slider's handle in lparam.
        for (Slider& s : sliders_)
            if (reinterpret_cast<HWND>(lparam) == s.bar) SliderMoved(s);
        return 0;
    case WM_COMMAND: Command(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam)); return 0;
    case WM_CTLCOLORSTATIC:
        // A read-only edit box asks for its colours with the message labels use, so the handle
        // tells the failures box apart. It gets red text on the strip's own background; the brush
        // belongs to the system and must not be deleted.
        if (failures_ && reinterpret_cast<HWND>(lparam) == failures_) {
            HDC dc = reinterpret_cast<HDC>(wparam);
            SetTextColor(dc, RGB(176, 0, 0));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    }
    return DefWindowProcA(hwnd_, message, wparam, lparam);
}

LRESULT CALLBACK ControlStrip::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // The first message to carry the pointer given to CreateWindowExA, which is stored with the
    // window for later messages.
    if (message == WM_NCCREATE) {
        auto* strip = static_cast<ControlStrip*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(strip));
        // Set here because Handle uses hwnd_ for messages that arrive before CreateWindowExA has
        // returned.
        strip->hwnd_ = hwnd;
    }
    auto* strip = reinterpret_cast<ControlStrip*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Messages sent before WM_NCCREATE find no strip yet and get the default handling.
    return strip ? strip->Handle(message, wparam, lparam) : DefWindowProcA(hwnd, message, wparam, lparam);
}

}  // namespace panelwindow

/*
 * Turns key presses, mouse messages and menu commands into edits of the panel's layout. An edit
 * copies the gauges at history_.now(), changes the copy and hands it to Commit, which records a
 * step and has Apply rebuild the session; undo and redo move within the history and go to Apply
 * directly. A drag lives in drag_ alone until the button is let go. Gauges are known by their
 * index in the layout, shared by selected_, drag_ and Boxes. Attach has to come first, as the rest
 * uses the windows, menu and point mapping it stores.
 */
#include "edit_mode.h"

#include <windowsx.h>

#include <cstdio>

#include "edit_files.h"
#include "edit_overlay.h"
#include "layout_writer.h"
#include "path_names.h"
#include "text_file.h"
#include "text_utilities.h"
#include "wide_text.h"

namespace panelwindow {

namespace {

// The window menu's commands: Windows keeps the low four bits of a system
// command for itself.
enum Command : WORD {
    kEditMode = 0x4500,
    kSnap = 0x4510,
    kUndo = 0x4520,
    kRedo = 0x4530,
    kAddGauge = 0x4540,
    kRemoveGauge = 0x4550,
    kSaveLayout = 0x4560,
};

// The side of a gauge whose size is not known: one whose module was not found.
constexpr int kUnknownSide = 64;
// What Shift adds to a nudge.
constexpr int kLongNudge = 10;

// The commands in the window menu (the title bar's icon, or Alt+Space): a
// menu bar would take room from the panel, and Wine sized it wildly in a
// prefix without fonts.
HMENU AddEditEntries(HWND frame) {
    // FALSE gives this window's own copy of the menu, free to be added to; TRUE would put the
    // standard menu back.
    HMENU menu = GetSystemMenu(frame, FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kEditMode, L"&Edit mode\tE");
    AppendMenuW(menu, MF_STRING, kSnap, L"S&nap to grid and gauges\tG");
    AppendMenuW(menu, MF_STRING, kUndo, L"&Undo\tCtrl+Z");
    AppendMenuW(menu, MF_STRING, kRedo, L"&Redo\tCtrl+Y");
    AppendMenuW(menu, MF_STRING, kAddGauge, L"&Add gauge...\tInsert");
    AppendMenuW(menu, MF_STRING, kRemoveGauge, L"Remo&ve gauge\tDelete");
    AppendMenuW(menu, MF_STRING, kSaveLayout, L"Save &layout\tCtrl+S");
    return menu;
}

// The high bit of the key's state means down, which makes the SHORT negative. The state is that of
// the message being handled, not of this instant.
bool Held(int key) { return GetKeyState(key) < 0; }

// The menu command a key stands for, 0 for none.
WORD CommandOfKey(WPARAM key, bool control) {
    // Letter keys arrive as capitals whatever Shift or Caps Lock says. With Ctrl held only these
    // three count, so Ctrl+E does not switch the mode.
    if (control) return key == 'Z' ? kUndo : key == 'Y' ? kRedo : key == 'S' ? kSaveLayout : 0;
    switch (key) {
    case 'E': return kEditMode;
    case 'G': return kSnap;
    case VK_DELETE: return kRemoveGauge;
    case VK_INSERT: return kAddGauge;
    }
    return 0;
}

}  // namespace

void PanelEditor::Attach(HWND frame, HWND view, std::function<POINT(LPARAM)> panel_point) {
    frame_ = frame;
    view_ = view;
    panel_point_ = std::move(panel_point);
    wchar_t title[512];
    // Kept as the base that ShowState adds to; at most 511 characters of it fit.
    GetWindowTextW(frame_, title, 512);
    title_ = title;
    menu_ = AddEditEntries(frame_);
    ShowState();
}

bool PanelEditor::TakeKey(const MSG& message) {
    // Keys pressed with Alt are left alone, so that Alt+Space still opens the window menu.
    if (Held(VK_MENU)) return false;
    WPARAM key = message.wParam;
    // Bit 30 of a key message's lParam is set when the key was already down: an auto-repeat.
    bool control = Held(VK_CONTROL), repeat = message.lParam & (1 << 30);
    int step = Held(VK_SHIFT) ? kLongNudge : 1;
    if (active_ && !control) {
        switch (key) {
        case VK_LEFT: Nudge(-step, 0); return true;
        case VK_RIGHT: Nudge(step, 0); return true;
        case VK_UP: Nudge(0, -step); return true;
        case VK_DOWN: Nudge(0, step); return true;
        case VK_ESCAPE: selected_ = -1; return true;
        }
    }
    WORD command = CommandOfKey(key, control);
    // Outside edit mode E alone is taken; the other keys are left to the caller.
    if (!command || (!active_ && command != kEditMode)) return false;
    // A key held down acts once, but for the arrows and undo and redo.
    if (!repeat || command == kUndo || command == kRedo) TakeCommand(command);
    return true;
}

bool PanelEditor::TakeCommand(WORD id) {
    switch (id) {
    case kEditMode: Toggle(); return true;
    case kSnap: ToggleSnap(); return true;
    case kUndo: Undo(true); return true;
    case kRedo: Undo(false); return true;
    case kAddGauge: Add(); return true;
    case kRemoveGauge: Remove(); return true;
    case kSaveLayout: Save(); return true;
    }
    return false;
}

bool PanelEditor::TakeViewMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
    if (!active_) return false;
    *result = 0;
    switch (message) {
    case WM_LBUTTONDOWN: Press(lparam); return true;
    case WM_MOUSEMOVE: Follow(lparam, wparam); return true;
    case WM_LBUTTONUP: Release(lparam, wparam); return true;
    case WM_CAPTURECHANGED:
        // Release clears drag_ before it gives the capture up, so a drag still here was
        // interrupted and its box is never committed.
        drag_.reset();  // taken away mid-drag: the gauge stays where it was
        return true;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: return true;
    case WM_SETCURSOR:
        // Borders and the like keep their usual cursors; in the client area the nonzero result
        // stops Windows from setting its own.
        if (LOWORD(lparam) != HTCLIENT) return false;
        *result = SetCursorForPoint();
        return true;
    }
    return false;
}

void PanelEditor::Toggle() {
    // Runs at the first switch-on for a session: afterwards either text_ or the reason is set, so
    // switching off and on keeps the undo steps. A file that cannot be saved to still allows
    // editing.
    if (!active_ && !text_ && why_not_saved_.empty()) {
        // The file as it is now is the text saves rewrite; its gauge lines
        // must be the ones the panel was built from.
        const host::PanelLayout& layout = session_->layout();
        history_ = EditHistory(layout.gauges);
        host::Result<std::string> text = layout.path.empty()
                                             ? host::Failure("a module opened alone has no layout file to save to")
                                             : host::ReadTextFile(layout.path);
        host::Result<host::PanelLayout> read =
            text ? host::ParseLayout(*text, layout.path) : host::Result<host::PanelLayout>(text.error());
        // Gauges alone are compared: a file whose comments were changed meanwhile is accepted, and
        // its newer text is what saves start from.
        if (read && read->gauges != layout.gauges)
            read = host::Failure(layout.path + " changed since the window opened it; open it again to edit it");
        if (read)
            text_ = *text;
        else
            why_not_saved_ = read.message();
    }
    active_ = !active_;
    drag_.reset();
    if (!active_) selected_ = -1;
    Say(active_ ? "edit mode on: drag a gauge to move it, a corner to scale it; arrows nudge, Delete removes, Insert "
                  "adds, G snaps, Ctrl+Z undoes, Ctrl+S saves"
                : "edit mode off");
    if (active_ && !why_not_saved_.empty()) Say("the layout cannot be saved: " + why_not_saved_);
    ShowState();
}

void PanelEditor::SessionReplaced() {
    if (history_.unsaved()) Say("the layout changed on disk: the edits not saved are dropped");
    bool was_active = active_;
    // Cleared so that Toggle below switches the mode on, not off; with text_ and the reason empty
    // too, it reads the file afresh and starts a new history.
    active_ = false;
    text_.reset();
    why_not_saved_.clear();
    selected_ = -1;
    drag_.reset();
    if (was_active)
        Toggle();
    else
        ShowState();
}

void PanelEditor::ToggleSnap() {
    snap_ = !snap_;
    // The 8 is the default of DragRules::grid, which Follow leaves as it is; the two must change
    // together.
    Say(snap_ ? "snapping on: to an 8-pixel grid and to the other gauges' edges" : "snapping off");
    ShowState();
}

std::vector<Box> PanelEditor::Boxes() {
    std::vector<Box> boxes;
    const Gauges& gauges = history_.now();
    for (size_t i = 0; i < gauges.size(); ++i) {
        const host::GaugePlacement& g = gauges[i];
        Box box{g.x, g.y, g.width, g.height};
        // A zero on either side means no usable size in the layout, so both sides come from the
        // gauge as placed: 100 x 0 does not keep its 100.
        if (!box.width || !box.height) {
            const host::PanelGauge* placed = session_->PlacedGaugeOf(i);
            box.width = placed ? placed->width() : kUnknownSide;
            box.height = placed ? placed->height() : kUnknownSide;
        }
        boxes.push_back(box);
    }
    return boxes;
}

void PanelEditor::Commit(Gauges next, const std::string& what) {
    // An edit that changes nothing costs no rebuild and leaves the steps to redo in place.
    if (next == history_.now()) return;
    history_.Push(std::move(next));
    Apply(what);
}

// The panel built again from the layout as edited, as panelhost would build it.
void PanelEditor::Apply(const std::string& what) {
    // Starts from the session's own layout so that everything but the gauges carries over.
    host::PanelLayout layout = session_->layout();
    layout.gauges = history_.now();
    session_->Rebuild(layout);
    // Undoing an addition can leave the selection past the end: index 3 with three gauges left
    // becomes -1.
    if (selected_ >= int(layout.gauges.size())) selected_ = -1;
    strip_.ShowGaugesRunning();
    Say(what);
    ShowState();
}

void PanelEditor::Nudge(int dx, int dy) {
    if (selected_ < 0) return;
    Gauges next = history_.now();
    host::GaugePlacement& g = next[size_t(selected_)];
    g.x += dx;
    g.y += dy;
    Commit(next, "gauge " + std::to_string(selected_ + 1) + " at " + std::to_string(g.x) + ", " + std::to_string(g.y));
}

void PanelEditor::Remove() {
    if (selected_ < 0) return Say("select the gauge to remove first");
    Gauges next = history_.now();
    if (next.size() == 1) return Say("the panel's only gauge stays: a layout places at least one");
    std::string module = next[size_t(selected_)].module;
    next.erase(next.begin() + selected_);
    int removed = selected_;
    // Cleared before the rebuild, or the gauge that moves up into the freed index would become
    // selected.
    selected_ = -1;
    Commit(next, "gauge " + std::to_string(removed + 1) + " (" + module + ") removed");
}

void PanelEditor::Add() {
    std::optional<std::string> file = ChooseModuleFile(frame_, session_->module_folder());
    if (!file) return;
    Gauges next = history_.now();
    std::string module = ModuleAsWritten(*file, session_->layout().path, session_->module_folder());
    next.push_back({.module = module, .x = last_press_.x, .y = last_press_.y});
    // Index of the gauge just appended; set before Commit, whose check in Apply runs against the
    // longer list and so lets it stand.
    selected_ = int(next.size()) - 1;
    Commit(next, module + " added at " + std::to_string(last_press_.x) + ", " + std::to_string(last_press_.y));
}

void PanelEditor::Undo(bool back) {
    // Does not go through Commit, as pushing a step would drop the ones left to redo.
    if (!(back ? history_.Undo() : history_.Redo())) return Say(back ? "nothing to undo" : "nothing to redo");
    Apply(back ? "undone" : "redone");
}

void PanelEditor::Save() {
    if (!text_) return Say("not saved: " + why_not_saved_);
    // Each save starts from the text first read, not from the last one written, so text_ and the
    // history's gauges together give the whole file.
    host::Result<std::string> text = host::WithGauges(*text_, history_.now());
    host::Status saved = text ? WriteLayoutFile(session_->layout().path, *text) : host::Status(text.error());
    if (!saved) return Say("not saved: " + saved.message());
    history_.MarkSaved();
    if (on_saved) on_saved();
    Say("layout saved to " + session_->layout().path);
    ShowState();
}

bool PanelEditor::MayClose() {
    // No question when there is no text to rewrite, since Save could only refuse.
    if (!history_.unsaved() || !text_) return true;
    std::wstring question = L"Save the changes to " + host::Wide(host::FileName(session_->layout().path)) + L"?";
    int answer = MessageBoxW(frame_, question.c_str(), L"panelwindow", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) Save();
    // Save returns nothing, so its success is read from the history: a failed save keeps the
    // window open, as Cancel does.
    return answer == IDNO || (answer == IDYES && !history_.unsaved());
}

void PanelEditor::Press(LPARAM point) {
    SetFocus(view_);  // the arrow keys nudge at once
    // Capture keeps the moves and the release coming when the pointer leaves the view.
    SetCapture(view_);
    POINT at = panel_point_(point);
    last_press_ = at;
    std::vector<Box> boxes = Boxes();
    // Tested with the previous selection, whose handles win over a gauge lying under them.
    Hit hit = HitTest(boxes, selected_, at.x, at.y);
    selected_ = hit.gauge;
    if (hit.gauge < 0) return;
    // Start and current box begin equal, so a click without movement changes nothing on release.
    drag_ = Drag{hit.gauge, hit.grip, at, boxes[size_t(hit.gauge)], boxes[size_t(hit.gauge)]};
}

void PanelEditor::Follow(LPARAM point, WPARAM keys) {
    if (!drag_) return;
    POINT at = panel_point_(point);
    std::vector<Box> others = Boxes();
    // The dragged gauge is left out, or it would snap to its own old edges.
    others.erase(others.begin() + drag_->gauge);
    DragRules rules{.keep_proportions = !(keys & MK_SHIFT), .snap = snap_};
    // Measured from the press, not the last move, so snapping never adds up: pressed at 100, 50
    // and now at 112, 47 gives 12, -3 from the starting box.
    drag_->now = Dragged(drag_->start, drag_->grip, at.x - drag_->from.x, at.y - drag_->from.y, rules, others);
}

void PanelEditor::Release(LPARAM point, WPARAM keys) {
    if (!drag_) return;
    Follow(point, keys);
    // Copied and cleared first because ReleaseCapture sends WM_CAPTURECHANGED at once, which
    // resets drag_.
    Drag drag = *drag_;
    drag_.reset();
    ReleaseCapture();
    if (drag.now == drag.start) return;
    Gauges next = history_.now();
    host::GaugePlacement& g = next[size_t(drag.gauge)];
    g.x = drag.now.x;
    g.y = drag.now.y;
    bool scaled = drag.now.width != drag.start.width || drag.now.height != drag.start.height;
    // A mere move leaves width and height as written, so a gauge without a size in the layout does
    // not gain one.
    if (scaled) {
        g.width = drag.now.width;
        g.height = drag.now.height;
    }
    std::string where = std::to_string(g.x) + ", " + std::to_string(g.y);
    Commit(next, "gauge " + std::to_string(drag.gauge + 1) + (scaled ? " scaled to " : " moved to ") + where +
                     (scaled ? ", " + std::to_string(g.width) + " x " + std::to_string(g.height) : ""));
}

bool PanelEditor::SetCursorForPoint() {
    POINT at;
    // WM_SETCURSOR carries no position, so the pointer is asked for and packed as a mouse message
    // would have it.
    GetCursorPos(&at);
    ScreenToClient(view_, &at);
    at = panel_point_(MAKELPARAM(at.x, at.y));
    // During a drag the grip's cursor holds even where the pointer has left the handle.
    Grip grip = drag_ ? drag_->grip : HitTest(Boxes(), selected_, at.x, at.y).grip;
    LPCSTR cursor = IDC_ARROW;
    if (grip == Grip::kBody) cursor = IDC_SIZEALL;
    if (grip == Grip::kTopLeft || grip == Grip::kBottomRight) cursor = IDC_SIZENWSE;
    if (grip == Grip::kTopRight || grip == Grip::kBottomLeft) cursor = IDC_SIZENESW;
    SetCursor(LoadCursorA(nullptr, cursor));
    return true;
}

void PanelEditor::DrawOverlay(host::Canvas& canvas) {
    if (!active_) return;
    DrawEditOverlay(canvas, Boxes(), selected_, drag_ ? &drag_->now : nullptr);
}

// The title says the mode and whether there is anything to save; the menu's ticks agree.
void PanelEditor::ShowState() {
    std::wstring title = title_;
    if (active_) title += snap_ ? L" - edit mode, snapping" : L" - edit mode";
    if (history_.unsaved()) title += L" (unsaved changes)";
    // Goes straight to the default procedure, so the wide title does not pass through the frame's
    // own one.
    DefWindowProcW(frame_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
    CheckMenuItem(menu_, kEditMode, active_ ? MF_CHECKED : MF_UNCHECKED);
    CheckMenuItem(menu_, kSnap, snap_ ? MF_CHECKED : MF_UNCHECKED);
    UINT editing = active_ ? MF_ENABLED : MF_GRAYED;
    // Edit mode itself is not in the list, as it must stay available to switch the mode on.
    for (WORD item : {kSnap, kUndo, kRedo, kAddGauge, kRemoveGauge, kSaveLayout}) EnableMenuItem(menu_, item, editing);
}

// Told where a designer looks: the console, and the strip's message line and list.
void PanelEditor::Say(const std::string& line) {
    std::printf("panelwindow: %s\n", host::Printable(line).c_str());
    // Flushed so that a line shows at once when the output is a pipe or a file.
    std::fflush(stdout);
    strip_.Say(line);
    strip_.AddLog({line});
}

}  // namespace panelwindow

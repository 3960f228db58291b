// Edit mode: the panel laid out by hand in the window. Clicks select a
// gauge instead of reaching it; a drag moves it, a drag by a corner scales
// it (keeping its shape unless Shift is held); the arrow keys nudge it a
// pixel (Shift: ten); Delete removes it, Insert adds one from a module file;
// G snaps to a grid and to the other gauges' edges; Ctrl+Z and Ctrl+Y undo
// and redo; Ctrl+S saves the layout to its file, its comments and order
// kept. Every change rebuilds the panel from the edited layout, as panelhost
// builds it from the file. E, or the window menu, turns the mode on and off.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "control_strip.h"
#include "edit_geometry.h"
#include "edit_history.h"
#include "panel_session.h"

namespace panelwindow {

class PanelEditor {
public:
    // `session` is the window's own pointer to the session it shows, which a
    // layout changed on disk replaces.
    PanelEditor(PanelSession* const& session, ControlStrip& strip) : session_(session), strip_(strip) {}
    PanelEditor(const PanelEditor&) = delete;
    PanelEditor& operator=(const PanelEditor&) = delete;

    // The window's frame (its window menu gets the commands; its title tells
    // the mode) and view (mouse), and how a view point maps to the panel.
    void Attach(HWND frame, HWND view, std::function<POINT(LPARAM)> panel_point);
    bool active() const { return active_; }

    // What the window hands over; each returns whether it was taken.
    bool TakeKey(const MSG& message);
    bool TakeViewMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
    bool TakeCommand(WORD id);
    // Whether the window may close: changes not saved are offered for
    // saving first, and closing can be called off.
    bool MayClose();
    // The outlines and handles, over the panel as drawn, in edit mode.
    void DrawOverlay(host::Canvas& canvas);
    // The window shows a new session, started from the layout file as it now
    // is on disk: the text saves rewrite and the steps to undo start again.
    void SessionReplaced();
    // Called once the layout is saved, so the window does not take its own
    // save for a change made by someone else.
    std::function<void()> on_saved;

private:
    struct Drag {
        int gauge;
        Grip grip;
        POINT from;
        Box start, now;
    };
    void Toggle();
    void ToggleSnap();
    std::vector<Box> Boxes();
    void Commit(Gauges next, const std::string& what);
    void Apply(const std::string& what);
    void Nudge(int dx, int dy);
    void Remove();
    void Add();
    void Undo(bool back);
    void Save();
    void Press(LPARAM point);
    void Follow(LPARAM point, WPARAM keys);
    void Release(LPARAM point, WPARAM keys);
    bool SetCursorForPoint();
    void ShowState();
    void Say(const std::string& line);

    PanelSession* const& session_;
    ControlStrip& strip_;
    HWND frame_ = nullptr, view_ = nullptr;
    HMENU menu_ = nullptr;
    std::function<POINT(LPARAM)> panel_point_;
    std::wstring title_;
    bool active_ = false, snap_ = false;
    // The layout file as read when edit mode first came on: the text saves
    // rewrite, and the gauges its lines place. Unset before, or when the
    // panel has no layout file.
    std::optional<std::string> text_;
    std::string why_not_saved_;
    EditHistory history_;
    int selected_ = -1;
    std::optional<Drag> drag_;
    POINT last_press_{8, 8};
};

}  // namespace panelwindow

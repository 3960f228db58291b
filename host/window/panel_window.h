// The live panel window: the panel drawn by the host's renderer at the
// placed sizes, run at the simulator's gauge rate, clicked with the mouse
// (with each mouse area's cursor), and the control strip beside it. A panel
// larger than the screen scrolls or is scaled to fit, as the user chooses;
// rebuilt modules are reloaded in place, a changed layout file brings a new
// panel, and the panel's picture can be saved as panelhost draws it.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "control_strip.h"
#include "edit_mode.h"
#include "frame_clock.h"
#include "layout_follower.h"
#include "panel_session.h"
#include "panel_view.h"
#include "result.h"

namespace panelwindow {

// The simulator updates its gauges 18 times a second.
constexpr double kFramesPerSecond = 18.0;
// How often the module and layout files are looked at for a change.
constexpr double kRebuildLooksPerSecond = 2.0;

class PanelWindow {
public:
    explicit PanelWindow(PanelSession& session);
    ~PanelWindow();
    PanelWindow(const PanelWindow&) = delete;
    PanelWindow& operator=(const PanelWindow&) = delete;

    // Creates and shows the window; an Error says what Windows refused.
    host::Status Create(const std::string& title);
    // From now on the window follows the follower's layout file, and keeps
    // the session it shows (opened by the follower) to replace it when the
    // file changes.
    void Follow(LayoutFollower& follower, std::unique_ptr<PanelSession> shown);

    // Runs every frame that is due by now; returns how long until the next.
    DWORD RunDueFrames();
    // Handles a message of the loop: the strip's dialog keys, or dispatch.
    void Dispatch(MSG& message);
    uint64_t frames() const { return frames_; }
    double seconds_running() const { return clock_.SecondsRunning(); }
    // Frames a second from the first frame to the last.
    double rate() const { return frames_ > 1 ? double(frames_ - 1) / (last_frame_at_ - first_frame_at_) : 0.0; }
    // Waits for the next frame or a message, whichever comes first.
    void WaitForNextFrame(DWORD milliseconds);
    // The share of the time running that was not spent waiting: frames, and
    // the messages between them (painting, input), 0 to 1.
    double busy_share() const {
        double running = seconds_running();
        return running > 0 ? std::max(0.0, 1.0 - waiting_seconds_ / running) : 0.0;
    }
    // Milliseconds of work a frame takes on average: running, drawing, the strip.
    double milliseconds_per_frame() const { return frames_ ? 1000.0 * working_seconds_ / double(frames_) : 0.0; }
    // The panel picture's top-left corner in screen pixels.
    POINT PanelOrigin() const;
    // The size of the window's inside: the panel's view and the strip.
    SIZE ClientSize() const;

    // The user's choices, by the strip's boxes or a key (A, F).
    void ShowAreas(bool on);
    void SetViewMode(ViewMode mode);
    // F12, Ctrl+P or the window menu: the panel's picture beside the layout
    // file (see SavePicture), and where it went in the log and the status.
    void SavePictureFile();
    // How the view shows the panel: "its 2400 x 1500 pixels shrunk to 1054 x 331".
    std::string HowShown() const;

private:
    static LRESULT CALLBACK FrameProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK ViewProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT HandleFrame(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT HandleView(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    void TakeLog();
    void Frame();
    void ReloadRebuiltModules();
    void FollowLayout();
    // A line for the log and the strip's status line.
    void Tell(const std::string& line);
    void TellNotReloaded(const std::string& time, const std::string& why, const std::string& outcome);
    void Draw();
    void Show(int width, int height, const uint32_t* pixels);
    bool MakeBuffer(int width, int height);
    void FitViewToPanel();
    void Paint(HDC dc);
    void Scroll(int bar, int request);
    void ScrollBy(int dx, int dy);
    bool TakeKey(const MSG& message);
    POINT PanelPoint(LPARAM view_point) const;
    void Click(LPARAM point, uint32_t kind);
    void PointerMoved(LPARAM point);
    void SetViewCursor();
    void Wheel(UINT message, WPARAM wparam);

    PanelSession* session_;
    LayoutFollower* follower_ = nullptr;
    std::unique_ptr<PanelSession> owned_;  // the session shown, once following
    ControlStrip strip_;
    PanelEditor edit_{session_, strip_};
    FrameClock clock_{kFramesPerSecond};
    HWND frame_ = nullptr, view_ = nullptr;
    HFONT font_ = nullptr;
    int view_width_ = 0, view_height_ = 0;  // the view window, scroll bars included
    PanelView panel_view_;
    bool areas_shown_ = false;
    host::Canvas canvas_;
    std::vector<uint32_t> shrunk_;  // the canvas fitted to the view
    // The back buffer: a DIB of what the view shows, the panel at its own
    // pixels or scaled to fit, blitted on paint.
    HDC buffer_dc_ = nullptr;
    HBITMAP buffer_ = nullptr;
    HGDIOBJ replaced_ = nullptr;
    uint32_t* buffer_bits_ = nullptr;
    int buffer_width_ = 0, buffer_height_ = 0;
    bool left_down_ = false;
    bool pointer_tracked_ = false;
    double next_rebuild_look_ = 0;
    uint64_t frames_ = 0;
    uint64_t rate_frames_ = 0;
    double rate_since_ = 0;
    double first_frame_at_ = 0, last_frame_at_ = 0;
    double working_seconds_ = 0;
    double waiting_seconds_ = 0;
};

}  // namespace panelwindow

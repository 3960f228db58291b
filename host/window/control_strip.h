// The strip beside the panel: controls that set the variables the gauges
// read, how the panel is shown, the mouse area under the pointer, which
// gauges are not running and why, and the log: the window's messages, the
// last key events and sounds. It shows the store's values as they change (a
// knob turned on a gauge moves its control too), except in the entry the user is typing in.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "panel_session.h"
#include "result.h"

namespace panelwindow {

constexpr int kStripWidth = 340;

class ControlStrip {
public:
    explicit ControlStrip(PanelSession& session) : session_(&session) {}
    ControlStrip(const ControlStrip&) = delete;
    ControlStrip& operator=(const ControlStrip&) = delete;

    // The least height the strip needs; more goes to the list of events.
    int MinimumHeight() const;
    // Creates the strip as a child of parent, at x, full height; an Error
    // says what Windows refused.
    host::Status Create(HWND parent, int x, int height, HFONT font);
    // Shows and sets another session's values from now on: a layout read again.
    void ShowSession(PanelSession& session);
    HWND hwnd() const { return hwnd_; }

    // Brings every control the user is not busy with up to the store's value.
    void Refresh();
    // Appends lines to the event list, keeping the latest few hundred.
    void AddLog(const std::vector<std::string>& lines);
    // "frame 1234, 18.0 frames/s, 2.1 ms each"
    void ShowRate(uint64_t frame, double rate, double milliseconds_per_frame);
    // The status line: what the strip last did or what happened (a reload);
    // it wraps to a few lines.
    void Say(const std::string& text);
    // Which gauges run and which do not, as the session now says. Refresh
    // calls it when a gauge stops; a front end that reloads modules, after.
    void ShowGaugesRunning();
    // The mouse area under the pointer, as described for the user.
    void ShowPointerArea(const std::string& text);

    // The boxes that choose how the panel shows; the window acts on them and
    // says here what it chose, by a box or a key.
    std::function<void(bool)> on_show_areas;
    std::function<void(bool)> on_fit;
    void ShowViewChoices(bool areas_shown, bool fitted);

private:
    struct Slider {
        uint32_t token;
        const char* label;
        int low, high;
        HWND bar = nullptr, value = nullptr;
        double shown = 0;
        bool has_shown = false;
    };
    enum class EntryKind { kFrequency, kCode };
    struct Entry {
        uint32_t token;
        const char* label;
        EntryKind kind;
        const host::RadioBand* band;  // frequencies: the values taken
        HWND edit = nullptr;
        uint32_t shown = 0;
        bool has_shown = false;
    };

    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
    HWND Add(const char* window_class, const char* text, DWORD style, int x, int y, int width, int height, int id = 0);
    // The rows of Create, each from its top y; each returns the y below it.
    int AddSliders(int y);
    int AddEntries(int y);
    int AddStatusLines(int y);
    void AddGaugesAndLog(int y, int height);
    void SliderMoved(Slider& slider);
    void ApplyEntry(Entry& entry);
    void Command(int id, int code, HWND control);

    PanelSession* session_;
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    std::vector<Slider> sliders_;
    std::vector<Entry> entries_;
    HWND bus_ = nullptr, ident_ = nullptr, sound_ = nullptr, show_areas_ = nullptr, fit_ = nullptr;
    HWND replies_ = nullptr, message_ = nullptr, rate_ = nullptr, pointer_area_ = nullptr;
    HWND all_running_ = nullptr, failures_ = nullptr, log_label_ = nullptr, log_ = nullptr;
    int gauges_top_ = 0, height_ = 0;
    std::string pointer_area_shown_;
    size_t stopped_shown_ = 0;  // the panel's count of stopped gauges when the gauges' lines were last shown
    double replies_shown_ = -1;
    int log_width_ = 0;  // the widest line of the log pane, in pixels
};

}  // namespace panelwindow

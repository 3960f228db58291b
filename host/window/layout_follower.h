// The layout (or module) the window shows, opened as a running session and
// followed on disk: a layout file changed while the window runs is read again
// once it has held still, as a rebuilt module is, and a new panel is started
// from it; a layout that cannot be read leaves the window on the last good one.
// One host lives at a time (the modules reach it through one services table),
// so the last panel ends before the next starts.
#pragma once

#include <memory>
#include <string>

#include "panel_layout.h"
#include "panel_session.h"
#include "rebuild_watch.h"
#include "result.h"

namespace panelwindow {

struct SessionSettings {
    std::string module_folder;
    double hang_seconds = host::kDefaultHangSeconds;
    bool sound = false;
    host::Isolation isolation = host::Isolation::kRunners;
};

class LayoutFollower {
public:
    LayoutFollower(std::string input, SessionSettings settings);

    const std::string& input() const { return input_; }

    // Reads the input; an Error says why it cannot be read, with the file
    // and line for a layout ("panel.ini:7: ...").
    host::Result<host::PanelLayout> Read() const;
    // Starts a panel on the layout, saying how its gauges fared and what is
    // doubtful in it; an Error when its picture is beyond the limits.
    host::Result<std::unique_ptr<PanelSession>> Start(const host::PanelLayout& layout) const;
    // Both.
    host::Result<std::unique_ptr<PanelSession>> Open() const;

    // Whether the layout file was changed and has held still since the
    // previous look; it counts as taken, to be opened once, good or not. A
    // single module is followed by its session's rebuild watch instead.
    bool Changed();
    // The file as it is now was written by the window itself: not a change.
    void Taken();

private:
    std::string input_;
    SessionSettings settings_;
    bool is_layout_;
    RebuildWatch watch_;
};

}  // namespace panelwindow

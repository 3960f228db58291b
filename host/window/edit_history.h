// The steps of a layout edited by hand, for undo and redo: each step the
// layout's gauges as they stood after it.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "panel_layout.h"

namespace panelwindow {

using Gauges = std::vector<host::GaugePlacement>;

class EditHistory {
public:
    explicit EditHistory(Gauges first = {}) : states_{std::move(first)} {}

    const Gauges& now() const { return states_[at_]; }
    // A new step after the one now; the steps undone before it are dropped.
    // A step that changes nothing is no step.
    void Push(Gauges next);
    // Back or forward a step; false when there is none.
    bool Undo();
    bool Redo();

    // The state last saved, so that the window can tell unsaved changes.
    void MarkSaved() { saved_ = at_; }
    bool unsaved() const { return saved_ != at_; }

private:
    std::vector<Gauges> states_;
    size_t at_ = 0;
    // Where the saved state is; past the end once the steps holding it are dropped.
    size_t saved_ = 0;
};

}  // namespace panelwindow

/*
 * Keeps each state of the gauges in one list and moves an index through it to undo and redo.
 */
#include "edit_history.h"

#include <utility>

namespace panelwindow {

void EditHistory::Push(Gauges next) {
    if (next == now()) return;
    states_.resize(at_ + 1);
    // Saved at step 3 and undone to step 1, a push drops step 3; a later step at that index must
    // not pass for the saved one.
    if (saved_ > at_) saved_ = size_t(-1);
    states_.push_back(std::move(next));
    ++at_;
}

bool EditHistory::Undo() {
    if (at_ == 0) return false;
    --at_;
    return true;
}

bool EditHistory::Redo() {
    if (at_ + 1 >= states_.size()) return false;
    ++at_;
    return true;
}

}  // namespace panelwindow

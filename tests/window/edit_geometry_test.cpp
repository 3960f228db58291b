// Laying a panel out by hand, apart from the window: what a press takes hold
// of, where a drag takes a gauge's box, snapping, and the steps undone and
// redone.
#include <gtest/gtest.h>

#include <vector>

#include "edit_geometry.h"
#include "edit_history.h"

namespace {

using panelwindow::Box;
using panelwindow::DragRules;
using panelwindow::Grip;
using panelwindow::Hit;

// Two gauges overlapping: the second is drawn over the first.
const std::vector<Box> kBoxes = {{10, 10, 100, 100}, {80, 80, 50, 40}};

// A selected index of -1 means no gauge is selected, and then there are no handles to find.
TEST(EditGeometry, HitTestFindsHandlesFirstThenTheTopmostGauge) {
    struct Case {
        const char* what;
        int selected, x, y;
        Hit expected;
    };
    // Right and bottom edges are outside: the first box covers 10 to 109, so x 110 misses it. A
    // handle reaches a little past its corner on both sides: (8, 8), two pixels from the corner,
    // takes hold of it, while (85, 85), five pixels from one, is the body. The handle at (110,
    // 110) wins although the second box covers that point.
    const Case cases[] = {
        {"inside the first only", -1, 20, 20, {0, Grip::kBody}},
        {"where both are: the one drawn last", -1, 90, 90, {1, Grip::kBody}},
        {"the right edge is outside", -1, 110, 20, {}},
        {"nowhere", -1, 300, 5, {}},
        {"a corner of a gauge not selected is its body", -1, 12, 12, {0, Grip::kBody}},
        {"the selected one's top-left handle, outside its box", 0, 8, 8, {0, Grip::kTopLeft}},
        {"a handle under another gauge", 0, 110, 110, {0, Grip::kBottomRight}},
        {"top right", 1, 130, 79, {1, Grip::kTopRight}},
        {"bottom left", 1, 81, 121, {1, Grip::kBottomLeft}},
        {"beside a handle: the body", 1, 85, 85, {1, Grip::kBody}},
    };
    for (const Case& c : cases) EXPECT_EQ(panelwindow::HitTest(kBoxes, c.selected, c.x, c.y), c.expected) << c.what;
}

TEST(EditGeometry, DragsMoveAndScaleAboutTheOppositeCorner) {
    // Twice as wide as high, so a kept shape is easy to tell in the results; its right edge is at
    // 300 and its bottom at 200.
    const Box start{100, 100, 200, 100};
    const DragRules proportional, free{.keep_proportions = false};
    struct Case {
        const char* what;
        Grip grip;
        int dx, dy;
        DragRules rules;
        Box expected;
    };
    // A proportional drag goes by how far the pointer moved along the diagonal. For (50, 0) that
    // is (50 x 200 + 0 x 100) / (200 x 200 + 100 x 100) = 0.2, so the box grows by a fifth to 240
    // x 120, the same as for (40, 20). A box never shrinks below one pixel a side.
    const Case cases[] = {
        {"moved", Grip::kBody, -30, 7, proportional, {70, 107, 200, 100}},
        {"bottom right, along the diagonal", Grip::kBottomRight, 40, 20, proportional, {100, 100, 240, 120}},
        {"bottom right, the pointer off the diagonal: the shape kept",
         Grip::kBottomRight,
         50,
         0,
         proportional,
         {100, 100, 240, 120}},
        {"bottom right, free", Grip::kBottomRight, 50, -30, free, {100, 100, 250, 70}},
        {"top left: the bottom right stays", Grip::kTopLeft, 100, 50, proportional, {200, 150, 100, 50}},
        {"top right, free", Grip::kTopRight, -20, -10, free, {100, 90, 180, 110}},
        {"bottom left, shrunk", Grip::kBottomLeft, 100, -50, proportional, {200, 100, 100, 50}},
        {"past the corner held still: a pixel", Grip::kBottomRight, -500, -500, free, {100, 100, 1, 1}},
        {"no grip: no change", Grip::kNone, 10, 10, free, start},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panelwindow::Dragged(start, c.grip, c.dx, c.dy, c.rules, {}), c.expected) << c.what;
}

TEST(EditGeometry, SnapsToTheOtherGaugesEdgesBeforeTheGrid) {
    // The edges to snap to are at 300 and 380, both across and down.
    const std::vector<Box> others = {{300, 300, 80, 80}};
    const Box start{100, 100, 60, 30};
    // An edge of another gauge draws within 6 pixels; otherwise the nearest multiple of 8 does.
    const DragRules snap{.snap = true, .grid = 8, .reach = 6};
    struct Case {
        const char* what;
        Grip grip;
        int dx, dy;
        DragRules rules;
        Box expected;
    };
    // At 137 the right edge is at 297, three short of 300, so the box moves on to 240. At 130 it
    // is at 290, ten short, and the left edge goes from 230 to 232 on the grid. In the scaled case
    // the right edge 298 goes to 300, making the width 200 and the height 100. Edges that are held
    // still stay at 100, although that is off the grid.
    const Case cases[] = {
        {"to the grid", Grip::kBody, 3, 5, snap, {104, 104, 60, 30}},
        {"to the grid, rounding down", Grip::kBody, 2, -3, snap, {104, 96, 60, 30}},
        {"its right edge to another's left edge", Grip::kBody, 137, 0, snap, {240, 104, 60, 30}},
        {"its left edge to another's right edge, its top to the other's top",
         Grip::kBody,
         278,
         197,
         snap,
         {380, 300, 60, 30}},
        {"another's edge out of reach: the grid", Grip::kBody, 130, 0, snap, {232, 104, 60, 30}},
        {"snap off: where the pointer left it", Grip::kBody, 3, 5, DragRules{}, {103, 105, 60, 30}},
        {"a corner scaled to another's edge, the shape following",
         Grip::kBottomRight,
         138,
         69,
         DragRules{.keep_proportions = true, .snap = true, .grid = 8, .reach = 6},
         {100, 100, 200, 100}},
        {"a corner free, each edge to the grid",
         Grip::kBottomRight,
         5,
         3,
         DragRules{.keep_proportions = false, .snap = true, .grid = 8, .reach = 6},
         {100, 100, 68, 36}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panelwindow::Dragged(start, c.grip, c.dx, c.dy, c.rules, others), c.expected) << c.what;
}

// A one-gauge state told apart by its x alone, so the number in a test names the state.
panelwindow::Gauges At(int x) { return {{.module = "A.gau", .x = x, .y = 0}}; }

TEST(EditHistory, UndoesAndRedoesStepsAndForgetsTheOnesUndoneByANewStep) {
    panelwindow::EditHistory history(At(0));
    EXPECT_FALSE(history.Undo());
    history.Push(At(0));  // no change, no step
    EXPECT_FALSE(history.Undo());
    history.Push(At(1));
    history.Push(At(2));
    EXPECT_TRUE(history.Undo());
    EXPECT_EQ(history.now(), At(1));
    EXPECT_TRUE(history.Redo());
    EXPECT_EQ(history.now(), At(2));
    EXPECT_FALSE(history.Redo());
    history.Undo();
    history.Undo();
    EXPECT_EQ(history.now(), At(0));
    // Pushed while states 1 and 2 are still ahead for redoing; they are dropped, and one undo from
    // here leads back to 0.
    history.Push(At(5));
    EXPECT_FALSE(history.Redo()) << "the steps undone are gone after a new one";
    EXPECT_TRUE(history.Undo());
    EXPECT_EQ(history.now(), At(0));
}

TEST(EditHistory, TellsUnsavedChangesAgainstTheStateSaved) {
    panelwindow::EditHistory history(At(0));
    EXPECT_FALSE(history.unsaved());
    history.Push(At(1));
    EXPECT_TRUE(history.unsaved());
    history.MarkSaved();
    EXPECT_FALSE(history.unsaved());
    // Leaving the saved state counts as a change even though it goes back to an older one, and
    // returning to it by redo clears that again. A flag set at each step could not tell this.
    history.Undo();
    EXPECT_TRUE(history.unsaved());
    history.Redo();
    EXPECT_FALSE(history.unsaved()) << "back at the state saved";
    history.Undo();
    history.Push(At(7));  // the state saved is dropped
    history.Undo();
    // State 7 now stands one step after the start, just where the saved state 1 stood. Comparing
    // step numbers alone would wrongly call it saved.
    history.Redo();
    EXPECT_TRUE(history.unsaved());
}

}  // namespace

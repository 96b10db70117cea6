/*
 * Checks the questions the editor asks of its state: which mode is in force, what a press of a
 * button would start, and which layer and presets belong to a page. The answers follow from the
 * page, the edit mode, the object mode, the held keys and buttons, and whether a selection is
 * under way. DecideHover adds the view's position and the pointer's new cell, and says whether the
 * pointer moved and where the view should go. The tests are tables, with most states built by
 * StateOn.
 */
#include "editor/editing_state.h"

#include <gtest/gtest.h>

namespace {

using namespace ShiftBits;

// Sets the fields the predicates are tested on and leaves the rest at their defaults. shift is a
// set of bits that holds mouse buttons as well as keys, as in Ctrl | Left. Rows for tile pages can
// leave out objectMode.
TEditingState StateOn(int page, TEditMode mode, std::uint8_t shift, int objectMode = 0,
                      bool selecting = false)
{
    TEditingState state;
    state.Page = page;
    state.EditMode = mode;
    state.LastShift = shift;
    state.ObjectMode = objectMode;
    state.Selecting = selecting;
    return state;
}

} // namespace

TEST(EditingState, ModePredicatesFollowThePageAndTheMode)
{
    const struct
    {
        int page;
        TEditMode mode;
        // The three modes hold only on a tile page: on page 3 all of them are false, whatever the
        // edit mode says.
        bool tilePage, tile, pattern, block;
    } cases[] = {
        {0, TEditMode::Tile, true, true, false, false},
        {1, TEditMode::Pattern, true, false, true, false},
        {2, TEditMode::Block, true, false, false, true},
        {3, TEditMode::Tile, false, false, false, false}, // the Objects page keeps the radios
        {3, TEditMode::Block, false, false, false, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << "page " << each.page);
        const TEditingState state = StateOn(each.page, each.mode, 0);
        EXPECT_EQ(state.IsTilePage(), each.tilePage);
        EXPECT_EQ(state.IsObjectPage(), !each.tilePage);
        EXPECT_EQ(state.IsTileMode(), each.tile);
        EXPECT_EQ(state.IsPatternMode(), each.pattern);
        EXPECT_EQ(state.IsBlockMode(), each.block);
    }
}

TEST(EditingState, WhatStartsASelectionAndWhenTheRightButtonScrolls)
{
    const struct
    {
        const char* what;
        TEditingState state;
        // Painting needs tile or pattern mode and no selection under way. Ctrl starts a selection
        // in tile mode, Shift in block mode, and either key in pattern mode; the target areas on
        // the Objects page need no key. The right button scrolls in block mode, for target areas,
        // and during a selection while the left button is held. The remove-wall area row uses
        // block mode to show that the edit mode does not count on that page.
        bool painting, startsSelection, rightScrolls;
    } cases[] = {
        {"tile mode", StateOn(0, TEditMode::Tile, 0), true, false, false},
        {"tile mode, Shift", StateOn(0, TEditMode::Tile, Shift), true, false, false},
        {"tile mode, Ctrl", StateOn(0, TEditMode::Tile, Ctrl), true, true, false},
        {"pattern mode, Shift", StateOn(1, TEditMode::Pattern, Shift), true, true, false},
        {"pattern mode, Ctrl", StateOn(1, TEditMode::Pattern, Ctrl), true, true, false},
        {"block mode", StateOn(2, TEditMode::Block, 0), false, false, true},
        {"block mode, Shift", StateOn(2, TEditMode::Block, Shift), false, true, true},
        {"block mode, Ctrl", StateOn(2, TEditMode::Block, Ctrl), false, false, true},
        {"selecting with the left button", StateOn(0, TEditMode::Tile, Ctrl | Left, 0, true), false,
         true, true},
        {"selecting, left button up", StateOn(0, TEditMode::Tile, Ctrl, 0, true), false, true,
         false},
        {"an item", StateOn(3, TEditMode::Tile, 0, 5), false, false, false},
        {"a monster", StateOn(3, TEditMode::Tile, Shift, ObjectModes::Monster), false, false,
         false},
        {"switch target area", StateOn(3, TEditMode::Tile, 0, ObjectModes::SwitchTargetArea), false,
         true, true},
        {"insert-wall target area",
         StateOn(3, TEditMode::Tile, 0, ObjectModes::InsertWallTargetArea), false, true, true},
        {"remove-wall target area",
         StateOn(3, TEditMode::Block, 0, ObjectModes::RemoveWallTargetArea), false, true, true},
        {"remove-wall trigger", StateOn(3, TEditMode::Tile, 0, ObjectModes::RemoveWallTrigger),
         false, false, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(each.state.IsPainting(), each.painting);
        EXPECT_EQ(each.state.StartsSelection(), each.startsSelection);
        EXPECT_EQ(each.state.RightButtonScrolls(), each.rightScrolls);
    }
}

// The right button drags the level with the pointer where it scrolls; the view's move never
// depends on a hover cell that is not a grabbed cell.
TEST(DecideHover, HoverAndRightButtonDrag)
{
    // The editing state with the view whose top-left cell is (viewX, viewY).
    struct TViewed
    {
        TEditingState state;
        int viewX = 0, viewY = 0;
    };
    // A block-mode state with the right button down and (hoverX, hoverY) as the cell last under
    // the pointer, which is the cell a drag holds on to.
    auto blockMode = [](int viewX, int viewY, int hoverX, int hoverY) {
        TViewed viewed{StateOn(2, TEditMode::Block, Right), viewX, viewY};
        viewed.state.HoverX = static_cast<std::uint16_t>(hoverX);
        viewed.state.HoverY = static_cast<std::uint16_t>(hoverY);
        return viewed;
    };
    const struct
    {
        const char* what;
        TViewed view;
        int x, y;
        bool right;
        // A drag keeps the grabbed cell under the pointer: the new view position is the old one
        // plus the hover cell minus the pointer's cell. From view column 85, with cell 90 grabbed
        // and the pointer now at 87, that is 85 + 90 - 87 = 88. Column 240 marks a forgotten hover
        // cell; using it would throw the view to 88 + 240 - 85 = 243, so the step reports a move
        // but no scroll.
        THoverStep expected;
    } cases[] = {
        {"same cell", blockMode(85, 10, 90, 12), 90, 12, true, {false, false, 0, 0}},
        {"a new cell, no button", blockMode(85, 10, 90, 12), 91, 12, false, {true, false, 0, 0}},
        {"dragged three cells left", blockMode(85, 10, 90, 12), 87, 12, true, {true, true, 88, 10}},
        {"dragged two rows up", blockMode(100, 20, 110, 25), 110, 23, true, {true, true, 100, 22}},
        {"dragged diagonally", blockMode(100, 20, 110, 25), 111, 26, true, {true, true, 99, 19}},
        // The view moved under the pointer and forgot its hover cell: nothing is grabbed.
        {"after a scroll, no grabbed cell",
         blockMode(88, 10, 240, 12),
         85,
         12,
         true,
         {true, false, 0, 0}},
        {"after a scroll, row forgotten too",
         blockMode(100, 22, 240, 60),
         110,
         25,
         true,
         {true, false, 0, 0}},
        {"tile mode does not drag",
         {StateOn(0, TEditMode::Tile, Right)},
         4,
         4,
         true,
         {true, false, 0, 0}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // The button is passed on its own and decides here: the row without a button still has
        // Right in LastShift, yet must not scroll.
        const THoverStep step = DecideHover(each.view.state, each.view.viewX, each.view.viewY,
                                            each.x, each.y, each.right);
        EXPECT_EQ(step.Moved, each.expected.Moved);
        EXPECT_EQ(step.Scroll, each.expected.Scroll);
        // ViewX and ViewY count only when Scroll is set; the zeros in the other rows are fillers.
        if (each.expected.Scroll) {
            EXPECT_EQ(step.ViewX, each.expected.ViewX);
            EXPECT_EQ(step.ViewY, each.expected.ViewY);
        }
    }
}

// Each page edits its layer and picks presets and predefined tiles from its group.
TEST(EditingState, PagesNameTheirLayerAndPresetGroup)
{
    const struct
    {
        int page;
        int layer;
        // The group has just two values in use, so the hidden layer and the Objects page share the
        // foreground's presets.
        TPresetGroup group;
    } cases[] = {{0, 0, TPresetGroup::Background},
                 {1, 1, TPresetGroup::Foreground},
                 {2, 2, TPresetGroup::Foreground},
                 {ObjectPage, ObjectPage, TPresetGroup::Foreground}};
    for (const auto& each : cases) {
        TEditingState state;
        state.Page = each.page;
        EXPECT_EQ(state.CurrentLayer(), each.layer) << each.page;
        EXPECT_EQ(state.PresetGroup(), each.group) << each.page;
    }
    // The page stays at its default while the mode changes, as the kind of preset is tested by
    // mode alone. Tile mode shares the block presets with block mode.
    TEditingState state;
    // Only the first entry names std::pair: the list's type is deduced from it, and the other two
    // are converted to match.
    for (const auto& [mode, kind] : {std::pair{TEditMode::Tile, TPresetKind::Block},
                                     {TEditMode::Pattern, TPresetKind::Pattern},
                                     {TEditMode::Block, TPresetKind::Block}}) {
        state.EditMode = mode;
        EXPECT_EQ(state.PresetKind(), kind);
    }
}

#include "editor/mouse_editing.h"
#include "level/map.h"
#include "tiles/tileset.h"

#include <gtest/gtest.h>

namespace {

// A cleared level, the editing state on the background page in tile mode, and the buttons as
// the window would pass them.
class MouseEditingTest : public ::testing::Test
{
protected:
    TMap map;
    TTileset tileset;
    TEditingState state;
    TPanelChoice choice;

    MouseEditingTest()
    {
        map.ClearLevel();
        state.CurrentTile = 7;
    }
    void Modifiers(std::uint8_t bits) { state.LastShift = bits; }
    TMapEffects Press(int x, int y, TMouseButton button = TMouseButton::Left)
    {
        return PressOnMap(state, map, tileset, x, y, button, choice);
    }
    TMapEffects Release(TMouseButton button = TMouseButton::Left)
    {
        return ReleaseOnMap(state, map, button, choice);
    }
    void Drag(int x, int y, bool left, bool right)
    {
        state.ClickLatch = false; // the hover tracking clears it on a new cell
        DragOnMap(state, map, tileset, x, y, left, right, choice);
    }
    std::uint8_t Background(int x, int y) const { return map.Cell(x, y).Background; }
};

} // namespace

// A left click paints a brush whose top-left corner is the cell; the same cell again paints
// nothing until the latch is cleared; the right button erases at once.
TEST_F(MouseEditingTest, BrushClicksPaintOnceAndTheOtherButtonErases)
{
    choice.BrushWidth = 2;
    choice.BrushHeight = 3;
    const TMapEffects painted = Press(10, 10);
    EXPECT_TRUE(painted.MapChanged);
    EXPECT_FALSE(painted.Recount); // painting recounts at the release
    EXPECT_EQ(Background(11, 12), 7);
    EXPECT_EQ(Background(12, 12), NoTile);
    state.CurrentTile = 9;
    Press(10, 10);
    EXPECT_EQ(Background(10, 10), 7) << "latched";
    Press(10, 10, TMouseButton::Right);
    EXPECT_EQ(Background(11, 12), NoTile);
    EXPECT_TRUE(Release(TMouseButton::Right).Recount);

    // A drag paints every cell it passes, one undo step each, and stops at the level's edge.
    choice.BrushWidth = choice.BrushHeight = 1;
    for (int x = 236; x <= 241; ++x)
        Drag(x, 5, true, false);
    EXPECT_EQ(Background(239, 5), 9);
    int steps = 0;
    while (map.CanUndo()) {
        map.Undo();
        ++steps;
    }
    EXPECT_EQ(steps, 2 + 4); // the two presses and the four cells inside the level
}

// Ctrl or Shift start a selection; the modifiers at the release decide what it does.
TEST_F(MouseEditingTest, SelectionsFillEraseAndCopy)
{
    const struct
    {
        const char* what;
        TEditMode mode;
        std::uint8_t pressKeys, releaseKeys;
        TMouseButton button;
        std::uint8_t expected;
    } cases[] = {
        {"ctrl-left fills", TEditMode::Tile, ShiftBits::Ctrl, ShiftBits::Ctrl, TMouseButton::Left,
         7},
        {"ctrl let go first", TEditMode::Tile, ShiftBits::Ctrl, 0, TMouseButton::Left, 3},
        {"ctrl-right erases", TEditMode::Tile, ShiftBits::Ctrl, ShiftBits::Ctrl,
         TMouseButton::Right, NoTile},
        {"shift-right in pattern mode erases", TEditMode::Pattern, ShiftBits::Shift,
         ShiftBits::Shift, TMouseButton::Right, NoTile},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        map.PaintArea(0, 0, 20, 20, TLayer::Background, 3);
        state.EditMode = each.mode;
        state.ClickLatch = false;
        Modifiers(each.pressKeys);
        EXPECT_TRUE(Press(2, 3, each.button).CursorChanged);
        ASSERT_TRUE(state.Selecting);
        state.SelEndX = 5;
        state.SelEndY = 4;
        Modifiers(each.releaseKeys);
        Release(each.button);
        EXPECT_FALSE(state.Selecting);
        EXPECT_EQ(Background(5, 4), each.expected);
        EXPECT_EQ(Background(6, 4), 3);
    }

    // Shift in pattern mode copies at most 8 x 8 and offers it as a preset.
    map.PaintArea(0, 0, 20, 20, TLayer::Background, 3);
    state.EditMode = TEditMode::Pattern;
    state.ClickLatch = false;
    Modifiers(ShiftBits::Shift);
    Press(0, 0);
    state.SelEndX = 11;
    state.SelEndY = 2;
    const TMapEffects copied = Release();
    EXPECT_TRUE(copied.OfferPatternPreset);
    EXPECT_EQ(map.Pattern().Width, 8);
    EXPECT_EQ(map.Pattern().Height, 3);
    EXPECT_EQ(state.PresetIndex[0][0], -1);
    EXPECT_EQ(state.SavedPattern[0].Width, 8);
}

TEST_F(MouseEditingTest, BlocksAreCopiedCutAndPlaced)
{
    map.PaintArea(0, 0, 9, 2, TLayer::Background, 4);
    state.EditMode = TEditMode::Block;
    // Offered as a preset only when a preset can hold it: at most 8 x 8.
    const struct
    {
        int width, height;
        bool offered;
    } sizes[] = {{9, 2, false}, {8, 9, false}, {8, 2, true}};
    for (const auto& each : sizes) {
        state.ClickLatch = false;
        Modifiers(ShiftBits::Shift);
        Press(0, 0);
        state.SelEndX = static_cast<std::uint16_t>(each.width - 1);
        state.SelEndY = static_cast<std::uint16_t>(each.height - 1);
        EXPECT_EQ(Release().OfferBlockPreset, each.offered) << each.width << " x " << each.height;
        EXPECT_EQ(state.Block->Width, each.width);
        EXPECT_EQ(state.Block->Height, each.height);
        EXPECT_EQ(state.SavedBlock[0]->Width, each.width);
    }
    EXPECT_EQ(Background(0, 0), 4) << "a copy leaves the map as it was";
    state.AllLayers = true; // an all-layers block is never a preset, and is current on both
    state.ClickLatch = false;
    Modifiers(ShiftBits::Shift);
    Press(0, 0);
    state.SelEndX = 1;
    state.SelEndY = 1;
    EXPECT_FALSE(Release().OfferBlockPreset);
    EXPECT_EQ(state.SavedBlock[1]->Width, 2);
    state.AllLayers = false;

    // Shift+Ctrl at the release cuts: the area is erased on the current layer.
    state.ClickLatch = false;
    Modifiers(ShiftBits::Shift);
    Press(0, 0);
    state.SelEndX = 1;
    state.SelEndY = 1;
    Modifiers(ShiftBits::Shift | ShiftBits::Ctrl);
    EXPECT_TRUE(Release().MapChanged);
    EXPECT_EQ(Background(1, 1), NoTile);

    // A left press places the block where the block cursor is.
    state.ClickLatch = false;
    Modifiers(0);
    choice.BlockX = 30;
    choice.BlockY = 20;
    Press(31, 21);
    EXPECT_EQ(Background(31, 21), 4);
    EXPECT_FALSE(state.ClickLatch) << "placed away from the pressed cell";
    // The right button never edits in block mode: it scrolls.
    EXPECT_FALSE(Press(31, 21, TMouseButton::Right).MapChanged);

    // With all layers on, the cut empties every layer, as one undo step.
    map.PaintArea(0, 0, 2, 2, TLayer::Background, 5);
    map.PaintArea(0, 0, 2, 2, TLayer::Foreground, 6);
    const TCellGrid beforeCut = map.Cells();
    state.AllLayers = true;
    state.ClickLatch = false;
    Modifiers(ShiftBits::Shift);
    Press(0, 0);
    state.SelEndX = 1;
    state.SelEndY = 1;
    Modifiers(ShiftBits::Shift | ShiftBits::Ctrl);
    Release();
    state.AllLayers = false;
    EXPECT_EQ(map.Cell(1, 1), EmptyCell);
    map.Undo();
    EXPECT_EQ(map.Cells(), beforeCut);
}

TEST_F(MouseEditingTest, TheObjectsPagePlacesErasesAndSetsAreas)
{
    state.Page = ObjectPage;
    state.ObjectMode = ObjectModes::TeleportTarget;
    choice.Teleport = 3;
    EXPECT_TRUE(Press(40, 10).Recount);
    EXPECT_EQ(map.Cell(40, 10).FunctionCode, CodeBase(ckTeleport) + 3);
    EXPECT_EQ(map.Records().Teleports[3].TargetPos, 10 * 240 + 40);

    state.ClickLatch = false;
    Press(40, 10, TMouseButton::Right);
    EXPECT_EQ(map.Cell(40, 10).FunctionCode, NoCode);

    // A drag places an item on every cell it passes, inside the level only.
    state.ObjectMode = 4;
    for (int x = 238; x <= 241; ++x)
        Drag(x, 0, true, false);
    EXPECT_EQ(map.Cell(239, 0).FunctionCode, ItemInfo[4].Code);

    // The switch target area is the dragged rectangle.
    state.ObjectMode = ObjectModes::SwitchTargetArea;
    choice.SwitchGroup = 2;
    choice.SwitchType = 1;
    state.ClickLatch = false;
    Press(12, 8);
    state.SelEndX = 10;
    state.SelEndY = 9;
    Release();
    const TSwitchGroup& group = map.Records().SwitchGroups[2];
    EXPECT_EQ(group.TargetX1, 10);
    EXPECT_EQ(group.TargetX2, 12);
    EXPECT_EQ(group.TargetY2, 9);
    EXPECT_EQ(group.SwitchType, 1);

    // The middle button names the object under it.
    map.PlaceObject(5, 5, ckTeleport, 6, 1);
    state.ClickLatch = false;
    state.ObjectMode = 0;
    const TMapEffects picked = Press(5, 5, TMouseButton::Middle);
    EXPECT_TRUE(picked.PickObject);
    EXPECT_EQ(picked.Picked.Kind, ckTeleport);
    EXPECT_EQ(picked.Picked.Index, 6);
    EXPECT_EQ(picked.PickedLink, 1);
}

// A double-click fills the area of equal tiles, and one undo takes the whole fill back.
TEST_F(MouseEditingTest, DoubleClickFloodFillsAsOneStep)
{
    map.PaintArea(0, 0, 4, 4, TLayer::Background, 2);
    state.HoverX = 1;
    state.HoverY = 1;
    Press(1, 1); // the first press of the double-click
    DoubleClickOnMap(state, map);
    EXPECT_EQ(Background(3, 3), 7);
    map.Undo();
    EXPECT_EQ(Background(3, 3), 2);
}

// Each target-area mode gives the dragged rectangle to its own list's record and no other.
TEST_F(MouseEditingTest, EachTargetModeSetsItsOwnRecord)
{
    state.Page = ObjectPage;
    choice.SwitchGroup = 3;
    choice.InsertTrigger = 5;
    choice.RemoveTrigger = 7;
    const struct
    {
        int mode;
        int switchX2, insertX2, removeX2; // the records' right edge afterwards (0 or 65535: unset)
    } cases[] = {
        {ObjectModes::SwitchTargetArea, 14, FreeSlot, FreeSlot},
        {ObjectModes::InsertWallTargetArea, 0, 14, FreeSlot},
        {ObjectModes::RemoveWallTargetArea, 0, FreeSlot, 14},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.mode);
        map.ClearLevel();
        state.ObjectMode = each.mode;
        state.ClickLatch = false;
        Press(12, 8);
        state.SelEndX = 14;
        state.SelEndY = 9;
        Release();
        const TLevelRecords& records = map.Records();
        EXPECT_EQ(records.SwitchGroups[3].TargetX2, each.switchX2);
        EXPECT_EQ(records.InsertWalls[5].TargetX2, each.insertX2);
        EXPECT_EQ(records.RemoveWalls[7].TargetX2, each.removeX2);
    }
}

// In a target-area mode the middle button still only picks up: it draws no rectangle and sets
// no area, and the next left drag is a rectangle of its own.
TEST_F(MouseEditingTest, TheMiddleButtonNeverSetsAnArea)
{
    state.Page = ObjectPage;
    state.ObjectMode = ObjectModes::RemoveWallTargetArea;
    choice.RemoveTrigger = 8;
    map.SetRemoveWallTarget(8, 12, 34, 13, 35);
    map.PlaceObject(8, 50, ckItem, MessageCode, 0);
    const TMapEffects picked = Press(8, 50, TMouseButton::Middle);
    EXPECT_TRUE(picked.PickObject);
    EXPECT_FALSE(state.Selecting);
    Release(TMouseButton::Middle);
    EXPECT_EQ(map.Records().RemoveWalls[8].TargetX1, 12);
    EXPECT_EQ(map.Records().RemoveWalls[8].TargetY2, 35);
}

// A rectangle ends with the release of the button that draws it, whatever scrolls meanwhile;
// Escape drops it; a press that finds one still open (its release lost) drops it too.
TEST_F(MouseEditingTest, ARectangleEndsWithItsButtonOrEscape)
{
    map.PaintArea(0, 0, 10, 10, TLayer::Background, 4);
    state.EditMode = TEditMode::Block;
    state.Block->Width = 1;
    state.Block->Height = 3;
    Modifiers(ShiftBits::Shift | ShiftBits::Left);
    Press(2, 2);
    ASSERT_TRUE(state.Selecting);
    state.SelEndX = 4;
    state.SelEndY = 3;
    EXPECT_FALSE(Release(TMouseButton::Right).SelectionEnded) << "the right button scrolled";
    EXPECT_TRUE(state.Selecting);
    const TMapEffects ended = Release();
    EXPECT_TRUE(ended.SelectionEnded);
    EXPECT_TRUE(ended.OfferBlockPreset);
    EXPECT_EQ(state.Block->Width, 3);

    state.ClickLatch = false;
    Press(2, 2);
    ASSERT_TRUE(state.Selecting);
    EXPECT_TRUE(CancelSelection(state).SelectionEnded);
    EXPECT_FALSE(state.Selecting);
    EXPECT_EQ(state.Block->Width, 3) << "nothing was copied";

    state.ClickLatch = false;
    Press(2, 2);
    state.ClickLatch = false;
    Modifiers(0);
    const TMapEffects next = Press(6, 6); // the release of the rectangle never came
    EXPECT_TRUE(next.SelectionEnded);
    EXPECT_FALSE(state.Selecting);
    EXPECT_EQ(state.Block->Width, 3);
}

// The middle button on a switch tells which state it shows: down or up.
TEST_F(MouseEditingTest, PickingUpASwitchKnowsItsState)
{
    state.Page = ObjectPage;
    TLevelProperties properties = map.Records().Properties;
    properties.SwitchDownTile = 20;
    properties.SwitchUpTile = 21;
    map.SetLevelProperties(properties);
    map.PlaceObject(5, 5, ckSwitch, 1, 0); // the down-state button
    map.PlaceObject(6, 5, ckSwitch, 1, 1); // the up-state button
    EXPECT_TRUE(Press(5, 5, TMouseButton::Middle).PickedSwitchDown);
    state.ClickLatch = false;
    EXPECT_FALSE(Press(6, 5, TMouseButton::Middle).PickedSwitchDown);
}

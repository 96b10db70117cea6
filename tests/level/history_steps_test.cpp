/*
 * Runs edits on the fixture's map and reads back the undo history they leave: step names, cell
 * counts, the current position and that of the saved level. A position is the number of steps
 * applied, so 0 is the state before the oldest step held. Undo and redo move the position, a new
 * step cuts off what was undone, and a full ring loses its oldest changes first.
 */
#include "level/find_replace.h"
#include "level/map_fixture.h"

#include <functional>
#include <string>
#include <vector>

// Each kind of operation names its undo step where it opens it, with the count of cells it
// changed where that says something.
TEST_F(MapTest, EveryOperationNamesItsStep)
{
    struct TCase
    {
        // May open several steps; only the last one's name is compared, so the edit under test
        // comes last.
        std::function<void()> edit;
        std::string name;
    };
    TBlock block{};
    block.Width = 8;
    block.Height = 4;
    const std::vector<TCase> cases = {
        {[&] { map.PaintArea(0, 0, 3, 4, TLayer::Background, 9); }, "Paint 12 cells (background)"},
        {[&] { map.PaintArea(0, 0, 1, 1, TLayer::Hidden, 9); }, "Paint 1 cell (hidden)"},
        {[&] { map.PaintArea(0, 0, 2, 1, TLayer::Foreground, NoTile); },
         "Erase 2 cells (foreground)"},
        {[&] {
             TPattern pattern{};
             pattern.Width = pattern.Height = 1;
             map.SetPattern(pattern);
             map.PaintArea(0, 0, 2, 2, TLayer::Background, PatternTile);
         },
         "Paint 4 cells with the pattern (background)"},
        {[&] { map.FloodFill(100, 30, TLayer::Foreground, 4); },
         "Flood fill 14,400 cells (foreground)"},
        {[&] { map.PasteBlock(10, 10, TLayer::Background, true, block); }, "Paste block 8 x 4"},
        {[&] {
             // A 10 by 8 blank area with a 4 by 4 hole at (23, 12); the trace starts at (23, 11),
             // the cell just above the hole's corner.
             map.PaintArea(20, 10, 10, 8, TLayer::Background, BlankTile);
             map.PaintArea(23, 12, 4, 4, TLayer::Background, NoTile);
             map.TraceWindowEdge(23, 11);
         },
         "Window edge"},
        {[&] { map.PlaceItem(5, 5, 0); }, "Place ruby"},
        {[&] { map.PlaceItem(5, 5, ItemRows::GoldKey); }, "Place gold key"},
        {[&] { map.PlaceObject(5, 5, ckTeleport, 3, 0); }, "Place teleport 3 start"},
        {[&] { map.PlaceObject(5, 5, ckTeleport, 3, 1); }, "Place teleport 3 target"},
        {[&] { map.PlaceObject(5, 5, ckMonster, 4, 1); }, "Place monster of type 4 on trigger 1"},
        {[&] { map.PlaceObject(5, 5, ckItem, MessageCode, 2); }, "Place message 2"},
        {[&] { map.SetStartPosition(8, 8); }, "Start position"},
        {[&] { map.SetSwitchTarget(2, 1, 1, 4, 4, 0); }, "Switch group 2 target area"},
        {[&] { map.SetSwitchType(2, 1); }, "Switch group 2 inserts walls"},
        {[&] { map.SetInsertWallTarget(1, 1, 1, 4, 4); }, "Insert-wall trigger 1 target area"},
        {[&] {
             map.SetRemoveWallTarget(0, 1, 1, 4, 4);
             map.SetRemoveWallTarget(0, FreeSlot, FreeSlot, FreeSlot, FreeSlot);
         },
         "Clear remove-wall trigger 0 target area"},
        {[&] { map.SetWallKeyType(ckInsertWall, 1, 2); },
         "Insert-wall trigger 1 needs the gold key"},
        {[&] { map.SetMessageText(2, {"Hello"}); }, "Message 2 text"},
        {[&] {
             map.PlaceObject(5, 5, ckTeleport, 3, 0);
             map.ClearCell(5, 5);
         },
         "Erase object at 5, 5"},
        {[&] {
             // Two cells of tile 22 give the replace its matches; the paint is a step of its own
             // below it.
             map.PaintArea(0, 0, 2, 1, TLayer::Background, 22);
             ReplaceInMap(map, TFindWhat::TileOn(TFindLayer::Any, 22), {true, 23, 0});
         },
         "Replace tile 22 with 23"},
        {[&] {
             map.PlaceItem(5, 5, 0);
             ReplaceInMap(map, TFindWhat::CodeOf(ItemInfo[0].Code), {false, 0, ItemInfo[3].Code});
         },
         "Replace Ruby with Crown"},
        {[&] {
             // Only tile 7 maps to another tile, so one cell of it is painted for the remap to
             // change.
             TTileRemap remap = IdentityRemap();
             remap[7] = 8;
             map.PaintArea(0, 0, 1, 1, TLayer::Background, 7);
             RemapInMap(map, remap);
         },
         "Remap tiles"},
        {[&] {
             map.PaintArea(0, 0, 1, 1, TLayer::Background, 7);
             map.ShiftMap(TShiftDirection::Right, 3);
         },
         "Shift map right by 3"},
        {[&] {
             map.PaintArea(0, 0, 1, 1, TLayer::Background, 7);
             // The assignment returns a reference to the heap grid, and the temporary pointer that
             // owns it lives until RestoreLevel returns. The step takes its name from the last
             // argument word for word.
             map.RestoreLevel(std::make_unique<TCellGrid>()->operator=(TCellGrid{}), map.Records(),
                              "Restore version of 2026-12-16 10:02");
         },
         "Restore version of 2026-12-16 10:02"},
    };
    for (const TCase& each : cases) {
        // Clearing again keeps one case's cells and objects out of the next.
        ClearTestLevel();
        each.edit();
        EXPECT_EQ(map.UndoName(), each.name);
        // One undo moves just the last step to the redo side, where it must keep its name.
        map.Undo();
        EXPECT_EQ(map.RedoName(), each.name);
    }
}

// What the history window lists: the steps oldest first, where the history stands, where the
// level was saved, and the steps the ring dropped.
TEST_F(MapTest, TheHistoryListsItsStepsPositionAndSavedPoint)
{
    map.PaintArea(0, 0, 2, 2, TLayer::Background, 1);
    map.PlaceItem(5, 5, 0);
    map.SetStartPosition(8, 8);
    EXPECT_EQ(map.HistoryPosition(), 3);
    EXPECT_EQ(map.SavedHistoryPosition(), 0); // as cleared
    const std::vector<THistoryStep> steps = map.HistorySteps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].Name, "Paint 4 cells (background)");
    EXPECT_EQ(steps[0].Cells, 4);
    EXPECT_EQ(steps[1].Name, "Place ruby");
    EXPECT_EQ(steps[2].Name, "Start position");
    EXPECT_EQ(steps[2].Cells, 0); // the tables only

    // Takes back steps 3 and 2 in one call, leaving the history between the paint and the ruby.
    map.GoToHistoryPosition(1);
    EXPECT_EQ(map.HistoryPosition(), 1);
    EXPECT_EQ(map.UndoName(), "Paint 4 cells (background)");
    EXPECT_EQ(map.RedoName(), "Place ruby");

    // A new step replaces the two undone ones; their names go with them.
    map.PaintArea(9, 9, 1, 1, TLayer::Foreground, 2);
    ASSERT_EQ(map.HistorySteps().size(), 2u);
    EXPECT_EQ(map.HistorySteps()[1].Name, "Paint 1 cell (foreground)");
    // The cut was made after position 0, so the saved point survives it.
    EXPECT_EQ(map.SavedHistoryPosition(), 0);
}

// The level counts as saved at position 0, and the new steps made after an undo cut the history
// only beyond that point, so the answer stays 0.
TEST_F(MapTest, TheSavedPointIsGoneOnceNoPositionGivesItBack)
{
    map.PaintArea(0, 0, 1, 1, TLayer::Background, 1);
    map.PaintArea(0, 0, 1, 1, TLayer::Background, 2);
    map.Undo();
    // As if saved here: position 1. Undo and a new step make that state unreachable.
    ASSERT_TRUE(map.Modified());
    map.Undo();
    // At position 0 both earlier paints are undone, and this one replaces them: the history is one
    // step long.
    map.PaintArea(0, 0, 1, 1, TLayer::Background, 3);
    EXPECT_EQ(map.SavedHistoryPosition(), 0);
    map.Undo();
    map.PaintArea(1, 1, 1, 1, TLayer::Background, 3); // the cleared state stays at 0
    EXPECT_EQ(map.SavedHistoryPosition(), 0);
}

TEST_F(MapTest, StepsTheRingDroppedAreCountedAndAPartOfOneIsMarked)
{
    // Four whole-level paints of 14400 cells: the ring holds 32767 changes, so the first goes
    // whole and the second loses part of its cells.
    for (std::uint8_t tile = 1; tile <= 4; ++tile)
        map.PaintArea(0, 0, MapWidth, MapHeight, TLayer::Background, tile);
    // The paints make 57,600 changes in all. The last two take 28,800 of the 32,767 places,
    // leaving 3,967 for the second and none for the first.
    EXPECT_EQ(map.DroppedHistorySteps(), 1);
    const std::vector<THistoryStep> steps = map.HistorySteps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_TRUE(steps[0].Partial);
    EXPECT_EQ(steps[0].Cells, TMap::HistorySize - 1 - 2 * 14400);
    // The name was fixed when the step was made, so it still says 14,400 with 3,967 cells left.
    EXPECT_EQ(steps[0].Name, "Paint 14,400 cells (background)");
    EXPECT_FALSE(steps[1].Partial);
    EXPECT_EQ(map.SavedHistoryPosition(), std::nullopt); // the cleared level is out of reach
    // This is as far back as the history can go; the cleared level lies before it.
    map.GoToHistoryPosition(0);
    EXPECT_FALSE(map.CanUndo());
}

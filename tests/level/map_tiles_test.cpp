/*
 * Drives the map's editing operations through a fixture that supplies the shared `map` and
 * `listener`. The tests place cells, call one operation or a short chain of them, then compare
 * cells, the record tables derived from objects, and the undo history. Tables are checked next to
 * cells because moving, overwriting or pasting an object has to update both. HistoryPos counts
 * recorded cell changes, while Undo takes back a whole operation, so the tests use the first for
 * how much was recorded and the second for grouping.
 */
#include "level/map_fixture.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Takes rows as they look on screen but stores them column first: {{1, 2}, {3, 4}} puts 2 in
// Tiles[1][0] and 3 in Tiles[0][1]. Nothing is bounds checked, so callers stay within 8 x 8.
TPattern MakePattern(std::initializer_list<std::initializer_list<std::uint8_t>> rows)
{
    // Starting from an empty value gives the tiles outside the rows the same content in each
    // pattern, which the memcmp in the shift test depends on.
    TPattern pattern{};
    pattern.Height = static_cast<std::uint16_t>(rows.size());
    std::size_t y = 0;
    for (const auto& row : rows) {
        // Overwritten for each row, so the last row decides the width; rows are expected to be
        // equally long.
        pattern.Width = static_cast<std::uint16_t>(row.size());
        std::size_t x = 0;
        for (std::uint8_t tile : row)
            pattern.Tiles[x++][y] = tile;
        ++y;
    }
    return pattern;
}

} // namespace

TEST_F(MapTest, SetTileByLayer)
{
    const struct
    {
        const char* what;
        TLayer layer;
        TMapCell expected;
        bool teleportKept;
    } cases[] = {
        {"background removes the object", TLayer::Background, TMapCell{17, 5, 6, NoLink, NoCode},
         false},
        {"foreground also writes hidden", TLayer::Foreground, TMapCell{50, 17, 17, 0, 26}, true},
        {"hidden alone", TLayer::Hidden, TMapCell{50, 5, 17, 0, 26}, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Placed again for each case, since the background case strips the object and would leave
        // the next one nothing to keep.
        Write(4, 4, TMapCell{50, 5, 6, 0, 26}); // teleport 3 start
        WriteTile(4, 4, each.layer, 17);
        EXPECT_EQ(map.Cell(4, 4), each.expected);
        // A StartPos of 0 means that the teleport has no start, so this shows whether the record
        // followed the cell.
        EXPECT_EQ(map.Records().Teleports[3].StartPos != 0, each.teleportKept);
    }
}

TEST_F(MapTest, PaintingFromAnEmptyPatternRecordsNothing)
{
    // Gives Undo a real step to find. Had the empty pattern paint recorded a step of its own, the
    // Undo below would take back that one and leave tile 9 in place.
    map.PaintArea(0, 0, 1, 1, TLayer::Background, 9);
    const std::int32_t before = map.HistoryPos();
    map.PaintArea(0, 0, 3, 3, TLayer::Background, PatternTile);
    EXPECT_EQ(map.HistoryPos(), before);
    map.Undo(); // undoes the paint before it
    EXPECT_EQ(map.Cell(0, 0), EmptyCell);
}

TEST_F(MapTest, PaintAreaSkipsCellsOutsideTheMap)
{
    map.PaintArea(238, 58, 5, 5, TLayer::Foreground, 3);
    EXPECT_EQ(map.Cell(239, 59).Foreground, 3);
    EXPECT_EQ(map.Cell(238, 58).Hidden, 3);
    // Of the 25 cells only columns 238 and 239 in rows 58 and 59 exist, so four changes are
    // recorded.
    EXPECT_EQ(map.HistoryPos(), 4);
    // A width of 0 records nothing, and the next area runs from -3 to 0 both ways, so only (0, 0)
    // is hit: the position goes from 4 to 5.
    map.PaintArea(0, 0, 0, 5, TLayer::Foreground, 3);
    map.PaintArea(-3, -3, 4, 4, TLayer::Foreground, 4);
    EXPECT_EQ(map.HistoryPos(), 5);
    EXPECT_EQ(map.Cell(0, 0).Foreground, 4);
}

// The pattern tile is picked by map coordinates modulo the pattern size, not by distance from the
// painted corner. (3, 5) takes Tiles[3 % 2][5 % 2], which is 4, although it is the first cell
// painted. Separate paints therefore join without a seam.
TEST_F(MapTest, PatternPaintingRepeatsAlignedToTheGrid)
{
    map.SetPattern(MakePattern({{1, 2}, {3, 4}}));
    map.PaintArea(3, 5, 3, 2, TLayer::Background, PatternTile);
    EXPECT_EQ(map.Cell(3, 5).Background, 4); // odd column, odd row
    EXPECT_EQ(map.Cell(4, 5).Background, 3);
    EXPECT_EQ(map.Cell(4, 6).Background, 1);
    EXPECT_EQ(map.Cell(5, 6).Background, 2);
}

TEST_F(MapTest, FloodFillFillsTheFourConnectedRegion)
{
    // A wall of tile 9 enclosing 3 x 3 cells from (1, 1); the diagonal gap at (4, 0) leaks
    // nothing in a 4-connected fill.
    map.PaintArea(0, 0, 5, 1, TLayer::Foreground, 9);
    map.PaintArea(0, 4, 5, 1, TLayer::Foreground, 9);
    map.PaintArea(0, 0, 1, 5, TLayer::Foreground, 9);
    map.PaintArea(4, 0, 1, 5, TLayer::Foreground, 9);
    WriteTile(4, 0, TLayer::Foreground, NoTile);
    map.FloodFill(2, 2, TLayer::Foreground, 5);
    // Counting over the whole map, not just inside the wall, is what would expose a leak.
    int filled = 0;
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y)
            filled += map.Cell(x, y).Foreground == 5;
    EXPECT_EQ(filled, 9);
    map.Undo();
    EXPECT_EQ(map.Cell(2, 2).Foreground, NoTile);
}

TEST_F(MapTest, FloodFillOfTheWholeLevelAndWithTheStartValue)
{
    map.FloodFill(100, 30, TLayer::Background, 4);
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y)
            ASSERT_EQ(map.Cell(x, y).Background, 4);
    // One change for each of the 240 x 60 cells.
    EXPECT_EQ(map.HistoryPos(), 14400);

    map.FloodFill(5, 5, TLayer::Background, 4); // the value it already has
    // Filling with the value already there must still end, and it records a single entry instead
    // of another 14400.
    EXPECT_EQ(map.HistoryPos(), 14401);
}

// With the paint left in place, the fill would start on a lone tile 3 and change only (7, 7).
// Taking the paint back first makes the start cell empty again, so the fill reaches the whole
// level.
TEST_F(MapTest, FloodFillAfterAPaintOfTheSameCellUndoesThePaintFirst)
{
    map.PaintArea(7, 7, 1, 1, TLayer::Background, 3); // the double click's first click
    map.FloodFill(7, 7, TLayer::Background, 5);
    EXPECT_EQ(map.Cell(0, 0).Background, 5); // the whole empty level, (7, 7) included
    // The paint taken back by the fill must not remain as a redo step.
    EXPECT_FALSE(map.CanRedo());
    map.Undo();
    EXPECT_EQ(map.Cell(7, 7), EmptyCell);
    EXPECT_FALSE(map.CanUndo());

    // Another cell, in another column, the same column or the same row: the paint stays.
    for (const auto& [px, py] : {std::pair(8, 8), std::pair(7, 20), std::pair(30, 7)}) {
        map.PaintArea(px, py, 1, 1, TLayer::Background, 3);
        map.FloodFill(7, 7, TLayer::Background, 6);
        EXPECT_EQ(map.Cell(px, py).Background, 3) << px << ", " << py;
        // Leaves the region at 7, so the next round's fill with 6 has something to change instead
        // of meeting its own value.
        map.FloodFill(7, 7, TLayer::Background, 7);
    }
}

// Grabbed tiles are stored at map coordinates modulo the pattern size: with a 3 x 2 grab, (5, 3)
// lands in Tiles[2][1] and (6, 4) in Tiles[0][0]. Painting uses the same rule, so a pattern
// painted where it was grabbed puts each tile back in its place.
TEST_F(MapTest, GrabPatternIsAlignedToTheMapGrid)
{
    WriteTile(5, 3, TLayer::Foreground, 42);
    WriteTile(6, 4, TLayer::Foreground, 43);
    map.GrabPattern(5, 3, 3, 2, TLayer::Foreground);
    EXPECT_EQ(map.Pattern().Width, 3);
    EXPECT_EQ(map.Pattern().Height, 2);
    EXPECT_EQ(map.Pattern().Tiles[2][1], 42);
    EXPECT_EQ(map.Pattern().Tiles[0][0], 43);

    // Spoils a grabbed cell, so that the repaint has to bring 42 back from the pattern.
    WriteTile(5, 3, TLayer::Foreground, 0);
    map.PaintArea(5, 3, 2, 2, TLayer::Foreground, PatternTile);
    EXPECT_EQ(map.Cell(5, 3).Foreground, 42);
    EXPECT_EQ(map.Cell(6, 4).Foreground, 43);

    map.GrabPattern(238, 0, 10, 1, TLayer::Background); // at most 8 wide; outside the map is 255
    EXPECT_EQ(map.Pattern().Width, 8);
    // Column 240 is the first one past the edge and maps to pattern column 0.
    EXPECT_EQ(map.Pattern().Tiles[(238 + 2) % 8][0], NoTile);
}

// Tiles pushed out on one side come back on the other at the pattern's own width and height, not
// at the 8 x 8 storage size. With only two rows, up and down give the same result.
TEST_F(MapTest, ShiftPatternRotatesWithinItsSize)
{
    const struct
    {
        TShiftDirection direction;
        TPattern expected;
    } cases[] = {
        {TShiftDirection::Left, MakePattern({{2, 3, 1}, {5, 6, 4}})},
        {TShiftDirection::Right, MakePattern({{3, 1, 2}, {6, 4, 5}})},
        {TShiftDirection::Up, MakePattern({{4, 5, 6}, {1, 2, 3}})},
        {TShiftDirection::Down, MakePattern({{4, 5, 6}, {1, 2, 3}})},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.direction));
        map.SetPattern(MakePattern({{1, 2, 3}, {4, 5, 6}}));
        map.ShiftPattern(each.direction);
        // Compares the size and all the storage, so a stray write outside the 3 x 2 tiles fails
        // too.
        EXPECT_EQ(std::memcmp(&map.Pattern(), &each.expected, sizeof(TPattern)), 0);
    }
}

TEST_F(MapTest, CopyBlockReadsEmptyCellsPastTheEdge)
{
    Write(238, 2, Object(26, 0));
    auto block = std::make_unique<TBlock>();
    // Five columns from 237 reach 241, so block column 1 is map column 238, and block columns 3
    // and 4 lie past the edge.
    map.CopyBlock(237, 2, 5, 1, TLayer::Foreground, false, *block);
    EXPECT_EQ(block->Width, 5);
    EXPECT_EQ(block->Layer, static_cast<int>(TLayer::Foreground));
    EXPECT_EQ(block->AllLayers, 0);
    EXPECT_EQ(block->Cells[1][0], Object(26, 0)); // whole cells whatever the mode
    EXPECT_EQ(block->Cells[3][0], EmptyCell);
    EXPECT_EQ(block->Cells[4][0], EmptyCell);
}

TEST_F(MapTest, PasteBlockInBothModes)
{
    auto block = std::make_unique<TBlock>();
    block->Width = 2;
    block->Height = 1;
    block->Layer = static_cast<std::uint16_t>(TLayer::Background);
    block->Cells[0][0] = TMapCell{11, 12, 13, 0, 26}; // teleport 3 start
    block->Cells[1][0] = TMapCell{21, 22, 23, NoLink, NoCode};
    Write(50, 50, Object(26, 0));

    // In single-layer mode only tile 12 is taken, written to foreground and hidden alike. The
    // block's object code is ignored, so teleport 3 stays where it was.
    map.PasteBlock(10, 10, TLayer::Foreground, false, *block); // the edited layer, not the block's
    EXPECT_EQ(map.Cell(10, 10), (TMapCell{NoTile, 12, 12, NoLink, NoCode}));
    EXPECT_EQ(map.Records().Teleports[3].StartPos, EncodePosition(50, 50));

    // In all-layers mode the object comes along. Teleport 3 has one start, so pasting a second one
    // moves the record and clears the code from (50, 50); the undo below must revert both places.
    map.PasteBlock(20, 20, TLayer::Foreground, true, *block);
    EXPECT_EQ(map.Cell(20, 20), block->Cells[0][0]);
    EXPECT_EQ(map.Cell(21, 20), block->Cells[1][0]);
    EXPECT_EQ(map.Records().Teleports[3].StartPos, EncodePosition(20, 20)); // the end moved
    EXPECT_EQ(map.Cell(50, 50).FunctionCode, NoCode);

    map.Undo();
    EXPECT_EQ(map.Records().Teleports[3].StartPos, EncodePosition(50, 50));
    EXPECT_EQ(map.Cell(20, 20), EmptyCell);

    block->Width = 65535; // from a stranger's clipboard: only the grid is read
    block->Height = 65535;
    // Only the block's first cell falls on the map here; its hidden tile is 13.
    map.PasteBlock(239, 59, TLayer::Hidden, false, *block);
    EXPECT_EQ(map.Cell(239, 59).Hidden, 13);
}

// Codes 106 and 107 are renumbered through Link, while 365, 55 and 120 change the function code
// itself. Code 26 is left alone. A value at the end of its range stays there: link 249 and codes
// 365 and 55 do not go up, and link 0 does not go down.
TEST_F(MapTest, RenumberBlockObjectsClampsToTheRanges)
{
    auto block = std::make_unique<TBlock>();
    block->Width = 6;
    block->Height = 1;
    block->Cells[0][0] = Object(106, 249);
    block->Cells[1][0] = Object(365, NoLink);
    block->Cells[2][0] = Object(55, 0);
    block->Cells[3][0] = Object(107, 3);
    block->Cells[4][0] = Object(120, NoLink);
    block->Cells[5][0] = Object(26, 0);

    TMap::RenumberBlockObjects(+1, *block);
    EXPECT_EQ(block->Cells[0][0].Link, 249);
    EXPECT_EQ(block->Cells[1][0].FunctionCode, 365);
    EXPECT_EQ(block->Cells[2][0].FunctionCode, 55);
    EXPECT_EQ(block->Cells[3][0].Link, 4);
    EXPECT_EQ(block->Cells[4][0].FunctionCode, 121);
    EXPECT_EQ(block->Cells[5][0], Object(26, 0));

    block->Cells[3][0].Link = 0;
    TMap::RenumberBlockObjects(-1, *block);
    EXPECT_EQ(block->Cells[3][0].Link, 0);
    // Going down from 55 works, so the earlier standstill was the upper limit and not a code that
    // is skipped.
    EXPECT_EQ(block->Cells[2][0].FunctionCode, 54);
}

TEST_F(MapTest, WindowEdgeIsTracedAroundARectangularHole)
{
    // A wall of BlankTile with a 4 x 4 hole at (23..26, 12..15); the frame is one cell wide.
    map.PaintArea(20, 10, 10, 8, TLayer::Background, BlankTile);
    map.PaintArea(23, 12, 4, 4, TLayer::Background, NoTile);
    Write(27, 13, TMapCell{BlankTile, NoTile, NoTile, 1, 57}); // a trigger on the frame
    // Drops the setup steps, so that CanUndo being false after one Undo proves the trace was a
    // single step.
    map.ResetHistory();

    map.TraceWindowEdge(23, 11);

    auto edge = [](int index) { return static_cast<std::uint8_t>(200 + index); };
    std::map<std::pair<int, int>, std::uint8_t> expected{
        {{27, 11}, edge(5)}, {{27, 16}, edge(7)}, {{22, 16}, edge(6)}, {{22, 11}, edge(4)}};
    // The sides use offsets 1 above, 2 right, 3 below and 0 left of the hole; the corners set
    // before this loop use 4 to 7.
    for (int i = 0; i < 4; ++i) {
        expected[{23 + i, 11}] = edge(1);
        expected[{27, 12 + i}] = edge(2);
        expected[{23 + i, 16}] = edge(3);
        expected[{22, 12 + i}] = edge(0);
    }
    // Covers the whole wall, so blank cells beyond the one-cell frame are checked to be untouched
    // as well.
    for (int x = 20; x < 30; ++x)
        for (int y = 10; y < 18; ++y) {
            const auto found = expected.find({x, y});
            const bool hole = x >= 23 && x <= 26 && y >= 12 && y <= 15;
            const std::uint8_t want = found != expected.end() ? found->second
                                      : hole                  ? NoTile
                                                              : BlankTile;
            ASSERT_EQ(map.Cell(x, y).Background, want) << x << "," << y;
        }
    // A plain background write removes an object, as the layer test shows; tracing has to keep it
    // and refresh its record.
    EXPECT_EQ(map.Cell(27, 13).FunctionCode, 57);
    EXPECT_EQ(map.Records().InsertWalls[1].TriggerTile, edge(2)); // re-attached with its new tile

    map.Undo(); // the whole frame is one step
    EXPECT_EQ(map.Cell(22, 11).Background, BlankTile);
    EXPECT_EQ(map.Cell(27, 14).Background, BlankTile);
    EXPECT_FALSE(map.CanUndo());
}

TEST_F(MapTest, WindowEdgeStartedOffTheBlankTileOnlyDropsRedo)
{
    map.PaintArea(0, 0, 1, 1, TLayer::Background, 3);
    map.Undo();
    EXPECT_TRUE(map.CanRedo());
    // A copy, so it still holds the old cells when compared after the call.
    const TCellGrid cells = map.Cells();
    map.TraceWindowEdge(50, 50); // an empty cell is not the blank tile
    EXPECT_EQ(map.Cells(), cells);
    EXPECT_FALSE(map.CanRedo());
    EXPECT_FALSE(listener.canRedo);
}

TEST_F(MapTest, SetSizeAcceptsOnly240By60)
{
    Write(5, 5, Tiles(1));
    Write(6, 6, Tiles(2));
    // A size other than 240 x 60 is refused, and neither call may clear the cells or the history.
    map.SetSize(200, 60);
    map.SetSize(240, 60); // already this size
    EXPECT_TRUE(map.CanUndo());
    EXPECT_EQ(map.Cell(5, 5), Tiles(1));
}

TEST_F(MapTest, ShiftMapMovesCellsObjectsTargetsAndStart)
{
    Write(10, 5, Object(26, 0));
    Write(3, 2, Object(40, 0));
    Write(12, 4, Object(40, 1));
    Write(239, 0, Tiles(8));
    map.SetStartPosition(3, 7);
    map.SetSwitchTarget(7, 2, 2, 20, 3, 1);
    map.SetInsertWallTarget(0, 30, 1, 33, 2);
    const TCellGrid cellsBefore = map.Cells();
    const TLevelRecords recordsBefore = map.Records();

    // Worked through: the start goes from x 3 to -2 and is held at 0, the switch target from 2..20
    // to 0..15, and the switch at (12, 4) to (7, 4). The switch at (3, 2) leaves the map, so the
    // survivor takes slot 0.
    map.ShiftMap(TShiftDirection::Left, 5);
    EXPECT_EQ(map.Cell(5, 5), Object(26, 0));
    EXPECT_EQ(map.Records().Teleports[3].StartPos, EncodePosition(5, 5));
    EXPECT_EQ(map.Cell(234, 0), Tiles(8));
    for (int x = 235; x < 240; ++x)
        EXPECT_EQ(map.Cell(x, 0), EmptyCell);
    EXPECT_EQ(map.Records().SwitchGroups[7].SwitchPos[0],
              EncodePosition(7, 4));                                 // scan order: row 4 first
    EXPECT_EQ(map.Records().SwitchGroups[7].SwitchPos[1], FreeSlot); // (3, 2) went off the map
    EXPECT_EQ(map.Records().SwitchGroups[7].TargetX1, 0);
    EXPECT_EQ(map.Records().SwitchGroups[7].TargetX2, 15);
    EXPECT_EQ(map.Records().InsertWalls[0].TargetX1, 25);
    // FreeSlot marks an absent target and must not be treated as a coordinate to shift.
    EXPECT_EQ(map.Records().InsertWalls[1].TargetX1, FreeSlot); // no target: not moved
    EXPECT_EQ(map.Records().Header.StartX, 0);
    EXPECT_EQ(map.Records().Header.StartY, 7);
    EXPECT_EQ(map.TakeObjectsChanged(), ocAll);

    // One undo step, named, that gives back the level exactly, tables included.
    EXPECT_EQ(map.UndoName(), "Shift map left by 5");
    const TCellGrid cellsAfter = map.Cells();
    const TLevelRecords recordsAfter = map.Records();
    map.Undo();
    EXPECT_EQ(map.Cells(), cellsBefore);
    EXPECT_EQ(std::memcmp(&map.Records(), &recordsBefore, sizeof(TLevelRecords)), 0);
    EXPECT_EQ(map.UndoName(), "Insert-wall trigger 0 target area"); // the earlier steps stay
    map.Redo();
    EXPECT_EQ(map.Cells(), cellsAfter);
    EXPECT_EQ(std::memcmp(&map.Records(), &recordsAfter, sizeof(TLevelRecords)), 0);
}

TEST_F(MapTest, ShiftByZeroRebuildsTheListsInScanOrder)
{
    Write(10, 5, Object(40, 0));
    Write(3, 2, Object(40, 1));
    Write(20, 9, Object(106, 4));
    Write(1, 1, Object(107, 4));
    const TCellGrid cells = map.Cells();
    // Takes the changes reported by the writes above, so the later check sees what the shift
    // reports.
    map.TakeObjectsChanged();

    const TLevelRecords records = map.Records();
    // A count of 0 moves no cell but still rebuilds the lists: the switch in row 2 now comes
    // before the one in row 5, though it was placed second.
    map.ShiftMap(TShiftDirection::Up, 0);
    EXPECT_EQ(map.Cells(), cells);
    EXPECT_EQ(map.Records().SwitchGroups[7].SwitchPos[0], EncodePosition(3, 2));
    EXPECT_EQ(map.Records().SwitchGroups[7].SwitchPos[1], EncodePosition(10, 5));
    EXPECT_EQ(map.Records().MonsterTriggers[4].MonsterPos[0], EncodePosition(1, 1));
    // The type is the offset from code 106, so 107 gives 1.
    EXPECT_EQ(map.Records().MonsterTriggers[4].MonsterType[0], 1);
    EXPECT_EQ(map.TakeObjectsChanged(), ocAll);
    map.Undo(); // the lists in their old order
    EXPECT_EQ(std::memcmp(&map.Records(), &records, sizeof(TLevelRecords)), 0);
}

// Every direction moves every cell by the count, fills what is left with empty cells, and
// keeps the 2 x 2 start and the target areas inside the map at its edges.
TEST_F(MapTest, ShiftMapInEveryDirection)
{
    // Because 7 and 13 share no factor with 240, no tile repeats within a row or a column, and a
    // shift that is off by any number of cells along either shows up.
    auto tileAt = [](int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * 13) % 240); };
    const struct
    {
        TShiftDirection direction;
        int count, dx, dy;
    } cases[] = {
        {TShiftDirection::Left, 1, -1, 0}, {TShiftDirection::Left, 7, -7, 0},
        {TShiftDirection::Right, 1, 1, 0}, {TShiftDirection::Right, 7, 7, 0},
        {TShiftDirection::Up, 1, 0, -1},   {TShiftDirection::Up, 7, 0, -7},
        {TShiftDirection::Down, 1, 0, 1},  {TShiftDirection::Down, 7, 0, 7},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(each.direction) << " by " << each.count);
        ClearTestLevel();
        Arrange([&](TCellGrid& cells, TLevelRecords&) {
            for (int x = 0; x < MapWidth; ++x)
                for (int y = 0; y < MapHeight; ++y)
                    At(cells, x, y) = Tiles(tileAt(x, y));
        });
        // Start and target areas at the edge the shift pushes them against.
        const int edgeX = each.dx > 0 ? 237 : 1, edgeY = each.dy > 0 ? 57 : 1;
        // Right by 7 takes the start from 237 to 244, held at 238 because it is two cells wide,
        // and the target's right side from 238 to 245, held at 239. By 1, the same start lands on
        // 238 without being cut.
        map.SetStartPosition(edgeX, edgeY);
        map.SetSwitchTarget(3, edgeX, edgeY, edgeX + 1, edgeY + 1, 1);
        map.SetInsertWallTarget(4, edgeX, edgeY, edgeX, edgeY);

        map.ShiftMap(each.direction, each.count);
        for (int x = 0; x < MapWidth; ++x)
            for (int y = 0; y < MapHeight; ++y) {
                // Looks backwards from the destination to the source cell; a source outside the
                // map means the shift uncovered this cell.
                const int sx = x - each.dx, sy = y - each.dy;
                const bool inside = sx >= 0 && sy >= 0 && sx < MapWidth && sy < MapHeight;
                ASSERT_EQ(map.Cell(x, y), inside ? Tiles(tileAt(sx, sy)) : EmptyCell)
                    << x << "," << y;
            }
        auto clamped = [](int value, int highest) { return std::clamp(value, 0, highest); };
        EXPECT_EQ(map.Records().Header.StartX, clamped(edgeX + each.dx, MapWidth - 2));
        EXPECT_EQ(map.Records().Header.StartY, clamped(edgeY + each.dy, MapHeight - 2));
        const TSwitchGroup& group = map.Records().SwitchGroups[3];
        EXPECT_EQ(group.TargetX2, clamped(edgeX + 1 + each.dx, MapWidth - 1));
        EXPECT_EQ(group.TargetY2, clamped(edgeY + 1 + each.dy, MapHeight - 1));
        const TWallTrigger& wall = map.Records().InsertWalls[4];
        EXPECT_EQ(wall.TargetX1, clamped(edgeX + each.dx, MapWidth - 1));
        EXPECT_EQ(wall.TargetY1, clamped(edgeY + each.dy, MapHeight - 1));
    }
}

// A pattern holds at most 8 x 8 tiles: a larger size is cut, so painting never reads past it.
TEST_F(MapTest, SetPatternCutsAnOversizedPattern)
{
    TPattern oversized = MakePattern({{1, 2}, {3, 4}});
    oversized.Width = 12;
    oversized.Height = 200;
    map.SetPattern(oversized);
    EXPECT_EQ(map.Pattern().Width, 8);
    EXPECT_EQ(map.Pattern().Height, 8);
    // With the claimed width of 12 kept, (8, 8) would look up column 8, past the last one stored.
    map.PaintArea(0, 0, 16, 16, TLayer::Background, PatternTile);
    EXPECT_EQ(map.Cell(8, 8).Background, 1); // the pattern repeats every 8 cells
    EXPECT_EQ(map.Cell(9, 0).Background, 2);
}

// A shift attaches objects again row by row, so a switch group lists its cells in that order
// whatever order they were placed in.
TEST_F(MapTest, AShiftListsSwitchCellsRowByRow)
{
    // Placed first and in the lower column, so neither placement order nor a column-by-column scan
    // would give the order expected below.
    Write(0, 1, Object(CodeBase(ckSwitch), 0));
    Write(5, 0, Object(CodeBase(ckSwitch), 0));
    map.ShiftMap(TShiftDirection::Up, 0);
    EXPECT_EQ(map.Records().SwitchGroups[0].SwitchPos[0], EncodePosition(5, 0));
    EXPECT_EQ(map.Records().SwitchGroups[0].SwitchPos[1], EncodePosition(0, 1));
}

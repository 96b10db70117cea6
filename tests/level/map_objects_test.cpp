/*
 * Checks what placing objects and editing the tables does to the cells, the per-kind tables, the
 * reported changes and the undo history. The fixture numbers its tiles so that an expected value
 * shows its origin: item tile i is 100 + i, the blank is 7, switches show 20 or 21.
 * TakeObjectsChanged returns the flags gathered so far and clears them, so a test can call it
 * before the step it examines to drop what the setup left.
 */
#include "level/map_fixture.h"

#include <string>

TEST_F(MapTest, PlaceItemShowsCollectiblesAndKeepsSpikeAndLavaBackgrounds)
{
    const struct
    {
        int item;
        std::uint16_t code;
        // Items 0, 1, 4 and 11 bring their own tile, 100 + item. Items 12 and 13 keep 101, the
        // tile of the diamond placed before them.
        std::uint8_t background;
    } cases[] = {{0, 0, 100}, {1, 1, 101}, {4, 5, 104}, {11, 13, 111}, {12, 6, 101}, {13, 14, 101}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.item);
        map.PlaceItem(4, 4, 1); // a diamond first
        map.PlaceItem(4, 4, each.item);
        EXPECT_EQ(map.Cell(4, 4), (TMapCell{each.background, NoTile, NoTile, NoLink, each.code}));
    }
    const std::int32_t recorded = map.HistoryPos();
    map.PlaceItem(4, 4, 14);
    map.PlaceItem(4, 4, -1);
    EXPECT_EQ(map.HistoryPos(), recorded);
}

TEST_F(MapTest, PlaceObjectOfEveryKind)
{
    const struct
    {
        const char* what;
        // The code expected below is the kind's first code plus index: 106 + 3 = 109 for the
        // monster, 33 + 4 = 37 for the switch. For a switch, link picks the button's look and the
        // cell stores the opposite: 0 shows the down tile and stores 1.
        int kind, index, link;
        TMapCell under; // the cell before
        TMapCell expected;
    } cases[] = {
        {"monster", 6, 3, 12, Tiles(60), TMapCell{60, NoTile, NoTile, 12, 109}},
        {"monster trigger on a teleport start", 7, 5, NoLink, Object(26, 0, 115),
         TMapCell{BlankTile, NoTile, NoTile, NoLink, 121}},
        {"teleport start", 2, 1, 0, Tiles(60), TMapCell{115, NoTile, NoTile, 0, 24}},
        {"teleport target keeps the background", 2, 1, 1, Tiles(60),
         TMapCell{60, NoTile, NoTile, 1, 24}},
        {"teleport target over an item", 2, 1, 1, Object(2, NoLink, 102),
         TMapCell{BlankTile, NoTile, NoTile, 1, 24}},
        {"switch, down-state button", 3, 4, 0, Tiles(60),
         TMapCell{SwitchDownTile, NoTile, NoTile, 1, 37}},
        {"switch, up-state button", 3, 4, 1, Tiles(60),
         TMapCell{SwitchUpTile, NoTile, NoTile, 0, 37}},
        {"insert wall, gold key", 4, 2, 2, Tiles(60), TMapCell{117, NoTile, NoTile, 2, 58}},
        {"remove wall, silver key", 5, 2, 1, Tiles(60), TMapCell{116, NoTile, NoTile, 1, 83}},
        {"remove wall, no key", 5, 2, 0, Tiles(60), TMapCell{60, NoTile, NoTile, 0, 83}},
        {"message", 1, 15, 4, Tiles(60), TMapCell{60, NoTile, NoTile, 4, 15}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        ClearTestLevel();
        Write(8, 8, each.under);
        map.PlaceObject(8, 8, static_cast<TCodeKind>(each.kind), each.index, each.link);
        EXPECT_EQ(map.Cell(8, 8), each.expected);
        map.Undo();
        EXPECT_EQ(map.Cell(8, 8), each.under);
    }
}

TEST_F(MapTest, PlacedObjectsReachTheirTables)
{
    // Code 26 is teleport 3, as teleport codes start at 23. Placing the trigger over its start
    // must free that table entry.
    Write(1, 1, Object(26, 0));
    map.PlaceObject(1, 1, ckMonsterTrigger, 5, NoLink);
    EXPECT_EQ(map.Records().Teleports[3].StartPos, 0);

    map.PlaceObject(2, 2, ckInsertWall, 2, 2);
    EXPECT_EQ(map.Records().InsertWalls[2].KeyType, 2);
    EXPECT_EQ(map.Records().InsertWalls[2].TriggerTile, 117); // the gold keyhole

    map.PlaceObject(3, 3, ckSwitch, 4, 0);
    EXPECT_EQ(map.Records().SwitchGroups[4].SwitchState[0], SwitchUpTile);
}

TEST_F(MapTest, SwitchStateChangesTheStateNotTheGraphic)
{
    map.PlaceObject(6, 6, ckSwitch, 0, 0); // shows the down tile, state up
    map.TakeObjectsChanged();
    // The last argument is the new state, 0 for down: the cell's link goes from 1 to 0 and the
    // table takes the down tile, while the button drawn stays as it was.
    map.SetSwitchState(0, 0, 0);
    EXPECT_EQ(map.Cell(6, 6).Background, SwitchDownTile);
    EXPECT_EQ(map.Cell(6, 6).Link, 0);
    EXPECT_EQ(map.Records().SwitchGroups[0].SwitchState[0], SwitchDownTile);
    EXPECT_EQ(map.TakeObjectsChanged(), ocSwitchGroups);

    map.TakeObjectsChanged();
    map.SetSwitchState(0, 1, 1); // a free slot: ignored
    map.SetSwitchState(23, 0, 1);
    EXPECT_EQ(map.TakeObjectsChanged(), 0);
}

// The key of a placed wall trigger and the type of a switch group's area change as one undo
// step each: the trigger's cells show the new key's keyhole, as if placed with it.
TEST_F(MapTest, AWallTriggersKeyAndASwitchGroupsTypeChangeInPlace)
{
    map.PlaceObject(2, 2, ckInsertWall, 3, 0);
    map.PlaceObject(5, 2, ckInsertWall, 3, 0); // a second cell of the same trigger
    map.SetSwitchTarget(1, 10, 10, 12, 11, 0);
    // A byte copy of all the tables lets the last check catch a stray change in any field, not
    // just in those tested by name.
    const std::string before =
        std::string(reinterpret_cast<const char*>(&map.Records()), sizeof(TLevelRecords));
    const TMapCell cellBefore = map.Cell(2, 2);

    map.SetWallKeyType(ckInsertWall, 3, 2);
    EXPECT_EQ(map.Records().InsertWalls[3].KeyType, 2);
    for (const int x : {2, 5}) {
        EXPECT_EQ(map.Cell(x, 2).Link, 2);
        EXPECT_EQ(map.Cell(x, 2).Background, 117); // the gold keyhole
    }
    map.SetWallKeyType(ckInsertWall, 3, 0);
    EXPECT_EQ(map.Cell(2, 2).Background, BlankTile) << "the keyhole goes with the key";
    map.Undo();
    map.Undo();
    EXPECT_EQ(map.Cell(2, 2), cellBefore);
    EXPECT_EQ(map.Records().InsertWalls[3].KeyType, 0);

    map.SetSwitchType(1, 1);
    EXPECT_EQ(map.Records().SwitchGroups[1].SwitchType, 1);
    EXPECT_EQ(map.Records().SwitchGroups[1].TargetX2, 12);
    map.Undo();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&map.Records()), sizeof(TLevelRecords)),
              before);
}

TEST_F(MapTest, MessageTextIsCutToTenLinesOfFifty)
{
    std::vector<std::string> lines(12, "line");
    lines[0] = std::string(60, 'x');
    lines[9] = "tenth";
    lines[10] = "eleventh";
    map.SetMessageText(3, lines);
    // A reference into the live tables, so the checks after the second SetMessageText see the new
    // text.
    const auto& text = map.Records().Messages[3].Text;
    EXPECT_EQ(std::string(text[0].data(), 50), std::string(50, 'x'));
    EXPECT_EQ(std::string(text[9].data()), "tenth");
    EXPECT_EQ(map.TakeObjectsChanged(), ocMessages);

    map.SetMessageText(3, {"short"});
    EXPECT_EQ(std::string(text[0].data()), "short");
    EXPECT_EQ(text[1][0], '\0');
    // Position 49 held an x from the first text; a shorter one has to clear the rest of the line.
    EXPECT_EQ(text[0][49], '\0');
}

TEST_F(MapTest, TableSettersReportTheCellsTheyTouch)
{
    map.SetStartPosition(10, 10);
    changes.changed.reset();
    map.SetStartPosition(50, 20);
    EXPECT_EQ(changes.changed, (TCellRect{10, 10, 50, 20}));
    EXPECT_EQ(map.TakeObjectsChanged() & ocStartPosition, ocStartPosition);

    map.SetSwitchTarget(2, 30, 30, 35, 32, 1);
    changes.changed.reset();
    map.SetSwitchTarget(2, 5, 6, 7, 8, 0); // the old area with its label, then the new corner
    // The old area ends at column 35 and its label reaches two further, to 37; the new corner (5,
    // 6) stretches the rectangle up and left.
    EXPECT_EQ(changes.changed, (TCellRect{5, 6, 37, 32}));
    EXPECT_EQ(map.Records().SwitchGroups[2].SwitchType, 0);
    EXPECT_EQ(map.Records().SwitchGroups[2].TargetY2, 8);

    map.SetRemoveWallTarget(1, 10, 10, 12, 12);
    changes.changed.reset();
    map.SetRemoveWallTarget(1, FreeSlot, FreeSlot, FreeSlot, FreeSlot); // clearing
    // The old area, 10 to 12 both ways, is reported with one cell more on the left and above and
    // two on the right: columns 9 to 14, rows 9 to 12.
    EXPECT_EQ(changes.changed, (TCellRect{9, 9, 14, 12}));
    EXPECT_EQ(map.Records().RemoveWalls[1].TargetX1, FreeSlot);
    EXPECT_EQ(map.TakeObjectsChanged() & ocRemoveWalls, ocRemoveWalls);
}

// Every operation keeps to the level at its own door: cells outside it change nothing and
// crash nothing, whatever the caller passes.
TEST_F(MapTest, CellsOutsideTheLevelChangeNothing)
{
    auto block = std::make_unique<TBlock>();
    map.CopyBlock(0, 0, 1, 1, TLayer::Background, true, *block);
    // A teleport start in the block gives a paste both a cell and a table entry to disturb.
    block->Cells[0][0] = Object(26, 0);
    const std::string before = map.ExportToBytes(tiles);
    const int history = map.HistoryPos();
    // The grid is indexed by column first, so an unchecked (9, 60) would land at 9 * 60 + 60 =
    // 600, which is cell (10, 0). 65535 is what -1 becomes in 16 bits.
    const std::pair<int, int> outside[] = {{9, 60},   {240, 24},     {-1, 5},       {5, -1},
                                           {240, 60}, {-300, 70000}, {65535, 65535}};
    for (const auto& [x, y] : outside) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        map.PlaceItem(x, y, 0);
        for (int kind = ckItem; kind <= ckMonsterTrigger; ++kind)
            map.PlaceObject(x, y, static_cast<TCodeKind>(kind), 0, 0);
        map.PlaceObject(x, y, ckItem, MessageCode, 0);
        map.ClearCell(x, y);
        map.PaintArea(x, y, 1, 1, TLayer::Background, 5);
        map.FloodFill(x, y, TLayer::Background, 5);
        map.TraceWindowEdge(x, y);
        map.PasteBlock(x, y, TLayer::Background, true, *block);
        Write(x, y, Tiles(5));
        map.GrabPattern(x, y, 2, 2, TLayer::Background);
        EXPECT_EQ(map.ExportToBytes(tiles), before);
        EXPECT_EQ(map.HistoryPos(), history);
    }
    // Object numbers a kind does not have are refused too, not written as another kind's code.
    map.PlaceObject(5, 5, ckTeleport, 10, 0);
    // Teleport 10 above would have become 23 + 10 = 33, the first switch code. Here the index is
    // valid and the link, 250, is what gets refused.
    map.PlaceObject(5, 5, ckMonster, 0, 250);
    EXPECT_EQ(map.ExportToBytes(tiles), before);

    // The start position and target areas are kept inside the level.
    map.SetStartPosition(239, 59);
    // The start stops one cell short of the last column and row, at 238 and 58, whereas the target
    // area below may reach 239 and 59.
    EXPECT_EQ(map.Records().Header.StartX, 238);
    EXPECT_EQ(map.Records().Header.StartY, 58);
    map.SetStartPosition(-4, -4);
    EXPECT_EQ(map.Records().Header.StartX, 0);
    map.SetSwitchTarget(1, 230, 50, 300, 70, 0);
    EXPECT_EQ(map.Records().SwitchGroups[1].TargetX2, 239);
    EXPECT_EQ(map.Records().SwitchGroups[1].TargetY2, 59);
}

/*
 * Checks the rules that tie a map's cells to its object tables. A cell's function code gives a
 * kind and an index, and its link picks an end, a state, a key or a table entry; writing the cell
 * updates the matching record, and clearing it usually takes the entry out again. The tests paint
 * through the fixture, then compare cells, records, history position and change flags, including
 * writes that must be refused. Where a test needs cells or records that painting would not
 * produce, it puts them in directly with Arrange.
 */
#include "level/map_fixture.h"

#include <cstring>
#include <functional>

// The cases sit on both ends of each range, so a boundary off by one shows up. The index is the
// code less the base of its kind: 365 - 116 = 249, the last monster trigger.
TEST(ClassifyCode, RangesAndIndexes)
{
    const struct
    {
        std::uint16_t code;
        TCodeKind kind;
        std::int32_t index;
    } cases[] = {
        {0, ckItem, 0},        {15, ckItem, 15},           {22, ckItem, 22},
        {23, ckTeleport, 0},   {32, ckTeleport, 9},        {33, ckSwitch, 0},
        {55, ckSwitch, 22},    {56, ckInsertWall, 0},      {80, ckInsertWall, 24},
        {81, ckRemoveWall, 0}, {105, ckRemoveWall, 24},    {106, ckMonster, 0},
        {115, ckMonster, 9},   {116, ckMonsterTrigger, 0}, {365, ckMonsterTrigger, 249},
        {366, ckNone, 366},    {30000, ckNone, 30000},     {65535, ckNone, 65535},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.code);
        const TCodeClass found = ClassifyCode(each.code);
        EXPECT_EQ(found.Kind, each.kind);
        EXPECT_EQ(found.Index, each.index);
        // A code of no kind keeps its full value as index, so base plus index would give 366 + 366
        // for code 366 and the sum does not hold here.
        if (each.kind != ckNone) {
            EXPECT_EQ(CodeBase(each.kind) + each.index, each.code);
        }
    }
    EXPECT_EQ(CodeBase(ckNone), 366);
}

// Row number and code are different things: row 4 holds code 5 and row 9 holds code 16, so a code
// cannot be used directly as an index into this table.
TEST(ItemTable, RowsAndCodes)
{
    ASSERT_EQ(ItemInfo.size(), 14u);
    EXPECT_EQ(ItemInfo[4].Name, "Magic Crystal");
    EXPECT_EQ(ItemInfo[4].Code, 5);
    EXPECT_EQ(ItemInfo[9].Code, 16);
    EXPECT_EQ(ItemInfo[13].Name, "Lava tile");
    EXPECT_EQ(ItemInfo[3].Points, 1000);
}

TEST_F(MapTest, ClearLevelIsANewEmptyLevel)
{
    EXPECT_TRUE(map.Loaded());
    EXPECT_EQ(map.LevelIndex(), -1);
    EXPECT_EQ(map.Width(), 240);
    EXPECT_EQ(map.Height(), 60);
    EXPECT_EQ(map.Cell(239, 59), EmptyCell);
    EXPECT_EQ(map.Records().Header.MonsterShootDelay, 45);
    // Unused entries are not marked alike: types, switch positions, wall targets and message
    // anchors hold FreeSlot, while monster positions and teleport ends hold 0.
    EXPECT_EQ(map.Records().MonsterTriggers[249].MonsterType[7], FreeSlot);
    EXPECT_EQ(map.Records().MonsterTriggers[249].MonsterPos[7], 0);
    EXPECT_EQ(map.Records().SwitchGroups[22].SwitchPos[3], FreeSlot);
    EXPECT_EQ(map.Records().InsertWalls[24].TargetY2, FreeSlot);
    EXPECT_EQ(map.Records().RemoveWalls[0].TargetX1, FreeSlot);
    EXPECT_EQ(map.Records().Messages[9].X, FreeSlot);
    EXPECT_EQ(map.Records().Teleports[0].StartPos, 0);
    EXPECT_FALSE(listener.canUndo || listener.canRedo);
}

// Each kind placed at (10, 4) and then cleared: what its table says after each.
TEST_F(MapTest, AttachAndDetachEveryKind)
{
    // Positions are stored row by row, y * 240 + x, which makes this 970.
    constexpr std::uint16_t p = 4 * 240 + 10;
    const struct
    {
        const char* what;
        TMapCell cell;
        // What TakeObjectsChanged must return after the placement; 0 for kinds that have no table
        // entry to change.
        std::uint8_t bit;
        std::function<bool(const TMap&)> placed;
        std::function<bool(const TMap&)> cleared;
        bool keepsGraphic; // the cleared cell keeps its background
    } cases[] = {
        {"message", Object(15, 2), ocMessages,
         [](const TMap& m) {
             return m.Records().Messages[2].X == 10 && m.Records().Messages[2].Y == 4;
         },
         [](const TMap& m) {
             return m.Records().Messages[2].X == FreeSlot && m.Records().Messages[2].Y == FreeSlot;
         },
         true},
        {"item", Object(5, NoLink), 0, [](const TMap&) { return true; },
         [](const TMap&) { return true; }, false},
        {"spike", Object(6, NoLink), 0, [](const TMap&) { return true; },
         [](const TMap&) { return true; }, true},
        {"teleport start", Object(26, 0), ocTeleports,
         [](const TMap& m) { return m.Records().Teleports[3].StartPos == p; },
         [](const TMap& m) { return m.Records().Teleports[3].StartPos == 0; }, false},
        {"teleport target", Object(26, 1), ocTeleports,
         [](const TMap& m) {
             // Code 26 is teleport 26 - 23 = 3; link 0 marks its start and link 1 its target, so
             // placing the target must leave the start at 0.
             return m.Records().Teleports[3].TargetPos == p &&
                    m.Records().Teleports[3].StartPos == 0;
         },
         [](const TMap& m) { return m.Records().Teleports[3].TargetPos == 0; }, true},
        {"switch up", Object(37, 1), ocSwitchGroups,
         [](const TMap& m) {
             return m.Records().SwitchGroups[4].SwitchPos[0] == p &&
                    m.Records().SwitchGroups[4].SwitchState[0] == SwitchUpTile;
         },
         [](const TMap& m) {
             return m.Records().SwitchGroups[4].SwitchPos[0] == FreeSlot &&
                    m.Records().SwitchGroups[4].SwitchState[0] == 0;
         },
         false},
        {"insert wall with gold key", Object(58, 2, 40), ocInsertWalls,
         [](const TMap& m) {
             // For wall triggers the link is the key type and the cell's graphic is stored as the
             // trigger tile: code 58 is entry 58 - 56 = 2.
             return m.Records().InsertWalls[2].KeyType == 2 &&
                    m.Records().InsertWalls[2].TriggerTile == 40;
         },
         // the trigger keeps its entry when its cell is overwritten
         [](const TMap& m) {
             return m.Records().InsertWalls[2].KeyType == 2 &&
                    m.Records().InsertWalls[2].TriggerTile == 40;
         },
         false},
        {"remove wall without key", Object(82, 0, 41), ocRemoveWalls,
         [](const TMap& m) {
             return m.Records().RemoveWalls[1].KeyType == 0 &&
                    m.Records().RemoveWalls[1].TriggerTile == 41;
         },
         [](const TMap& m) { return m.Records().RemoveWalls[1].TriggerTile == 41; }, true},
        {"monster", Object(109, 7), ocMonsterTriggers,
         [](const TMap& m) {
             // Here the code gives the monster type, 109 - 106 = 3, and the link names the trigger
             // that owns the monster.
             return m.Records().MonsterTriggers[7].MonsterType[0] == 3 &&
                    m.Records().MonsterTriggers[7].MonsterPos[0] == p;
         },
         [](const TMap& m) {
             return m.Records().MonsterTriggers[7].MonsterType[0] == FreeSlot &&
                    m.Records().MonsterTriggers[7].MonsterPos[0] == 0;
         },
         true},
        {"monster trigger", Object(200, NoLink), 0, [](const TMap&) { return true; },
         [](const TMap&) { return true; }, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Each case starts from an empty level, because wall triggers leave their entries behind
        // and would show up in later cases.
        ClearTestLevel();

        Write(10, 4, each.cell);
        EXPECT_EQ(map.Cell(10, 4), each.cell);
        EXPECT_TRUE(each.placed(map));
        EXPECT_EQ(map.TakeObjectsChanged(), each.bit);

        map.ClearCell(10, 4);
        const TMapCell cleared = map.Cell(10, 4);
        EXPECT_EQ(cleared.FunctionCode, NoCode);
        EXPECT_EQ(cleared.Link, NoLink);
        EXPECT_EQ(cleared.Background, each.keepsGraphic ? each.cell.Background : BlankTile);
        EXPECT_TRUE(each.cleared(map));
    }
}

TEST_F(MapTest, SameCodeAndLinkTouchNoTableButAreRecorded)
{
    Write(3, 3, Object(26, 0));
    // Taking the flags also resets them, so the check below sees only what the second write did.
    map.TakeObjectsChanged();
    const int before = map.HistoryPos();
    Write(3, 3, Object(26, 0, 99));
    EXPECT_EQ(map.TakeObjectsChanged(), 0);
    EXPECT_EQ(map.HistoryPos(), before + 1);
    Write(3, 3, map.Cell(3, 3)); // nothing differs at all: still recorded
    EXPECT_EQ(map.HistoryPos(), before + 2);
}

// A group has four switch slots and a trigger eight monster slots. When they are full, a write
// that needs a slot is refused before the old object is taken out, so even repainting a member in
// another state leaves cell, table and history as they were.
TEST_F(MapTest, FullGroupsRefuseEvenTheirOwnCells)
{
    for (int x = 0; x < 4; ++x)
        Write(x, 0, Object(33, 0));
    for (int x = 0; x < 8; ++x)
        Write(x, 1, Object(106, 5));
    // Copies, not references: they must keep the state from before the refused writes for the
    // comparison at the end.
    const TSwitchGroup switches = map.Records().SwitchGroups[0];
    const TMonsterTrigger monsters = map.Records().MonsterTriggers[5];
    const int recorded = map.HistoryPos();

    Write(9, 0, Object(33, 1));  // a fifth switch
    Write(2, 0, Object(33, 1));  // one of the four, in the other state
    Write(9, 1, Object(107, 5)); // a ninth monster
    Write(3, 1, Object(110, 5)); // one of the eight, of another type

    EXPECT_EQ(map.HistoryPos(), recorded);
    EXPECT_EQ(map.Cell(9, 0), EmptyCell);
    EXPECT_EQ(map.Cell(2, 0), Object(33, 0));
    EXPECT_EQ(map.Cell(3, 1), Object(106, 5));
    EXPECT_EQ(std::memcmp(&map.Records().SwitchGroups[0], &switches, sizeof switches), 0);
    EXPECT_EQ(std::memcmp(&map.Records().MonsterTriggers[5], &monsters, sizeof monsters), 0);
}

TEST_F(MapTest, RemovingAMiddleSwitchCompactsTheSlots)
{
    Write(1, 0, Object(35, 0));
    Write(2, 0, Object(35, 1));
    Write(3, 0, Object(35, 0));
    map.ClearCell(2, 0);
    // The switch at (3, 0) moves from slot 2 to slot 1 together with its state, so used slots stay
    // in front and the free ones behind them.
    const TSwitchGroup& group = map.Records().SwitchGroups[2];
    EXPECT_EQ(group.SwitchPos[0], EncodePosition(1, 0));
    EXPECT_EQ(group.SwitchPos[1], EncodePosition(3, 0));
    EXPECT_EQ(group.SwitchState[1], SwitchDownTile);
    EXPECT_EQ(group.SwitchPos[2], FreeSlot);
    EXPECT_EQ(group.SwitchPos[3], FreeSlot);
    EXPECT_EQ(group.SwitchState[2], 0);
}

TEST_F(MapTest, ASecondTeleportStartMovesTheEndAndRevertsInOneStep)
{
    // Gives the cell a graphic of its own, so that the undo has something other than an empty cell
    // to restore.
    Write(5, 5, Tiles(60));
    Step([&] { Write(10, 10, Object(26, 0, 50)); });
    // A teleport has one start, so this write also clears (10, 10), graphic included. Both cells
    // and the table entry belong to the same step, which is why a single Undo brings them all
    // back.
    Step([&] { Write(5, 5, Object(26, 0, 51)); });

    EXPECT_EQ(map.Cell(10, 10), (TMapCell{BlankTile, NoTile, NoTile, NoLink, NoCode}));
    EXPECT_EQ(map.Records().Teleports[3].StartPos, EncodePosition(5, 5));

    map.Undo();
    EXPECT_EQ(map.Cell(10, 10), Object(26, 0, 50));
    EXPECT_EQ(map.Cell(5, 5), Tiles(60));
    EXPECT_EQ(map.Records().Teleports[3].StartPos, EncodePosition(10, 10));
}

TEST_F(MapTest, ATeleportEndAtTheOriginReadsAsNotPlaced)
{
    // EncodePosition(0, 0) is 0, the same value that marks an end as not placed. The next target
    // therefore finds no old cell to clear, and two target cells remain on the map.
    Write(0, 0, Object(23, 1));
    EXPECT_EQ(map.Records().Teleports[0].TargetPos, 0);
    Write(4, 0, Object(23, 1));
    EXPECT_EQ(map.Cell(0, 0), Object(23, 1)); // not cleared: the table did not know it
}

TEST_F(MapTest, MessageCellsLieOnOrBesideTheAnchor)
{
    Write(10, 5, Object(15, 1));
    const struct
    {
        int x, y;
        bool accepted;
    } cases[] = {{11, 5, true}, {9, 5, true}, {12, 5, false}, {8, 5, false}, {10, 6, false}};
    // The cases share one map, and the anchor stays where the first cell was put. Distance is
    // measured from it, not from the nearest message cell: (12, 5) is refused although (11, 5)
    // already holds the message.
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.x << "," << each.y);
        Write(each.x, each.y, Object(15, 1));
        EXPECT_EQ(map.Cell(each.x, each.y).FunctionCode, each.accepted ? 15 : NoCode);
        EXPECT_EQ(map.Records().Messages[1].X, 10);
        EXPECT_EQ(map.Records().Messages[1].Y, 5);
    }
    map.ClearCell(11, 5); // a cell beside the anchor leaves the anchor alone
    EXPECT_EQ(map.Records().Messages[1].X, 10);
}

TEST_F(MapTest, LinksBeyondTheTablesTouchNothing)
{
    const TLevelRecords before = map.Records();
    // The tables end at trigger 249 and message 9, so both links are one past the last entry and
    // the write is refused outright.
    Write(1, 1, Object(106, 250)); // no monster trigger 250
    Write(2, 1, Object(15, 10));   // no message 10
    EXPECT_EQ(map.Cell(1, 1), EmptyCell);
    EXPECT_EQ(map.Cell(2, 1), EmptyCell);

    // Such cells arrive with map files; overwriting them detaches nothing.
    Arrange([](TCellGrid& cells, TLevelRecords&) {
        At(cells, 3, 1) = Object(106, 255);
        At(cells, 4, 1) = Object(15, 200);
    });
    map.ClearCell(3, 1);
    map.ClearCell(4, 1);
    EXPECT_EQ(std::memcmp(&map.Records(), &before, sizeof before), 0);

    // A stored teleport end outside the map is replaced without clearing anything.
    Arrange([](TCellGrid&, TLevelRecords& records) { records.Teleports[2].StartPos = 60000; });
    Write(5, 1, Object(25, 0));
    EXPECT_EQ(map.Records().Teleports[2].StartPos, EncodePosition(5, 1));
}

TEST_F(MapTest, EditsAreReportedToTheChangeRecord)
{
    Write(3, 4, Tiles(1));
    Write(9, 6, Tiles(1));
    // One rectangle, corners included, spans both edits, so it also covers cells between them that
    // were not written.
    EXPECT_EQ(changes.changed, (TCellRect{3, 4, 9, 6}));

    // A separate map with its own record, so the edits above do not count towards the number of
    // begins; its ClearLevel adds none either.
    RecordingChangeRecord fresh;
    TMap other(fresh);
    other.ClearLevel();
    other.ClearCell(0, 0); // BeginChange, then a write that changes nothing still marks the cell
    EXPECT_EQ(fresh.begins, 1);
    EXPECT_EQ(fresh.changed, (TCellRect{0, 0, 0, 0}));
}

#include "level/map_fixture.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {

void PaintRectangle(TMap& map, int x0, int y0, int width, int height, std::uint8_t tile)
{
    TEditStep step(map);
    for (int x = x0; x < x0 + width; ++x)
        for (int y = y0; y < y0 + height; ++y)
            map.SetCell(x, y, TMapCell{tile, NoTile, NoTile, NoLink, NoCode});
}

int CellsWithBackground(const TMap& map, std::uint8_t tile)
{
    int count = 0;
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y)
            count += map.Cell(x, y).Background == tile;
    return count;
}

} // namespace

TEST_F(MapTest, UndoAndRedoAStep)
{
    PaintRectangle(map, 2, 3, 3, 2, 9);
    EXPECT_TRUE(listener.canUndo);
    EXPECT_FALSE(listener.canRedo);

    map.Undo();
    EXPECT_EQ(CellsWithBackground(map, 9), 0);
    EXPECT_FALSE(listener.canUndo);
    EXPECT_TRUE(listener.canRedo);

    map.Redo();
    EXPECT_EQ(CellsWithBackground(map, 9), 6);
    EXPECT_EQ(map.Cell(4, 4).Background, 9);
    EXPECT_TRUE(listener.canUndo);
    EXPECT_FALSE(listener.canRedo);
    EXPECT_GE(listener.statisticsReports, 2); // undo and redo recount
}

TEST_F(MapTest, UndoRedoUndoEndsWhereTheFirstUndoDid)
{
    PaintRectangle(map, 0, 0, 2, 2, 1);
    PaintRectangle(map, 1, 1, 2, 2, 2);
    map.Undo();
    TCellGrid afterFirstUndo = map.Cells();
    map.Redo();
    EXPECT_EQ(map.Cell(2, 2).Background, 2);
    map.Undo();
    EXPECT_EQ(map.Cells(), afterFirstUndo);
    EXPECT_EQ(map.Cell(1, 1).Background, 1);
}

TEST_F(MapTest, ANewChangeAfterUndoDropsRedo)
{
    PaintRectangle(map, 0, 0, 1, 1, 1);
    PaintRectangle(map, 0, 0, 1, 1, 2);
    map.Undo();
    PaintRectangle(map, 5, 5, 1, 1, 3);
    EXPECT_FALSE(map.CanRedo());
    EXPECT_FALSE(listener.canRedo);
    map.Redo();
    EXPECT_EQ(map.Cell(0, 0).Background, 1);
    map.Undo();
    map.Undo();
    EXPECT_EQ(map.Cell(0, 0), EmptyCell);
    EXPECT_FALSE(map.CanUndo());
}

TEST_F(MapTest, AStepLongerThanTheRingLosesItsOldestPart)
{
    // One step of 32778 changes; change i writes foreground i / 14400 + 1 into cell i % 14400.
    constexpr int Changes = TMap::HistorySize + 10;
    TEditStep step(map);
    for (int i = 0; i < Changes; ++i) {
        const int cell = i % (MapWidth * MapHeight);
        map.SetCell(
            cell / MapHeight, cell % MapHeight,
            TMapCell{NoTile, static_cast<std::uint8_t>(i / 14400 + 1), NoTile, NoLink, NoCode});
    }
    EXPECT_EQ(map.HistoryOldest(), 11);
    EXPECT_EQ(map.HistoryPos(), 10);

    map.Undo();
    EXPECT_FALSE(map.CanUndo());
    // Changes 0..10 were pushed out: their cells keep what those changes wrote.
    for (int cell = 0; cell < 14400; ++cell) {
        const std::uint8_t expected = cell <= 10 ? 1 : NoTile;
        ASSERT_EQ(map.Cell(cell / MapHeight, cell % MapHeight).Foreground, expected) << cell;
    }
}

TEST_F(MapTest, ResetHistoryEmptiesIt)
{
    PaintRectangle(map, 0, 0, 1, 1, 1);
    map.ResetHistory();
    EXPECT_FALSE(listener.canUndo || listener.canRedo);
    map.Undo();
    EXPECT_EQ(map.Cell(0, 0).Background, 1);
}

// Many random writes of every kind of cell, then undo all and redo all.
namespace {

struct Snapshot
{
    TCellGrid cells;
    TLevelRecords records;
};

// Used slots may come back in another order; sort them so such tables compare equal. Wall
// triggers keep the values of the trigger cell placed last, which undo does not take back, so
// they are left out.
TLevelRecords Normalised(TLevelRecords records)
{
    for (TSwitchGroup& group : records.SwitchGroups) {
        std::array<std::pair<std::uint16_t, std::uint8_t>, 4> slots;
        for (std::size_t i = 0; i < 4; ++i)
            slots[i] = {group.SwitchPos[i], group.SwitchState[i]};
        std::sort(slots.begin(), slots.end());
        for (std::size_t i = 0; i < 4; ++i)
            std::tie(group.SwitchPos[i], group.SwitchState[i]) = slots[i];
    }
    for (TMonsterTrigger& trigger : records.MonsterTriggers) {
        std::array<std::pair<std::uint16_t, std::uint16_t>, 8> slots;
        for (std::size_t i = 0; i < 8; ++i)
            slots[i] = {trigger.MonsterType[i], trigger.MonsterPos[i]};
        std::sort(slots.begin(), slots.end());
        for (std::size_t i = 0; i < 8; ++i)
            std::tie(trigger.MonsterType[i], trigger.MonsterPos[i]) = slots[i];
    }
    return records;
}

void ExpectSameTables(const TLevelRecords& actual, const TLevelRecords& expected)
{
    const TLevelRecords a = Normalised(actual), e = Normalised(expected);
    EXPECT_EQ(std::memcmp(&a, &e, sizeof a), 0);
}

TMapCell RandomCell(std::mt19937& random)
{
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    TMapCell cell{static_cast<std::uint8_t>(pick(256)), static_cast<std::uint8_t>(pick(256)),
                  static_cast<std::uint8_t>(pick(256)), NoLink, NoCode};
    switch (pick(9)) {
    case 0: // tiles only
        break;
    case 1:
        cell.FunctionCode = static_cast<std::uint16_t>(pick(23));
        if (cell.FunctionCode == MessageCode)
            cell.Link = static_cast<std::uint8_t>(pick(8) == 0 ? 10 + pick(200) : pick(3));
        break;
    case 2:
        cell.FunctionCode = static_cast<std::uint16_t>(23 + pick(3));
        cell.Link = static_cast<std::uint8_t>(pick(2));
        break;
    case 3:
        cell.FunctionCode = static_cast<std::uint16_t>(33 + pick(3));
        cell.Link = static_cast<std::uint8_t>(pick(2));
        break;
    case 4:
    case 5:
        cell.FunctionCode = static_cast<std::uint16_t>((pick(2) ? 56 : 81) + pick(3));
        cell.Link = static_cast<std::uint8_t>(pick(3));
        break;
    case 6:
    case 7:
        cell.FunctionCode = static_cast<std::uint16_t>(106 + pick(10));
        cell.Link = static_cast<std::uint8_t>(pick(8) == 0 ? 250 + pick(6) : pick(3));
        break;
    default:
        cell.FunctionCode = static_cast<std::uint16_t>(116 + pick(250));
        break;
    }
    return cell;
}

} // namespace

TEST_F(MapTest, RandomEditsUndoAndRedoExactly)
{
    std::mt19937 random(20261215);
    const Snapshot start{map.Cells(), map.Records()};

    int steps = 0;
    while (map.HistoryPos() < 30000 && steps < 4000) {
        TEditStep step(map);
        const int writes = 1 + static_cast<int>(random() % 5);
        for (int i = 0; i < writes; ++i) // a small area, so objects collide often
            map.SetCell(static_cast<int>(random() % 12), static_cast<int>(random() % 6),
                        RandomCell(random));
        ++steps;
    }
    ASSERT_EQ(map.HistoryOldest(), 0); // nothing was pushed out
    const Snapshot edited{map.Cells(), map.Records()};

    while (map.CanUndo())
        map.Undo();
    EXPECT_EQ(map.Cells(), start.cells);
    ExpectSameTables(map.Records(), start.records);

    while (map.CanRedo())
        map.Redo();
    EXPECT_EQ(map.Cells(), edited.cells);
    ExpectSameTables(map.Records(), edited.records);
}

// A wall trigger's key and tile live in its table: undo and redo put them back with the cell.
TEST_F(MapTest, UndoAndRedoRestoreTheWallTriggerTable)
{
    map.PlaceObject(10, 10, ckInsertWall, 2, 2); // gold key
    const TWallTrigger gold = map.Records().InsertWalls[2];
    map.PlaceObject(20, 10, ckInsertWall, 2, 0); // the same trigger without a key
    const TWallTrigger keyless = map.Records().InsertWalls[2];
    ASSERT_EQ(keyless.KeyType, 0);

    map.Undo();
    EXPECT_EQ(map.Cell(10, 10).Link, 2);
    EXPECT_EQ(map.Records().InsertWalls[2].KeyType, gold.KeyType);
    EXPECT_EQ(map.Records().InsertWalls[2].TriggerTile, gold.TriggerTile);

    map.Redo();
    EXPECT_EQ(map.Records().InsertWalls[2].KeyType, keyless.KeyType);
    EXPECT_EQ(map.Records().InsertWalls[2].TriggerTile, keyless.TriggerTile);

    map.Undo();
    map.Undo();
    EXPECT_EQ(map.Records().InsertWalls[2].KeyType, 0);
    EXPECT_EQ(map.Records().InsertWalls[2].TriggerTile, 0);
}

#include "level/demo_level.h"
#include "level/map_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <random>
#include <set>

namespace {

void PaintRectangle(TMap& map, int x0, int y0, int width, int height, std::uint8_t tile)
{
    TEditStep step(map, "Edit");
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
    TEditStep step(map, "Edit");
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

// After the ring cut the first part of a step, undoing that step leaves the level neither as
// it was before the step nor as it was saved after it: a change to be saved.
TEST(MapHistory, UndoingAStepTheRingCutDiffersFromTheSave)
{
    DemoLevel demo(DemoLevel::CastleGate);
    TMap& map = *demo.map;
    {
        TEditStep step(map, "Edit");
        for (int i = 0; i < TMap::HistorySize + 10; ++i) {
            const int cell = i % (MapWidth * MapHeight);
            map.SetCell(
                cell / MapHeight, cell % MapHeight,
                TMapCell{static_cast<std::uint8_t>(i / 14400 + 1), NoTile, NoTile, NoLink, NoCode});
        }
    }
    map.SaveToArchive(DemoLevel::CastleGate, demo.archive);
    EXPECT_FALSE(map.Modified());
    map.Undo();
    EXPECT_TRUE(map.Modified());
    map.Redo();
    EXPECT_FALSE(map.Modified());
}

// Undoing or redoing a step that changed only the tables moves what is drawn from them (the
// start marker, target frames, connection lines), which may lie anywhere: the whole level is
// to be drawn again.
TEST(MapHistory, UndoOfATablesOnlyStepRedrawsTheWholeLevel)
{
    struct Recorder : IChangeRecord
    {
        std::set<std::pair<int, int>> cells;
        void BeginChange() override {}
        void MarkCellChanged(std::uint16_t x, std::uint16_t y) override { cells.emplace(x, y); }
    } recorder;
    DemoLevel demo(DemoLevel::CastleGate);
    TMap& map = *demo.map;
    map.SetChangeRecord(&recorder);
    const std::function<void()> steps[] = {
        [&] { map.SetStartPosition(100, 20); },
        [&] { map.SetSwitchTarget(1, 130, 10, 131, 12, 1); },
    };
    for (const auto& step : steps) {
        step();
        for (const bool undo : {true, false}) {
            recorder.cells.clear();
            undo ? map.Undo() : map.Redo();
            EXPECT_TRUE(recorder.cells.contains({0, 0}) &&
                        recorder.cells.contains({MapWidth - 1, MapHeight - 1}))
                << (undo ? "undo" : "redo") << " marked " << recorder.cells.size() << " cells";
        }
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

// Random edits of every kind the editor offers, on a real level, with undo and redo walked
// back and forth among them: after every step, undo and redo the level is byte for byte the
// one it should be, tables included. ZARBO_PROPERTY_SECONDS runs it longer.
namespace {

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

// The edits, each as the editor makes it, on cells chosen so that objects meet often.
class RandomEditor
{
public:
    RandomEditor(TMap& map, std::uint32_t seed) : map_(map), random_(seed) {}

    // Makes one edit; returns its name for the log.
    std::string Edit()
    {
        const auto [x, y] = Cell();
        const auto layer = static_cast<TLayer>(Pick(3));
        const auto tile = static_cast<std::uint8_t>(Pick(6) == 0 ? NoTile : Pick(40));
        switch (Pick(18)) {
        case 0:
            map_.PaintArea(x, y, 1 + Pick(3), 1 + Pick(3), layer, tile);
            return "paint";
        case 1: {
            TPattern pattern{};
            pattern.Width = static_cast<std::uint16_t>(Pick(4));
            pattern.Height = static_cast<std::uint16_t>(1 + Pick(3));
            for (auto& column : pattern.Tiles)
                for (auto& each : column)
                    each = static_cast<std::uint8_t>(Pick(40));
            map_.SetPattern(pattern);
            map_.PaintArea(x, y, 1 + Pick(5), 1 + Pick(5), layer, PatternTile);
            return "pattern";
        }
        case 2: {
            // A double click: the first click paints the cell, the second takes that back and
            // fills from it.
            const int before = map_.HistoryPos();
            map_.PaintArea(x, y, 1, 1, layer, tile);
            if (map_.HistoryPos() == before || Pick(2) == 0)
                return "click";
            map_.FloodFill(x, y, layer, tile);
            return "double click";
        }
        case 3: {
            auto block = std::make_unique<TBlock>();
            const auto [fromX, fromY] = Cell();
            const bool allLayers = Pick(2) == 0;
            map_.CopyBlock(fromX, fromY, 1 + Pick(6), 1 + Pick(4), layer, allLayers, *block);
            map_.PasteBlock(x, y, layer, allLayers, *block);
            return "paste";
        }
        case 4:
            map_.TraceWindowEdge(x, y);
            return "window edge";
        case 5:
            map_.PlaceItem(x, y, Pick(static_cast<int>(ItemInfo.size())));
            return "item";
        case 6: {
            const auto kind = static_cast<TCodeKind>(ckTeleport + Pick(5));
            const int count = CodeBounds[static_cast<std::size_t>(kind)] -
                              CodeBounds[static_cast<std::size_t>(kind) - 1];
            const int index = Pick(std::min(count, 4));
            const int link = kind == ckMonster                              ? Pick(4)
                             : kind == ckInsertWall || kind == ckRemoveWall ? Pick(3)
                                                                            : Pick(2);
            map_.PlaceObject(x, y, kind, index, link);
            return "object";
        }
        case 7:
            map_.PlaceObject(x, y, ckMonsterTrigger, Pick(4), NoLink);
            return "monster trigger";
        case 8:
            map_.PlaceObject(x, y, ckItem, MessageCode, Pick(MessageLines));
            return "message";
        case 9:
            map_.SetStartPosition(x, y);
            return "start";
        case 10:
        case 11:
            map_.ClearCell(x, y);
            return "erase";
        case 12: {
            const auto [x2, y2] = Cell();
            switch (Pick(3)) {
            case 0:
                map_.SetSwitchTarget(Pick(4), x, y, x2, y2, Pick(2));
                break;
            case 1:
                map_.SetInsertWallTarget(Pick(4), x, y, x2, y2);
                break;
            default:
                map_.SetRemoveWallTarget(Pick(4), x, y, x2, y2);
                break;
            }
            return "target area";
        }
        case 13:
            if (Pick(2))
                map_.SetSwitchTarget(Pick(4), 0, 0, 0, 0, 0);
            else
                map_.SetRemoveWallTarget(Pick(4), FreeSlot, FreeSlot, FreeSlot, FreeSlot);
            return "clear target";
        case 14:
            map_.SetSwitchState(Pick(4), Pick(4), Pick(2));
            return "switch state";
        case 15:
            map_.SetMessageText(Pick(MessageLines),
                                {std::string(static_cast<std::size_t>(1 + Pick(20)),
                                             static_cast<char>('a' + Pick(26)))});
            return "message text";
        case 16:
            if (Pick(20) == 0) {
                map_.ShiftMap(static_cast<TShiftDirection>(Pick(4)), Pick(3));
                return "shift";
            }
            [[fallthrough]];
        default: {
            TEditStep step(map_, "Edit"); // a few cells of anything, as a block in all-layers mode
            for (int i = 1 + Pick(4); i > 0; --i) {
                const auto [cx, cy] = Cell();
                map_.SetCell(cx, cy, RandomCell(random_));
            }
            return "cells";
        }
        }
    }
    std::pair<int, int> Cell()
    {
        // Mostly an object's cell or its neighbour, else anywhere in a corner of the level.
        if (Pick(2) == 0) {
            for (int tries = 0; tries < 50; ++tries) {
                const int x = Pick(MapWidth), y = Pick(MapHeight);
                if (map_.Cell(x, y).FunctionCode != NoCode)
                    return {x + Pick(3) - 1, y + Pick(3) - 1};
            }
        }
        return {Pick(40) - 1, 40 + Pick(21)};
    }
    int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(random_() % static_cast<unsigned>(n)); }

private:
    TMap& map_;
    std::mt19937 random_;
};

} // namespace

TEST(MapHistory, RandomEditsOfEveryKindUndoAndRedoExactly)
{
    DemoLevel level(DemoLevel::TowerTop);
    TMap& map = *level.map;
    RandomEditor editor(map, 20261215);
    const char* seconds = std::getenv("ZARBO_PROPERTY_SECONDS");
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(seconds ? 1000 * std::atoi(seconds) : 2500);

    // states[i] is the level after i steps; current is where the history stands.
    std::vector<std::string> states{level.Bytes()};
    std::size_t current = 0;
    std::vector<std::string> log;
    auto expectAt = [&](std::size_t index, const char* after) {
        const std::string now = level.Bytes();
        EXPECT_EQ(map.HistoryPosition(), static_cast<int>(index)) << "after " << after;
        if (now == states[index])
            return true;
        std::string recent;
        for (std::size_t i = log.size() > 12 ? log.size() - 12 : 0; i < log.size(); ++i)
            recent += log[i] + "; ";
        ADD_FAILURE() << "after " << after << " the level differs from state " << index << " at "
                      << FirstDifference(now, states[index]) << "\nlast edits: " << recent;
        return false;
    };

    int edits = 0, undos = 0, redos = 0, jumps = 0;
    RecordingMapListener listener;
    map.SetListener(&listener);
    while (std::chrono::steady_clock::now() < deadline && !::testing::Test::HasFailure()) {
        const int roll = editor.Pick(11);
        if (map.HistoryPos() > TMap::HistorySize - 14400 - 1) {
            // Before one more fill of the whole level could fill the ring: the walk below must
            // reach every state.
            map.ResetHistory();
            states = {level.Bytes()};
            current = 0;
        }
        if (roll < 6) {
            const int before = map.HistoryPos();
            const std::string name = editor.Edit();
            log.push_back(name);
            ++edits;
            if (map.HistoryPos() == before) {
                expectAt(current, ("an edit that recorded nothing: " + name).c_str());
                if (name == "window edge")
                    states.resize(current + 1); // it drops what could be redone all the same
                continue;
            }
            states.resize(current + 1);
            states.push_back(level.Bytes());
            ++current;
        } else if (roll == 10) {
            // A click in the history window: the same state as that many undos or redos, and
            // the window told once.
            const auto target =
                static_cast<std::size_t>(editor.Pick(static_cast<int>(states.size())));
            const int reports = listener.historyReports;
            map.GoToHistoryPosition(static_cast<int>(target));
            ++jumps;
            log.push_back("go to " + std::to_string(target));
            if (target != current) {
                EXPECT_EQ(listener.historyReports, reports + 1);
            }
            current = target;
            expectAt(current, "a jump");
        } else if (roll < 8 && current > 0) {
            map.Undo();
            ++undos;
            log.push_back("undo");
            expectAt(--current, "undo");
        } else if (current + 1 < states.size()) {
            map.Redo();
            ++redos;
            log.push_back("redo");
            expectAt(++current, "redo");
        }
    }
    ASSERT_EQ(map.HistoryOldest(), 0) << "nothing may be pushed out for the walk below";
    while (map.CanUndo())
        map.Undo();
    expectAt(0, "undoing everything");
    while (map.CanRedo())
        map.Redo();
    expectAt(states.size() - 1, "redoing everything");
    std::cout << edits << " edits, " << undos << " undos, " << redos << " redos, " << jumps
              << " jumps\n";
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

// Two sequences a modder met on Tower Top: undo must give back the level byte for byte, tables
// included (message anchors, the order of a monster trigger's slots).
TEST(MapHistory, TowerTopSequencesUndoToTheSameBytes)
{
    {
        SCOPED_TRACE("a double click fills the stone from (5, 13), then undo");
        DemoLevel level(DemoLevel::TowerTop);
        const std::string original = level.Bytes();
        const std::uint8_t tile = 3;
        level.map->PaintArea(5, 13, 1, 1, TLayer::Background, tile); // the first click
        level.map->FloodFill(5, 13, TLayer::Background, tile);       // the second
        ASSERT_NE(level.Bytes(), original);
        level.map->Undo();
        EXPECT_EQ(FirstDifference(level.Bytes(), original), "");
        EXPECT_FALSE(level.map->CanUndo()) << "the fill replaced the click's step";
        level.map->Redo();
        level.map->Undo();
        EXPECT_EQ(FirstDifference(level.Bytes(), original), "");
    }
    {
        SCOPED_TRACE("two monsters erased on the Objects page, then undone twice");
        DemoLevel level(DemoLevel::TowerTop);
        const std::string original = level.Bytes();
        ASSERT_EQ(ClassifyCode(level.map->Cell(31, 49).FunctionCode).Kind, ckMonster);
        ASSERT_EQ(ClassifyCode(level.map->Cell(34, 49).FunctionCode).Kind, ckMonster);
        level.map->ClearCell(31, 49);
        const std::string oneErased = level.Bytes();
        level.map->ClearCell(34, 49);
        const std::string bothErased = level.Bytes();
        level.map->Undo();
        EXPECT_EQ(FirstDifference(level.Bytes(), oneErased), "");
        level.map->Undo();
        EXPECT_EQ(FirstDifference(level.Bytes(), original), "");
        level.map->Redo();
        level.map->Redo();
        EXPECT_EQ(FirstDifference(level.Bytes(), bothErased), "");
    }
}

// A window edge traced where an undone wall-trigger edit was recorded: neither the trace nor
// its undo and redo touch the trigger's key.
TEST_F(MapTest, AWindowEdgeInAnUndoneStepsPlaceLeavesWallTriggersAlone)
{
    map.PlaceObject(40, 40, ckInsertWall, 1, 1); // trigger 1 with the silver key
    map.PlaceObject(41, 40, ckInsertWall, 1, 2); // again, with the gold key
    map.Undo();
    ASSERT_EQ(map.Records().InsertWalls[1].KeyType, 1);
    map.PaintArea(20, 10, 10, 8, TLayer::Background, BlankTile);
    map.PaintArea(23, 12, 4, 4, TLayer::Background, NoTile);
    map.ResetHistory();
    map.PlaceObject(41, 40, ckInsertWall, 1, 2);
    map.Undo(); // the ring's first entries held the gold key's placement

    map.TraceWindowEdge(23, 11);
    EXPECT_EQ(map.Cell(22, 11).Background, 204);
    EXPECT_EQ(map.Records().InsertWalls[1].KeyType, 1);
    map.Undo();
    map.Redo();
    EXPECT_EQ(map.Cell(22, 11).Background, 204);
    EXPECT_EQ(map.Records().InsertWalls[1].KeyType, 1);
}

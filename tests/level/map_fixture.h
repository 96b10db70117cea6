#pragma once

#include "level/map.h"
#include "render/geometry.h"
#include "tiles/tileset.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// The cells the model reported as changed, as one rectangle, and the operations begun.
class RecordingChangeRecord : public IChangeRecord
{
public:
    std::optional<TCellRect> changed;
    int begins = 0;

    void BeginChange() override { ++begins; }
    void MarkCellChanged(std::uint16_t x, std::uint16_t y) override
    {
        if (!changed)
            changed = TCellRect{x, y, x, y};
        changed = TCellRect{std::min<int>(changed->X0, x), std::min<int>(changed->Y0, y),
                            std::max<int>(changed->X1, x), std::max<int>(changed->Y1, y)};
    }
};

class RecordingMapListener : public IMapListener
{
public:
    bool canUndo = false, canRedo = false;
    int historyReports = 0;
    TStats stats;
    int statisticsReports = 0;

    void UndoRedoAvailable(bool undo, bool redo) override
    {
        canUndo = undo;
        canRedo = redo;
        ++historyReports;
    }
    void StatisticsChanged(const TStats& counts) override
    {
        stats = counts;
        ++statisticsReports;
    }
};

// An empty level whose blank tile is 7 and whose switches show tile 20 down and 21 up.
class MapTest : public ::testing::Test
{
protected:
    static constexpr std::uint8_t BlankTile = 7;
    static constexpr std::uint8_t SwitchDownTile = 20;
    static constexpr std::uint8_t SwitchUpTile = 21;

    RecordingChangeRecord changes;
    RecordingMapListener listener;
    TTileset tiles; // item tile i is 100 + i, window-edge tile i is 200 + i
    std::unique_ptr<TMap> owned = std::make_unique<TMap>(changes);
    TMap& map = *owned;

    MapTest()
    {
        for (std::size_t i = 0; i < tiles.ItemTiles.size(); ++i)
            tiles.ItemTiles[i] = static_cast<std::uint8_t>(100 + i);
        for (std::size_t i = 0; i < tiles.WindowEdgeTiles.size(); ++i)
            tiles.WindowEdgeTiles[i] = static_cast<std::uint8_t>(200 + i);
        map.SetListener(&listener);
        map.SetTileset(&tiles);
        ClearTestLevel();
    }

    // An empty level with the fixture's blank and switch tiles.
    void ClearTestLevel()
    {
        map.ClearLevel();
        TLevelProperties properties = map.Records().Properties;
        properties.BlankTile = BlankTile;
        properties.SwitchDownTile = SwitchDownTile;
        properties.SwitchUpTile = SwitchUpTile;
        map.SetLevelProperties(properties);
        map.TakeObjectsChanged();
    }
    // Cells and tables set as a load would leave them, past the write path: for data the
    // editor itself never writes. The history starts empty.
    void Arrange(const std::function<void(TCellGrid&, TLevelRecords&)>& edit)
    {
        auto cells = std::make_unique<TCellGrid>(map.Cells());
        TLevelRecords records = map.Records();
        edit(*cells, records);
        map.ReplaceLevel(*cells, records, map.LevelIndex());
        map.TakeObjectsChanged();
    }
    static TMapCell& At(TCellGrid& cells, int x, int y)
    {
        return cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }

    static TMapCell Object(std::uint16_t code, std::uint8_t link, std::uint8_t background = 50)
    {
        return TMapCell{background, NoTile, NoTile, link, code};
    }
    static TMapCell Tiles(std::uint8_t background, std::uint8_t foreground = NoTile)
    {
        return TMapCell{background, foreground, NoTile, NoLink, NoCode};
    }
    // A cell written as an undo step of its own, or as part of the step around it.
    void Write(int x, int y, TMapCell cell)
    {
        TEditStep step(map, "Edit");
        map.SetCell(x, y, cell);
    }
    void WriteTile(int x, int y, TLayer layer, std::uint8_t value)
    {
        TEditStep step(map, "Edit");
        map.SetTile(x, y, layer, value);
    }
    // One undo step made of the given writes.
    template <typename... Writes> void Step(Writes... writes)
    {
        TEditStep step(map, "Edit");
        (writes(), ...);
    }
};

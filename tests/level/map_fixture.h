#pragma once

#include "level/map.h"
#include "render/renderer.h"
#include "tiles/tileset.h"

#include <gtest/gtest.h>
#include <memory>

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

    TRenderer renderer;
    RecordingMapListener listener;
    TTileset tiles; // item tile i is 100 + i, window-edge tile i is 200 + i
    std::unique_ptr<TMap> owned = std::make_unique<TMap>(renderer);
    TMap& map = *owned;

    MapTest()
    {
        for (std::size_t i = 0; i < tiles.ItemTiles.size(); ++i)
            tiles.ItemTiles[i] = static_cast<std::uint8_t>(100 + i);
        for (std::size_t i = 0; i < tiles.WindowEdgeTiles.size(); ++i)
            tiles.WindowEdgeTiles[i] = static_cast<std::uint8_t>(200 + i);
        map.SetListener(&listener);
        map.SetTileset(&tiles);
        map.ClearLevel();
        map.Properties.BlankTile = BlankTile;
        map.Properties.SwitchDownTile = SwitchDownTile;
        map.Properties.SwitchUpTile = SwitchUpTile;
        map.ObjectsChanged = 0;
    }

    static TMapCell Object(std::uint16_t code, std::uint8_t link, std::uint8_t background = 50)
    {
        return TMapCell{background, NoTile, NoTile, link, code};
    }
    static TMapCell Tiles(std::uint8_t background, std::uint8_t foreground = NoTile)
    {
        return TMapCell{background, foreground, NoTile, NoLink, NoCode};
    }
    // One undo step made of the given writes.
    template <typename... Writes> void Step(Writes... writes)
    {
        map.NewGroup = true;
        (writes(), ...);
    }
};

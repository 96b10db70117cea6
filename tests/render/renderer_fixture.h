#pragma once

#include "gfx/canvas.h"
#include "level/map.h"
#include "render/renderer.h"
#include "tiles/tileset.h"

#include <gtest/gtest.h>
#include <memory>

// An empty level's cells and records, and a tileset image whose pixel (x, y) of tile t is the
// colour (t, x mod 16, y mod 16), so any drawn pixel tells which tile pixel it came from. The
// renderer draws what it is given, so tests change cells and records directly.
class RendererTest : public ::testing::Test
{
protected:
    TRenderer renderer;
    std::unique_ptr<TMap> owned = std::make_unique<TMap>();
    TMap& map = *owned;
    std::unique_ptr<TCellGrid> ownedCells = std::make_unique<TCellGrid>();
    TCellGrid& cells = *ownedCells;
    TLevelRecords records{};
    TTileset tileset;

    RendererTest()
    {
        map.ClearLevel();
        cells = map.Cells();
        records = map.Records();
        tileset.Image = TBitmap32(320, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                tileset.Image.SetPixel(x, y, TilePixel((y / 16) * 20 + x / 16, x % 16, y % 16));
    }

    TMapCell& Cell(int x, int y)
    {
        return cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
    TMapScene Scene() const { return {cells, &records, &tileset.Image}; }
    // The map takes over the test's cells and records, for the whole-level pictures.
    void LoadIntoMap() { map.ReplaceLevel(cells, records, -1); }

    static TPixel TilePixel(int tile, int x, int y)
    {
        return RGBPixel(static_cast<std::uint8_t>(tile), static_cast<std::uint8_t>(x),
                        static_cast<std::uint8_t>(y));
    }
    // The colour a view pixel gets when its cell shows that tile.
    static TPixel DrawnTilePixel(int tile, int px, int py)
    {
        return TilePixel(tile, (px % 32) / 2, (py % 32) / 2);
    }
    static TDrawOptions Only(bool background, bool foreground, bool hidden)
    {
        return {background, foreground, hidden, false, false, false};
    }
    TBitmap32 Draw(int cols, int rows, int viewX, int viewY, const TDrawOptions& show)
    {
        TBitmap32 view(32 * cols, 32 * rows, RGBPixel(1, 2, 3));
        renderer.DrawMap(view, Scene(), {viewX, viewY, cols, rows}, show);
        return view;
    }
};

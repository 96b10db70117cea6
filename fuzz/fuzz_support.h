#pragma once

// Helpers shared by the fuzz targets. Every target parses bytes in memory: no run touches a
// file, so a run costs only the code under test.

#include "game/archive.h"
#include "tiles/tileset.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// What a drawing target draws: one small editor view of cells (768 x 512 pixels), so a run
// draws what a user's edit redraws and not a whole level. Even unchecked, drawing a view of
// 30 x 20 cells takes 0.3 ms, most of a run's time.
inline constexpr int ViewColumns = 24;
inline constexpr int ViewRows = 16;

// A tileset whose image has the archive's size, as the editor's always has: tiles past its
// 240 still take the drawing's path for tiles outside the image.
inline TTileset TilesetOfBlackTiles()
{
    TTileset tileset;
    tileset.Image = TBitmap32(TilesetImageWidth, TilesetImageHeight);
    return tileset;
}

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A small grid of tiles of one layer: the current pattern, a preset, a saved pattern.
// The layout is stored byte for byte in the editor's files.
inline constexpr std::uint16_t PatternSize = 8; // a pattern holds at most 8 x 8 tiles

struct TPattern
{
    std::uint16_t Width;                              // columns in use, 0..8; 0 = no pattern
    std::uint16_t Height;                             // rows in use, 0..8
    std::array<std::array<std::uint8_t, 8>, 8> Tiles; // Tiles[x][y]; 255 = no tile
};
static_assert(sizeof(TPattern) == 68 && offsetof(TPattern, Tiles) == 4);

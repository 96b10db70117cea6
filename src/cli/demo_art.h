#pragma once

// The art of the demo game, drawn by code: a 256-colour palette and three 320 x 200 tilesets
// that share one layout of tile numbers, each in its own colours.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace DemoTiles {
inline constexpr std::uint8_t BlankWall = 0;
inline constexpr std::uint8_t Bricks = 1;    // 1..7
inline constexpr std::uint8_t Shootable = 8; // cracked bricks
inline constexpr std::uint8_t Planks = 10;   // 10..15
inline constexpr std::uint8_t Grass = 16;    // grass top; 17..19 dirt
inline constexpr std::uint8_t Sky = 20;      // 20..27 clouds, 28..31 plain
inline constexpr std::uint8_t Water = 32;    // 32 surface, 33..35 deep
inline constexpr std::uint8_t Lava = 36;     // 36 surface, 37..39 deep
inline constexpr std::uint8_t Spikes = 40;   // 40 floor, 41 ceiling
inline constexpr std::uint8_t Items = 44;    // 44..55: the twelve items in item-table order
inline constexpr std::uint8_t Teleport = 56;
inline constexpr std::uint8_t SilverKeyhole = 57;
inline constexpr std::uint8_t GoldKeyhole = 58;
inline constexpr std::uint8_t SwitchDown = 59;
inline constexpr std::uint8_t SwitchUp = 60;
inline constexpr std::uint8_t WindowEdges = 64;   // 64..72, in window-edge order
inline constexpr std::uint8_t Torch = 73;         // 73, 74: two flames
inline constexpr std::uint8_t Decor = 75;         // 75..79: bars, chain, banner, barrel, crate
inline constexpr std::uint8_t Pillar = 80;        // 80 top, 81 middle, 82 base
inline constexpr std::uint8_t Vines = 83;         // 83..86
inline constexpr std::uint8_t SecretBricks = 100; // 100..107: the hidden layer's passages
inline constexpr std::uint8_t MossyBricks = 120;  // 120..139
inline constexpr std::uint8_t MetalPlates = 140;  // 140..159
inline constexpr std::uint8_t StoneBlocks = 160;  // 160..179
inline constexpr std::uint8_t DarkBricks = 180;   // 180..199
inline constexpr std::uint8_t Checker = 200;      // 200..219
inline constexpr std::uint8_t Gradients = 220;    // 220..239
} // namespace DemoTiles

struct TDemoTheme
{
    std::string Name;
    int StoneRamp; // first palette index of a 16-colour ramp
    int SkyRamp;
    int AccentRamp;
};

// The three tilesets of the demo, in archive order.
const std::vector<TDemoTheme>& DemoThemes();

// 768 bytes: 256 colours of red, green and blue intensities 0..63.
std::vector<std::uint8_t> DemoPalette();

// 320 x 200 palette indexes, row by row.
std::vector<std::uint8_t> DrawDemoTileset(const TDemoTheme& theme);

// The stored form of an image: a 128-byte header, then the indexes run-length encoded (a byte
// of 192 or more starts a run of its low six bits; indexes of 192 or more are always runs).
std::vector<std::uint8_t> EncodeRunLength(const std::vector<std::uint8_t>& indexes);

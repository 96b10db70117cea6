/*
 * Checks the rules behind choosing and editing things in the editor: filling a block from a
 * preset, making a preset from a block, stepping through palettes by keyboard, finding the tile
 * under a pixel, and editing animation ranges. The selection tests put the choice into an editing
 * state, call one function on it and read the result back from the same state. The remaining tests
 * call functions that return their answer directly. Expected numbers lie mostly at edges, where an
 * index wraps or a range is clamped.
 */
#include "editor/level_properties.h"
#include "editor/selection.h"
#include "level/map.h"
#include "tiles/tileset.h"

#include <gtest/gtest.h>

namespace {

// The number of a tile tells its place: first + x + 10 * y. With first 40, column 1 of row 2 holds
// 40 + 1 + 20 = 61, so swapped axes would give another number.
TPattern Preset(int width, int height, std::uint8_t first)
{
    TPattern preset{};
    preset.Width = static_cast<std::uint16_t>(width);
    preset.Height = static_cast<std::uint16_t>(height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            preset.Tiles[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
                static_cast<std::uint8_t>(first + x + 10 * y);
    return preset;
}

} // namespace

// A block preset of the foreground group paints the foreground and the hidden byte alike; the
// block is of the page's layer alone (so a copy to the clipboard carries that layer); an own
// copy is loaded as it is.
TEST(Selection, BlockPresetsFillTheirGroupsBytes)
{
    TTileset tileset;
    TMap map;
    TEditingState state;
    tileset.AddPreset(Preset(2, 3, 40), TPresetKind::Block, TPresetGroup::Foreground);
    state.Page = 1; // the foreground group
    state.EditMode = TEditMode::Block;
    // Layer and AllLayers start with values opposite to the expected ones, so the checks at the
    // end show that the call sets both.
    state.Block->Layer = 0;
    state.Block->AllLayers = 1;
    state.Block->Cells[7][7].Background = 9; // inside the 8 x 8 corner: cleared
    state.Block->Cells[9][0].Background = 9; // beyond it: kept
    EXPECT_TRUE(ApplySelectionChoice(state, map, tileset, true));
    const TBlock& block = *state.Block;
    EXPECT_EQ(block.Width, 2);
    EXPECT_EQ(block.Height, 3);
    EXPECT_EQ(block.Cells[1][2].Foreground, 61);
    EXPECT_EQ(block.Cells[1][2].Hidden, 61);
    EXPECT_EQ(block.Cells[1][2].Background, NoTile);
    EXPECT_EQ(block.Cells[7][7], TMapCell{});
    EXPECT_EQ(block.Cells[9][0].Background, 9);
    EXPECT_EQ(block.Layer, 1);
    EXPECT_EQ(block.AllLayers, 0);

    // With -1 no preset is chosen: the saved block is loaded instead, and the call returns false.
    state.PresetIndex[1][1] = -1;
    state.SavedBlock[1]->Width = 5;
    EXPECT_FALSE(ApplySelectionChoice(state, map, tileset, true));
    EXPECT_EQ(state.Block->Width, 5);
}

// Saved as a preset, a block taken from the hidden layer keeps its hidden tiles.
TEST(Selection, PresetsFromBlocksTakeTheTilesOfTheBlocksLayer)
{
    auto block = std::make_unique<TBlock>();
    block->Width = 1;
    block->Height = 1;
    // Background, foreground and hidden hold different tiles, so the tile in the preset shows
    // which layer it came from.
    block->Cells[0][0] = TMapCell{3, 11, 22, NoLink, NoCode};
    const struct
    {
        TPresetGroup group;
        TLayer layer;
        std::uint8_t tile;
    } cases[] = {
        {TPresetGroup::Background, TLayer::Background, 3},
        {TPresetGroup::Foreground, TLayer::Foreground, 11},
        {TPresetGroup::Foreground, TLayer::Hidden, 22},
    };
    // The last two cases share the foreground group and differ by the block's layer, so the group
    // alone cannot decide between 11 and 22.
    for (const auto& each : cases) {
        block->Layer = static_cast<std::uint16_t>(each.layer);
        EXPECT_EQ(PresetFromBlock(*block, each.group).Tiles[0][0], each.tile);
    }
}

TEST(Selection, KeyboardStepsWrapAroundThePalettes)
{
    // The palette has 16 tiles a row. Down adds 16, so 5 becomes 21; up from 5 gives -11, which
    // wraps to 245.
    const struct
    {
        int tile;
        TShiftDirection direction;
        int expected;
    } tiles[] = {{0, TShiftDirection::Left, 255},
                 {255, TShiftDirection::Right, 0},
                 {5, TShiftDirection::Down, 21},
                 {5, TShiftDirection::Up, 245}};
    for (const auto& each : tiles) {
        TEditingState state;
        state.CurrentTile = static_cast<std::uint8_t>(each.tile);
        StepCurrentTile(state, each.direction);
        EXPECT_EQ(state.CurrentTile, each.expected) << each.tile;
    }
    // Here 64 entries stand 8 to a row: up from 3 gives -5, which wraps to 59, and down from 60
    // gives 68, which wraps to 4.
    const struct
    {
        int index;
        TShiftDirection direction;
        int expected;
    } predefined[] = {{3, TShiftDirection::Up, 59},
                      {0, TShiftDirection::Left, 63},
                      {63, TShiftDirection::Right, 0},
                      {60, TShiftDirection::Down, 4}};
    for (const auto& each : predefined) {
        TEditingState state;
        state.Page = 1; // the foreground group
        state.PredefinedIndex[1] = each.index;
        StepPredefinedTile(state, each.direction);
        EXPECT_EQ(state.PredefinedIndex[1], each.expected) << each.index;
        // The index is kept per group, so a step in group 1 must leave that of group 0 alone.
        EXPECT_EQ(state.PredefinedIndex[0], 0);
    }
    // Cells are 16 pixels wide, 16 to a row: 241 / 16 is 15 both ways, and 15 * 16 + 15 = 255.
    EXPECT_EQ(PaletteTileAt(16 * 15 + 1, 16 * 15 + 1), 255);
    EXPECT_EQ(PredefinedIndexAt(32 * 7 + 31, 32 * 7), 63);
}

TEST(LevelProperties, AnimationEntriesAndTheirRanges)
{
    // The count in brackets is last - first + 1, so 100 to 103 gives 4. A single tile gets no
    // brackets, and a last tile just before the first counts as 0.
    const struct
    {
        int entry;
        TAnimation animation;
        const char* text;
    } texts[] = {{5, {100, 103, 1}, "Entry 5 (4 A)"},
                 {12, {10, 13, 7}, "Entry 12 (4 *)"},
                 {12, {40, 40, 2}, "Entry 12"},
                 {0, {10, 9, 0}, "Entry 0 (0 -)"}};
    for (const auto& each : texts)
        EXPECT_EQ(AnimationEntryText(each.entry, each.animation), each.text);

    // Moving the first tile keeps the length of the range: 10 to 13 becomes 20 to 23.
    const TAnimation moved = WithFirstTile({10, 13, 1}, 20);
    EXPECT_EQ(moved.FirstTile, 20);
    EXPECT_EQ(moved.LastTile, 23);
    EXPECT_EQ(WithFirstTile({250, 253, 0}, 254).LastTile, 1); // bytes wrap
    // A last tile before the first is raised to the first, so 5 becomes 20; the first tile does
    // not move.
    EXPECT_EQ(WithLastTile({20, 23, 0}, 5).LastTile, 20);
    EXPECT_EQ(WithLastTile({20, 23, 0}, 30).LastTile, 30);
    // This picker has 16-pixel tiles, 20 to a row: y = 192 is row 12, and 12 * 20 = 240.
    EXPECT_EQ(TilesetPickerTileAt(0, 192), 240);
    EXPECT_EQ(TilesetPickerTileAt(319, 199), 3); // 259, modulo 256
}

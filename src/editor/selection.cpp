/*
 * Loads the tile, pattern or block the user paints with, and moves the choice about. The choice
 * itself is a set of indexes in TEditingState, by preset kind and group; selecting by key only
 * changes an index, and LoadSelectedPreset then fetches what it names. A preset index of -1 stands
 * for the group's own copy, which shifting a pattern relies on. Saving works the other way round,
 * from the current pattern or block into the tileset.
 */
#include "editor/selection.h"

#include "level/map.h"
#include "tiles/tileset.h"

#include <algorithm>

namespace {

std::size_t Index(TPresetKind kind)
{
    return static_cast<std::size_t>(kind);
}
std::size_t Index(TPresetGroup group)
{
    return static_cast<std::size_t>(group);
}

// The palette's step for a direction: a row of 16 or 8, or one column.
int Step(TShiftDirection direction, int row)
{
    switch (direction) {
    case TShiftDirection::Left:
        return -1;
    case TShiftDirection::Right:
        return 1;
    case TShiftDirection::Up:
        return -row;
    case TShiftDirection::Down:
        return row;
    }
    return 0;
}

} // namespace

bool ApplySelectionChoice(TEditingState& state, TMap& map, const TTileset& tileset,
                          bool usePredefinedTiles)
{
    const std::size_t group = Index(state.PresetGroup());
    bool presetLoaded = false;
    // In tile mode with predefined tiles off, the other branch runs: the preset is loaded and
    // CurrentTile stays as it is.
    if (state.IsTileMode() && usePredefinedTiles) {
        const int index = state.PredefinedIndex[group];
        // An index outside the 64 predefined tiles leaves the current tile unchanged.
        if (index >= 0 && index < 64)
            state.CurrentTile = tileset.PredefinedTiles[group][static_cast<std::size_t>(index)];
    } else {
        presetLoaded = LoadSelectedPreset(state, map, tileset);
    }
    state.ClickLatch = false;
    return presetLoaded;
}

bool LoadSelectedPreset(TEditingState& state, TMap& map, const TTileset& tileset)
{
    const TPresetKind kind = state.PresetKind();
    const TPresetGroup group = state.PresetGroup();
    const int index = state.PresetIndex[Index(kind)][Index(group)];
    // Any index outside the slots, not just -1, falls back to the group's own copy. The block is
    // assigned through both pointers, so Block and the saved block remain separate objects.
    if (index < 0 || index >= PresetSlots) {
        if (kind == TPresetKind::Pattern)
            map.SetPattern(state.SavedPattern[Index(group)]);
        else
            *state.Block = *state.SavedBlock[Index(group)];
        return false;
    }
    const TPattern& preset = tileset.Presets(kind, group)[static_cast<std::size_t>(index)];
    if (kind == TPresetKind::Pattern) {
        map.SetPattern(preset);
        return true;
    }
    TBlock& block = *state.Block;
    // A preset may be smaller than the block and fills one group's bytes only. Without this reset,
    // cells and layers of the previous block would remain around and beneath it.
    for (std::size_t x = 0; x < PatternSize; ++x)
        for (std::size_t y = 0; y < PatternSize; ++y)
            block.Cells[x][y] = TMapCell{};
    // Both sizes bound the loops below, so they are capped at PatternSize to keep the indexes
    // inside the arrays.
    block.Width = std::min<std::uint16_t>(preset.Width, PatternSize);
    block.Height = std::min<std::uint16_t>(preset.Height, PatternSize);
    // A preset is of one layer, the page's: a copy to the clipboard says so.
    block.Layer = static_cast<std::uint16_t>(std::clamp(state.CurrentLayer(), 0, LayerCount - 1));
    block.AllLayers = 0;
    for (std::size_t x = 0; x < block.Width; ++x)
        for (std::size_t y = 0; y < block.Height; ++y) {
            TMapCell& cell = block.Cells[x][y];
            if (group == TPresetGroup::Background) {
                cell.Background = preset.Tiles[x][y];
            } else {
                // The foreground group serves the hidden page as well: both bytes get the tile.
                cell.Foreground = preset.Tiles[x][y];
                cell.Hidden = preset.Tiles[x][y];
            }
        }
    return true;
}

int PaletteTileAt(int x, int y)
{
    // Cells are 16 pixels wide and high, 16 to a row: pixel 40, 20 is column 2 of row 1, tile 18.
    // Below the sixteenth row the count starts again, so y = 256 gives tile 0.
    return (16 * (y / 16) + x / 16) % 256;
}

int PredefinedIndexAt(int x, int y)
{
    // Cells of 32 pixels, eight to a row: pixel 70, 40 gives 8 * 1 + 2 = 10. There is no wrap
    // here; ApplySelectionChoice ignores an index past 63.
    return 8 * (y / 32) + x / 32;
}

void StepCurrentTile(TEditingState& state, TShiftDirection direction)
{
    // The cast to a byte does the wrapping: down from 250 gives 266, which becomes 10, and left
    // from 0 gives 255.
    state.CurrentTile = static_cast<std::uint8_t>(state.CurrentTile + Step(direction, 16));
}

void StepPredefinedTile(TEditingState& state, TShiftDirection direction)
{
    int& index = state.PredefinedIndex[Index(state.PresetGroup())];
    // The mask wraps both ways: down from 60 gives 68, which becomes 4, and left from 0 gives -1,
    // which becomes 63.
    index = (index + Step(direction, 8)) & 63;
}

bool SelectPresetByKey(TEditingState& state, char key)
{
    if (!state.IsPatternMode() && !state.IsBlockMode())
        return false;
    // The key is checked before anything is written. Success changes the index only; the preset
    // still has to be loaded, as ApplySelectionChoice does.
    const int slot = TTileset::PresetSlotForKey(key);
    if (slot < 0)
        return false;
    state.PresetIndex[Index(state.PresetKind())][Index(state.PresetGroup())] = slot;
    return true;
}

void ShiftCurrentPattern(TEditingState& state, TMap& map, TShiftDirection direction)
{
    // The shift comes first because the copy below must hold the shifted pattern. With the index
    // at -1, LoadSelectedPreset then brings back that copy instead of the unshifted preset.
    map.ShiftPattern(direction);
    const std::size_t group = Index(state.PresetGroup());
    state.PresetIndex[Index(TPresetKind::Pattern)][group] = -1;
    state.SavedPattern[group] = map.Pattern();
}

TPattern PresetFromBlock(const TBlock& block, TPresetGroup group)
{
    TPattern preset{};
    // Capped for the same reason as when loading: the sizes bound the copy loops. Tiles outside
    // them keep their initial value.
    preset.Width = std::min<std::uint16_t>(block.Width, PatternSize);
    preset.Height = std::min<std::uint16_t>(block.Height, PatternSize);
    // The foreground group serves the hidden page too: a block copied there holds its tiles
    // in the hidden byte, and those are what the user saves.
    const TLayer layer = group == TPresetGroup::Background ? TLayer::Background
                         : block.Layer == static_cast<std::uint16_t>(TLayer::Hidden)
                             ? TLayer::Hidden
                             : TLayer::Foreground;
    for (std::size_t x = 0; x < preset.Width; ++x)
        for (std::size_t y = 0; y < preset.Height; ++y)
            preset.Tiles[x][y] = block.Cells[x][y].Tile(layer);
    return preset;
}

int SaveSelectionAsPreset(TEditingState& state, const TMap& map, TTileset& tileset)
{
    const TPresetGroup group = state.PresetGroup();
    if (state.IsPatternMode()) {
        const int slot = tileset.AddPreset(map.Pattern(), TPresetKind::Pattern, group);
        state.PresetIndex[Index(TPresetKind::Pattern)][Index(group)] = slot;
        return slot;
    }
    if (state.IsBlockMode()) {
        // When the list is full, the -1 returned is stored as well, so the group's own copy
        // becomes the choice.
        const int slot =
            tileset.AddPreset(PresetFromBlock(*state.Block, group), TPresetKind::Block, group);
        state.PresetIndex[Index(TPresetKind::Block)][Index(group)] = slot;
        return slot;
    }
    return -1;
}

#pragma once

#include "editor/editing_state.h"
#include "level/map.h"

class TTileset;

// What the user paints with: the current tile, the current pattern (the level model's) and the
// current block, loaded from the tileset's presets or the group's own copies, and the keyboard
// steps that change the choice. The window calls these and then redraws what shows the choice.

// Steps 1 and 2 of re-applying the selection: the predefined tile in tile mode with predefined
// tiles, otherwise the preset or own copy of the current kind and group. Clears the click latch.
// True when a preset slot (not an own copy) was loaded.
bool ApplySelectionChoice(TEditingState& state, TMap& map, const TTileset& tileset,
                          bool usePredefinedTiles);
// Loads the preset (or, for index -1, the group's own copy) named by PresetIndex of the current
// kind and group into the level model's pattern or into Block; true for a preset slot.
bool LoadSelectedPreset(TEditingState& state, TMap& map, const TTileset& tileset);

// The tile palette's cell under a pixel, and the predefined palette's position.
int PaletteTileAt(int x, int y);
int PredefinedIndexAt(int x, int y);

// Keyboard steps: one row or one column in the palette, wrapping at 256 or at 64.
void StepCurrentTile(TEditingState& state, TShiftDirection direction);
void StepPredefinedTile(TEditingState& state, TShiftDirection direction);
// A preset key on a tile page in pattern or block mode selects that slot; false for any other
// key or mode (nothing changes then).
bool SelectPresetByKey(TEditingState& state, char key);
// Shifts the current pattern one cell, cyclically; the shifted pattern becomes the group's own.
void ShiftCurrentPattern(TEditingState& state, TMap& map, TShiftDirection direction);

// The tiles of a block's cells that belong to a group, as a preset (for the foreground group,
// the hidden tiles of a block taken from the hidden layer).
TPattern PresetFromBlock(const TBlock& block, TPresetGroup group);
// Adds the current pattern (pattern mode) or block (block mode) to the tileset's presets of the
// current group and selects it; the slot, or -1 when the list is full or no such mode is on.
int SaveSelectionAsPreset(TEditingState& state, const TMap& map, TTileset& tileset);

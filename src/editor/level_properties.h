#pragma once

#include "level/map_records.h"

#include <string>

// The level properties dialog's rules, apart from its controls.

// "Entry 5 (4 A)": the entry's number and, for more than one tile, the count and the type's
// letter ("-" none, "A" permanent, "R" random, "*" anything higher).
std::string AnimationEntryText(int entry, const TAnimation& animation);
// A new first tile moves the whole range, keeping its length (bytes wrap at 256).
TAnimation WithFirstTile(TAnimation animation, int first);
// A last tile below the first makes the entry one tile long.
TAnimation WithLastTile(TAnimation animation, int last);
// The tile under a pixel of the whole 320 x 200 tileset image, 20 tiles per row.
int TilesetPickerTileAt(int x, int y);

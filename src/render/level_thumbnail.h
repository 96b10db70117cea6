#pragma once

#include "gfx/bitmap.h"
#include "level/map_records.h"

class TRenderer;

// A picture of a whole level (for a file manager, the level browser), size pixels wide and a
// quarter as high (the level's shape): drawn from the tiles when a tileset image is at hand, else a
// colour for each kind of cell as the minimap has them. Each picture pixel shows the cell under its
// centre.
TBitmap32 LevelThumbnail(const TRenderer& renderer, const TCellGrid& cells, const TBitmap32* tiles,
                         int size);

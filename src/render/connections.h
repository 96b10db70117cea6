#pragma once

#include "gfx/bitmap.h"
#include "gfx/canvas.h"
#include "level/map_records.h"
#include "render/geometry.h"

#include <vector>

// How the level's objects are wired, drawn over the map: a line with an arrow head from each
// teleport start to its target, from each switch to its group's target area, from each wall
// trigger to its target area, and from each monster trigger to the monsters it lists. A
// reference that is broken (a teleport without its other end, a switch or trigger whose target
// area is unset, a trigger listing a slot with no monster) is a red cross on the cell that
// holds it; so is what can never act: a monster whose trigger is on no cell or whose type the
// level does not use, and a wall's target area no trigger cell acts on (at its first corner).
struct TConnection
{
    // Level pixels at the editor's scale: a cell's centre is 32 x + 16, 32 y + 16.
    int FromX = 0, FromY = 0, ToX = 0, ToY = 0;
    TPixel Colour = 0;
    bool Broken = false; // drawn at (FromX, FromY) only
};

namespace ConnectionColours {
inline constexpr TPixel Broken = RGBPixel(0xFF, 0x00, 0x00);
}

std::vector<TConnection> LevelConnections(const TCellGrid& cells, const TLevelRecords& records);
// The connections that cross the canvas's clip, drawn onto a canvas showing the viewport.
void DrawConnections(TCanvas& canvas, const std::vector<TConnection>& connections, TViewport view);
// The connections grouped by the bands of a view they may show in (bands of bandHeight pixels
// from its top, the last one open below), for a view drawn band by band.
std::vector<std::vector<TConnection>> SplitIntoBands(const std::vector<TConnection>& connections,
                                                     TViewport view, int bandHeight, int bands);

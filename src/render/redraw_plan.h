#pragma once

#include "render/geometry.h"

#include <array>
#include <optional>

// Which cells of a view an incremental redraw must draw, decided from where the view was,
// where it is now and which cells changed. A scroll by less than a view moves the pixels
// already drawn and draws only what scrolled in; a diagonal move or one by a whole view draws
// everything; a change still pending is drawn too, wherever the view went.
struct TViewRegion
{
    int FirstColumn = 0, LastColumn = -1, FirstRow = 0, LastRow = -1; // view cells, inclusive
    bool operator==(const TViewRegion&) const = default;
};

struct TRedrawPlan
{
    // The old pixels move by this many cells (negative: left or up) before drawing.
    int ShiftColumns = 0;
    int ShiftRows = 0;
    std::array<TViewRegion, 2> Regions{};
    int RegionCount = 0; // 0: nothing to draw
};

// previous and next are view origins (cells); changed is the pending change, if any, in level
// cells. Standing still with no change recorded is a request for the whole view.
TRedrawPlan PlanRedraw(TCellPoint previous, TCellPoint next, std::optional<TCellRect> changed,
                       int cols, int rows);

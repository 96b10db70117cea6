#pragma once

#include "level/find_replace.h"
#include "level/map_records.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// Cells that changed the same way, gathered into rectangles so that a report names a painted
// area once instead of cell by cell: runs along each row, joined down the rows when a run below
// spans the same columns with the same change. What counts as "the same change" is the key the
// caller gives each cell (none: the cell did not change).
template <typename Key> struct TKeyedRect
{
    int X0, X1, Y0, Y1;
    Key Value;
};

// The rectangles in the order of their top row, then left. Only the cells within bounds are
// asked about (the whole level by default): a caller that knows where changes can lie saves
// asking about every cell.
template <typename Key, typename Change>
std::vector<TKeyedRect<Key>> ChangeRectangles(Change change, TCellArea bounds = {0, 0, MapWidth - 1,
                                                                                 MapHeight - 1})
{
    using TRect = TKeyedRect<Key>;
    std::vector<TRect> done, open, next;
    std::vector<bool> continued;
    for (int y = bounds.Y0; y <= bounds.Y1; ++y) {
        // The open rectangles lie left to right, as the runs of a row do: one pass over both
        // finds the rectangle each run continues, so a level changed in every other cell costs
        // no more than one changed in large areas.
        next.clear();
        continued.assign(open.size(), false);
        std::size_t above = 0;
        for (int x = bounds.X0; x <= bounds.X1;) {
            const std::optional<Key> first = change(x, y);
            if (!first) {
                ++x;
                continue;
            }
            int end = x;
            while (end + 1 <= bounds.X1 && change(end + 1, y) == first)
                ++end;
            while (above < open.size() && open[above].X0 < x)
                ++above;
            if (above < open.size() && open[above].X0 == x && open[above].X1 == end &&
                open[above].Value == *first) {
                TRect grown = open[above];
                grown.Y1 = y;
                continued[above] = true;
                next.push_back(grown);
            } else {
                next.push_back({x, end, y, y, *first});
            }
            x = end + 1;
        }
        for (std::size_t i = 0; i < open.size(); ++i)
            if (!continued[i])
                done.push_back(open[i]);
        std::swap(open, next);
    }
    done.insert(done.end(), open.begin(), open.end());
    std::stable_sort(done.begin(), done.end(), [](const TRect& a, const TRect& b) {
        return a.Y0 != b.Y0 ? a.Y0 < b.Y0 : a.X0 < b.X0;
    });
    return done;
}

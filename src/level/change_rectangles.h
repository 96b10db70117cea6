#pragma once

#include "level/map_records.h"

#include <algorithm>
#include <optional>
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

// The rectangles in the order of their top row, then left.
template <typename Key, typename Change>
std::vector<TKeyedRect<Key>> ChangeRectangles(Change change)
{
    using TRect = TKeyedRect<Key>;
    std::vector<TRect> done, open;
    for (int y = 0; y < MapHeight; ++y) {
        std::vector<TRect> next;
        for (int x = 0; x < MapWidth;) {
            const std::optional<Key> first = change(x, y);
            if (!first) {
                ++x;
                continue;
            }
            int end = x;
            while (end + 1 < MapWidth && change(end + 1, y) == first)
                ++end;
            const auto above = std::find_if(open.begin(), open.end(), [&](const TRect& rect) {
                return rect.X0 == x && rect.X1 == end && rect.Value == *first;
            });
            if (above != open.end()) {
                TRect grown = *above;
                grown.Y1 = y;
                open.erase(above);
                next.push_back(grown);
            } else {
                next.push_back({x, end, y, y, *first});
            }
            x = end + 1;
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    std::stable_sort(done.begin(), done.end(), [](const TRect& a, const TRect& b) {
        return a.Y0 != b.Y0 ? a.Y0 < b.Y0 : a.X0 < b.X0;
    });
    return done;
}

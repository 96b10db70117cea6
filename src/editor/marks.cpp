/*
 * Gathers the cells to mark, dropping repeats through a set while a vector keeps their first-found
 * order, and steps round a list of entries.
 */
#include "editor/marks.h"

#include <set>
#include <utility>

std::vector<TCellPoint> MarkedCells(const std::vector<TMatch>& matches)
{
    std::vector<TCellPoint> cells;
    std::set<std::pair<int, int>> seen;
    for (const TMatch& match : matches)
        if (seen.insert({match.X, match.Y}).second)
            cells.push_back({match.X, match.Y});
    return cells;
}

std::vector<TCellPoint> MarkedCells(const std::vector<TLevelDiff>& records)
{
    std::vector<TCellPoint> cells;
    std::set<std::pair<int, int>> seen;
    // Records without an area mark nothing; area bounds are inclusive.
    for (const TLevelDiff& record : records)
        if (record.Area)
            for (int y = record.Area->Y0; y <= record.Area->Y1; ++y)
                for (int x = record.Area->X0; x <= record.Area->X1; ++x)
                    if (seen.insert({x, y}).second)
                        cells.push_back({x, y});
    return cells;
}

int StepThrough(int index, int step, int count)
{
    if (count <= 0)
        return -1;
    if (index < 0)
        return step < 0 ? count - 1 : 0;
    // Adding count mends C++'s negative remainder: from 0, step -1 among 5 gives -1, then 4.
    return ((index + step) % count + count) % count;
}

#pragma once

#include "level/find_replace.h"
#include "level/level_diff.h"
#include "render/geometry.h"

#include <vector>

// The cells a search or a compare marks on the map, and stepping through them.

// The cells of the matches, each once (a tile found on two layers of a cell is one mark), in
// the order found.
std::vector<TCellPoint> MarkedCells(const std::vector<TMatch>& matches);
// The cells of the records' areas, each once, in the records' order.
std::vector<TCellPoint> MarkedCells(const std::vector<TLevelDiff>& records);

// The entry to show after a step of +1 or -1 from index (-1: none shown yet) among count,
// round: the first or the last when none was shown; -1 when there are none.
int StepThrough(int index, int step, int count);

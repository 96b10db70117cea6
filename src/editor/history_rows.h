#pragma once

#include "level/map_history.h"

#include <optional>
#include <string>
#include <vector>

class TMap;

// One row of the history window. Row r stands for the level once r of the steps the ring holds
// are applied: row 0 is the level before them (as opened, or the oldest state still held), the
// row of a step is the level after it. Going to a row is that many undos or redos.
struct THistoryRow
{
    std::string Text;
    bool Current = false; // the level is in this state now
    bool Undone = false;  // a step that redo applies again
    bool Saved = false;   // the state the level was last opened or saved in
};

// The rows for the steps the ring holds (oldest first), position of them applied, the level
// saved at savedPosition (none: no row gives it back), droppedSteps whole steps dropped from the
// ring.
std::vector<THistoryRow> HistoryRows(const std::vector<THistoryStep>& steps, int position,
                                     std::optional<int> savedPosition, int droppedSteps);
// The same for the level in the map.
std::vector<THistoryRow> HistoryRows(const TMap& map);

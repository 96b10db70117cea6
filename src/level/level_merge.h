#pragma once

#include "level/level_diff.h"

#include <memory>
#include <string>
#include <vector>

// Three-way merge of a level: what base became on two sides, put together. Each tile of each
// layer, each table field (the header's, the properties', each tile's animation, each field
// of a monster type) and each cell's own code is merged on its own. Objects are merged as
// wholes, never half from each side: a teleport with its two ends, a switch group with its
// switches and target area, a wall trigger with its cells and area, a monster trigger with its
// trigger cells and its monsters, a message with its text and anchor cells.
//
// A part changed on one side only takes that side; changed on both sides the same way, that
// change; changed on both sides differently it is a conflict and keeps the side asked for. An
// object one side placed where the other side's object now lies is a conflict too, and both
// keep the side asked for. When the parts put together would give the level check a finding
// neither side has, the whole level keeps the side asked for.

enum class TMergeSide { Ours, Theirs };

// "ours", "theirs".
const char* SideName(TMergeSide side);

struct TMergedLevel
{
    std::unique_ptr<TCellGrid> Cells = std::make_unique<TCellGrid>(); // links rebuilt
    TLevelRecords Records{};
    // One line each, in the diff's words: "cell x 40, y 12 background: base 7, ours 9,
    // theirs 11", "Teleport 3: base ..., ours ..., theirs ...".
    std::vector<std::string> Conflicts;
    // Whether the parts put together would have given the check a new finding, so the whole
    // level is the side asked for.
    bool KeptWhole = false;
};

TMergedLevel MergeLevels(const TLevelVersion& base, const TLevelVersion& ours,
                         const TLevelVersion& theirs, TMergeSide keep);

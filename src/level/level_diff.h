#pragma once

#include "level/find_replace.h"
#include "level/map_records.h"
#include "level/object_names.h"

#include <optional>
#include <string>
#include <vector>

// What changed between two versions of a level, as records a person reads: cells that differ
// grouped into rectangles per layer ("background x 10-14, y 40: 22 -> 0"), function codes by
// name ("x 12, y 40: Gold key -> (none)"), and the tables and properties field by field
// ("Teleport 3 target: x 80, y 12 -> x 81, y 12", "Monster type 2 health 10 -> 12"). The
// command line's diff, the text git shows and the editor's compare view all come from here.

struct TLevelDiff
{
    enum class TKind { Cells, Codes, Tables };
    TKind Kind = TKind::Cells;
    std::string Text;
    // The cells a cell or code record covers (none for a table field).
    std::optional<TCellArea> Area;
};

// A level as two versions are compared: its cells and its tables (links are derived, never
// compared).
struct TLevelVersion
{
    const TCellGrid& Cells;
    const TLevelRecords& Records;
};

// The records from before to after, cells first (background, foreground, hidden, then codes,
// each from the top row down), then the tables in their stored order. Empty when equal.
std::vector<TLevelDiff> DiffLevels(const TLevelVersion& before, const TLevelVersion& after);

// What the records come to, in one line: "12 cells, 2 objects and 3 table fields changed",
// "no changes". A cell changed on several layers counts once.
std::string DiffSummary(const std::vector<TLevelDiff>& records);

// The whole level as lines in the same words, one line per row of each layer and per object
// and table entry in use, so a change to a cell or a field changes one line: what git shows
// through `zarbo-cli textconv`.
std::vector<std::string> DescribeLevel(const TLevelVersion& level);

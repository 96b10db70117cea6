#pragma once

#include "level/level_merge.h"

#include <string>
#include <string_view>
#include <vector>

// Three-way merge of the files levels are kept in. An archive is merged level by level: a
// level changed on one side only is taken from that side byte for byte, one changed on both
// sides is merged cell by cell (MergeLevels). The archive's other contents (the tilesets, the
// palette, everything the editor never writes) are taken whole from the side that changed
// them. A map file is one level, its tileset a field of its own.
class TArchive;

struct TFileMerge
{
    std::string Bytes;
    // Each conflict with the level it lies in: "level 3 "Crystal Caves": cell x 40, y 12
    // background: base 7, ours 9, theirs 11".
    std::vector<std::string> Conflicts;
    int LevelsMerged = 0; // levels changed on both sides, merged cell by cell
};

// Three copies of one archive, laid out as layout's profile says (its level names label the
// conflicts). Copies of different sizes are of different versions and are refused
// (std::invalid_argument).
TFileMerge MergeArchives(const TArchive& layout, std::string_view base, std::string_view ours,
                         std::string_view theirs, TMergeSide keep);

// Three map files; names are what an error calls each (a file shorter than a map file).
TFileMerge MergeMapFiles(std::string_view base, std::string_view ours, std::string_view theirs,
                         const std::array<std::string, 3>& names, TMergeSide keep);

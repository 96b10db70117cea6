#pragma once

#include "level/find_replace.h"

#include <cstdint>
#include <string>
#include <vector>

class TArchive;

// The find and replace window's lists of objects, with the names the object panel uses: what
// can be found (every item, any object of a kind, each monster type, teleport, switch group,
// wall and monster trigger, messages) and what can be put in (the same codes, and no object).
// Monster types are named by the open level's sprite sets when a level is open.
struct TFindChoice
{
    std::string Label;
    TFindWhat What;
};
std::vector<TFindChoice> FindChoices(const TLevelRecords* records, const TArchive& archive);

struct TReplaceChoice
{
    std::string Label;
    std::uint16_t Code;
};
std::vector<TReplaceChoice> ReplaceChoices(const TLevelRecords* records, const TArchive& archive);

// "12 matches", "12 matches in 3 levels"; levels counted only when more than the open one was
// searched.
std::string MatchCountText(std::size_t matches, std::size_t levels, bool everyLevel);
// What a change did, a line per level ("Castle Gate: 12 changed, 1 skipped (reason)"), then
// the totals.
std::string ChangeSummaryText(const TLevelsChange& change, const TArchive& archive);

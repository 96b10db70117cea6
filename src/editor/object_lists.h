#pragma once

#include "level/map_records.h"

#include <string>
#include <vector>

class TArchive;

// The texts of the object panel's lists and detail labels, built from the level's tables. Each
// list shows every slot of its table, so an entry's position is the slot number; only the
// monster type list leaves out the types not in use, and says which type each entry is.

// A stored position y * 240 + x as "x , y".
std::string PositionText(int position);
// "x1 : x2 , y1 : y2", the column range, then the row range.
std::string AreaText(int x1, int y1, int x2, int y2);

std::vector<std::string> MonsterTriggerEntries(const TLevelRecords& records);
struct TMonsterTypeEntry
{
    int Type;
    std::string Text;
};
std::vector<TMonsterTypeEntry> MonsterTypeEntries(const TLevelRecords& records,
                                                  const TArchive& archive);
std::vector<std::string> TeleportEntries(const TLevelRecords& records);
std::vector<std::string> SwitchGroupEntries(const TLevelRecords& records);
std::vector<std::string> WallTriggerEntries(const std::array<TWallTrigger, 25>& triggers);
std::vector<std::string> MessageEntries(const TLevelRecords& records);

// The monsters of one trigger, numbered from 1.
std::vector<std::string> MonsterListEntries(const TLevelRecords& records, int trigger,
                                            const TArchive& archive);
// The switches of one group, numbered from 0, with the state the map shows and the tick the
// stored state gives.
struct TSwitchEntry
{
    std::string Text;
    bool Ticked;
};
std::vector<TSwitchEntry> SwitchEntries(const TLevelRecords& records, const TCellGrid& cells,
                                        int group);
std::string WallTargetText(const TWallTrigger& trigger);
// The message's lines as the memo shows them: up to the first zero byte, empty lines left out.
std::vector<std::string> MessageTextLines(const TMessage& message);
// The hint the map view shows over a cell: a message's lines (joined by "\r\n") over a message
// cell; empty over any other cell.
std::string CellHint(const TLevelRecords& records, const TMapCell& cell);

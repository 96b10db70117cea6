#pragma once

#include "level/map_records.h"

#include <string>
#include <vector>

class TMap;

// The level check: faults in the data the game gets, found from the level model's own rules,
// never matters of taste. Errors are broken references the game would act on; warnings are
// probably unintended but harmless to the data.
enum class TFindingGrade { Error, Warning };

// What a finding is about, so that the editor can show it in the object panel.
enum class TFindingObject {
    None,
    Start,
    Teleport,
    SwitchGroup,
    InsertWall,
    RemoveWall,
    Monster,
    MonsterTrigger,
    MonsterType,
    Message
};

struct TLevelFinding
{
    TFindingGrade Grade = TFindingGrade::Error;
    std::string Text;   // names the object and its cell or area in the editor's coordinates
    int X = -1, Y = -1; // the cell to show; -1 when the finding has none inside the level
    TFindingObject Object = TFindingObject::None;
    int Index = -1; // the object's number in its table
};

// Every finding, errors first, each group in a stable order (by rule, then table number or
// cell). An empty new map has none.
std::vector<TLevelFinding> CheckLevel(const TMap& map);
// The same for a level read from the archive (links rebuilt), as a whole 240 x 60 level.
std::vector<TLevelFinding> CheckLevel(const TCellGrid& cells, const TLevelRecords& records);

// The errors as the "Map error" box shows them: one line each, at most 20, then "... and N
// more"; empty when there is none.
std::string ErrorReport(const std::vector<TLevelFinding>& findings);

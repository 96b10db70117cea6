/*
 * Checks that a level's cells and its record tables agree, and turns each disagreement into a
 * finding with a grade, a text and, where there is one, a cell to show. One pass over the cells
 * comes first: it notes where triggers, switches and messages stand and which keys exist, and sets
 * aside the faults of single cells. The table checks then walk the records and compare them with
 * the cells and with those notes, so a link is tested from both ends. Errors come out before
 * warnings, and the report at the end of the file turns the errors alone into a short text.
 */
#include "level/level_check.h"

#include "game/archive.h"
#include "level/map.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

std::string At(int x, int y)
{
    return "x " + std::to_string(x) + ", y " + std::to_string(y);
}

std::string Area(int x1, int y1, int x2, int y2)
{
    return At(x1, y1) + " to " + At(x2, y2);
}

// The first cell found of something, in the order the cells are surveyed.
struct TFirstCell
{
    // Minus one in X means nothing was noted yet; later notes are ignored, so the first one
    // stands.
    int X = -1, Y = -1;
    bool Found() const { return X >= 0; }
    void Note(int x, int y)
    {
        if (X < 0) {
            X = x;
            Y = y;
        }
    }
};

// Serves one level and one run: the survey fills the members, the checks read them, and the
// findings are moved out at the end. The cells and records are held by reference and must outlive
// it.
class TChecker
{
public:
    TChecker(const TCellGrid& cells, const TLevelRecords& records, int width, int height)
        : cells_(cells), records_(records), width_(width), height_(height)
    {}

    std::vector<TLevelFinding> Run()
    {
        // Has to run first: the wall, switch, trigger, message and key checks read what it notes,
        // and without it they would report triggers as having no cell and keys as absent.
        SurveyCells();
        CheckStart();
        CheckTeleports();
        CheckSwitchGroups();
        CheckWalls(records_.InsertWalls, wallCells_[0], TFindingObject::InsertWall,
                   "Insert-wall trigger ");
        CheckWalls(records_.RemoveWalls, wallCells_[1], TFindingObject::RemoveWall,
                   "Remove-wall trigger ");
        // The single-cell faults were collected during the survey but take their place here, after
        // the errors of the start, teleports, switches and walls.
        findings_.insert(findings_.end(), cellErrors_.begin(), cellErrors_.end());
        CheckMonsterTypes();
        CheckMonsterTriggers();
        CheckMessages();
        WarnAboutKeys(records_.InsertWalls, wallCells_[0], TFindingObject::InsertWall,
                      "Insert-wall trigger ");
        WarnAboutKeys(records_.RemoveWalls, wallCells_[1], TFindingObject::RemoveWall,
                      "Remove-wall trigger ");
        WarnAboutEmptyMessages();
        WarnAboutEmptyTriggers();
        return std::move(findings_);
    }

private:
    using TWalls = std::array<TWallTrigger, 25>;

    // A place outside the level becomes -1, -1, so a finding never points at a cell that cannot be
    // shown. The text was built by the caller beforehand and still gives the real numbers.
    void Add(std::vector<TLevelFinding>& to, TFindingGrade grade, TFindingObject object, int index,
             int x, int y, std::string text)
    {
        if (!Inside(x, y))
            x = y = -1;
        to.push_back({grade, std::move(text), x, y, object, index});
    }
    void Error(TFindingObject object, int index, int x, int y, std::string text)
    {
        Add(findings_, TFindingGrade::Error, object, index, x, y, std::move(text));
    }
    void Warning(TFindingObject object, int index, int x, int y, std::string text)
    {
        Add(findings_, TFindingGrade::Warning, object, index, x, y, std::move(text));
    }

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    bool Inside(std::uint16_t position) const
    {
        return Inside(PositionX(position), PositionY(position));
    }
    // The corners may come in either order, so the larger x and the larger y are tested together:
    // for 9, 2 to 4, 7 the cell tested is 9, 7.
    bool AreaInside(int x1, int y1, int x2, int y2) const
    {
        return Inside(std::max(x1, x2), std::max(y1, y2));
    }

    // One pass over the cells: where each trigger and message has a cell, which keys the
    // level holds, and the faults of single cells (monsters, message numbers), in cell order.
    void SurveyCells()
    {
        // Column by column, top to bottom, so the first cell noted for an object is the topmost
        // one in its leftmost column.
        for (int x = 0; x < width_; ++x) {
            for (int y = 0; y < height_; ++y) {
                const TMapCell& cell = Cell(x, y);
                if (cell.FunctionCode == NoCode)
                    continue;
                const auto [kind, index] = ClassifyCode(cell.FunctionCode);
                // The index counts within the kind, so it is used as a slot only in the branches
                // whose kind has a table.
                const auto slot = static_cast<std::size_t>(index);
                if (kind == ckInsertWall || kind == ckRemoveWall)
                    wallCells_[kind == ckInsertWall ? 0 : 1][slot].Note(x, y);
                else if (kind == ckSwitch)
                    CheckSwitchCell(x, y, index);
                else if (kind == ckTeleport)
                    CheckTeleportCell(x, y, cell, index);
                else if (kind == ckMonsterTrigger)
                    triggerCells_[slot].Note(x, y);
                else if (kind == ckMonster)
                    CheckMonsterCell(x, y, cell, index);
                else if (cell.FunctionCode == SilverKeyCode)
                    silverKey_ = true;
                else if (cell.FunctionCode == GoldKeyCode)
                    goldKey_ = true;
                else if (cell.FunctionCode == MessageCode) {
                    // Link is the message number here and must be checked before it indexes the
                    // records and the noted cells. A cell that fails is reported with index -1, as
                    // it belongs to no message.
                    if (cell.Link < records_.Messages.size())
                        CheckMessageCell(x, y, cell.Link);
                    else
                        Add(cellErrors_, TFindingGrade::Error, TFindingObject::Message, -1, x, y,
                            "Message at " + At(x, y) + " has no message number (" +
                                std::to_string(cell.Link) + " is not 0 to 9)");
                }
            }
        }
    }

    // A cell of an object whose table names its cell: the table must name this one.
    void CheckTeleportCell(int x, int y, const TMapCell& cell, int teleport)
    {
        const TTeleport& ends = records_.Teleports[static_cast<std::size_t>(teleport)];
        // Link 0 marks the start cell and any other value the target. The table has room for one
        // position of each, so a second start cell of the same teleport is reported even when the
        // first is right.
        const bool start = cell.Link == 0;
        if ((start ? ends.StartPos : ends.TargetPos) != EncodePosition(x, y))
            Add(cellErrors_, TFindingGrade::Error, TFindingObject::Teleport, teleport, x, y,
                "Teleport " + std::to_string(teleport) + ": " + (start ? "start" : "target") +
                    " cell at " + At(x, y) + " is not the teleport's " +
                    (start ? "start" : "target"));
    }

    void CheckSwitchCell(int x, int y, int group)
    {
        // Noted before the list is searched, so that a switch its group does not list still counts
        // as the group's switch when the target area is checked.
        switchCells_[static_cast<std::size_t>(group)].Note(x, y);
        const auto& positions = records_.SwitchGroups[static_cast<std::size_t>(group)].SwitchPos;
        if (std::find(positions.begin(), positions.end(), EncodePosition(x, y)) == positions.end())
            Add(cellErrors_, TFindingGrade::Error, TFindingObject::SwitchGroup, group, x, y,
                "Switch group " + std::to_string(group) + ": switch at " + At(x, y) +
                    " is not listed by its group");
    }

    void CheckMessageCell(int x, int y, std::uint8_t number)
    {
        messageCells_[number].Note(x, y);
        const TMessage& message = records_.Messages[number];
        // A message may cover the anchor's cell and its neighbours to the left and right in the
        // same row: with the anchor at x 10, cells at x 9, 10 and 11 pass and x 12 does not. A
        // message whose X is free has no anchor, so any cell naming it is an error.
        const bool besideAnchor = message.X != FreeSlot && message.Y == y &&
                                  std::abs(static_cast<int>(message.X) - x) <= 1;
        if (!besideAnchor)
            Add(cellErrors_, TFindingGrade::Error, TFindingObject::Message, number, x, y,
                "Message at " + At(x, y) + " is not at or beside message " +
                    std::to_string(number) + "'s anchor");
    }

    // Link names the monster trigger the monster belongs to. The trigger's list and the monster's
    // type are checked separately, so one cell can give two errors; both carry the trigger's
    // number as index, or -1 when Link names no trigger.
    void CheckMonsterCell(int x, int y, const TMapCell& cell, int type)
    {
        const std::string monster = "Monster at " + At(x, y);
        if (cell.Link >= records_.MonsterTriggers.size()) {
            Add(cellErrors_, TFindingGrade::Error, TFindingObject::Monster, -1, x, y,
                monster + " belongs to no monster trigger");
        } else {
            const TMonsterTrigger& trigger = records_.MonsterTriggers[cell.Link];
            // A slot counts when it is in use and holds this position; the position in a free slot
            // is ignored. The type is not compared here but when the trigger's own list is
            // checked, which looks at the cell from the other side.
            bool listed = false;
            for (std::size_t slot = 0; slot < trigger.MonsterType.size(); ++slot)
                listed = listed || (trigger.MonsterType[slot] != FreeSlot &&
                                    trigger.MonsterPos[slot] == EncodePosition(x, y));
            if (!listed)
                Add(cellErrors_, TFindingGrade::Error, TFindingObject::Monster, cell.Link, x, y,
                    monster + " is not listed by monster trigger " + std::to_string(cell.Link));
        }
        if (records_.MonsterTypes[static_cast<std::size_t>(type)].SpriteSet == FreeSlot)
            Add(cellErrors_, TFindingGrade::Error, TFindingObject::Monster,
                cell.Link < records_.MonsterTriggers.size() ? cell.Link : -1, x, y,
                monster + " is of monster type " + std::to_string(type) + ", which is not in use");
    }

    void CheckStart()
    {
        // At most one error comes from here. In a level 40 cells wide, a start at x 40 is outside,
        // while x 39 is inside but its second column would be x 40, which gives the marker error.
        const int x = records_.Header.StartX, y = records_.Header.StartY;
        if (!Inside(x, y))
            Error(TFindingObject::Start, -1, x, y,
                  "Start position at " + At(x, y) + " is outside the level");
        else if (!Inside(x + 1, y + 1)) // the player stands on 2 x 2 cells
            Error(TFindingObject::Start, -1, x, y,
                  "Start position at " + At(x, y) + ": its 2 x 2 marker leaves the level");
    }

    void CheckTeleports()
    {
        for (std::size_t n = 0; n < records_.Teleports.size(); ++n) {
            const TTeleport& teleport = records_.Teleports[n];
            const int index = static_cast<int>(n);
            const std::string name = "Teleport " + std::to_string(n) + ": ";
            // Each end is paired with the opposite one so that the same tests serve both
            // directions and the texts can name either end.
            const struct
            {
                std::uint16_t Position, Other;
                const char *End, *OtherEnd;
            } ends[] = {{teleport.StartPos, teleport.TargetPos, "start", "target"},
                        {teleport.TargetPos, teleport.StartPos, "target", "start"}};
            for (const auto& end : ends) {
                // Position 0 stands for an end that is not set, so a teleport with both ends unset
                // is passed over in silence.
                if (end.Position == 0)
                    continue;
                const int x = PositionX(end.Position), y = PositionY(end.Position);
                // The order matters: the cell may be read only once the position is known to be
                // inside, and a missing partner is reported only for an end that is itself in
                // order. Each end gives one error at most.
                if (!Inside(end.Position))
                    Error(TFindingObject::Teleport, index, x, y,
                          name + end.End + " at " + At(x, y) + " is outside the level");
                else if (Cell(x, y).FunctionCode != CodeBase(ckTeleport) + n)
                    Error(TFindingObject::Teleport, index, x, y,
                          name + end.End + " at " + At(x, y) + " has no teleport cell");
                else if (end.Other == 0)
                    Error(TFindingObject::Teleport, index, x, y,
                          name + end.End + " at " + At(x, y) + " has no " + end.OtherEnd);
            }
        }
    }

    void CheckSwitchGroups()
    {
        for (std::size_t n = 0; n < records_.SwitchGroups.size(); ++n) {
            const TSwitchGroup& group = records_.SwitchGroups[n];
            const int index = static_cast<int>(n);
            const std::string name = "Switch group " + std::to_string(n) + ": ";
            // The first switch in list order whose cell is right; it gives the missing-target
            // error below a place to point at.
            TFirstCell firstSwitch;
            for (const std::uint16_t position : group.SwitchPos) {
                if (position == FreeSlot)
                    continue;
                const int x = PositionX(position), y = PositionY(position);
                if (!Inside(position))
                    Error(TFindingObject::SwitchGroup, index, x, y,
                          name + "switch at " + At(x, y) + " is outside the level");
                else if (Cell(x, y).FunctionCode != CodeBase(ckSwitch) + n)
                    Error(TFindingObject::SwitchGroup, index, x, y,
                          name + "switch at " + At(x, y) + " has no switch cell");
                else
                    firstSwitch.Note(x, y);
            }
            // A switch cell on the map counts too, listed by its group or not.
            if (!firstSwitch.Found() && switchCells_[n].Found())
                firstSwitch = switchCells_[n];
            // A switch group without a target has zeros in all four numbers, unlike a wall
            // trigger, which marks that with a free TargetX1. One number other than zero is enough
            // to make it a target.
            const bool hasTarget = group.TargetX1 != 0 || group.TargetY1 != 0 ||
                                   group.TargetX2 != 0 || group.TargetY2 != 0;
            if (hasTarget &&
                !AreaInside(group.TargetX1, group.TargetY1, group.TargetX2, group.TargetY2))
                Error(TFindingObject::SwitchGroup, index, group.TargetX1, group.TargetY1,
                      name + "target area " +
                          Area(group.TargetX1, group.TargetY1, group.TargetX2, group.TargetY2) +
                          " is outside the level");
            // Only a group with a switch needs a target. A group with a target but no switch is
            // not reported.
            if (firstSwitch.Found() && !hasTarget)
                Error(TFindingObject::SwitchGroup, index, firstSwitch.X, firstSwitch.Y,
                      name + "switch at " + At(firstSwitch.X, firstSwitch.Y) +
                          " has no target area");
        }
    }

    // Serves both wall tables; the caller passes the table together with the cells noted for it,
    // and entry n of one belongs to entry n of the other. It tests the link both ways: a trigger
    // cell needs a target area, and a target area needs a trigger cell.
    void CheckWalls(const TWalls& walls, const std::array<TFirstCell, 25>& cells,
                    TFindingObject object, const std::string& kind)
    {
        for (std::size_t n = 0; n < walls.size(); ++n) {
            const TWallTrigger& wall = walls[n];
            const TFirstCell& cell = cells[n];
            const int index = static_cast<int>(n);
            const std::string name = kind + std::to_string(n) + ": ";
            // TargetX1 alone decides whether the area is in use. All-zero areas therefore count as
            // targets, and the zero test below only spares them the error about a missing trigger
            // cell.
            const bool hasTarget = wall.TargetX1 != FreeSlot;
            // Tables written by other tools may hold all-zero areas for unused triggers.
            const bool unusedZeros = wall.TargetX1 == 0 && wall.TargetY1 == 0 &&
                                     wall.TargetX2 == 0 && wall.TargetY2 == 0;
            const std::string area =
                Area(wall.TargetX1, wall.TargetY1, wall.TargetX2, wall.TargetY2);
            if (cell.Found() && !hasTarget)
                Error(object, index, cell.X, cell.Y,
                      name + "trigger at " + At(cell.X, cell.Y) + " has no target area");
            // An area outside the level hides the missing-cell error, so a trigger gets one error
            // about its area, not two.
            if (hasTarget &&
                !AreaInside(wall.TargetX1, wall.TargetY1, wall.TargetX2, wall.TargetY2))
                Error(object, index, wall.TargetX1, wall.TargetY1,
                      name + "target area " + area + " is outside the level");
            else if (hasTarget && !cell.Found() && !unusedZeros)
                Error(object, index, wall.TargetX1, wall.TargetY1,
                      name + "target area " + area + " has no trigger cell");
        }
    }

    void CheckMonsterTypes()
    {
        for (std::size_t n = 0; n < records_.MonsterTypes.size(); ++n) {
            const std::uint16_t spriteSet = records_.MonsterTypes[n].SpriteSet;
            // Tested for each type in use, whether or not the level holds a monster of it. The
            // fault lies in the table, so there is no cell to point at.
            if (spriteSet != FreeSlot && spriteSet >= MonsterTypeNameCount)
                Error(TFindingObject::MonsterType, static_cast<int>(n), -1, -1,
                      "Monster type " + std::to_string(n) + " uses sprite set " +
                          std::to_string(spriteSet) + ", beyond the game's 0 to " +
                          std::to_string(MonsterTypeNameCount - 1));
        }
    }

    // The reverse of the survey's monster check: it starts from the slots in use and looks for
    // their cells, then asks whether the trigger itself has a cell.
    void CheckMonsterTriggers()
    {
        for (std::size_t n = 0; n < records_.MonsterTriggers.size(); ++n) {
            const TMonsterTrigger& trigger = records_.MonsterTriggers[n];
            for (std::size_t slot = 0; slot < trigger.MonsterType.size(); ++slot) {
                const std::uint16_t position = trigger.MonsterPos[slot];
                const std::uint16_t type = trigger.MonsterType[slot];
                if (type == FreeSlot)
                    continue;
                const int x = PositionX(position), y = PositionY(position);
                const std::string monster =
                    "Monster trigger " + std::to_string(n) + ": monster at " + At(x, y);
                if (!Inside(position)) {
                    Error(TFindingObject::MonsterTrigger, static_cast<int>(n), x, y,
                          monster + " is outside the level");
                    // The cell lookup below has no bounds check of its own, so a position outside
                    // must not reach it.
                    continue;
                }
                // The cell must match in both type and trigger. If slot 2 of trigger 5 lists type
                // 3, the cell needs the code of monster type 3 and Link 5; the same monster linked
                // to trigger 6 is an error.
                const TMapCell& cell = Cell(x, y);
                if (cell.FunctionCode != CodeBase(ckMonster) + type || cell.Link != n)
                    Error(TFindingObject::MonsterTrigger, static_cast<int>(n), x, y,
                          monster + " has no cell of a monster of type " + std::to_string(type) +
                              " of this trigger");
            }
            // Monsters appear when the player reaches their trigger's cell: without one in the
            // level they never do.
            const auto listed = std::find_if(trigger.MonsterType.begin(), trigger.MonsterType.end(),
                                             [](std::uint16_t type) { return type != FreeSlot; });
            // One error for the whole trigger, placed at the monster in the first slot in use,
            // which need not be slot 0. That position may be outside the level; the finding then
            // has no cell, but the text still gives the numbers.
            if (listed != trigger.MonsterType.end() && !triggerCells_[n].Found()) {
                const std::uint16_t first =
                    trigger
                        .MonsterPos[static_cast<std::size_t>(listed - trigger.MonsterType.begin())];
                const int x = PositionX(first), y = PositionY(first);
                Error(TFindingObject::MonsterTrigger, static_cast<int>(n), x, y,
                      "Monster trigger " + std::to_string(n) + ": its monsters (the first at " +
                          At(x, y) + ") never appear: no cell of the level holds the trigger");
            }
        }
    }

    void CheckMessages()
    {
        for (std::size_t n = 0; n < records_.Messages.size(); ++n) {
            const TMessage& message = records_.Messages[n];
            if (message.X == FreeSlot)
                continue;
            const std::string anchor =
                "Message " + std::to_string(n) + ": anchor at " + At(message.X, message.Y);
            // The anchor's cell is read only in the branch where it is known to be inside. It must
            // be a message cell with this very number; a neighbouring cell, which the survey
            // accepts for other parts of the message, does not do for the anchor.
            if (!Inside(message.X, message.Y))
                Error(TFindingObject::Message, static_cast<int>(n), message.X, message.Y,
                      anchor + " is outside the level");
            else if (const TMapCell& cell = Cell(message.X, message.Y);
                     cell.FunctionCode != MessageCode || cell.Link != n)
                Error(TFindingObject::Message, static_cast<int>(n), message.X, message.Y,
                      anchor + " has no message cell");
        }
    }

    void WarnAboutKeys(const TWalls& walls, const std::array<TFirstCell, 25>& cells,
                       TFindingObject object, const std::string& kind)
    {
        for (std::size_t n = 0; n < walls.size(); ++n) {
            const TFirstCell& cell = cells[n];
            // Key type 1 is silver and 2 is gold; any other value needs no key. The warning also
            // requires a trigger cell in the level, and one key of the right colour anywhere
            // satisfies all the triggers that ask for it.
            const std::uint16_t key = walls[n].KeyType;
            if (!cell.Found() || (key == 1 && silverKey_) || (key == 2 && goldKey_) ||
                (key != 1 && key != 2))
                continue;
            Warning(object, static_cast<int>(n), cell.X, cell.Y,
                    kind + std::to_string(n) + " at " + At(cell.X, cell.Y) + " needs a " +
                        (key == 1 ? "silver" : "gold") + " key, and the level has none");
        }
    }

    void WarnAboutEmptyMessages()
    {
        for (std::size_t n = 0; n < records_.Messages.size(); ++n) {
            const TFirstCell& cell = messageCells_[n];
            if (!cell.Found())
                continue;
            // Zero bytes and spaces both count as blank, and one other character in any line is
            // enough to make the message non-empty. Only messages with a cell in the level are
            // looked at.
            bool empty = true;
            for (const auto& line : records_.Messages[n].Text)
                for (const char character : line)
                    empty = empty && (character == '\0' || character == ' ');
            if (empty)
                Warning(TFindingObject::Message, static_cast<int>(n), cell.X, cell.Y,
                        "Message " + std::to_string(n) + " at " + At(cell.X, cell.Y) +
                            " has no text");
        }
    }

    // The counterpart of the error about monsters that never appear: there the monsters lack a
    // trigger cell, here the trigger cell lacks monsters, which is only a warning.
    void WarnAboutEmptyTriggers()
    {
        for (std::size_t n = 0; n < records_.MonsterTriggers.size(); ++n) {
            const TFirstCell& cell = triggerCells_[n];
            const auto& types = records_.MonsterTriggers[n].MonsterType;
            const bool listsNone = std::all_of(types.begin(), types.end(),
                                               [](std::uint16_t type) { return type == FreeSlot; });
            if (cell.Found() && listsNone)
                Warning(TFindingObject::MonsterTrigger, static_cast<int>(n), cell.X, cell.Y,
                        "Monster trigger " + std::to_string(n) + " at " + At(cell.X, cell.Y) +
                            " lists no monster");
        }
    }

    // Column first, then row, with no range check: callers must have tested the position or be
    // looping within the level's size.
    const TMapCell& Cell(int x, int y) const
    {
        return cells_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }

    const TCellGrid& cells_;
    const TLevelRecords& records_;
    int width_, height_;
    // Two lists, because the survey runs before the table checks but its errors are to follow some
    // of theirs.
    std::vector<TLevelFinding> findings_, cellErrors_;
    // Entry 0 is for insert walls and entry 1 for remove walls. These arrays are indexed by the
    // numbers found in cells and by the record tables' own indices, so their sizes must keep up
    // with those tables.
    std::array<std::array<TFirstCell, 25>, 2> wallCells_{};
    std::array<TFirstCell, 250> triggerCells_{};
    std::array<TFirstCell, 23> switchCells_{};
    std::array<TFirstCell, 10> messageCells_{};
    bool silverKey_ = false, goldKey_ = false;
};

} // namespace

// A map with nothing loaded gives an empty list, the same answer as a level without faults, so a
// caller that needs to tell them apart must ask the map.
std::vector<TLevelFinding> CheckLevel(const TMap& map)
{
    if (!map.Loaded())
        return {};
    return TChecker(map.Cells(), map.Records(), map.Width(), map.Height()).Run();
}

// For cells and records without a map around them; the full grid size is taken as the level's
// size.
std::vector<TLevelFinding> CheckLevel(const TCellGrid& cells, const TLevelRecords& records)
{
    return TChecker(cells, records, MapWidth, MapHeight).Run();
}

std::string ErrorReport(const std::vector<TLevelFinding>& findings)
{
    constexpr int MaxLines = 20;
    std::string report;
    int lines = 0, more = 0;
    for (const TLevelFinding& finding : findings) {
        if (finding.Grade != TFindingGrade::Error)
            continue;
        // The loop goes on past the limit to count the rest: 23 errors give 20 lines and then "...
        // and 3 more". Warnings are skipped earlier and count towards neither, so a level with
        // warnings alone gives an empty report.
        if (lines == MaxLines) {
            ++more;
            continue;
        }
        report += (lines > 0 ? "\n" : "") + finding.Text;
        ++lines;
    }
    if (more > 0)
        report += "\n... and " + std::to_string(more) + " more";
    return report;
}

#include "level/map.h"

#include <algorithm>

TMap::TMap() : TLevelRecords{} {}

TMap::TMap(IChangeRecord& changes) : TLevelRecords{}, changes_(&changes) {}

TEditStep::TEditStep(TMap& map, TUndoGroup group) : map_(map)
{
    ++map_.editDepth_;
    if (group == NewUndoStep)
        map_.newGroup_ = true;
    map_.changes_->BeginChange();
}

TEditStep::~TEditStep()
{
    if (--map_.editDepth_ == 0 && map_.historyChanged_)
        map_.ReportHistory();
}

void TMap::ClearLevel()
{
    Width = MapWidth;
    Height = MapHeight;
    // One column cell by cell, the rest whole: a copy per column, not per cell.
    cells_[0].fill(EmptyCell);
    std::fill(cells_.begin() + 1, cells_.end(), cells_[0]);

    MutableRecords() = TLevelRecords{};
    Header.MonsterShootDelay = 45;
    for (TMonsterTrigger& trigger : MonsterTriggers)
        trigger.MonsterType.fill(FreeSlot);
    for (TSwitchGroup& group : SwitchGroups)
        group.SwitchPos.fill(FreeSlot);
    for (auto* walls : {&InsertWalls, &RemoveWalls})
        for (TWallTrigger& wall : *walls)
            wall.TargetX1 = wall.TargetY1 = wall.TargetX2 = wall.TargetY2 = FreeSlot;
    for (TMessage& message : Messages)
        message.X = message.Y = FreeSlot;

    Loaded = true;
    LevelIndex = -1;
    ResetHistory();
    UpdateStatistics();
    ObjectsChanged = ocAll;
}

void TMap::SetCell(int x, int y, TMapCell cell)
{
    const TMapCell& present = Cell(x, y);
    const TWallState wallBefore = WallStateOf(cell);
    if (cell.FunctionCode != present.FunctionCode || cell.Link != present.Link) {
        // Attach first: a full group refuses the new member even when the cell being replaced
        // is one of that group's own.
        if (!AttachObject(x, y, cell))
            return;
        DetachObject(x, y);
    }
    RecordChange(x, y, wallBefore);
    MutableCell(x, y) = cell;
    changes_->MarkCellChanged(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}

bool TMap::AttachObject(int x, int y, const TMapCell& cell)
{
    return AttachObject(x, y, cell, true);
}

bool TMap::AttachObject(int x, int y, const TMapCell& cell, bool clearMovedTeleportEnd)
{
    const auto [kind, index] = ClassifyCode(cell.FunctionCode);
    const std::uint16_t position = EncodePosition(x, y);
    const auto slot = static_cast<std::size_t>(index);

    switch (kind) {
    case ckItem: {
        if (cell.FunctionCode != MessageCode)
            return true;
        if (cell.Link >= Messages.size())
            return false; // no such message
        TMessage& message = Messages[cell.Link];
        if (message.X == FreeSlot) {
            message.X = static_cast<std::uint16_t>(x);
            message.Y = static_cast<std::uint16_t>(y);
            ObjectsChanged |= ocMessages;
            return true;
        }
        return message.Y == y && (message.X == x + 1 || message.X + 1 == x);
    }
    case ckTeleport: {
        std::uint16_t& end = cell.Link == 0 ? Teleports[slot].StartPos : Teleports[slot].TargetPos;
        // A stored end outside the map (damaged data) is simply replaced.
        if (end != 0 && clearMovedTeleportEnd && PositionX(end) < Width && PositionY(end) < Height)
            ClearCell(PositionX(end), PositionY(end));
        end = position;
        ObjectsChanged |= ocTeleports;
        return true;
    }
    case ckSwitch: {
        TSwitchGroup& group = SwitchGroups[slot];
        for (std::size_t i = 0; i < group.SwitchPos.size(); ++i) {
            if (group.SwitchPos[i] == FreeSlot) {
                group.SwitchPos[i] = position;
                group.SwitchState[i] =
                    cell.Link == 0 ? Properties.SwitchDownTile : Properties.SwitchUpTile;
                ObjectsChanged |= ocSwitchGroups;
                return true;
            }
        }
        return false;
    }
    case ckInsertWall:
    case ckRemoveWall:
        SetWallState({cell.FunctionCode, cell.Link, cell.Background});
        return true;
    case ckMonster: {
        if (cell.Link >= MonsterTriggers.size())
            return false; // no such monster trigger
        TMonsterTrigger& trigger = MonsterTriggers[cell.Link];
        for (std::size_t i = 0; i < trigger.MonsterType.size(); ++i) {
            if (trigger.MonsterType[i] == FreeSlot) {
                trigger.MonsterType[i] = static_cast<std::uint16_t>(index);
                trigger.MonsterPos[i] = position;
                ObjectsChanged |= ocMonsterTriggers;
                return true;
            }
        }
        return false;
    }
    case ckNone:
    case ckMonsterTrigger:
        return true;
    }
    return true;
}

namespace {

// Removes slot i of parallel slot arrays, moving the later slots down; the last slot becomes
// free.
template <typename First, typename Second, typename FreeFirst, typename FreeSecond>
void RemoveSlot(First& first, Second& second, std::size_t i, FreeFirst freeFirst,
                FreeSecond freeSecond)
{
    for (; i + 1 < first.size(); ++i) {
        first[i] = first[i + 1];
        second[i] = second[i + 1];
    }
    first.back() = freeFirst;
    second.back() = freeSecond;
}

} // namespace

void TMap::DetachObject(int x, int y)
{
    const TMapCell& cell = Cell(x, y);
    const auto [kind, index] = ClassifyCode(cell.FunctionCode);
    const std::uint16_t position = EncodePosition(x, y);
    const auto slot = static_cast<std::size_t>(index);

    switch (kind) {
    case ckItem:
        if (cell.FunctionCode == MessageCode && cell.Link < Messages.size()) {
            TMessage& message = Messages[cell.Link];
            if (message.X == x && message.Y == y) {
                message.X = message.Y = FreeSlot;
                ObjectsChanged |= ocMessages;
            }
        }
        break;
    case ckTeleport:
        (cell.Link == 0 ? Teleports[slot].StartPos : Teleports[slot].TargetPos) = 0;
        ObjectsChanged |= ocTeleports;
        break;
    case ckSwitch: {
        TSwitchGroup& group = SwitchGroups[slot];
        for (std::size_t i = 0; i < group.SwitchPos.size(); ++i) {
            if (group.SwitchPos[i] == position) {
                RemoveSlot(group.SwitchPos, group.SwitchState, i, FreeSlot, std::uint8_t{0});
                ObjectsChanged |= ocSwitchGroups;
                break;
            }
        }
        break;
    }
    case ckMonster: {
        if (cell.Link >= MonsterTriggers.size())
            break;
        TMonsterTrigger& trigger = MonsterTriggers[cell.Link];
        for (std::size_t i = 0; i < trigger.MonsterPos.size(); ++i) {
            if (trigger.MonsterPos[i] == position) {
                RemoveSlot(trigger.MonsterType, trigger.MonsterPos, i, FreeSlot, std::uint16_t{0});
                ObjectsChanged |= ocMonsterTriggers;
                break;
            }
        }
        break;
    }
    case ckNone:
    case ckInsertWall: // wall triggers keep their table entry when their cell is overwritten
    case ckRemoveWall:
    case ckMonsterTrigger:
        break;
    }
}

namespace {

// The table entry of the wall trigger a function code names, or none.
template <typename TRecords> auto* WallTriggerOf(TRecords& records, std::uint16_t code)
{
    // Every SetCell and every undone cell asks: two comparisons, not a classification.
    const bool isWall = code >= CodeBase(ckInsertWall) && code < CodeBase(ckMonster);
    const bool insert = code < CodeBase(ckRemoveWall);
    auto& walls = insert ? records.InsertWalls : records.RemoveWalls;
    const int index = code - CodeBase(insert ? ckInsertWall : ckRemoveWall);
    return isWall ? &walls[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace

TWallState TMap::WallStateOf(const TMapCell& cell) const
{
    const TWallTrigger* wall = WallTriggerOf(Records(), cell.FunctionCode);
    return wall ? TWallState{cell.FunctionCode, wall->KeyType, wall->TriggerTile} : TWallState{};
}

void TMap::SetWallState(const TWallState& state)
{
    TWallTrigger* wall = WallTriggerOf(MutableRecords(), state.Code);
    if (!wall)
        return;
    wall->KeyType = state.KeyType;
    wall->TriggerTile = state.TriggerTile;
    ObjectsChanged |= state.Code < CodeBase(ckRemoveWall) ? ocInsertWalls : ocRemoveWalls;
}

bool TMap::ShowsObjectGraphic(const TMapCell& cell)
{
    const auto [kind, index] = ClassifyCode(cell.FunctionCode);
    switch (kind) {
    case ckItem:
        return cell.FunctionCode != SpikeCode && cell.FunctionCode != LavaCode &&
               cell.FunctionCode != MessageCode;
    case ckTeleport:
        return cell.Link == 0;
    case ckSwitch:
        return true;
    case ckInsertWall:
    case ckRemoveWall:
        return cell.Link > 0;
    default:
        return false;
    }
}

void TMap::ClearCell(int x, int y)
{
    TEditStep step(*this);
    TMapCell cleared = Cell(x, y);
    cleared.FunctionCode = NoCode;
    cleared.Link = NoLink;
    if (ShowsObjectGraphic(Cell(x, y)))
        cleared.Background = Properties.BlankTile;
    SetCell(x, y, cleared);
}

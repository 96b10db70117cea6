/*
 * Edits the open level so that its cells, object tables and undo history stay in step. A cell
 * change runs from SetCell through AttachObject, which may refuse it, then DetachObject for the
 * old content, and ends in WriteCell. SetCell needs an open TEditStep: the outermost one sets
 * recording_, and editDepth_ lets nested steps join it. Undo, Redo and GoToHistoryPosition skip
 * that path, hand the cells and tables to the history, and finish in HistoryApplied. Modified
 * compares the history's state id with savedState_, so MarkSaved must follow whatever sets a new
 * baseline.
 */
#include "level/map.h"

#include <algorithm>
#include <stdexcept>

// A new map has no level: width_ and height_ are 0, so InLevel refuses every cell until a level is
// filled in.
TMap::TMap() : TLevelRecords{} {}

// Keeps a pointer to the record, not a copy, so the record must outlive its use here.
TMap::TMap(IChangeRecord& changes) : TLevelRecords{}, changes_(&changes) {}

TEditStep::TEditStep(TMap& map, std::string name) : map_(map)
{
    // The count goes up even when the step joins, because the destructor always takes one off.
    if (map_.editDepth_++ > 0)
        return; // joins the step around it
    map_.recording_ = true;
    map_.history_.OpenStep(map_.Records(), std::move(name));
    map_.changes_->BeginChange();
}

TEditStep::TEditStep(TMap& map, TUndoGroup) : map_(map)
{
    if (map_.editDepth_++ > 0)
        return;
    // With recording_ off, SetCell throws inside such a step, and a named step nested in it does
    // not turn recording on. Nested in a recorded step, this constructor returns early and
    // recording goes on.
    map_.recording_ = false;
    map_.changes_->BeginChange();
}

TEditStep::~TEditStep()
{
    if (--map_.editDepth_ > 0)
        return;
    // CloseStep runs just for a recorded step, and the undo state is reported when it returns
    // true. The listener hears LevelEdited below in either case.
    if (map_.recording_ && map_.history_.CloseStep(map_.Records()))
        map_.ReportHistory();
    map_.recording_ = false;
    if (map_.listener_)
        map_.listener_->LevelEdited();
}

// Clears the bits asked for and leaves the rest for a later call: with 0110 pending and 0010
// asked, it returns 0010 and keeps 0100.
std::uint8_t TMap::TakeObjectsChanged(std::uint8_t bits)
{
    const auto taken = static_cast<std::uint8_t>(objectsChanged_ & bits);
    objectsChanged_ = static_cast<std::uint8_t>(objectsChanged_ & ~bits);
    return taken;
}

bool TMap::Modified() const
{
    // The flag is tested apart from the state id because undo cannot take back a change the
    // history never saw.
    return changedOutsideHistory_ || history_.StateId() != savedState_;
}

void TMap::MarkSaved()
{
    savedState_ = history_.StateId();
    changedOutsideHistory_ = false;
    ReportHistory(); // the window shows whether the level is modified
}

void TMap::ChangedOutsideHistory()
{
    // Later changes return here: the level already counts as modified, so there is nothing new to
    // report.
    if (changedOutsideHistory_)
        return;
    changedOutsideHistory_ = true;
    ReportHistory();
}

void TMap::ClearLevel()
{
    width_ = MapWidth;
    height_ = MapHeight;
    // One column cell by cell, the rest whole: a copy per column, not per cell.
    cells_[0].fill(EmptyCell);
    std::fill(cells_.begin() + 1, cells_.end(), cells_[0]);

    // Zero is a real monster type and a real coordinate, so zeroed tables would look occupied. The
    // loops below write FreeSlot where AttachObject looks for it; teleport ends need none, as 0 is
    // their unset value.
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

    loaded_ = true;
    levelIndex_ = -1;
    slotDigest_.reset();
    // The history is emptied before MarkSaved, so that savedState_ takes the id of the emptied
    // history and the new level starts unmodified.
    ResetHistory();
    MarkSaved();
    UpdateStatistics();
    objectsChanged_ = ocAll;
}

void TMap::Close()
{
    ClearLevel();
    // Has to come after ClearLevel, which sets loaded_ to true.
    loaded_ = false;
}

void TMap::SetCell(int x, int y, TMapCell cell)
{
    if (!recording_)
        throw std::logic_error("a cell of the level changed outside an edit step");
    if (!InLevel(x, y))
        return;
    // A reference to the live cell, still holding the old content until WriteCell; DetachObject
    // reads the same cell to learn what to remove.
    const TMapCell& present = Cell(x, y);
    if (cell.FunctionCode != present.FunctionCode || cell.Link != present.Link) {
        // Attach first: a full group refuses the new member even when the cell being replaced
        // is one of that group's own.
        if (!AttachObject(x, y, cell))
            return;
        // For a moment a table can list this position twice. Monsters at p and q of types 3 and 5,
        // with p changed to type 7, become 3, 5, 7 at p, q, p; detaching removes the first p and
        // leaves 5, 7 at q, p. This works because the new entry goes into a later free slot.
        DetachObject(x, y);
    } else if (cell.Background != present.Background) {
        // A wall trigger's table keeps the tile its cell shows (window edges paint under it).
        SetWallState({cell.FunctionCode, cell.Link, cell.Background});
    }
    WriteCell(x, y, cell);
}

void TMap::WriteCell(int x, int y, const TMapCell& cell)
{
    // The history takes the old value, so this must run before the cell is overwritten.
    history_.RecordCell(x, y, Cell(x, y));
    MutableCell(x, y) = cell;
    changes_->MarkCellChanged(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
}

// Enters the new object in its table and returns false when the table cannot take it, in which
// case SetCell leaves the cell as it was. Kinds without a table entry to fill are accepted at
// once.
bool TMap::AttachObject(int x, int y, const TMapCell& cell)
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
            objectsChanged_ |= ocMessages;
            return true;
        }
        // A placed message accepts one more cell directly left or right of its anchor. Anchored at
        // 10, 5 it takes 9, 5 and 11, 5 but refuses 12, 5 and 10, 6.
        return message.Y == y && (message.X == x + 1 || message.X + 1 == x);
    }
    case ckTeleport: {
        std::uint16_t& end = cell.Link == 0 ? Teleports[slot].StartPos : Teleports[slot].TargetPos;
        // A stored end outside the map (damaged data) is simply replaced.
        if (end != 0 && InLevel(PositionX(end), PositionY(end)))
            ClearCell(PositionX(end), PositionY(end));
        // Assigned after ClearCell, which goes through SetCell and DetachObject and zeroes this
        // same end; set earlier, the new position would be lost.
        end = position;
        objectsChanged_ |= ocTeleports;
        return true;
    }
    case ckSwitch: {
        TSwitchGroup& group = SwitchGroups[slot];
        for (std::size_t i = 0; i < group.SwitchPos.size(); ++i) {
            if (group.SwitchPos[i] == FreeSlot) {
                group.SwitchPos[i] = position;
                group.SwitchState[i] =
                    cell.Link == 0 ? Properties.SwitchDownTile : Properties.SwitchUpTile;
                objectsChanged_ |= ocSwitchGroups;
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
        // The cell's Link picks the trigger, while the function code gives the monster type stored
        // in its list.
        TMonsterTrigger& trigger = MonsterTriggers[cell.Link];
        for (std::size_t i = 0; i < trigger.MonsterType.size(); ++i) {
            if (trigger.MonsterType[i] == FreeSlot) {
                trigger.MonsterType[i] = static_cast<std::uint16_t>(index);
                trigger.MonsterPos[i] = position;
                objectsChanged_ |= ocMonsterTriggers;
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
    // Closing the gap keeps the used slots in front: A, B, C, free with i = 1 becomes A, C, free,
    // free. Both arrays need the same length, since the first one's size bounds the loop.
    for (; i + 1 < first.size(); ++i) {
        first[i] = first[i + 1];
        second[i] = second[i + 1];
    }
    first.back() = freeFirst;
    second.back() = freeSecond;
}

} // namespace

// Takes the object now on the cell out of its table, so it must run before WriteCell replaces that
// cell.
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
            // The message is freed when its anchor cell goes; overwriting the neighbouring cell
            // leaves it placed.
            if (message.X == x && message.Y == y) {
                message.X = message.Y = FreeSlot;
                objectsChanged_ |= ocMessages;
            }
        }
        break;
    case ckTeleport:
        (cell.Link == 0 ? Teleports[slot].StartPos : Teleports[slot].TargetPos) = 0;
        objectsChanged_ |= ocTeleports;
        break;
    case ckSwitch: {
        TSwitchGroup& group = SwitchGroups[slot];
        for (std::size_t i = 0; i < group.SwitchPos.size(); ++i) {
            if (group.SwitchPos[i] == position) {
                RemoveSlot(group.SwitchPos, group.SwitchState, i, FreeSlot, std::uint8_t{0});
                objectsChanged_ |= ocSwitchGroups;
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
            // The first match is removed, which during a replacement is the old entry and not the
            // one AttachObject has just added.
            if (trigger.MonsterPos[i] == position) {
                RemoveSlot(trigger.MonsterType, trigger.MonsterPos, i, FreeSlot, std::uint16_t{0});
                objectsChanged_ |= ocMonsterTriggers;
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
    // Below the wall codes this index is negative, so it is used only once isWall holds. A code 3
    // above CodeBase(ckRemoveWall) gives RemoveWalls[3].
    const int index = code - CodeBase(insert ? ckInsertWall : ckRemoveWall);
    return isWall ? &walls[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace

// Cells with the same wall code share one table entry, so the last one written decides its key and
// tile. The target area is not touched, and other codes are ignored.
void TMap::SetWallState(const TWallState& state)
{
    TWallTrigger* wall = WallTriggerOf(MutableRecords(), state.Code);
    if (!wall)
        return;
    wall->KeyType = state.KeyType;
    wall->TriggerTile = state.TriggerTile;
    objectsChanged_ |= state.Code < CodeBase(ckRemoveWall) ? ocInsertWalls : ocRemoveWalls;
}

// Tells ClearCell whether the background tile belongs to the object and must go with it. For
// spikes, lava, messages, monsters, a teleport's target end and wall triggers with Link 0, the
// background stays.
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
    if (!InLevel(x, y))
        return;
    // Opened after the range check, so a cell outside the level leaves no step. When AttachObject
    // moves a teleport end, this joins the step already open.
    TEditStep step(*this, "Erase object at " + std::to_string(x) + ", " + std::to_string(y));
    TMapCell cleared = Cell(x, y);
    cleared.FunctionCode = NoCode;
    cleared.Link = NoLink;
    if (ShowsObjectGraphic(Cell(x, y)))
        cleared.Background = Properties.BlankTile;
    SetCell(x, y, cleared);
}

void TMap::Undo()
{
    HistoryApplied(history_.Undo(cells_, MutableRecords(), *changes_));
}

void TMap::Redo()
{
    HistoryApplied(history_.Redo(cells_, MutableRecords(), *changes_));
}

// Uses the index of savedState_ among the history's states as the position: states 10, 11, 12 with
// 11 saved give 1. Changes outside the history are not considered, so Modified can still be true
// there.
std::optional<int> TMap::SavedHistoryPosition() const
{
    const std::vector<std::uint64_t> states = history_.States();
    const auto saved = std::find(states.begin(), states.end(), savedState_);
    if (saved == states.end())
        return std::nullopt;
    return static_cast<int>(saved - states.begin());
}

// At most one of the two loops does any work: from 5 to 2 takes three undos. A position beyond
// either end stops at the last step available.
void TMap::GoToHistoryPosition(int position)
{
    TMapHistory::TApplied all;
    auto add = [&all](const TMapHistory::TApplied& applied) {
        all.Done = all.Done || applied.Done;
        all.TablesTouched = all.TablesTouched || applied.TablesTouched;
        all.TablesChanged |= applied.TablesChanged;
    };
    // One walk through the history, the counts and the listener told once at the end.
    for (int present = history_.Position(); present > position && history_.CanUndo(); --present)
        add(history_.Undo(cells_, MutableRecords(), *changes_));
    for (int present = history_.Position(); present < position && history_.CanRedo(); ++present)
        add(history_.Redo(cells_, MutableRecords(), *changes_));
    HistoryApplied(all);
}

// Call it after the cells are rewritten, with a copy taken before. It compares the full grid, not
// just width_ by height_, so cells beyond the level's edge are recorded too.
void TMap::RecordChangedCells(const TCellGrid& before)
{
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y) {
            const TMapCell& old = before[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (!(old == Cell(x, y))) {
                history_.RecordCell(x, y, old);
                changes_->MarkCellChanged(static_cast<std::uint16_t>(x),
                                          static_cast<std::uint16_t>(y));
            }
        }
}

void TMap::HistoryApplied(const TMapHistory::TApplied& applied)
{
    // Nothing was undone or redone, so neither the counts nor the listener need an update.
    if (!applied.Done)
        return;
    if (applied.TablesTouched) {
        // Target frames, the start marker and connection lines may lie anywhere.
        objectsChanged_ |= applied.TablesChanged;
        MarkWholeLevelChanged();
    }
    ReportHistory();
    UpdateStatistics();
    if (listener_)
        listener_->LevelEdited();
}

void TMap::ResetHistory()
{
    // Leaves savedState_ alone, which is why ClearLevel follows it with MarkSaved.
    history_.Reset();
    ReportHistory();
}

void TMap::ReportHistory()
{
    if (listener_)
        listener_->UndoRedoAvailable(CanUndo(), CanRedo());
}

void TMap::MarkWholeLevelChanged()
{
    // Two opposite corners stand for the whole level, 0, 0 and 239, 59 at full size, which counts
    // on the change record to cover the rectangle between them.
    MarkChanged(0, 0);
    MarkChanged(width_ - 1, height_ - 1);
}

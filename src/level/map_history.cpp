#include "level/map.h"

namespace {

int Next(int index)
{
    return (index + 1) % TMap::HistorySize;
}
int Previous(int index)
{
    return (index + TMap::HistorySize - 1) % TMap::HistorySize;
}

} // namespace

void TMap::RecordChange(int x, int y, const TWallState& wallBefore)
{
    const TMapCell& cell = Cell(x, y);
    THistoryEntry& entry = history_[static_cast<std::size_t>(historyPos_)];
    entry.X = static_cast<std::uint16_t>(x);
    entry.Y = static_cast<std::uint16_t>(y);
    entry.SavedCell = {cell.Background, cell.Foreground, cell.Hidden, cell.Link};
    entry.SavedCode = cell.FunctionCode;
    entry.GroupStart = newGroup_ ? 1 : 0;
    entry.SavedWall = wallBefore;
    newGroup_ = false;

    historyPos_ = Next(historyPos_);
    if (historyPos_ == historyOldest_)
        historyOldest_ = Next(historyOldest_); // the ring is full: the oldest entry goes
    historyNewest_ = historyPos_;              // a new change ends what could be redone
    if (editDepth_ > 0)
        historyChanged_ = true; // reported once, when the edit step closes
    else
        ReportHistory();
}

// The same for undo and redo: the entry's content goes into the cell and the cell's content
// into the entry, so the entry is ready to be applied the other way. A wall trigger's key and
// tile live in its table, not in the cell: the table values the change overwrote are put back,
// and those the applied cell is about to overwrite are kept for the way back.
void TMap::ApplyHistoryEntry(THistoryEntry& entry)
{
    const TMapCell before = Cell(entry.X, entry.Y);
    const TMapCell restored{entry.SavedCell[0], entry.SavedCell[1], entry.SavedCell[2],
                            entry.SavedCell[3], entry.SavedCode};
    const TWallState wallOverwritten = WallStateOf(restored);
    DetachObject(entry.X, entry.Y);
    TMapCell& cell = MutableCell(entry.X, entry.Y);
    cell = restored;
    AttachObject(entry.X, entry.Y, cell, false); // a restore is never refused
    SetWallState(entry.SavedWall);
    entry.SavedCell = {before.Background, before.Foreground, before.Hidden, before.Link};
    entry.SavedCode = before.FunctionCode;
    entry.SavedWall = wallOverwritten;
    changes_->MarkCellChanged(entry.X, entry.Y);
}

void TMap::Undo()
{
    if (historyPos_ == historyOldest_)
        return;
    do {
        historyPos_ = Previous(historyPos_);
        ApplyHistoryEntry(history_[static_cast<std::size_t>(historyPos_)]);
    } while (history_[static_cast<std::size_t>(historyPos_)].GroupStart != 1 &&
             historyPos_ != historyOldest_);
    ReportHistory();
    UpdateStatistics();
}

void TMap::Redo()
{
    if (historyPos_ == historyNewest_)
        return;
    do {
        ApplyHistoryEntry(history_[static_cast<std::size_t>(historyPos_)]);
        historyPos_ = Next(historyPos_);
    } while (history_[static_cast<std::size_t>(historyPos_)].GroupStart != 1 &&
             historyPos_ != historyNewest_);
    ReportHistory();
    UpdateStatistics();
}

void TMap::ResetHistory()
{
    historyOldest_ = historyNewest_ = historyPos_ = 0;
    ReportHistory();
}

void TMap::ReportHistory()
{
    historyChanged_ = false;
    if (listener_)
        listener_->UndoRedoAvailable(CanUndo(), CanRedo());
}

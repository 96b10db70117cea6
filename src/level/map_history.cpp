#include "level/map.h"

namespace {

std::int32_t Next(std::int32_t index)
{
    return (index + 1) % TMap::HistorySize;
}
std::int32_t Previous(std::int32_t index)
{
    return (index + TMap::HistorySize - 1) % TMap::HistorySize;
}

} // namespace

void TMap::RecordChange(int x, int y)
{
    const TMapCell& cell = Cell(x, y);
    THistoryEntry& entry = History[static_cast<std::size_t>(HistoryPos)];
    entry.X = static_cast<std::uint16_t>(x);
    entry.Y = static_cast<std::uint16_t>(y);
    entry.SavedCell = {cell.Background, cell.Foreground, cell.Hidden, cell.Link};
    entry.SavedCode = cell.FunctionCode;
    entry.GroupStart = NewGroup ? 1 : 0;
    NewGroup = false;

    HistoryPos = Next(HistoryPos);
    if (HistoryPos == HistoryOldest)
        HistoryOldest = Next(HistoryOldest); // the ring is full: the oldest entry goes
    HistoryNewest = HistoryPos;              // a new change ends what could be redone
    ReportHistory();
}

// The same for undo and redo: the entry's content goes into the cell and the cell's content
// into the entry, so the entry is ready to be applied the other way.
void TMap::ApplyHistoryEntry(THistoryEntry& entry)
{
    const TMapCell before = Cell(entry.X, entry.Y);
    DetachObject(entry.X, entry.Y);
    TMapCell& cell = Cell(entry.X, entry.Y);
    cell = TMapCell{entry.SavedCell[0], entry.SavedCell[1], entry.SavedCell[2], entry.SavedCell[3],
                    entry.SavedCode};
    AttachObject(entry.X, entry.Y, cell, false); // a restore is never refused
    entry.SavedCell = {before.Background, before.Foreground, before.Hidden, before.Link};
    entry.SavedCode = before.FunctionCode;
    changes_.MarkCellChanged(entry.X, entry.Y);
}

void TMap::Undo()
{
    if (HistoryPos == HistoryOldest)
        return;
    do {
        HistoryPos = Previous(HistoryPos);
        ApplyHistoryEntry(History[static_cast<std::size_t>(HistoryPos)]);
    } while (History[static_cast<std::size_t>(HistoryPos)].GroupStart != 1 &&
             HistoryPos != HistoryOldest);
    ReportHistory();
    UpdateStatistics();
}

void TMap::Redo()
{
    if (HistoryPos == HistoryNewest)
        return;
    do {
        ApplyHistoryEntry(History[static_cast<std::size_t>(HistoryPos)]);
        HistoryPos = Next(HistoryPos);
    } while (History[static_cast<std::size_t>(HistoryPos)].GroupStart != 1 &&
             HistoryPos != HistoryNewest);
    ReportHistory();
    UpdateStatistics();
}

void TMap::ResetHistory()
{
    HistoryOldest = HistoryNewest = HistoryPos = 0;
    ReportHistory();
}

void TMap::ReportHistory()
{
    if (listener_)
        listener_->UndoRedoAvailable(CanUndo(), CanRedo());
}

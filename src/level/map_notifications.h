#pragma once

#include "level/map_records.h"

#include <cstdint>

// What the level model tells the world. The model never draws and never touches a widget: it
// reports changed cells to the renderer's change record and its history and counts to the
// window, through these two small interfaces.

class IChangeRecord
{
public:
    virtual ~IChangeRecord() = default;
    // An editing operation is about to change cells.
    virtual void BeginChange() = 0;
    virtual void MarkCellChanged(std::uint16_t x, std::uint16_t y) = 0;
};

class IMapListener
{
public:
    virtual ~IMapListener() = default;
    // Sent whenever the history changes, and when the level becomes modified or saved; the
    // window enables "Undo" and "Redo" and shows whether the level is modified.
    virtual void UndoRedoAvailable(bool canUndo, bool canRedo) = 0;
    // Sent after every recount.
    virtual void StatisticsChanged(const TStats& stats) = 0;
    // Sent when the level has changed: after every edit (those the history does not record, the
    // level properties, included) and every undo and redo. Views that describe the level (the
    // level check, a compare) follow it from here.
    virtual void LevelEdited() {}
};

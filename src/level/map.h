#pragma once

#include "level/map_records.h"
#include "level/map_notifications.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The one level open in the editor: the cells and object tables as the game stores them (the
// level records are this object's base, back to back), and the editor's bookkeeping around
// them: cell links, changed object lists, statistics, the undo ring and the current pattern.
//
// Every cell edit goes through SetCell, which keeps the object tables in step with the cells,
// records the old cell for undo and reports the cell to the change record.
class TArchive;
class TTileset;

inline constexpr std::size_t MapFileSize = 4 + sizeof(TLevelRecords) + sizeof(TCellGrid);
static_assert(MapFileSize == 101562);

class TMap : public TLevelRecords
{
public:
    static constexpr std::int32_t HistorySize = 32768;

    explicit TMap(IChangeRecord& changes);
    TMap(const TMap&) = delete;
    TMap& operator=(const TMap&) = delete;

    // The window that shows undo availability and counts; may be left unset.
    void SetListener(IMapListener* listener) { listener_ = listener; }
    // The tileset whose item and window-edge tiles the editing operations write. Without one
    // those tiles are 0.
    void SetTileset(const TTileset* tileset) { tileset_ = tileset; }

    bool Loaded = false;
    std::int32_t LevelIndex = -1; // archive slot loaded from or saved to; -1 for none
    TCellGrid Cells{};
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint8_t ObjectsChanged = 0; // TObjectsChanged bits
    TStats Stats;

    std::vector<THistoryEntry> History = std::vector<THistoryEntry>(HistorySize);
    std::int32_t HistoryOldest = 0;
    std::int32_t HistoryNewest = 0;
    std::int32_t HistoryPos = 0;
    bool NewGroup = false;

    TPattern Pattern{};
    std::int32_t FillLayer = 0;
    std::uint8_t FillValue = 0;

    TLevelRecords& Records() { return *this; }
    const TLevelRecords& Records() const { return *this; }
    TMapCell& Cell(int x, int y)
    {
        return Cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
    const TMapCell& Cell(int x, int y) const
    {
        return Cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }

    // An empty 240 x 60 level: every cell empty, the tables as a new level has them (messages,
    // switches, monster slots and wall targets free, shoot delay 45), history empty.
    void ClearLevel();

    // Filling and copying out the whole level. A load or import that fails part-way throws
    // and leaves the level in memory, its history and LevelIndex as they were.
    void NewMap(std::int32_t tileset, TArchive& archive);
    void LoadFromArchive(std::int32_t level, TArchive& archive);
    // Builds all 13 sections before the first byte is written.
    void SaveToArchive(std::int32_t level, TArchive& archive);
    void ImportFromFile(const std::string& path, TTileset& tileset);
    // Written beside the target and renamed over it: a failed export leaves no partial file.
    void ExportToFile(const std::string& path, const TTileset& tileset) const;

    // The archive keeps no links: they are derived from the tables after a load. Stored
    // positions outside the map are skipped.
    static void RebuildLinks(TCellGrid& cells, const TLevelRecords& records);

    // The one write path. A change the tables refuse (a fifth switch, a ninth monster, a
    // message cell away from its anchor) is dropped silently.
    void SetCell(int x, int y, TMapCell cell); // by value: cell may alias a cell of the map
    bool AttachObject(int x, int y, const TMapCell& cell);
    void DetachObject(int x, int y);
    void ClearCell(int x, int y);
    void RecordChange(int x, int y);
    static bool ShowsObjectGraphic(const TMapCell& cell);

    // Tiles. A value of 254 paints from the current pattern; 255 erases.
    void SetTile(int x, int y, int layer, std::uint8_t value);
    void PaintArea(int x, int y, int width, int height, int layer, std::uint8_t value);
    void FloodFill(int x, int y, int layer, std::uint8_t value);
    void SetPattern(const TPattern& pattern) { Pattern = pattern; }
    void GrabPattern(int x, int y, int width, int height, int layer);
    void ShiftPattern(int direction); // 0 left, 1 up, 2 right, 3 down; cyclic
    void CopyBlock(int x, int y, int width, int height, int layer, bool allLayers,
                   TBlock& block) const;
    void PasteBlock(int x, int y, int layer, bool allLayers, const TBlock& block);
    static void RenumberBlockObjects(int delta, TBlock& block);
    void TraceWindowEdge(int x, int y);
    void SetSize(int width, int height);
    void ShiftMap(int direction, int count); // 0 left, 1 up, 2 right, 3 down; not undoable

    // Objects. Placing is one undo step; the table setters are not recorded.
    void PlaceItem(int x, int y, int item);
    void PlaceObject(int x, int y, int kind, int index, int link);
    void SetStartPosition(int x, int y);
    void SetSwitchTarget(int group, int x1, int y1, int x2, int y2, int switchType);
    void SetInsertWallTarget(int trigger, int x1, int y1, int x2, int y2);
    void SetRemoveWallTarget(int trigger, int x1, int y1, int x2, int y2);
    void SetSwitchState(int group, int slot, int value);
    void SetMessageText(int message, const std::vector<std::string>& lines);

    void Undo();
    void Redo();
    void ResetHistory();
    bool CanUndo() const { return HistoryPos != HistoryOldest; }
    bool CanRedo() const { return HistoryPos != HistoryNewest; }

    void UpdateStatistics();
    // The level check's report; empty means no error. The editor defines no level rule yet.
    std::string CheckErrors() const;

private:
    // While history entries are applied a teleport end is re-pointed, never cleared, so that
    // applying records nothing.
    bool AttachObject(int x, int y, const TMapCell& cell, bool clearMovedTeleportEnd);
    void ApplyHistoryEntry(THistoryEntry& entry);
    void ReportHistory();
    // Takes over a whole level read elsewhere, as every filling operation ends.
    void ReplaceLevel(const TCellGrid& cells, const TLevelRecords& records,
                      std::int32_t levelIndex);

    template <typename TArea>
    void ReplaceTargetArea(TArea& area, bool wasSet, std::uint8_t changedBit, int x1, int y1,
                           int x2, int y2);
    void SetWallTarget(TWallTrigger& wall, std::uint8_t changedBit, int x1, int y1, int x2, int y2);
    void MarkChanged(int x, int y); // cells outside the map are not reported
    std::uint8_t ItemTile(std::size_t item) const;

    IChangeRecord& changes_;
    IMapListener* listener_ = nullptr;
    const TTileset* tileset_ = nullptr;
};

#pragma once

#include "level/map_history.h"
#include "level/map_notifications.h"
#include "level/map_records.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The one level open in the editor: the cells and object tables as the game stores them (the
// level records are this object's base, back to back), and the editor's bookkeeping around
// them: cell links, changed object lists, statistics, the undo ring and the current pattern.
//
// Every cell edit goes through SetCell, which keeps the object tables in step with the cells,
// records the old cell for undo and reports the cell to the change record; every table edit
// goes through an operation inside an edit step, which keeps the bytes it changed for undo.
class TArchive;
class TSaveHistory;
class TTileset;
struct TSlotBytes;

inline constexpr std::size_t MapFileSize = 4 + sizeof(TLevelRecords) + sizeof(TCellGrid);
static_assert(MapFileSize == 101562);

class TMap;

// SaveToArchive refused to overwrite a slot that another program changed since this map was
// loaded from it or saved into it. Nothing was written.
class ESlotChangedOnDisk : public std::runtime_error
{
public:
    explicit ESlotChangedOnDisk(int level)
        : std::runtime_error("level " + std::to_string(level) +
                             " was changed in the archive by another program"),
          level_(level)
    {}
    int Level() const { return level_; }

private:
    int level_;
};

// Whether a save may overwrite another program's change to the slot the level came from.
enum class TOverwrite { IfUnchanged, Always };

// One editing operation as the history and the change record see it, like a database
// transaction: opened at the start of an operation, closed on every exit path (exceptions
// included). The outermost step is one undo step (unless it changes what the history does not
// record: the level properties); a step opened inside another joins it, so an operation built
// from others is still one step, named by the outermost. Closing the outermost step reports the
// history once.
class TEditStep
{
public:
    // An undo step with the name the history shows ("Paint {cells} (background)": "{cells}"
    // becomes the count of cells it changed).
    TEditStep(TMap& map, std::string name);
    // A step the history does not record: the level properties.
    enum TUndoGroup { NoUndoStep };
    TEditStep(TMap& map, TUndoGroup group);
    ~TEditStep();
    TEditStep(const TEditStep&) = delete;
    TEditStep& operator=(const TEditStep&) = delete;

private:
    TMap& map_;
};

// Shift directions of the map and the pattern, in the order the set dialog lists them.
enum class TShiftDirection { Left = 0, Up = 1, Right = 2, Down = 3 };

// One cell's move in a direction: columns and rows, -1, 0 or +1.
struct TCellStep
{
    int Columns = 0, Rows = 0;
};
constexpr TCellStep StepOf(TShiftDirection direction)
{
    switch (direction) {
    case TShiftDirection::Left:
        return {-1, 0};
    case TShiftDirection::Up:
        return {0, -1};
    case TShiftDirection::Right:
        return {1, 0};
    case TShiftDirection::Down:
        break;
    }
    return {0, 1};
}

class TMap : private TLevelRecords
{
public:
    static constexpr int HistorySize = TMapHistory::Size;

    TMap();
    explicit TMap(IChangeRecord& changes);
    TMap(const TMap&) = delete;
    TMap& operator=(const TMap&) = delete;

    // Where changed cells are reported: the map view's record. Unset, nothing is reported.
    void SetChangeRecord(IChangeRecord* changes) { changes_ = changes ? changes : &noChanges_; }
    // The window that shows undo availability and counts; may be left unset.
    void SetListener(IMapListener* listener) { listener_ = listener; }
    // The tileset whose item and window-edge tiles the editing operations write. Without one
    // those tiles are 0.
    void SetTileset(const TTileset* tileset) { tileset_ = tileset; }

    bool Loaded() const { return loaded_; }
    int LevelIndex() const { return levelIndex_; } // archive slot loaded from or saved to; -1
    int Width() const { return width_; }
    int Height() const { return height_; }
    const TStats& Stats() const { return stats_; }
    bool InLevel(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // The object lists among bits whose tables changed since they were last taken; taking
    // them clears them. TObjectsChanged bits.
    std::uint8_t TakeObjectsChanged(std::uint8_t bits = ocAll);
    // Whether the level differs from what was last loaded, made or saved: every change sets it,
    // undoing back to that state clears it.
    bool Modified() const;

    // Read access. Every change goes through the operations below.
    const TLevelRecords& Records() const { return *this; }
    const TCellGrid& Cells() const { return cells_; }
    const TMapCell& Cell(int x, int y) const
    {
        return cells_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
    const TPattern& Pattern() const { return pattern_; }
    int HistoryPos() const { return history_.Pos(); }
    int HistoryOldest() const { return history_.Oldest(); }

    // An empty 240 x 60 level: every cell empty, the tables as a new level has them (messages,
    // switches, monster slots and wall targets free, shoot delay 45), history empty.
    void ClearLevel();
    // No level open any more, as before the first load: what it held and its history are gone.
    void Close();

    // Filling and copying out the whole level. A load or import that fails part-way throws
    // and leaves the level in memory, its history and LevelIndex as they were.
    void NewMap(int tileset, TArchive& archive);
    void LoadFromArchive(int level, TArchive& archive);
    // Builds all 13 sections before the first byte is written. Into the slot this map was
    // loaded from or last saved to, and unless told to overwrite, it first checks that the
    // slot still holds what it held then, and throws ESlotChangedOnDisk if another program
    // changed it.
    void SaveToArchive(int level, TArchive& archive,
                       TOverwrite overwrite = TOverwrite::IfUnchanged);
    // A digest of the slot's bytes as the archive holds them now.
    static std::uint64_t SlotDigest(TArchive& archive, int level);
    void ImportFromFile(const std::string& path, TTileset& tileset);
    // A map file's bytes from anywhere; name is what an error message calls them. Bytes past
    // the map's own are ignored.
    void ImportFromBytes(std::string_view file, const std::string& name, TTileset& tileset);
    // Written beside the target and renamed over it: a failed export leaves no partial file.
    void ExportToFile(const std::string& path, const TTileset& tileset) const;
    std::string ExportToBytes(const TTileset& tileset) const;
    static std::string MapFileBytes(const TCellGrid& cells, const TLevelRecords& records,
                                    int tileset);
    // Saves keep the slot's previous content in history first; none: they do not.
    void SetSaveHistory(TSaveHistory* history) { saveHistory_ = history; }
    TSaveHistory* SaveHistory() const { return saveHistory_; }
    // Puts a whole level read elsewhere (a version from the history) in place of this one as
    // one undo step named stepName, tables and properties included.
    void RestoreLevel(const TCellGrid& cells, const TLevelRecords& records,
                      const std::string& stepName);
    // Whether bytes start as a map file does ("ZMM"). The editor's import takes a file by its
    // name; where a map file must be told from other files by its bytes, this decides.
    static bool StartsAsMapFile(std::string_view bytes) { return bytes.starts_with("ZMM"); }
    // A map file's level as ImportFromBytes reads it, without taking it; returns its tileset.
    static int ReadMapFile(std::string_view file, const std::string& name, TCellGrid& cells,
                           TLevelRecords& records);
    // A level of another copy of the archive (its bytes, laid out as layout's profile says),
    // such as the untouched copy kept before the first save; name is what errors call it.
    static void ReadLevelFromBytes(const TArchive& layout, std::string_view bytes,
                                   const std::string& name, int level, TCellGrid& cells,
                                   TLevelRecords& records);
    // A level of the archive read as LoadFromArchive reads it, without taking it.
    static void ReadLevel(TArchive& archive, int level, TCellGrid& cells, TLevelRecords& records);
    // A slot's bytes as the level they hold, links rebuilt.
    static void DecodeSlot(const TSlotBytes& slot, TCellGrid& cells, TLevelRecords& records);
    // A level as the slot's sections hold it (links are not stored).
    static TSlotBytes EncodeSlot(const TCellGrid& cells, const TLevelRecords& records);

    // While a parking lives, the open level (with its history and what is known of its slot)
    // waits aside and the map, without a level, listener or change record, serves other levels
    // in turn; when it ends the open level is back exactly as it was. Not inside an edit step.
    struct TParkedLevel;
    class TParking
    {
    public:
        explicit TParking(TMap& map);
        ~TParking();
        TParking(const TParking&) = delete;
        TParking& operator=(const TParking&) = delete;

    private:
        TMap& map_;
        std::unique_ptr<TParkedLevel> parked_;
    };
    // Item tiles of another tileset than the one the editor shows, for a level of that tileset
    // changed while parking; none: the tileset's.
    void UseItemTiles(const std::optional<std::array<std::uint8_t, 18>>& tiles)
    {
        itemTiles_ = tiles;
    }

    // Takes over a whole level read elsewhere, as every filling operation ends: the cells as
    // given (links included), the history emptied, the statistics recounted.
    void ReplaceLevel(const TCellGrid& cells, const TLevelRecords& records, int levelIndex);

    // The archive keeps no links: they are derived from the tables after a load. Stored
    // positions outside the map are skipped.
    static void RebuildLinks(TCellGrid& cells, const TLevelRecords& records);

    // The one write path, for operations and inside an edit step only (a logic_error
    // otherwise). A change the tables refuse (a fifth switch, a ninth monster, a message cell
    // away from its anchor), or a cell outside the level, is dropped silently.
    void SetCell(int x, int y, TMapCell cell); // by value: cell may alias a cell of the map
    void ClearCell(int x, int y);
    static bool ShowsObjectGraphic(const TMapCell& cell);

    // Tiles. A value of 254 paints from the current pattern; 255 erases. Cells outside the
    // level are left out.
    void SetTile(int x, int y, TLayer layer, std::uint8_t value);
    void PaintArea(int x, int y, int width, int height, TLayer layer, std::uint8_t value);
    void FloodFill(int x, int y, TLayer layer, std::uint8_t value);
    // A pattern larger than 8 x 8 is cut to 8 x 8: its tiles hold no more.
    void SetPattern(const TPattern& pattern);
    void GrabPattern(int x, int y, int width, int height, TLayer layer);
    void ShiftPattern(TShiftDirection direction); // cyclic
    void CopyBlock(int x, int y, int width, int height, TLayer layer, bool allLayers,
                   TBlock& block) const;
    void PasteBlock(int x, int y, TLayer layer, bool allLayers, const TBlock& block);
    static void RenumberBlockObjects(int delta, TBlock& block);
    void TraceWindowEdge(int x, int y);
    // Each one undo step, like any other edit.
    void SetSize(int width, int height);
    void ShiftMap(TShiftDirection direction, int count);

    // Objects and their tables; each call is one undo step. A cell outside the level, or an
    // object number its kind does not have, changes nothing.
    void PlaceItem(int x, int y, int item);
    void PlaceObject(int x, int y, TCodeKind kind, int index, int link);
    // Gives the object on a cell another function code through the object operations: an item
    // becomes another item (with its graphic), a monster another type in the same place of its
    // trigger's list, a switch, wall trigger, teleport or monster trigger another of its kind.
    // Refused, the cell unchanged, with the reason: a message (its text has one place), another
    // kind that needs a table entry, a full table, a teleport end already placed.
    std::string ReplaceCode(int x, int y, std::uint16_t code);
    // Kept inside the level with its 2 x 2 marker.
    void SetStartPosition(int x, int y);
    // The corners are kept inside the level; a wall trigger's area of 65535 is cleared.
    void SetSwitchTarget(int group, int x1, int y1, int x2, int y2, int switchType);
    void SetInsertWallTarget(int trigger, int x1, int y1, int x2, int y2);
    void SetRemoveWallTarget(int trigger, int x1, int y1, int x2, int y2);
    void SetSwitchState(int group, int slot, int value);
    // The type of a switch group's target area (0 remove wall, 1 insert wall), its corners
    // kept.
    void SetSwitchType(int group, int switchType);
    // The key a wall trigger needs (0 none, 1 silver, 2 gold), for its table entry and every
    // cell that holds it, as placing it with that key would have: kind is ckInsertWall or
    // ckRemoveWall.
    void SetWallKeyType(TCodeKind kind, int trigger, int key);
    void SetMessageText(int message, const std::vector<std::string>& lines);
    // The level's properties and monster types, which the level properties dialog edits with
    // its own OK and Cancel: not recorded for undo.
    void SetLevelProperties(const TLevelProperties& properties);
    void SetMonsterShootDelay(int delay);
    void SetMonsterType(int type, const TMonsterType& monsterType);

    void Undo();
    void Redo();
    void ResetHistory();
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // The names of the steps Undo and Redo would take; empty for none.
    std::string UndoName() const { return history_.UndoName(); }
    std::string RedoName() const { return history_.RedoName(); }

    // The history as its window lists it: the steps since the level was opened that the ring
    // still holds, oldest first, and how many of them are applied (the rest can be redone).
    std::vector<THistoryStep> HistorySteps() const { return history_.Steps(); }
    int HistoryPosition() const { return history_.Position(); }
    // Whole steps the ring has dropped to make room.
    int DroppedHistorySteps() const { return history_.DroppedSteps(); }
    // The position at which the level is as it was last loaded or saved; none when no position
    // of the history gives it back (that state was dropped, or redone steps were replaced).
    std::optional<int> SavedHistoryPosition() const;
    // Undoes or redoes steps until position of them are applied, exactly as that many Undo or
    // Redo calls would, reporting the history, the statistics and the listener once.
    void GoToHistoryPosition(int position);

    void UpdateStatistics();
    // The level check's report: its errors, or empty when there are none.
    std::string CheckErrors() const;

private:
    friend class TEditStep;

    // Reports nothing: the change record of a map no view shows.
    struct TNoChangeRecord : IChangeRecord
    {
        void BeginChange() override {}
        void MarkCellChanged(std::uint16_t, std::uint16_t) override {}
    };

    TLevelRecords& MutableRecords() { return *this; }
    // Moves every cell by dx columns and dy rows; cells moved in from outside are empty. The
    // tables are left as they are.
    void MoveCells(int dx, int dy);
    // The rest of ReplaceLevel, once the cells and tables are in place.
    void LevelReplaced(int levelIndex);
    TMapCell& MutableCell(int x, int y)
    {
        return cells_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
    // Records the cell for undo and writes it as it is, tables untouched: the end of every
    // cell change.
    void WriteCell(int x, int y, const TMapCell& cell);
    bool AttachObject(int x, int y, const TMapCell& cell);
    void DetachObject(int x, int y);
    void ReportHistory();
    // After undo or redo: what changed with the tables, and the counts.
    void HistoryApplied(const TMapHistory::TApplied& applied);
    // Records every cell that differs from before as one cell change each: how an operation
    // that rewrites the cells wholesale (a shift) becomes an undo step.
    void RecordChangedCells(const TCellGrid& before);
    void SetWallState(const TWallState& state);
    // A change outside the history (the level properties) makes the level modified until it is
    // saved.
    void ChangedOutsideHistory();
    // The state the level was last loaded, made or saved in.
    void MarkSaved();

    template <typename TArea>
    void ReplaceTargetArea(TArea& area, bool wasSet, std::uint8_t changedBit, int x1, int y1,
                           int x2, int y2);
    void SetWallTarget(TWallTrigger& wall, std::uint8_t changedBit, int x1, int y1, int x2, int y2);
    void MarkChanged(int x, int y); // cells outside the map are not reported
    void MarkWholeLevelChanged();
    std::uint8_t ItemTile(std::size_t item) const;

    bool loaded_ = false;
    TSaveHistory* saveHistory_ = nullptr;
    int levelIndex_ = -1;
    int width_ = 0;
    int height_ = 0;
    std::uint8_t objectsChanged_ = 0; // TObjectsChanged bits
    TStats stats_;

    TCellGrid cells_{};
    TMapHistory history_;
    int editDepth_ = 0;      // open edit steps
    bool recording_ = false; // the outermost open step is recorded for undo
    std::uint64_t savedState_ = 0;
    bool changedOutsideHistory_ = false;
    // The digest of the slot levelIndex_ names as this map last read or wrote it; none after
    // an import or a new map.
    std::optional<std::uint64_t> slotDigest_;

    TPattern pattern_{};

    TNoChangeRecord noChanges_;
    IChangeRecord* changes_ = &noChanges_;
    IMapListener* listener_ = nullptr;
    const TTileset* tileset_ = nullptr;
    std::optional<std::array<std::uint8_t, 18>> itemTiles_;
};

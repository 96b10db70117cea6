#pragma once

#include "level/map_records.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class IChangeRecord;

// One recorded cell change. Before it is applied it holds the content the cell gets; applying
// it swaps that with the cell's, so it is ready to be applied the other way.
struct THistoryEntry
{
    static constexpr std::uint16_t NoCell = 0xFFFF; // X of a step that changed tables only

    std::uint16_t X = 0;
    std::uint16_t Y = 0;
    TMapCell SavedCell;
    std::uint8_t GroupStart = 0; // 1: the first entry of an undo step
    std::uint32_t Step = 0;      // which step the entry belongs to
};

// The bytes of the level's tables that one step changed, as pairs of offset and bytes. Like
// an entry, it holds what the tables get when it is next applied, and applying swaps.
struct TTablePatch
{
    struct TRun
    {
        std::uint16_t Offset;
        std::uint16_t Length;
    };
    std::vector<TRun> Runs;
    std::vector<std::uint8_t> Bytes;

    // The runs where after differs from before, holding before's bytes; empty when equal.
    static TTablePatch Between(const TLevelRecords& before, const TLevelRecords& after);
    // Swaps the patch's bytes with the records'; returns the TObjectsChanged bits of the
    // tables it touched.
    std::uint8_t SwapWith(TLevelRecords& records);
    bool Empty() const { return Runs.empty(); }
};

// One undo step as the history lists it: its name ("Paint 12 cells (background)") and the cells
// it changed. The first step may have lost its oldest entries to the ring (Partial): undo goes
// back only as far as the ring reaches.
struct THistoryStep
{
    std::string Name;
    int Cells = 0;
    bool Partial = false;
};

// The undo history of a level: a ring of 32768 cell changes grouped into steps, and for each
// step that changed the level's tables the bytes it changed, so that undo and redo give back
// exactly the level before and after the step, tables included. The ring is written and walked
// here and nowhere else; the level reaches it through its edit steps.
class TMapHistory
{
public:
    static constexpr int Size = 32768;

    bool CanUndo() const { return pos_ != oldest_; }
    bool CanRedo() const { return pos_ != newest_; }
    int Pos() const { return pos_; }
    int Oldest() const { return oldest_; }
    // Names the level's state at the present point of the history: the same number whenever
    // undo and redo come back to the same state, a new one for every new state.
    std::uint64_t StateId() const;

    // Empties the history; the present state gets a new number.
    void Reset();

    // One undo step, from before its first change (tables as they are) to after its last. Its
    // name may hold "{cells}", which becomes the count of cells the step changed ("12 cells").
    void OpenStep(const TLevelRecords& records, std::string name);
    // Before cell (x, y) changes from before.
    void RecordCell(int x, int y, const TMapCell& before);
    // Returns whether anything was recorded.
    bool CloseStep(const TLevelRecords& records);
    bool StepOpen() const { return stepOpen_; }
    // Forgets the steps that could be redone.
    void DropRedo() { newest_ = pos_; }
    // Whether the newest step that can be undone began by changing cell (x, y).
    bool LastStepStartsAt(int x, int y) const;

    // The steps the ring holds, oldest first; Position of them are applied (the rest can be
    // redone). A step costs its name, never anything per cell.
    std::vector<THistoryStep> Steps() const;
    int Position() const;
    // Whole steps the ring has dropped since the level was opened.
    int DroppedSteps() const { return droppedSteps_; }
    // The state after each position: StateAt(0) is the state at the oldest point; the state
    // named by StateId when Position() == p.
    std::vector<std::uint64_t> States() const;
    // The names of the step undo takes back and of the one redo applies; empty for none.
    std::string UndoName() const;
    std::string RedoName() const;

    // What undoing or redoing a step changed besides the cells reported.
    struct TApplied
    {
        bool Done = false;
        bool TablesTouched = false;     // table bytes were put back
        std::uint8_t TablesChanged = 0; // the object lists that show them: TObjectsChanged bits
    };
    // Take back the newest step, or apply the next undone one; each cell written is reported
    // to changes.
    TApplied Undo(TCellGrid& cells, TLevelRecords& records, IChangeRecord& changes);
    TApplied Redo(TCellGrid& cells, TLevelRecords& records, IChangeRecord& changes);

private:
    static int Next(int index) { return (index + 1) % Size; }
    static int Previous(int index) { return (index + Size - 1) % Size; }
    THistoryEntry& At(int index) { return entries_[static_cast<std::size_t>(index)]; }
    const THistoryEntry& At(int index) const { return entries_[static_cast<std::size_t>(index)]; }
    // Appends an entry at pos_, dropping the oldest one when the ring is full.
    THistoryEntry& Append();
    void Apply(int index, TCellGrid& cells, TLevelRecords& records, IChangeRecord& changes,
               TApplied& applied);

    std::vector<THistoryEntry> entries_ = std::vector<THistoryEntry>(Size);
    // Keyed by the index of the last entry of the step they belong to.
    std::unordered_map<int, TTablePatch> patches_;
    int oldest_ = 0;
    int newest_ = 0;
    int pos_ = 0;

    bool stepOpen_ = false;
    bool stepRecorded_ = false; // the open step has an entry already
    std::unique_ptr<TLevelRecords> tablesBefore_ = std::make_unique<TLevelRecords>();
    std::uint32_t nextStep_ = 1;
    std::string stepName_;          // of the open step
    int stepCells_ = 0;             // cells the open step recorded
    std::uint32_t stepFollows_ = 0; // the step the open one comes after; 0: none
    // The names of the steps the ring holds, by step number; a step costs only its name.
    std::map<std::uint32_t, std::string> names_;
    int droppedSteps_ = 0;
    std::uint64_t baseState_ = 0;          // the state at oldest_
    std::uint64_t nextState_ = 1ULL << 32; // fresh numbers, above every step's
};

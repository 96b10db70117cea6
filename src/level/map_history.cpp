/*
 * Undo and redo rest on a ring of saved cells and, beside it, byte patches for the tables. A step
 * is opened with a copy of the tables, fed one cell at a time before that cell changes, and closed
 * by comparing the tables with the copy. Both directions swap saved content with the level's, so
 * one entry serves undo and redo in turn. Entries from oldest_ up to pos_ are applied, and those
 * from pos_ up to newest_ can be redone. One slot of the ring stays free, so that equal indices
 * mean there is nothing on that side.
 */
#include "level/map_history.h"

#include "level/map_notifications.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace {

const std::uint8_t* BytesOf(const TLevelRecords& records)
{
    return reinterpret_cast<const std::uint8_t*>(&records);
}

// Equal bytes between two changed ones that a run bridges rather than starting a new run.
constexpr std::size_t BridgedGap = 8;

// Which object lists show the records from offset on for length bytes.
std::uint8_t TablesAt(std::size_t offset, std::size_t length)
{
    struct TTable
    {
        std::size_t begin, end;
        std::uint8_t bit;
    };
    static constexpr TTable Tables[] = {
        {offsetof(TLevelRecords, Header) + offsetof(TLevelHeader, StartX),
         offsetof(TLevelRecords, Header) + offsetof(TLevelHeader, MonsterShootDelay),
         ocStartPosition},
        {offsetof(TLevelRecords, Messages), offsetof(TLevelRecords, Teleports), ocMessages},
        {offsetof(TLevelRecords, Teleports), offsetof(TLevelRecords, SwitchGroups), ocTeleports},
        {offsetof(TLevelRecords, SwitchGroups), offsetof(TLevelRecords, InsertWalls),
         ocSwitchGroups},
        {offsetof(TLevelRecords, InsertWalls), offsetof(TLevelRecords, RemoveWalls), ocInsertWalls},
        {offsetof(TLevelRecords, RemoveWalls), offsetof(TLevelRecords, MonsterTypes),
         ocRemoveWalls},
        {offsetof(TLevelRecords, MonsterTypes), offsetof(TLevelRecords, MonsterTriggers),
         ocMonsterTypes},
        {offsetof(TLevelRecords, MonsterTriggers), sizeof(TLevelRecords), ocMonsterTriggers},
    };
    std::uint8_t bits = 0;
    // Ranges are half open: a run ending exactly where a table begins does not touch it, and a run
    // across a border sets both bits. Header bytes outside the first range set none.
    for (const TTable& table : Tables)
        if (offset < table.end && offset + length > table.begin)
            bits |= table.bit;
    return bits;
}

// "12 cells", "11,855 cells", "1 cell": a count as the step names show it.
std::string CellCount(int cells)
{
    const std::string digits = std::to_string(cells);
    std::string count;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For 11855 the comma goes in before index 2, where three digits remain; the test on i
        // keeps 100 from becoming ",100".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            count += ',';
        count += digits[i];
    }
    return count + (cells == 1 ? " cell" : " cells");
}

std::string StepName(std::string name, int cells)
{
    constexpr std::string_view Placeholder = "{cells}";
    const auto at = name.find(Placeholder);
    if (at != std::string::npos)
        name.replace(at, Placeholder.size(), CellCount(cells));
    return name;
}

} // namespace

TTablePatch TTablePatch::Between(const TLevelRecords& before, const TLevelRecords& after)
{
    TTablePatch patch;
    const std::uint8_t* a = BytesOf(before);
    const std::uint8_t* b = BytesOf(after);
    constexpr std::size_t size = sizeof(TLevelRecords);
    if (std::memcmp(a, b, size) == 0)
        return patch; // most steps change cells only
    constexpr std::size_t Chunk = 64;
    for (std::size_t i = 0; i < size;) {
        // Whole equal chunks are skipped only from multiples of 64; a shorter tail is compared
        // byte by byte.
        if (i % Chunk == 0 && i + Chunk <= size && std::memcmp(a + i, b + i, Chunk) == 0) {
            i += Chunk;
            continue;
        }
        if (a[i] == b[i]) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        // The window moves with end. After a change at byte 10, end is 11 and bytes 11 to 18 are
        // searched: a change at 18 joins the run, one at 19 starts another.
        for (std::size_t j = end; j < size && j < end + BridgedGap; ++j)
            if (a[j] != b[j])
                end = j + 1;
        // Both numbers are narrowed to 16 bits, which holds only while TLevelRecords is at most
        // 65,535 bytes.
        patch.Runs.push_back({static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(end - i)});
        patch.Bytes.insert(patch.Bytes.end(), a + i, a + end);
        i = end;
    }
    return patch;
}

std::uint8_t TTablePatch::SwapWith(TLevelRecords& records)
{
    auto* bytes = reinterpret_cast<std::uint8_t*>(&records);
    std::uint8_t tables = 0;
    // Bytes holds the runs' contents end to end in the order of Runs, so one iterator moving by
    // each length finds them. A second call puts everything back.
    auto saved = Bytes.begin();
    for (const TRun& run : Runs) {
        std::swap_ranges(bytes + run.Offset, bytes + run.Offset + run.Length, saved);
        saved += run.Length;
        tables |= TablesAt(run.Offset, run.Length);
    }
    return tables;
}

std::uint64_t TMapHistory::StateId() const
{
    // Step numbers have 32 bits and fresh state numbers start above them, so the two sources
    // cannot give the same value.
    return pos_ == oldest_ ? baseState_ : At(Previous(pos_)).Step;
}

void TMapHistory::Reset()
{
    // Equal indices are enough to empty the ring; old entries stay until overwritten. nextStep_
    // runs on, so step numbers are not used again after a reset.
    oldest_ = newest_ = pos_ = 0;
    patches_.clear();
    names_.clear();
    droppedSteps_ = 0;
    baseState_ = nextState_++;
}

void TMapHistory::OpenStep(const TLevelRecords& records, std::string name)
{
    stepOpen_ = true;
    stepRecorded_ = false;
    stepName_ = std::move(name);
    stepCells_ = 0;
    // Must be read before the first Append moves pos_; CloseStep uses it to tell which names
    // belong to undone steps.
    stepFollows_ = pos_ == oldest_ ? 0 : At(Previous(pos_)).Step;
    *tablesBefore_ = records;
}

THistoryEntry& TMapHistory::Append()
{
    patches_.erase(pos_); // of a step undone and now beyond redo, or of the oldest step
    THistoryEntry& entry = At(pos_);
    pos_ = Next(pos_);
    if (pos_ == oldest_) {
        // The ring is full: the oldest entry goes. The state at the new oldest entry is the
        // one after the dropped entry's step, or a state in the middle of a step.
        const THistoryEntry& dropped = At(oldest_);
        oldest_ = Next(oldest_);
        // Take step 5 in slots 0 to 2. Dropping slot 0 or 1 leaves the base in the middle of the
        // step, which gets a fresh number; dropping slot 2 makes the base state 5.
        baseState_ = At(oldest_).GroupStart ? dropped.Step : nextState_++;
        if (At(oldest_).GroupStart) {
            // The dropped entry was the last of its step: the step is gone whole.
            patches_.erase(Previous(oldest_));
            names_.erase(dropped.Step);
            ++droppedSteps_;
        }
    }
    newest_ = pos_; // a new change ends what could be redone
    entry.GroupStart = stepRecorded_ ? 0 : 1;
    entry.Step = nextStep_;
    stepRecorded_ = true;
    return entry;
}

// A cell changed twice in a step gets two entries and counts twice. Undo walks backwards, so the
// earliest content is what remains.
void TMapHistory::RecordCell(int x, int y, const TMapCell& before)
{
    ++stepCells_;
    THistoryEntry& entry = Append();
    entry.X = static_cast<std::uint16_t>(x);
    entry.Y = static_cast<std::uint16_t>(y);
    entry.SavedCell = before;
}

bool TMapHistory::CloseStep(const TLevelRecords& records)
{
    stepOpen_ = false;
    TTablePatch patch = TTablePatch::Between(*tablesBefore_, records);
    if (!patch.Empty()) {
        // A patch needs an entry to be keyed by, so a step without cells gets one that names no
        // cell.
        if (!stepRecorded_) {
            THistoryEntry& entry = Append(); // a step that changed tables only
            entry.X = entry.Y = THistoryEntry::NoCell;
        }
        patches_[Previous(pos_)] = std::move(patch);
    }
    const bool recorded = stepRecorded_;
    if (recorded) {
        // The steps undone before this one are gone from the ring; so are their names.
        names_.erase(names_.upper_bound(stepFollows_), names_.end());
        names_[nextStep_] = StepName(stepName_, stepCells_);
        ++nextStep_;
    }
    stepRecorded_ = false;
    return recorded;
}

std::vector<THistoryStep> TMapHistory::Steps() const
{
    std::vector<THistoryStep> steps;
    for (int i = oldest_; i != newest_; i = Next(i)) {
        const THistoryEntry& entry = At(i);
        // The oldest entry opens a step in the list even when the step's true start was dropped;
        // that is the partial case. Its Cells then counts only the entries left, while the name
        // keeps the full count.
        if (entry.GroupStart || i == oldest_) {
            const auto name = names_.find(entry.Step);
            steps.push_back(
                {name != names_.end() ? name->second : std::string("Edit"), 0, !entry.GroupStart});
        }
        if (entry.X != THistoryEntry::NoCell)
            ++steps.back().Cells;
    }
    return steps;
}

int TMapHistory::Position() const
{
    int applied = 0;
    for (int i = oldest_; i != pos_; i = Next(i))
        applied += At(i).GroupStart || i == oldest_;
    return applied;
}

// Gives one number more than there are steps: with steps 7 and 8 in the ring the result is the
// base state, 7, 8.
std::vector<std::uint64_t> TMapHistory::States() const
{
    std::vector<std::uint64_t> states{baseState_};
    for (int i = oldest_; i != newest_; i = Next(i)) {
        const int next = Next(i);
        if (next == newest_ || At(next).GroupStart)
            states.push_back(At(i).Step); // the state once the step ending here is applied
    }
    return states;
}

std::string TMapHistory::UndoName() const
{
    for (int i = pos_; i != oldest_;) {
        i = Previous(i);
        if (At(i).GroupStart || i == oldest_) {
            const auto name = names_.find(At(i).Step);
            return name != names_.end() ? name->second : std::string("Edit");
        }
    }
    return {};
}

std::string TMapHistory::RedoName() const
{
    if (pos_ == newest_)
        return {};
    // Between steps pos_ rests on the first entry of the next one, so its Step names what redo
    // applies.
    const auto name = names_.find(At(pos_).Step);
    return name != names_.end() ? name->second : std::string("Edit");
}

bool TMapHistory::LastStepStartsAt(int x, int y) const
{
    for (int i = pos_; i != oldest_;) {
        i = Previous(i);
        // Here the oldest entry does not stand in for a lost start: a partial step answers false,
        // since its first cell is unknown.
        if (At(i).GroupStart)
            return At(i).X == x && At(i).Y == y;
    }
    return false;
}

void TMapHistory::Apply(int index, TCellGrid& cells, TLevelRecords& records, IChangeRecord& changes,
                        TApplied& applied)
{
    THistoryEntry& entry = At(index);
    if (entry.X != THistoryEntry::NoCell) {
        std::swap(cells[entry.X][entry.Y], entry.SavedCell);
        changes.MarkCellChanged(entry.X, entry.Y);
    }
    const auto patch = patches_.find(index);
    if (patch != patches_.end()) {
        applied.TablesChanged |= patch->second.SwapWith(records);
        // Set apart from the bits, because a patch may touch only bytes that no object list shows.
        applied.TablesTouched = true;
    }
}

TMapHistory::TApplied TMapHistory::Undo(TCellGrid& cells, TLevelRecords& records,
                                        IChangeRecord& changes)
{
    TApplied applied;
    if (pos_ == oldest_)
        return applied;
    applied.Done = true;
    // Newest entry first; the cells and tables go back as they were before the step.
    do {
        // pos_ is one past the last applied entry, so it steps back before Apply. The loop ends on
        // the step's first entry, or at oldest_ when that entry was dropped.
        pos_ = Previous(pos_);
        Apply(pos_, cells, records, changes, applied);
    } while (At(pos_).GroupStart != 1 && pos_ != oldest_);
    return applied;
}

TMapHistory::TApplied TMapHistory::Redo(TCellGrid& cells, TLevelRecords& records,
                                        IChangeRecord& changes)
{
    TApplied applied;
    if (pos_ == newest_)
        return applied;
    applied.Done = true;
    do {
        Apply(pos_, cells, records, changes, applied);
        pos_ = Next(pos_);
    } while (At(pos_).GroupStart != 1 && pos_ != newest_);
    return applied;
}

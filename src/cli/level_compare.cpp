/*
 * Reads levels out of an archive or a map file into copies that stand on their own, then compares
 * two lists of them or prints one. Both diff writers pair levels by their place in the lists, get
 * each pair's records from Differences, skip equal pairs and name the levels left over in the
 * longer list. Their return value covers leftovers too.
 */
#include "cli/level_compare.h"

#include "cli/cli_json.h"
#include "game/archive.h"
#include "level/level_diff.h"
#include "level/map.h"

#include <algorithm>
#include <ostream>

TLevelCopy CopyOfLevel(TArchive& archive, int level)
{
    // The level is used as an index without a range check, so callers must pass one from 0 to
    // LevelCount() - 1.
    const TLevelInfo& info = archive.Levels[static_cast<std::size_t>(level)];
    TLevelCopy copy;
    copy.Label = "level " + std::to_string(level) + " (" + info.Name + ")";
    copy.Tileset = info.Tileset;
    TMap::ReadLevel(archive, level, *copy.Cells, copy.Records);
    return copy;
}

TLevelCopies CopiesOfArchive(TArchive& archive)
{
    TLevelCopies copies;
    copies.reserve(static_cast<std::size_t>(archive.LevelCount()));
    // Levels go in by ascending number, so a copy's place in the list is its level number, which
    // the pairing and the line prefixes build on.
    for (int level = 0; level < archive.LevelCount(); ++level)
        copies.push_back(CopyOfLevel(archive, level));
    return copies;
}

TLevelCopy CopyOfMapFile(std::string_view bytes, const std::string& name)
{
    TLevelCopy copy;
    copy.Label = name;
    // ReadMapFile fills the cells and records and returns the tileset, so one call completes the
    // copy.
    copy.Tileset = TMap::ReadMapFile(bytes, name, *copy.Cells, copy.Records);
    return copy;
}

namespace {

std::vector<TLevelDiff> Differences(const TLevelCopy& before, const TLevelCopy& after)
{
    std::vector<TLevelDiff> records;
    // DiffLevels is given just cells and records, so the tileset is compared here; without this,
    // two levels that differ in tileset alone would pass as equal. The record covers no cells and
    // so has no area.
    if (before.Tileset != after.Tileset)
        records.push_back(
            {TLevelDiff::TKind::Tables,
             "tileset " + std::to_string(before.Tileset) + " -> " + std::to_string(after.Tileset),
             std::nullopt});
    for (TLevelDiff& record :
         DiffLevels({*before.Cells, before.Records}, {*after.Cells, after.Records}))
        records.push_back(std::move(record));
    return records;
}

} // namespace

bool WriteDiff(const TLevelCopies& before, const TLevelCopies& after, bool stat, std::ostream& out)
{
    bool different = false;
    // With 9 levels against 1, just the first pair is compared and levels 1 to 8 are listed as
    // only in the first.
    const std::size_t both = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < both; ++i) {
        const std::vector<TLevelDiff> records = Differences(before[i], after[i]);
        if (records.empty())
            continue;
        different = true;
        // Labels are not part of the comparison: a renamed level with the same content is skipped
        // above, and differing names merely show both here.
        const std::string label = before[i].Label == after[i].Label
                                      ? before[i].Label
                                      : before[i].Label + " -> " + after[i].Label;
        if (stat) {
            out << label << ": " << DiffSummary(records) << "\n";
            continue;
        }
        out << label << "\n";
        for (const TLevelDiff& record : records)
            out << "  " << record.Text << "\n";
    }
    for (std::size_t i = both; i < before.size(); ++i)
        out << before[i].Label << ": only in the first\n";
    for (std::size_t i = both; i < after.size(); ++i)
        out << after[i].Label << ": only in the second\n";
    // Lists of unequal length differ even when each compared pair is equal.
    return different || before.size() != after.size();
}

bool WriteDiffJson(const TLevelCopies& before, const TLevelCopies& after, std::ostream& out)
{
    TJson levels = TJson::array();
    const std::size_t both = std::min(before.size(), after.size());
    for (std::size_t i = 0; i < both; ++i) {
        const std::vector<TLevelDiff> records = Differences(before[i], after[i]);
        if (records.empty())
            continue;
        TJson level{{"before", before[i].Label},
                    {"after", after[i].Label},
                    {"summary", DiffSummary(records)},
                    {"records", TJson::array()}};
        for (const TLevelDiff& record : records) {
            // The kind's numeric value picks the name, so this order must follow TKind, and a new
            // kind needs its name here.
            static const char* const Kinds[] = {"cells", "codes", "tables"};
            TJson entry{{"kind", Kinds[static_cast<int>(record.Kind)]}, {"text", record.Text}};
            // Records without an area, such as the tileset's, get no "area" key; the others get
            // four numbers in the order X0, Y0, X1, Y1.
            if (record.Area)
                entry["area"] = {record.Area->X0, record.Area->Y0, record.Area->X1,
                                 record.Area->Y1};
            level["records"].push_back(entry);
        }
        levels.push_back(level);
    }
    TJson onlyBefore = TJson::array(), onlyAfter = TJson::array();
    for (std::size_t i = both; i < before.size(); ++i)
        onlyBefore.push_back(before[i].Label);
    for (std::size_t i = both; i < after.size(); ++i)
        onlyAfter.push_back(after[i].Label);
    // Equal pairs were never added to levels, so a non-empty array already means a difference.
    const bool different = !levels.empty() || before.size() != after.size();
    WriteJson(out, {{"different", different},
                    {"levels", levels},
                    {"only_in_first", onlyBefore},
                    {"only_in_second", onlyAfter}});
    return different;
}

void WriteDescription(const TLevelCopies& levels, std::ostream& out)
{
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const TLevelCopy& level = levels[i];
        // The prefix is the place in the list; a single level gets none, whatever number its label
        // holds.
        const std::string prefix = levels.size() > 1 ? std::to_string(i) + ": " : "";
        out << prefix << level.Label << ", tileset " << level.Tileset << "\n";
        for (const std::string& line : DescribeLevel({*level.Cells, level.Records}))
            out << prefix << line << "\n";
    }
}

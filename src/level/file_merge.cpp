/*
 * Merges three copies of an archive or of a map file by comparing whole stretches of bytes first,
 * and merges cells only where both sides changed a level differently. Untouched makes that first
 * choice for the archive's other contents, for each level and for a map file. MergeArchives starts
 * from one side's full bytes and then writes each level's slot over them, so the levels in the
 * starting copy do not show in the result. MergeMapFiles settles the tileset apart from the cells.
 */
#include "level/file_merge.h"

#include "game/archive.h"
#include "level/map.h"
#include "level/slot_bytes.h"

#include <stdexcept>

namespace {

// What a three-way merge of a whole thing takes without looking inside: the side that changed
// it, or either when both made the same change; none when both changed it differently.
std::optional<std::string_view> Untouched(std::string_view base, std::string_view ours,
                                          std::string_view theirs)
{
    // Also covers neither side changing. Base A, ours B, theirs A gives B here; A, A, C gives C at
    // the next test; A, B, C reaches none.
    if (ours == theirs || theirs == base)
        return ours;
    if (ours == base)
        return theirs;
    return std::nullopt;
}

struct TLevelRead
{
    TCellGrid Cells;
    TLevelRecords Records;
};

// The part of an archive outside its levels' sections, which lie back to back.
std::string OtherContents(const TArchive& layout, std::string_view bytes)
{
    const auto first = static_cast<std::size_t>(layout.LevelBaseOffset);
    const std::size_t end = first + static_cast<std::size_t>(layout.LevelCount()) * LevelSizeBytes;
    // Without this, substr would throw out_of_range for a short archive instead of the
    // invalid_argument used for differing sizes.
    if (end > bytes.size())
        throw std::invalid_argument("the archive is shorter than its levels");
    return std::string(bytes.substr(0, first)).append(bytes.substr(end));
}

} // namespace

TFileMerge MergeArchives(const TArchive& layout, std::string_view base, std::string_view ours,
                         std::string_view theirs, TMergeSide keep)
{
    // One layout's offsets are applied to all three copies, so they must be equally long.
    if (base.size() != ours.size() || base.size() != theirs.size())
        throw std::invalid_argument("the three archives are of different versions of the game "
                                    "(their sizes differ)");
    TFileMerge merge;
    const std::string_view sides[] = {base, ours, theirs};
    const std::string others[] = {OtherContents(layout, base), OtherContents(layout, ours),
                                  OtherContents(layout, theirs)};
    // The view returned covers only the bytes outside the levels, so just its presence is used and
    // the whole archive is picked by comparing again: where ours equals base, theirs is taken,
    // changed or not.
    if (Untouched(others[0], others[1], others[2]))
        merge.Bytes = std::string(others[1] == others[0] ? theirs : ours);
    else {
        merge.Bytes = std::string(keep == TMergeSide::Ours ? ours : theirs);
        merge.Conflicts.push_back(std::string("the archive outside its levels (tilesets, "
                                              "palette and the rest): changed on both sides; ") +
                                  SideName(keep) + " kept");
    }

    auto read = std::make_unique<std::array<TLevelRead, 3>>();
    for (int level = 0; level < layout.LevelCount(); ++level) {
        TSlotBytes slots[3];
        std::string joined[3];
        for (int v = 0; v < 3; ++v) {
            slots[v] = SlotFromBytes(layout, sides[v], level, "the archive");
            for (const auto& section : slots[v].Sections)
                joined[v].append(section.begin(), section.end());
        }
        // The view is into the joined text, so it is compared with ours to find the slot it came
        // from. That slot is copied as it is, without being decoded and encoded again.
        if (const auto untouched = Untouched(joined[0], joined[1], joined[2])) {
            PutSlotIntoBytes(layout, merge.Bytes, level,
                             *untouched == joined[1] ? slots[1] : slots[2]);
            continue;
        }
        ++merge.LevelsMerged;
        for (int v = 0; v < 3; ++v)
            TMap::DecodeSlot(slots[v], (*read)[static_cast<std::size_t>(v)].Cells,
                             (*read)[static_cast<std::size_t>(v)].Records);
        auto version = [&](int v) {
            return TLevelVersion{(*read)[static_cast<std::size_t>(v)].Cells,
                                 (*read)[static_cast<std::size_t>(v)].Records};
        };
        const TMergedLevel merged = MergeLevels(version(0), version(1), version(2), keep);
        PutSlotIntoBytes(layout, merge.Bytes, level,
                         TMap::EncodeSlot(*merged.Cells, merged.Records));
        const std::string label = "level " + std::to_string(level) + " \"" +
                                  layout.Levels[static_cast<std::size_t>(level)].Name + "\": ";
        for (const std::string& conflict : merged.Conflicts)
            merge.Conflicts.push_back(label + conflict);
    }
    return merge;
}

TFileMerge MergeMapFiles(std::string_view base, std::string_view ours, std::string_view theirs,
                         const std::array<std::string, 3>& names, TMergeSide keep)
{
    auto read = std::make_unique<std::array<TLevelRead, 3>>();
    const std::string_view files[] = {base, ours, theirs};
    std::array<std::uint8_t, 3> tilesets{};
    // All three are read before any comparison, so a file that cannot be read stops the merge even
    // when the other two would settle it.
    for (std::size_t v = 0; v < 3; ++v)
        tilesets[v] = static_cast<std::uint8_t>(
            TMap::ReadMapFile(files[v], names[v], (*read)[v].Cells, (*read)[v].Records));
    TFileMerge merge;
    // Compared as the map file's own bytes: anything past them is not the level's.
    if (const auto untouched = Untouched(base.substr(0, MapFileSize), ours.substr(0, MapFileSize),
                                         theirs.substr(0, MapFileSize))) {
        merge.Bytes = std::string(*untouched);
        return merge;
    }
    merge.LevelsMerged = 1;
    // Left until here because a file taken whole is returned as bytes and needs no links.
    for (auto& level : *read)
        TMap::RebuildLinks(level.Cells, level.Records);
    auto version = [&](std::size_t v) {
        return TLevelVersion{(*read)[v].Cells, (*read)[v].Records};
    };
    TMergedLevel merged = MergeLevels(version(0), version(1), version(2), keep);
    // Ours stands when only ours changed or both changed alike: base 2, ours 4, theirs 2 gives 4.
    // Base 2, ours 2, theirs 5 gives 5; base 2, ours 4, theirs 5 is a conflict settled by keep. A
    // level kept whole takes its tileset from the same side, with no tileset conflict added.
    std::uint8_t tileset = tilesets[1];
    if (merged.KeptWhole)
        tileset = keep == TMergeSide::Ours ? tilesets[1] : tilesets[2];
    else if (tilesets[1] == tilesets[0])
        tileset = tilesets[2];
    else if (tilesets[2] != tilesets[0] && tilesets[2] != tilesets[1]) {
        tileset = keep == TMergeSide::Ours ? tilesets[1] : tilesets[2];
        merged.Conflicts.push_back("tileset: base " + std::to_string(tilesets[0]) + ", ours " +
                                   std::to_string(tilesets[1]) + ", theirs " +
                                   std::to_string(tilesets[2]));
    }
    merge.Bytes = TMap::MapFileBytes(*merged.Cells, merged.Records, tileset);
    merge.Conflicts = std::move(merged.Conflicts);
    return merge;
}

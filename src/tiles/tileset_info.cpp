/*
 * Loads the tile lists and presets of a tileset from its information file, keeps the presets
 * editable in memory and writes them back. LoadTileInfo picks the file to read and ReadTileInfo
 * fills the tile arrays, lists_ and saved_ from it. AddPreset and DeletePreset change only lists_
 * and set PresetsModified, which SavePresets looks at first. SavePresets merges three states under
 * a lock: lists_ (this editor's), saved_ (as last read or written) and the file as it is now. The
 * result becomes both lists_ and saved_, so saved_ must change only when the file has been read or
 * written.
 */
#include "game/archive.h"
#include "game/convert.h"
#include "game/ini_file.h"
#include "game/install_layout.h"
#include "gfx/file_io.h"
#include "tiles/tileset.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// The values of a list like "12.13.255", split at the full stops but not yet converted: only the
// entries a reader asks for are numbers, so a trailing full stop or a surplus entry is no error.
std::vector<std::string_view> SplitEntries(std::string_view value)
{
    // The entries are views into the caller's text, so that text must outlive them. "12.13." gives
    // "12", "13" and an empty third entry.
    std::vector<std::string_view> entries;
    // An empty value gives no entries at all, not one empty entry, so the callers take their path
    // for missing values and convert nothing.
    if (value.empty())
        return entries;
    for (;;) {
        const auto stop = value.find('.');
        entries.push_back(value.substr(0, stop));
        // With no full stop left, substr(0, npos) has just taken the whole rest as the last entry.
        if (stop == std::string_view::npos)
            return entries;
        value.remove_prefix(stop + 1);
    }
}

// Fills the whole array whatever the length of the list: missing entries become 0 and surplus ones
// are not converted. Values are cut to a byte, so 256 would be stored as 0. The tiles are written
// one by one, so an exception during a conversion leaves the earlier ones in place.
template <std::size_t N>
void ReadTileList(const TIniFile& info, std::string_view key, std::array<std::uint8_t, N>& tiles)
{
    // This string has to stay a named local, because the entries point into it.
    const std::string value = info.ReadString("Tiles", key, "");
    const auto entries = SplitEntries(value);
    for (std::size_t i = 0; i < N; ++i)
        tiles[i] = i < entries.size() ? static_cast<std::uint8_t>(StrToInt(entries[i])) : 0;
}

// "W.H.t..." with the tiles row by row. A value too short or too wide is an empty slot.
TPattern ParsePreset(const std::string& value)
{
    TPattern preset{};
    const auto entries = SplitEntries(value);
    if (entries.size() < 2)
        return preset;
    // The sizes are checked as signed 32-bit numbers before they are narrowed to 16 bits; narrowed
    // first, 65537 would pass as 1.
    const std::int32_t width = StrToInt(entries[0]), height = StrToInt(entries[1]);
    if (width < 0 || width > PatternSize || height < 0 || height > PatternSize)
        return preset;
    preset.Width = static_cast<std::uint16_t>(width);
    preset.Height = static_cast<std::uint16_t>(height);
    // Stops at the end of the rectangle or of the entries, whichever comes first; tiles not given
    // stay 0. Tiles is indexed column first: in "3.2.1.2.3.4.5.6", k = 5 reads the 6 and stores it
    // at x = 5 % 3 = 2, y = 5 / 3 = 1. A width of 0 makes the product 0, so the division is never
    // reached.
    for (std::int32_t k = 0; k < width * height && 2 + static_cast<std::size_t>(k) < entries.size();
         ++k)
        preset.Tiles[static_cast<std::size_t>(k % width)][static_cast<std::size_t>(k / width)] =
            static_cast<std::uint8_t>(StrToInt(entries[2 + static_cast<std::size_t>(k)]));
    return preset;
}

std::string FormatPreset(const TPattern& preset)
{
    std::string value = std::to_string(preset.Width) + "." + std::to_string(preset.Height);
    for (std::size_t y = 0; y < preset.Height; ++y)
        for (std::size_t x = 0; x < preset.Width; ++x)
            value += "." + std::to_string(preset.Tiles[x][y]);
    return value;
}

} // namespace

// Sets InfoPath, which SavePresets later writes to, even when the data is read from the shared
// copy. The at() throws for an index outside the archive. Without a readable file an empty
// TIniFile is read, which clears what the previous tileset left behind.
void TTileset::LoadTileInfo()
{
    InfoPath = InfoPathFor(archive_->Tilesets.at(static_cast<std::size_t>(TilesetIndex)).Name);
    const std::string readPath = UserOrInstalledFile(InfoPath, SharedInfoPath());
    ReadTileInfo(!InfoPath.empty() && FileExists(readPath) ? TIniFile(readPath) : TIniFile());
}

// Looks up the item tiles of any tileset without switching to it; nothing in this object changes.
// An unknown index, a name without a path or a missing file gives eighteen zeros.
std::array<std::uint8_t, 18> TTileset::ItemTilesOf(std::int32_t index) const
{
    // The current tileset is answered from memory, before the archive is looked at, so this also
    // works without an archive.
    if (index == TilesetIndex)
        return ItemTiles;
    std::array<std::uint8_t, 18> tiles{};
    if (!archive_ || index < 0 || index >= archive_->TilesetCount())
        return tiles;
    const std::string path = InfoPathFor(archive_->Tilesets[static_cast<std::size_t>(index)].Name);
    if (path.empty())
        return tiles;
    // The shared copy lies at the same relative place: the length of the program folder is cut off
    // the front of the path and the rest is put behind the shared folder. This relies on
    // InfoPathFor returning a path that begins with programFolder_.
    const std::string shared = sharedDataFolder_.empty()
                                   ? std::string()
                                   : sharedDataFolder_ + path.substr(programFolder_.size());
    const std::string readPath = UserOrInstalledFile(path, shared);
    if (FileExists(readPath))
        ReadTileList(TIniFile(readPath), "Items", tiles);
    return tiles;
}

// Everything is cleared before the first read, so a read that stops halfway cannot leave values of
// the previous tileset among the new ones.
void TTileset::ReadTileInfo(const TIniFile& info)
{
    PredefinedTiles = {};
    WindowEdgeTiles = {};
    ItemTiles = {};
    lists_ = {};
    saved_ = {};
    // Read straight into the tileset: an entry that is not a number stops here and keeps what
    // was read before it.
    ReadTileList(info, "Background", PredefinedTiles[0]);
    ReadTileList(info, "Foreground", PredefinedTiles[1]);
    ReadTileList(info, "Window_Edge", WindowEdgeTiles);
    ReadTileList(info, "Items", ItemTiles);
    // The presets are built in a separate object and assigned when complete, so unlike the tile
    // lists they are never half read.
    lists_ = ReadPresetLists(info);
    // The state just read becomes the common base for the next three-way merge in SavePresets.
    saved_ = lists_;
}

// Presets take their slots from the order of the entries, not from their keys. Also used by
// SavePresets to see what the file holds at that moment.
TTileset::TPresetLists TTileset::ReadPresetLists(const TIniFile& info)
{
    TPresetLists lists;
    for (std::size_t kind = 0; kind < 2; ++kind) {
        for (std::size_t group = 0; group < 2; ++group) {
            // The section names lie in one flat row with two groups to each kind: kind 1, group 0
            // is entry 1 * 2 + 0 = 2. WritePresets uses the same formula, and the two must agree.
            const auto values = info.ReadSectionValues(PresetSectionNames[kind * 2 + group]);
            const std::size_t count = std::min<std::size_t>(values.size(), PresetSlots);
            for (std::size_t slot = 0; slot < count; ++slot) {
                lists.presets[kind][group][slot] = ParsePreset(values[slot].second);
                // A value that ParsePreset turns into an empty slot still counts, so the presets
                // after it keep their positions.
                ++lists.counts[kind][group];
            }
        }
    }
    return lists;
}

namespace {

// Presets are the same when they show the same tiles; bytes past their size mean nothing.
bool SamePreset(const TPattern* a, const TPattern* b)
{
    // Two null pointers count as equal; a null pointer never equals a preset.
    if (!a || !b)
        return a == b;
    if (a->Width != b->Width || a->Height != b->Height)
        return false;
    // The bound by PatternSize keeps the loops inside the Tiles array whatever size a preset
    // claims.
    for (std::size_t x = 0; x < std::min<std::size_t>(a->Width, PatternSize); ++x)
        for (std::size_t y = 0; y < std::min<std::size_t>(a->Height, PatternSize); ++y)
            if (a->Tiles[x][y] != b->Tiles[x][y])
                return false;
    return true;
}

} // namespace

namespace {

using TPresetRun = std::vector<const TPattern*>;

bool SameRun(const TPresetRun& a, const TPresetRun& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SamePreset);
}

bool HoldsPreset(const TPresetRun& run, const TPattern* preset)
{
    return std::any_of(run.begin(), run.end(),
                       [preset](const TPattern* each) { return SamePreset(each, preset); });
}

// For each preset of base, where the longest common sequence keeps it in other, or -1.
std::vector<int> KeptIn(const TPresetRun& base, const TPresetRun& other)
{
    const std::size_t n = base.size(), m = other.size();
    // longest[i][j] is the length of the longest common sequence of base from i on and other from
    // j on. The extra row and column of zeros stand for an exhausted list, so the loops can run
    // backwards without special cases.
    std::vector<std::vector<int>> longest(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            longest[i][j] = SamePreset(base[i], other[j])
                                ? longest[i + 1][j + 1] + 1
                                : std::max(longest[i + 1][j], longest[i][j + 1]);
    std::vector<int> kept(n, -1);
    // Walks the table forwards and picks one longest sequence. For base A B C and other A C the
    // result is 0, -1, 1. The positions kept always rise, which lets MergePresetList cut both
    // lists into stretches that do not overlap.
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (SamePreset(base[i], other[j])) {
            kept[i++] = static_cast<int>(j++);
        } else if (longest[i + 1][j] >= longest[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return kept;
}

} // namespace

// The result holds pointers into the three input lists, not copies, so those must stay unchanged
// until the caller has copied the presets. Example: base A B C, mine A X C, disk A B C D. A and C
// are anchors; between them only mine changed, giving X; after C only the disk changed, giving D.
// The result is A X C D.
TTileset::TPresetMerge TTileset::MergePresetList(const TPresetRun& mine, const TPresetRun& base,
                                                 const TPresetRun& disk)
{
    // A three-way merge of lists, as version control merges lines: the presets both sides kept
    // anchor the lists; between two anchors, what only one side changed is taken from it.
    TPresetMerge merge;
    const std::vector<int> inMine = KeptIn(base, mine), inDisk = KeptIn(base, disk);
    std::size_t b = 0, m = 0, d = 0;
    // Merges the stretch from the current b, m and d up to the given ends, which are excluded,
    // then moves the three positions there. Empty stretches are allowed.
    const auto chunk = [&](std::size_t bEnd, std::size_t mEnd, std::size_t dEnd) {
        const TPresetRun was(base.begin() + static_cast<long>(b),
                             base.begin() + static_cast<long>(bEnd)),
            here(mine.begin() + static_cast<long>(m), mine.begin() + static_cast<long>(mEnd)),
            there(disk.begin() + static_cast<long>(d), disk.begin() + static_cast<long>(dEnd));
        TPresetRun taken;
        // Takes the disk's side when this editor changed nothing or both made the same change. An
        // empty stretch there is a deletion and is honoured.
        if (SameRun(here, was) || SameRun(here, there)) {
            taken = there;
        } else if (SameRun(there, was)) {
            taken = here;
        } else {
            // Both changed this stretch. What either removed stays removed; what either added
            // is kept, the other editor's first (it saved first), then this editor's. Both
            // adding in place of the same old presets is a conflict the user is told of.
            for (const TPattern* old : was)
                if (HoldsPreset(here, old) && HoldsPreset(there, old))
                    taken.push_back(old);
            bool addedThere = false, addedHere = false;
            for (const TPattern* added : there)
                if (!HoldsPreset(was, added)) {
                    taken.push_back(added);
                    addedThere = true;
                }
            // A preset that both sides added was already taken from the disk's side, so it is
            // skipped here and appears once.
            for (const TPattern* added : here)
                if (!HoldsPreset(was, added) && !HoldsPreset(there, added)) {
                    taken.push_back(added);
                    addedHere = true;
                }
            // One conflict is counted per stretch, however many presets it holds. Two editors that
            // merely append do not conflict: base A, mine A X, disk A Y gives A Y X with no
            // conflict.
            if (addedHere && addedThere && !was.empty())
                ++merge.Conflicts;
        }
        merge.Presets.insert(merge.Presets.end(), taken.begin(), taken.end());
        b = bEnd;
        m = mEnd;
        d = dEnd;
    };
    for (std::size_t i = 0; i < base.size(); ++i) {
        // A preset is an anchor only if both sides kept it; one removed by either side is left to
        // the stretch around it.
        if (inMine[i] < 0 || inDisk[i] < 0)
            continue;
        chunk(i, static_cast<std::size_t>(inMine[i]), static_cast<std::size_t>(inDisk[i]));
        merge.Presets.push_back(base[i]);
        b = i + 1;
        m = static_cast<std::size_t>(inMine[i]) + 1;
        d = static_cast<std::size_t>(inDisk[i]) + 1;
    }
    // The rest behind the last anchor, where appended presets end up. Without any anchor this call
    // merges the whole lists.
    chunk(base.size(), mine.size(), disk.size());
    return merge;
}

// Merges each of the four lists on its own and puts the result into the first argument. Conflicts
// and Dropped are summed over all four.
TTileset::TPresetMergeCount TTileset::MergePresets(TPresetLists& lists, const TPresetLists& saved,
                                                   const TPresetLists& onDisk)
{
    TPresetMergeCount count;
    for (std::size_t kind = 0; kind < 2; ++kind) {
        for (std::size_t group = 0; group < 2; ++group) {
            const auto runOf = [&](const TPresetLists& from) {
                TPresetRun run;
                for (std::int32_t slot = 0; slot < from.counts[kind][group]; ++slot)
                    run.push_back(&from.presets[kind][group][static_cast<std::size_t>(slot)]);
                return run;
            };
            const TPresetMerge merge = MergePresetList(runOf(lists), runOf(saved), runOf(onDisk));
            count.Conflicts += merge.Conflicts;
            // Built apart from lists because the merged pointers may point into lists; writing
            // there directly could overwrite presets still to be copied.
            TPresetList merged{};
            std::size_t slots = 0;
            for (const TPattern* preset : merge.Presets) {
                // A full list drops presets from the end: two more than fit add 2 to Dropped.
                if (slots == merged.size()) {
                    ++count.Dropped;
                    continue;
                }
                merged[slots++] = *preset;
            }
            lists.presets[kind][group] = merged;
            lists.counts[kind][group] = static_cast<std::int32_t>(slots);
        }
    }
    return count;
}

// Writes from lists_, so SavePresets has to put the merged presets there first. Other sections of
// the file are left as they are.
void TTileset::WritePresets(TIniFile& info) const
{
    for (std::size_t kind = 0; kind < 2; ++kind) {
        for (std::size_t group = 0; group < 2; ++group) {
            const std::string_view section = PresetSectionNames[kind * 2 + group];
            // Without this, the entries of a list that has become shorter would stay behind and be
            // read as presets again.
            info.EraseSection(section);
            for (std::int32_t slot = 0; slot < lists_.counts[kind][group]; ++slot)
                info.WriteString(
                    section, std::to_string(slot + 1),
                    FormatPreset(lists_.presets[kind][group][static_cast<std::size_t>(slot)]));
        }
    }
}

void TTileset::SavePresets()
{
    if (!PresetsModified || TilesetIndex == -1)
        return;
    if (InfoPath.empty()) {
        // Said once; the presets stay usable until the tileset is left.
        PresetsModified = false;
        if (listener_)
            listener_->TilesetWarning("The presets of this tileset cannot be saved: its name "
                                      "cannot be a file name.");
        return;
    }
    std::error_code ignored; // a folder that cannot be made fails the lock, reported
    std::filesystem::create_directories(std::filesystem::path(InfoPath).parent_path(), ignored);
    // Another editor may write the file between its read here and the rename.
    const TReplaceLock lock(InfoPath, std::chrono::seconds(5),
                            "the tile information is being written by another program");
    // The user's own copy; the first one starts as the installed copy, so its tiles stay.
    TIniFile info(InfoPath);
    const std::string shared = SharedInfoPath();
    if (!FileExists(InfoPath) && !shared.empty() && FileExists(shared)) {
        info = TIniFile::FromText(TIniFile(shared).ToText());
        info.SetFileName(InfoPath);
    }
    // The merge works on a copy, so lists_ keeps this editor's own presets until there is a
    // complete result.
    TPresetLists merged = lists_;
    const TPresetMergeCount merge = MergePresets(merged, saved_, ReadPresetLists(info));
    const TPresetLists before = lists_;
    lists_ = merged;
    WritePresets(info);
    try {
        info.UpdateFile();
    } catch (...) {
        lists_ = before; // a failed write keeps the changes pending for the next try
        throw;
    }
    // Must follow the successful write. If saved_ were set earlier and the write failed, the next
    // merge would find nothing changed here and take the disk's lists, losing the edits.
    saved_ = lists_;
    PresetsModified = false;
    if (!listener_)
        return;
    if (merge.Conflicts > 0)
        listener_->TilesetNotice(
            std::to_string(merge.Conflicts) +
            (merge.Conflicts == 1 ? " preset was" : " presets were") +
            " replaced both by this editor and by another; both versions are kept.");
    if (merge.Dropped > 0)
        listener_->TilesetWarning(std::to_string(merge.Dropped) +
                                  (merge.Dropped == 1 ? " preset" : " presets") +
                                  " of this editor and another did not fit into a list of " +
                                  std::to_string(PresetSlots) + " presets and could not be saved.");
}

// Returns the slot used, or -1 when the list is full, in which case nothing is marked as modified.
// With three presets present the new one goes to slot 3 and the count becomes 4.
std::int32_t TTileset::AddPreset(const TPattern& pattern, TPresetKind kind, TPresetGroup group)
{
    std::int32_t& count = lists_.counts[Index(kind)][Index(group)];
    if (count >= PresetSlots)
        return -1;
    lists_.presets[Index(kind)][Index(group)][static_cast<std::size_t>(count)] = pattern;
    PresetsModified = true;
    return count++;
}

// Closes the gap, so the later presets each move down one slot and slot numbers held elsewhere no
// longer fit. A slot outside the filled part is ignored.
void TTileset::DeletePreset(TPresetKind kind, TPresetGroup group, std::int32_t slot)
{
    std::int32_t& count = lists_.counts[Index(kind)][Index(group)];
    if (slot < 0 || slot >= count)
        return;
    TPresetList& list = lists_.presets[Index(kind)][Index(group)];
    for (std::size_t i = static_cast<std::size_t>(slot); i + 1 < list.size(); ++i)
        list[i] = list[i + 1];
    // Shifting leaves the last slot duplicated, so it is cleared; slots from count on stay empty.
    list.back() = TPattern{};
    --count;
    PresetsModified = true;
}

// The position of a character in PresetKeys is its slot; a character not found there gives -1.
std::int32_t TTileset::PresetSlotForKey(char key)
{
    const auto found = PresetKeys.find(key);
    return found == std::string_view::npos ? -1 : static_cast<std::int32_t>(found);
}

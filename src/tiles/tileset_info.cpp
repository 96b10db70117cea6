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
    std::vector<std::string_view> entries;
    if (value.empty())
        return entries;
    for (;;) {
        const auto stop = value.find('.');
        entries.push_back(value.substr(0, stop));
        if (stop == std::string_view::npos)
            return entries;
        value.remove_prefix(stop + 1);
    }
}

template <std::size_t N>
void ReadTileList(const TIniFile& info, std::string_view key, std::array<std::uint8_t, N>& tiles)
{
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
    const std::int32_t width = StrToInt(entries[0]), height = StrToInt(entries[1]);
    if (width < 0 || width > PatternSize || height < 0 || height > PatternSize)
        return preset;
    preset.Width = static_cast<std::uint16_t>(width);
    preset.Height = static_cast<std::uint16_t>(height);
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

void TTileset::LoadTileInfo()
{
    InfoPath = InfoPathFor(archive_->Tilesets.at(static_cast<std::size_t>(TilesetIndex)).Name);
    const std::string readPath = UserOrInstalledFile(InfoPath, SharedInfoPath());
    ReadTileInfo(!InfoPath.empty() && FileExists(readPath) ? TIniFile(readPath) : TIniFile());
}

std::array<std::uint8_t, 18> TTileset::ItemTilesOf(std::int32_t index) const
{
    if (index == TilesetIndex)
        return ItemTiles;
    std::array<std::uint8_t, 18> tiles{};
    if (!archive_ || index < 0 || index >= archive_->TilesetCount())
        return tiles;
    const std::string path = InfoPathFor(archive_->Tilesets[static_cast<std::size_t>(index)].Name);
    if (path.empty())
        return tiles;
    const std::string shared = sharedDataFolder_.empty()
                                   ? std::string()
                                   : sharedDataFolder_ + path.substr(programFolder_.size());
    const std::string readPath = UserOrInstalledFile(path, shared);
    if (FileExists(readPath))
        ReadTileList(TIniFile(readPath), "Items", tiles);
    return tiles;
}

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
    lists_ = ReadPresetLists(info);
    saved_ = lists_;
}

TTileset::TPresetLists TTileset::ReadPresetLists(const TIniFile& info)
{
    TPresetLists lists;
    for (std::size_t kind = 0; kind < 2; ++kind) {
        for (std::size_t group = 0; group < 2; ++group) {
            const auto values = info.ReadSectionValues(PresetSectionNames[kind * 2 + group]);
            const std::size_t count = std::min<std::size_t>(values.size(), PresetSlots);
            for (std::size_t slot = 0; slot < count; ++slot) {
                lists.presets[kind][group][slot] = ParsePreset(values[slot].second);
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
    if (!a || !b)
        return a == b;
    if (a->Width != b->Width || a->Height != b->Height)
        return false;
    for (std::size_t x = 0; x < std::min<std::size_t>(a->Width, PatternSize); ++x)
        for (std::size_t y = 0; y < std::min<std::size_t>(a->Height, PatternSize); ++y)
            if (a->Tiles[x][y] != b->Tiles[x][y])
                return false;
    return true;
}

} // namespace

int TTileset::MergePresets(TPresetLists& lists, const TPresetLists& saved,
                           const TPresetLists& onDisk)
{
    int conflicts = 0;
    for (std::size_t kind = 0; kind < 2; ++kind) {
        for (std::size_t group = 0; group < 2; ++group) {
            auto slotOf = [&](const TPresetLists& from, std::size_t slot) -> const TPattern* {
                return static_cast<std::int32_t>(slot) < from.counts[kind][group]
                           ? &from.presets[kind][group][slot]
                           : nullptr;
            };
            // Slot by slot: this editor's change wins, else what the file holds now. A slot
            // emptied by one editor and kept by the other is left out, and the list closes up.
            TPresetList merged{};
            std::int32_t count = 0;
            for (std::size_t slot = 0; slot < PresetSlots; ++slot) {
                const TPattern* mine = slotOf(lists, slot);
                const TPattern* base = slotOf(saved, slot);
                const TPattern* disk = slotOf(onDisk, slot);
                const bool changedHere = !SamePreset(mine, base);
                if (changedHere && !SamePreset(disk, base) && !SamePreset(disk, mine))
                    ++conflicts;
                if (const TPattern* kept = changedHere ? mine : disk)
                    merged[static_cast<std::size_t>(count++)] = *kept;
            }
            lists.presets[kind][group] = merged;
            lists.counts[kind][group] = count;
        }
    }
    return conflicts;
}

void TTileset::WritePresets(TIniFile& info) const
{
    for (std::size_t kind = 0; kind < 2; ++kind) {
        for (std::size_t group = 0; group < 2; ++group) {
            const std::string_view section = PresetSectionNames[kind * 2 + group];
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
    TPresetLists merged = lists_;
    const int conflicts = MergePresets(merged, saved_, ReadPresetLists(info));
    const TPresetLists before = lists_;
    lists_ = merged;
    WritePresets(info);
    try {
        info.UpdateFile();
    } catch (...) {
        lists_ = before; // a failed write keeps the changes pending for the next try
        throw;
    }
    saved_ = lists_;
    PresetsModified = false;
    if (conflicts > 0 && listener_)
        listener_->TilesetNotice(std::to_string(conflicts) +
                                 (conflicts == 1 ? " preset was" : " presets were") +
                                 " also changed by another editor; this editor's version "
                                 "was saved.");
}

std::int32_t TTileset::AddPreset(const TPattern& pattern, TPresetKind kind, TPresetGroup group)
{
    std::int32_t& count = lists_.counts[Index(kind)][Index(group)];
    if (count >= PresetSlots)
        return -1;
    lists_.presets[Index(kind)][Index(group)][static_cast<std::size_t>(count)] = pattern;
    PresetsModified = true;
    return count++;
}

void TTileset::DeletePreset(TPresetKind kind, TPresetGroup group, std::int32_t slot)
{
    std::int32_t& count = lists_.counts[Index(kind)][Index(group)];
    if (slot < 0 || slot >= count)
        return;
    TPresetList& list = lists_.presets[Index(kind)][Index(group)];
    for (std::size_t i = static_cast<std::size_t>(slot); i + 1 < list.size(); ++i)
        list[i] = list[i + 1];
    list.back() = TPattern{};
    --count;
    PresetsModified = true;
}

std::int32_t TTileset::PresetSlotForKey(char key)
{
    const auto found = PresetKeys.find(key);
    return found == std::string_view::npos ? -1 : static_cast<std::int32_t>(found);
}

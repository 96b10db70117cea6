#include "game/archive.h"
#include "game/convert.h"
#include "game/ini_file.h"
#include "game/install_layout.h"
#include "gfx/file_io.h"
#include "tiles/tileset.h"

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

void TTileset::ReadTileInfo(const TIniFile& info)
{
    PredefinedTiles = {};
    WindowEdgeTiles = {};
    ItemTiles = {};
    presets_ = {};
    presetCounts_ = {};
    // Read straight into the tileset: an entry that is not a number stops here and keeps what
    // was read before it.
    ReadTileList(info, "Background", PredefinedTiles[0]);
    ReadTileList(info, "Foreground", PredefinedTiles[1]);
    ReadTileList(info, "Window_Edge", WindowEdgeTiles);
    ReadTileList(info, "Items", ItemTiles);
    for (std::size_t kind = 0; kind < 2; ++kind) {
        for (std::size_t group = 0; group < 2; ++group) {
            const auto values = info.ReadSectionValues(PresetSectionNames[kind * 2 + group]);
            const std::size_t count = std::min<std::size_t>(values.size(), PresetSlots);
            for (std::size_t slot = 0; slot < count; ++slot) {
                presets_[kind][group][slot] = ParsePreset(values[slot].second);
                ++presetCounts_[kind][group];
            }
        }
    }
}

void TTileset::WritePresets(TIniFile& info) const
{
    for (std::size_t kind = 0; kind < 2; ++kind) {
        for (std::size_t group = 0; group < 2; ++group) {
            const std::string_view section = PresetSectionNames[kind * 2 + group];
            info.EraseSection(section);
            for (std::int32_t slot = 0; slot < presetCounts_[kind][group]; ++slot)
                info.WriteString(
                    section, std::to_string(slot + 1),
                    FormatPreset(presets_[kind][group][static_cast<std::size_t>(slot)]));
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
    // The user's own copy; the first one starts as the installed copy, so its tiles stay.
    TIniFile info(InfoPath);
    const std::string shared = SharedInfoPath();
    if (!FileExists(InfoPath) && !shared.empty() && FileExists(shared)) {
        info = TIniFile::FromText(TIniFile(shared).ToText());
        info.SetFileName(InfoPath);
    }
    WritePresets(info);
    info.UpdateFile();
    // Only once written: a failed write keeps the changes pending for the next try.
    PresetsModified = false;
}

std::int32_t TTileset::AddPreset(const TPattern& pattern, TPresetKind kind, TPresetGroup group)
{
    std::int32_t& count = presetCounts_[Index(kind)][Index(group)];
    if (count >= PresetSlots)
        return -1;
    presets_[Index(kind)][Index(group)][static_cast<std::size_t>(count)] = pattern;
    PresetsModified = true;
    return count++;
}

void TTileset::DeletePreset(TPresetKind kind, TPresetGroup group, std::int32_t slot)
{
    std::int32_t& count = presetCounts_[Index(kind)][Index(group)];
    if (slot < 0 || slot >= count)
        return;
    TPresetList& list = presets_[Index(kind)][Index(group)];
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

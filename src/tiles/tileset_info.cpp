#include "game/archive.h"
#include "game/convert.h"
#include "game/ini_file.h"
#include "gfx/file_io.h"
#include "tiles/tileset.h"

#include <memory>
#include <vector>

namespace {

// "12.13.255" -> {12, 13, 255}; an empty value has no entries. A non-number throws.
std::vector<std::int32_t> SplitNumbers(const std::string& value)
{
    std::vector<std::int32_t> numbers;
    if (value.empty())
        return numbers;
    std::size_t start = 0;
    for (;;) {
        const auto stop = value.find('.', start);
        numbers.push_back(StrToInt(std::string_view(value).substr(start, stop - start)));
        if (stop == std::string::npos)
            return numbers;
        start = stop + 1;
    }
}

template <std::size_t N>
void ReadTileList(const TIniFile& info, std::string_view key, std::array<std::uint8_t, N>& tiles)
{
    const auto numbers = SplitNumbers(info.ReadString("Tiles", key, ""));
    for (std::size_t i = 0; i < N; ++i)
        tiles[i] = i < numbers.size() ? static_cast<std::uint8_t>(numbers[i]) : 0;
}

// "W.H.t..." with the tiles row by row. A value too short or too wide is an empty slot.
TPattern ParsePreset(const std::string& value)
{
    TPattern preset{};
    const auto numbers = SplitNumbers(value);
    if (numbers.size() < 2)
        return preset;
    const std::int32_t width = numbers[0], height = numbers[1];
    if (width < 0 || width > 8 || height < 0 || height > 8)
        return preset;
    preset.Width = static_cast<std::uint16_t>(width);
    preset.Height = static_cast<std::uint16_t>(height);
    for (std::int32_t k = 0; k < width * height && 2 + static_cast<std::size_t>(k) < numbers.size();
         ++k)
        preset.Tiles[static_cast<std::size_t>(k % width)][static_cast<std::size_t>(k / width)] =
            static_cast<std::uint8_t>(numbers[2 + static_cast<std::size_t>(k)]);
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
    PredefinedTiles = {};
    WindowEdgeTiles = {};
    ItemTiles = {};
    Presets = {};
    PresetCounts = {};
    InfoPath = InfoPathFor(archive_->Tilesets.at(static_cast<std::size_t>(TilesetIndex)).Name);
    if (InfoPath.empty() || !FileExists(InfoPath))
        return;

    // Parsed into a scratch copy: a value that is not a number leaves everything zero.
    const TIniFile info(InfoPath);
    auto loaded = std::make_unique<TTileset>();
    ReadTileList(info, "Background", loaded->PredefinedTiles[0]);
    ReadTileList(info, "Foreground", loaded->PredefinedTiles[1]);
    ReadTileList(info, "Window_Edge", loaded->WindowEdgeTiles);
    ReadTileList(info, "Items", loaded->ItemTiles);
    for (std::size_t kind = 0; kind < 2; ++kind) {
        for (std::size_t group = 0; group < 2; ++group) {
            const auto values = info.ReadSectionValues(PresetSectionNames[kind * 2 + group]);
            const std::size_t count = std::min<std::size_t>(values.size(), PresetSlots);
            for (std::size_t slot = 0; slot < count; ++slot)
                loaded->Presets[kind][group][slot] = ParsePreset(values[slot].second);
            loaded->PresetCounts[kind][group] = static_cast<std::int32_t>(count);
        }
    }
    PredefinedTiles = loaded->PredefinedTiles;
    WindowEdgeTiles = loaded->WindowEdgeTiles;
    ItemTiles = loaded->ItemTiles;
    Presets = loaded->Presets;
    PresetCounts = loaded->PresetCounts;
}

void TTileset::SavePresets()
{
    if (!PresetsModified || TilesetIndex == -1)
        return;
    if (InfoPath.empty()) {
        PresetsModified = false; // a tileset whose name cannot be a file keeps no presets
        return;
    }
    TIniFile info(InfoPath);
    for (std::size_t kind = 0; kind < 2; ++kind) {
        for (std::size_t group = 0; group < 2; ++group) {
            const std::string_view section = PresetSectionNames[kind * 2 + group];
            info.EraseSection(section);
            for (std::int32_t slot = 0; slot < PresetCounts[kind][group]; ++slot)
                info.WriteString(
                    section, std::to_string(slot + 1),
                    FormatPreset(Presets[kind][group][static_cast<std::size_t>(slot)]));
        }
    }
    info.UpdateFile();
    // Only once written: a failed write keeps the changes pending for the next try.
    PresetsModified = false;
}

std::int32_t TTileset::AddPreset(const TPattern& pattern, int kind, int group)
{
    std::int32_t& count =
        PresetCounts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(group)];
    if (count >= PresetSlots)
        return -1;
    Presets[static_cast<std::size_t>(kind)][static_cast<std::size_t>(group)]
           [static_cast<std::size_t>(count)] = pattern;
    PresetsModified = true;
    return count++;
}

void TTileset::DeletePreset(int kind, int group, std::int32_t slot)
{
    std::int32_t& count =
        PresetCounts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(group)];
    if (slot < 0 || slot >= count)
        return;
    TPresetList& list = Presets[static_cast<std::size_t>(kind)][static_cast<std::size_t>(group)];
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

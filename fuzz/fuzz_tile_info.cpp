// The tile information and preset reader, and the writer: what is saved loads back the same.
#include "fuzz_support.h"
#include "game/archive.h"
#include "gfx/errors.h"
#include "tiles/tileset.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteScratch("tilesets/Fuzz.ini", AsText(data, size));
    static TArchive archive;
    archive.Tilesets = {{"Fuzz", 0, 0}};
    TTileset tileset;
    tileset.Init(archive, ScratchFolder());
    tileset.TilesetIndex = 0;
    try {
        tileset.LoadTileInfo();
    } catch (const EConvertError&) {
        return 0;
    }
    const auto presets = tileset.Presets;
    const auto counts = tileset.PresetCounts;
    tileset.PresetsModified = true;
    tileset.SavePresets();
    tileset.LoadTileInfo();
    if (tileset.PresetCounts != counts ||
        std::memcmp(&tileset.Presets, &presets, sizeof presets) != 0)
        std::abort();
    return 0;
}

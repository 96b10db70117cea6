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
    const TTileset before = tileset;
    tileset.PresetsModified = true;
    tileset.SavePresets();
    tileset.LoadTileInfo();
    for (auto kind : {TPresetKind::Pattern, TPresetKind::Block})
        for (auto group : {TPresetGroup::Background, TPresetGroup::Foreground})
            if (tileset.PresetCount(kind, group) != before.PresetCount(kind, group) ||
                std::memcmp(&tileset.Presets(kind, group), &before.Presets(kind, group),
                            sizeof(TTileset::TPresetList)) != 0)
                std::abort();
    return 0;
}

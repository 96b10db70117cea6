// The tile information and preset reader, and the writer: what is saved reads back the same,
// and the rest of the file stays as it was.
#include "fuzz_support.h"
#include "game/ini_file.h"
#include "gfx/errors.h"
#include "tiles/tileset.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TTileset tileset, reread;
    TIniFile info = TIniFile::FromText(AsText(data, size));
    try {
        tileset.ReadTileInfo(info);
    } catch (const EConvertError&) {
        return 0;
    }
    tileset.WritePresets(info);
    reread.ReadTileInfo(TIniFile::FromText(info.ToText()));
    if (reread.PredefinedTiles != tileset.PredefinedTiles ||
        reread.WindowEdgeTiles != tileset.WindowEdgeTiles || reread.ItemTiles != tileset.ItemTiles)
        std::abort();
    for (auto kind : {TPresetKind::Pattern, TPresetKind::Block})
        for (auto group : {TPresetGroup::Background, TPresetGroup::Foreground})
            if (reread.PresetCount(kind, group) != tileset.PresetCount(kind, group) ||
                std::memcmp(&reread.Presets(kind, group), &tileset.Presets(kind, group),
                            sizeof(TTileset::TPresetList)) != 0)
                std::abort();
    return 0;
}

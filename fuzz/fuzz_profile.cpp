// The version profile loader: a malformed profile throws the conversion error and changes
// nothing; anything else fills the tables.
#include "fuzz_support.h"
#include "game/archive.h"
#include "game/ini_file.h"
#include "gfx/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TArchive archive;
    try {
        archive.LoadVersionProfile(TIniFile::FromText(AsText(data, size)));
    } catch (const EConvertError&) {
        if (archive.TilesetCount() != 0 || archive.LevelCount() != 0)
            std::abort(); // all or nothing
        return 0;
    }
    for (int number = -1; number < 45; ++number)
        archive.GetSpriteSetName(number);
    for (int tileset = -1; tileset < 3; ++tileset)
        archive.FindLevelForTileset(tileset);
    return 0;
}

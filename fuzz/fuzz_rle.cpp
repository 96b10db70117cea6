// The run-length tileset decoder, directly and through the archive with fuzzed offsets and
// sizes: data past the archive is an I/O error, never a read past a buffer.
#include "fuzz_support.h"
#include "game/archive.h"
#include "gfx/errors.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TBitmap32 bitmap(TilesetImageWidth, TilesetImageHeight);
    DecodeRunLengthImage(data, size, TArchive::BlackPalette(), bitmap);
    if (size < 8)
        return 0;

    std::int32_t offset = 0, stored = 0;
    std::memcpy(&offset, data, 4);
    std::memcpy(&stored, data + 4, 4);
    TArchive archive;
    archive.ArchivePath = "ZARBO.DAT";
    archive.HoldInMemory({data + 8, data + size});
    archive.Tilesets = {{"Fuzz", offset, stored}};
    try {
        archive.DecodeTileset(bitmap, 0);
    } catch (const EInOutError&) {
    }
    return 0;
}

// The custom tileset image loader: any bytes give a picture or the I/O error.
#include "fuzz_support.h"
#include "gfx/errors.h"
#include "gfx/image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const TBitmap32 picture = DecodeBmp(std::string(AsText(data, size)), "fuzz.bmp");
        if (picture.Width() <= 0 || picture.Height() <= 0)
            std::abort();
    } catch (const EInOutError&) {
    }
    return 0;
}

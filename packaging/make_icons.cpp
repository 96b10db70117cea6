// Draws the editor's icon, our own pixel art, into PNG files of the usual sizes:
// make_icons OUTPUT_FOLDER writes OUTPUT_FOLDER/<size>.png for each size.

#include "gfx/bitmap.h"
#include "gfx/image_file.h"

#include <array>
#include <iostream>
#include <string>

namespace {

// A gold Z on a blue tile with a dark rim, 16 x 16.
constexpr std::array<const char*, 16> Art = {
    "KKKKKKKKKKKKKKKK", "KBBBBBBBBBBBBBBK", "KBGGGGGGGGGGGGBK", "KBGYYYYYYYYYYGBK",
    "KBGGGGGGGGYYYGBK", "KBBBBBBBBYYYGBBK", "KBBBBBBBYYYGBBBK", "KBBBBBBYYYGBBBBK",
    "KBBBBBYYYGBBBBBK", "KBBBBYYYGBBBBBBK", "KBBBYYYGBBBBBBBK", "KBGYYYGGGGGGGGBK",
    "KBGYYYYYYYYYYGBK", "KBGGGGGGGGGGGGBK", "KBBBBBBBBBBBBBBK", "KKKKKKKKKKKKKKKK"};

TPixel Colour(char code)
{
    switch (code) {
    case 'K':
        return RGBPixel(0x1A, 0x12, 0x30);
    case 'B':
        return RGBPixel(0x3A, 0x4E, 0xA8);
    case 'G':
        return RGBPixel(0xB0, 0x70, 0x10);
    default:
        return RGBPixel(0xFF, 0xD8, 0x30);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_icons OUTPUT_FOLDER\n";
        return 2;
    }
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const int scale = size / 16;
        TBitmap32 icon(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                icon.SetPixel(x, y, Colour(Art[static_cast<std::size_t>(y / scale)]
                                              [static_cast<std::size_t>(x / scale)]));
        SaveImageFile(icon, std::string(argv[1]) + "/" + std::to_string(size) + ".png");
    }
    return 0;
}

#pragma once

#include "gfx/bitmap.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A PNG file written row by row as a picture is drawn, never held whole (libpng: progressive
// row writing with the filter and compression chosen for drawn pictures). Indexed when the
// picture's colours are given as a palette of at most 256, else RGB. All or nothing: the file
// appears only when Commit succeeds.
class TPngStream
{
public:
    // A pixel that is not in the palette of an indexed stream: write the picture as RGB.
    struct EColourNotInPalette : std::runtime_error
    {
        EColourNotInPalette() : std::runtime_error("a colour is not in the palette") {}
    };

    // An empty palette means RGB. Throws EInOutError when the file cannot be made.
    TPngStream(const std::string& path, int width, int height, std::vector<TPixel> palette);
    TPngStream(const TPngStream&) = delete;
    TPngStream& operator=(const TPngStream&) = delete;
    ~TPngStream();

    // The next rows of the picture, top to bottom, from the top rows of bitmap (as wide as the
    // picture).
    void WriteRows(const TBitmap32& bitmap, int rowCount);
    void Commit();

    struct TState; // what libpng's callbacks reach

private:
    [[noreturn]] void Fail();

    std::unique_ptr<TState> state_;
};

// Reads a PNG file whole (any colour type libpng reads), for checking what was written.
TBitmap32 ReadPngFile(const std::string& path);

#pragma once

#include "gfx/bitmap.h"

#include <string>

// A Windows BMP file of the image at 1, 4, 8, 24 or 32 bits per pixel, uncompressed, bottom-up
// as most programs write them. For 1 to 8 bits the image must use few enough colours.
std::string MakeBmp(const TBitmap32& image, int bitsPerPixel);

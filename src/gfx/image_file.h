#pragma once

#include "gfx/bitmap.h"

#include <string>

// Reads a Windows BMP picture of any common depth (1, 4, 8, 16, 24 or 32 bits per pixel,
// uncompressed) into a bitmap. Throws EInOutError naming the file when it cannot be read or is
// not such a picture.
TBitmap32 LoadBmpFile(const std::string& path);

// The same from bytes already in memory; fileName only names the source in errors.
TBitmap32 DecodeBmp(const std::string& bytes, const std::string& fileName);

#pragma once

#include "gfx/bitmap.h"

#include <string>

// Reads a Windows BMP picture of any common depth (1, 4, 8, 16, 24 or 32 bits per pixel,
// uncompressed) into a bitmap. Throws EInOutError naming the file when it cannot be read or is
// not such a picture.
TBitmap32 LoadBmpFile(const std::string& path);

// The same from bytes already in memory; fileName only names the source in errors.
TBitmap32 DecodeBmp(const std::string& bytes, const std::string& fileName);

// Writes the bitmap as a 24-bit Windows BMP file, or as PNG when the name ends in ".png"
// (any case); all or nothing. Throws EInOutError naming the file.
void SaveImageFile(const TBitmap32& bitmap, const std::string& path);
bool IsPngFileName(const std::string& path);
bool IsBmpFileName(const std::string& path);

// The pieces of a 24-bit bottom-up BMP file, for pictures written strip by strip: the 54-byte
// header, then every row from the bottom up, each as AppendBmpRow gives it.
std::string BmpHeader(int width, int height);
void AppendBmpRow(std::string& out, const TPixel* row, int width);

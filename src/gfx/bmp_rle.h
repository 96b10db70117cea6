#pragma once

#include "gfx/bitmap.h"

#include <optional>
#include <string>

// Run-length compressed BMP pictures (8 and 4 bits per pixel), which paint programs offer as an
// option and the general decoder does not read. Nothing when the file is not one of them;
// EInOutError naming fileName when it is and cannot be read. Pixels the runs skip stay in the
// colour of palette entry 0.
std::optional<TBitmap32> DecodeRleBmp(const std::string& bytes, const std::string& fileName);

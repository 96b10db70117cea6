#pragma once

// Debian's stb_image, limited to what the editor reads: BMP pictures. The implementation is
// compiled once, in stb_image_impl.cpp.
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384 // a tileset is 320 x 200; refuse absurd sizes before allocating
#include <stb/stb_image.h>

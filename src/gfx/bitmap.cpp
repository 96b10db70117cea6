/*
 * Stores pixels as one contiguous block of rows; resizing builds a second bitmap, copies the
 * shared corner and moves it into place.
 */
#include "gfx/bitmap.h"

#include <algorithm>
#include <stdexcept>

TBitmap32::TBitmap32(int width, int height, TPixel fill)
{
    Reset(width, height, fill);
}

void TBitmap32::Reset(int width, int height, TPixel fill)
{
    // Checked before anything changes: cast to size_t, a negative size would turn into a huge one.
    if (width < 0 || height < 0)
        throw std::invalid_argument("negative bitmap size");
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

void TBitmap32::SetSize(int width, int height)
{
    if (width == width_ && height == height_)
        return;
    TBitmap32 resized(width, height);
    const int sharedWidth = std::min(width, width_);
    const int sharedHeight = std::min(height, height_);
    for (int y = 0; y < sharedHeight; ++y)
        std::copy_n(Row(y), sharedWidth, resized.Row(y));
    *this = std::move(resized);
}

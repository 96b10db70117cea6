/*
 * Checks how colour channels are packed into a pixel and which pixels a bitmap keeps when it is
 * resized.
 */
#include "gfx/bitmap.h"

#include <gtest/gtest.h>

TEST(Bitmap, PixelLayoutIsQtRgb32)
{
    EXPECT_EQ(RGBPixel(0x12, 0x34, 0x56), 0xFF123456u);
    EXPECT_EQ(RedOf(0xFF123456u), 0x12);
    EXPECT_EQ(GreenOf(0xFF123456u), 0x34);
    EXPECT_EQ(BlueOf(0xFF123456u), 0x56);
}

TEST(Bitmap, ResizeKeepsSharedAreaAndBlackensNewPixels)
{
    TBitmap32 bitmap(3, 2, RGBPixel(1, 2, 3));
    bitmap.SetPixel(2, 1, RGBPixel(9, 9, 9));

    bitmap.SetSize(4, 3);

    ASSERT_EQ(bitmap.Width(), 4);
    ASSERT_EQ(bitmap.Height(), 3);
    EXPECT_EQ(bitmap.Stride(), 4);
    EXPECT_EQ(bitmap.Pixel(0, 0), RGBPixel(1, 2, 3));
    // The old bottom right corner: rows are now 4 pixels long, so it survives only if rows are
    // copied one by one.
    EXPECT_EQ(bitmap.Pixel(2, 1), RGBPixel(9, 9, 9));
    EXPECT_EQ(bitmap.Pixel(3, 0), BlackPixel);
    EXPECT_EQ(bitmap.Pixel(0, 2), BlackPixel);

    bitmap.SetSize(1, 1);
    EXPECT_EQ(bitmap.Pixel(0, 0), RGBPixel(1, 2, 3));
}

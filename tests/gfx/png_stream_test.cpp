/*
 * Feeds a 5 by 6 picture to the PNG stream in strips, with and without a palette, and compares the
 * committed file read back. Two streams that cannot finish then go out of scope, and the folder
 * must be empty after them.
 */
#include "gfx/errors.h"
#include "gfx/png_stream.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

// Rows given a few at a time make one picture; an unforeseen colour or a missing row leaves no
// file behind.
TEST(PngStream, RowsWrittenInPiecesMakeOnePictureAllOrNothing)
{
    TempFolder folder;
    TBitmap32 picture(5, 6);
    // All 30 pixels differ, so a swapped row or column shows.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x)
            picture.SetPixel(
                x, y,
                RGBPixel(static_cast<std::uint8_t>(40 * x), 7, static_cast<std::uint8_t>(30 * y)));
    auto writeRows = [&](TPngStream& png, int from, int count) {
        TBitmap32 strip(5, count);
        for (int y = 0; y < count; ++y)
            for (int x = 0; x < 5; ++x)
                strip.SetPixel(x, y, picture.Pixel(x, from + y));
        png.WriteRows(strip, count);
    };
    std::vector<TPixel> palette;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x)
            palette.push_back(picture.Pixel(x, y));
    for (const bool indexed : {true, false}) {
        TPngStream png(folder / "p.png", 5, 6, indexed ? palette : std::vector<TPixel>{});
        writeRows(png, 0, 2);
        writeRows(png, 2, 4);
        png.Commit();
        EXPECT_TRUE(ReadPngFile(folder / "p.png") == picture) << indexed;
        // Byte 25 of a PNG is the colour type, after the 8-byte signature, 8 bytes of chunk
        // header, two 4-byte sizes and the bit depth: 3 is indexed, 2 truecolour.
        EXPECT_EQ(folder.Read("p.png")[25], indexed ? 3 : 2);
    }

    // The picture committed above would make the exists check fail.
    std::filesystem::remove(folder / "p.png");
    {
        TPngStream png(folder / "p.png", 5, 6, {picture.Pixel(0, 0)});
        // Pixel (0, 0) matches the palette's one colour; (1, 0) has red 40 and does not.
        EXPECT_THROW(writeRows(png, 0, 1), TPngStream::EColourNotInPalette);
    }
    {
        TPngStream png(folder / "p.png", 5, 6, {});
        writeRows(png, 0, 5);
        EXPECT_THROW(png.Commit(), std::logic_error);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "p.png"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              0)
        << "no temporary file is left either";
    EXPECT_THROW(ReadPngFile(folder / "p.png"), EInOutError);
}

#include "game/archive.h"
#include "gfx/errors.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// Palette index i is the colour (i, i, i) but for index 0, which is a marker colour, so pixels
// that the data did not reach stay recognisable.
TPalette GreyPalette()
{
    TPalette palette;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        palette[i] = RGBPixel(level, level, level);
    }
    return palette;
}

constexpr TPixel Untouched = RGBPixel(1, 2, 3);

// Decodes header + data into a bitmap filled with Untouched; returns the bitmap.
TBitmap32 Decode(const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> stored(TilesetHeaderBytes + data.size(), 0xEE);
    std::copy(data.begin(), data.end(), stored.begin() + TilesetHeaderBytes);
    TBitmap32 bitmap(TilesetImageWidth, TilesetImageHeight, Untouched);
    DecodeRunLengthImage(stored.data(), stored.size(), GreyPalette(), bitmap);
    return bitmap;
}

// Number of pixels from the top-left, row by row, before the first untouched one.
int PaintedPixels(const TBitmap32& bitmap)
{
    int count = 0;
    while (count < 64000 && bitmap.Data()[count] != Untouched)
        ++count;
    return count;
}

TPixel Grey(int level)
{
    return RGBPixel(static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level),
                    static_cast<std::uint8_t>(level));
}

} // namespace

TEST(RunLength, RunsAndSinglePixels)
{
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> data;
        std::vector<int> indexes; // expected colours of the painted pixels, in order
    } cases[] = {
        {"a run of three", {195, 5}, {5, 5, 5}},
        {"a run of one with a high index", {193, 200}, {200}},
        {"a plain byte of 191", {191}, {191}},
        {"a run of length zero paints nothing", {192, 7, 9}, {9}},
        {"a run byte with no index byte left", {10, 195}, {10}},
        {"mixed", {1, 194, 250, 2}, {1, 250, 250, 2}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const TBitmap32 bitmap = Decode(each.data);
        ASSERT_EQ(PaintedPixels(bitmap), static_cast<int>(each.indexes.size()));
        for (std::size_t i = 0; i < each.indexes.size(); ++i)
            EXPECT_EQ(bitmap.Data()[i], Grey(each.indexes[i]));
    }
}

TEST(RunLength, RunsCrossRowEnds)
{
    std::vector<std::uint8_t> data(315, 4); // x = 0..314 of row 0
    data.insert(data.end(), {202, 9});      // a run of 10
    const TBitmap32 bitmap = Decode(data);
    EXPECT_EQ(bitmap.Pixel(314, 0), Grey(4));
    EXPECT_EQ(bitmap.Pixel(315, 0), Grey(9));
    EXPECT_EQ(bitmap.Pixel(319, 0), Grey(9));
    EXPECT_EQ(bitmap.Pixel(4, 1), Grey(9));
    EXPECT_EQ(bitmap.Pixel(5, 1), Untouched);
}

TEST(RunLength, StopsAtTheLastPixelOrTheEndOfData)
{
    // 1100 runs of 63 describe 69,300 pixels: only 64,000 exist.
    std::vector<std::uint8_t> tooMuch;
    for (int i = 0; i < 1100; ++i)
        tooMuch.insert(tooMuch.end(), {255, 7});
    const TBitmap32 full = Decode(tooMuch);
    EXPECT_EQ(PaintedPixels(full), 64000);
    EXPECT_EQ(full.Pixel(319, 199), Grey(7));

    const TBitmap32 partial = Decode(std::vector<std::uint8_t>(1000, 3));
    EXPECT_EQ(PaintedPixels(partial), 1000);
}

TEST(ArchiveGraphics, PaletteAndTilesetFromTheArchive)
{
    TempFolder folder;
    std::vector<std::uint8_t> file(100, 0);
    std::vector<std::uint8_t> palette(768, 0);
    palette[3 * 9 + 0] = 63;
    palette[3 * 9 + 1] = 0;
    palette[3 * 9 + 2] = 32;
    file.insert(file.end(), palette.begin(), palette.end());
    const std::int32_t imageOffset = static_cast<std::int32_t>(file.size());
    file.insert(file.end(), TilesetHeaderBytes, 0);
    file.insert(file.end(), {194, 9, 9});
    const std::int32_t imageSize = static_cast<std::int32_t>(file.size()) - imageOffset;

    TArchive archive;
    archive.ArchivePath = folder.Write("ZARBO.DAT", file);
    archive.PaletteOffset = 100;
    archive.Tilesets.push_back({"Castle", imageOffset, imageSize});
    archive.ReadPalette();
    EXPECT_EQ(archive.Palette[9], RGBPixel(252, 0, 128));
    EXPECT_EQ(archive.Palette[8], RGBPixel(0, 0, 0));

    TBitmap32 bitmap(1, 1, Untouched);
    archive.DecodeTileset(bitmap, 0);
    ASSERT_EQ(bitmap.Width(), 320);
    ASSERT_EQ(bitmap.Height(), 200);
    EXPECT_EQ(bitmap.Pixel(0, 0), RGBPixel(252, 0, 128));
    EXPECT_EQ(bitmap.Pixel(2, 0), RGBPixel(252, 0, 128));
    EXPECT_EQ(bitmap.Pixel(3, 0), BlackPixel); // new pixels of the resized bitmap

    // An entry reaching past the end of the archive: the bitmap is resized, nothing decoded.
    archive.Tilesets.push_back({"Broken", imageOffset, imageSize + 1});
    TBitmap32 other(2, 2, Untouched);
    EXPECT_THROW(archive.DecodeTileset(other, 1), EInOutError);
    EXPECT_EQ(other.Width(), 320);
    EXPECT_EQ(other.Pixel(0, 0), Untouched);
}

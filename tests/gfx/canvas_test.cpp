/*
 * Checks a canvas by drawing on small bitmaps and reading the pixels back. A canvas writes
 * straight into the bitmap it was built on, so a test can look at the bitmap after a call with no
 * closing step. Simple shapes are compared with pictures spelled out as text; tiles, lines and
 * clips are compared pixel by pixel with values the test works out itself or with a second
 * drawing. Right and bottom edges of frames, fills and clips are exclusive, and whatever falls
 * outside the bitmap is dropped.
 */
#include "gfx/bitmap_font.h"
#include "gfx/canvas.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr TPixel Paper = RGBPixel(255, 255, 255);
constexpr TPixel Ink = RGBPixel(10, 20, 30);

// The pixels of a bitmap as text, '#' for ink and '.' for paper.
std::string Picture(const TBitmap32& bitmap)
{
    std::string text;
    for (int y = 0; y < bitmap.Height(); ++y) {
        // A third colour becomes '?', which no expected picture contains, so a wrong colour fails
        // the comparison instead of passing for paper.
        for (int x = 0; x < bitmap.Width(); ++x)
            text += bitmap.Pixel(x, y) == Ink ? '#' : bitmap.Pixel(x, y) == Paper ? '.' : '?';
        text += '\n';
    }
    return text;
}

} // namespace

TEST(Canvas, OutlinesLeaveTheInsideAlone)
{
    TBitmap32 bitmap(7, 6, Paper);
    TCanvas canvas(bitmap);
    // Edges 6 and 5 are exclusive: the frame covers columns 1 to 5 and rows 1 to 4.
    canvas.FrameRect(1, 1, 6, 5, Ink);
    EXPECT_EQ(Picture(bitmap), ".......\n"
                               ".#####.\n"
                               ".#...#.\n"
                               ".#...#.\n"
                               ".#####.\n"
                               ".......\n");

    TBitmap32 thick(6, 6, Paper);
    // A pen of 2 thickens the frame inwards, leaving a hole of 2 x 2 in the 6 x 6 square.
    TCanvas(thick).FrameRect(0, 0, 6, 6, Ink, 2);
    EXPECT_EQ(Picture(thick), "######\n######\n##..##\n##..##\n######\n######\n");

    TBitmap32 dotted(8, 3, Paper);
    // Each side runs two pixels on, two off from its own top or left end, and gaps paint nothing.
    // So (7, 0) is ink from the right side although the top side has a gap there, while (7, 2) is
    // a gap in both sides.
    TCanvas(dotted).FrameRect(0, 0, 8, 3, Ink, 1, true);
    EXPECT_EQ(Picture(dotted), "##..##.#\n#......#\n##..##..\n");
}

TEST(Canvas, LinesAndClipping)
{
    TBitmap32 bitmap(5, 4, Paper);
    TCanvas canvas(bitmap);
    canvas.VerticalLine(0, 0, 4, Ink, 2); // the column before 0 is outside
    // A pen of 2 adds the row before the given one, so rows 2 and 3 are filled.
    canvas.HorizontalLine(-3, 9, 3, Ink, 2);
    canvas.FillRect(4, -5, 20, 1, Ink);
    EXPECT_EQ(Picture(bitmap), "#...#\n#....\n#####\n#####\n");
}

TEST(Canvas, BackwardDiagonalHatchKeepsThePixelsBetween)
{
    TBitmap32 bitmap(10, 3, Paper);
    // The hatch pixels seen here all have x + y = 7, so the line moves one column left with each
    // row down.
    TCanvas(bitmap).Hatch(1, 0, 10, 3, Ink);
    EXPECT_EQ(Picture(bitmap), ".......#..\n......#...\n.....#....\n");
}

TEST(Canvas, TilesAreDoubledAndNeverReadPastTheSource)
{
    TBitmap32 source(20, 16, Paper);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
            source.SetPixel(
                x, y, RGBPixel(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7));
    TBitmap32 target(40, 40, Paper);
    // A tile is 16 x 16 source pixels, drawn as 32 x 32. This one starts at (8, 4) and would need
    // columns 8 to 23 and rows 4 to 19 of a source of 20 x 16.
    TCanvas(target).DrawTileDoubled(source, 8, 4, 2, 3); // columns 20..23 lie outside the source
    EXPECT_EQ(target.Pixel(2, 3), RGBPixel(8, 4, 7));
    EXPECT_EQ(target.Pixel(3, 4), RGBPixel(8, 4, 7));
    EXPECT_EQ(target.Pixel(4, 3), RGBPixel(9, 4, 7));
    // Offset (23, 2) halves to (11, 1), which is source pixel (19, 5), in the last existing
    // column; offset 24 is the first to fall outside.
    EXPECT_EQ(target.Pixel(2 + 23, 3 + 2), RGBPixel(19, 5, 7));
    EXPECT_EQ(target.Pixel(2 + 24, 3), BlackPixel);
    EXPECT_EQ(target.Pixel(2 + 31, 3 + 31), BlackPixel); // row 16 of the source is outside too
    // Columns 2 to 33 and rows 3 to 34 belong to the tile, so these two are the first pixels past
    // it.
    EXPECT_EQ(target.Pixel(34, 3), Paper);
    EXPECT_EQ(target.Pixel(2, 35), Paper);

    TBitmap32 corner(10, 10, Paper); // a destination partly outside the canvas
    // Only the last two target columns of the tile are visible: x 0 is offset 30, source column
    // 15, and x 2 is already past the tile.
    TCanvas(corner).DrawTileDoubled(source, 0, 0, -30, 5);
    EXPECT_EQ(corner.Pixel(0, 5), RGBPixel(15, 0, 7));
    EXPECT_EQ(corner.Pixel(2, 5), Paper);
}

// Tiles 240 to 253 of a 320 x 200 tileset reach below the image; drawn at any edge of the
// target, every pixel is the doubled source pixel, black past the source, untouched past the
// target.
TEST(Canvas, TilesBelowTheTilesetImageDrawnAtEveryEdge)
{
    TBitmap32 tileset(320, 200, Paper);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            tileset.SetPixel(
                x, y, RGBPixel(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 1));
    const struct
    {
        // Tile number in rows of 20, then the target position. The last two positions lie wholly
        // right of and wholly below the target of 100 x 70, so nothing may be drawn.
        int tile, x, y;
    } cases[] = {
        {0, 8, 8},     {240, 8, 8},     {253, 8, 8},   {240, 84, 8}, {253, 8, 52},
        {253, 84, 52}, {247, -16, -16}, {240, 100, 2}, {253, 2, 70},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE("tile " + std::to_string(each.tile) + " at " + std::to_string(each.x) + "," +
                     std::to_string(each.y));
        // Tile 253 is column 13 of row 12, at (208, 192): its first 8 source rows exist, the other
        // 8 are below the image.
        const int sourceX = each.tile % 20 * 16, sourceY = each.tile / 20 * 16;
        TBitmap32 target(100, 70, Paper);
        TCanvas(target).DrawTileDoubled(tileset, sourceX, sourceY, each.x, each.y);
        int mismatches = 0;
        for (int ty = 0; ty < target.Height(); ++ty) {
            for (int tx = 0; tx < target.Width(); ++tx) {
                const int dx = tx - each.x, dy = ty - each.y;
                TPixel expected = Paper;
                // The range is tested before halving, because -1 / 2 is 0 in C++ and would pass
                // for the tile's first column.
                if (dx >= 0 && dx < 32 && dy >= 0 && dy < 32) {
                    const int sx = sourceX + dx / 2, sy = sourceY + dy / 2;
                    expected = sy < tileset.Height() ? tileset.Pixel(sx, sy) : BlackPixel;
                }
                // Counted rather than checked one by one, so a broken case reports a single
                // failure instead of up to 7000.
                mismatches += target.Pixel(tx, ty) != expected;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(Canvas, CopyWithinOneBitmapMovesPixelsBothWays)
{
    TBitmap32 bitmap(6, 1, Paper);
    for (int x = 0; x < 6; ++x)
        bitmap.SetPixel(x, 0, RGBPixel(static_cast<std::uint8_t>(x), 0, 0));
    // Source columns 0 to 3 overlap target columns 2 to 5. Copying from the left would overwrite 2
    // and 3 before they are read and give 0, 1, 0, 1.
    TCanvas(bitmap).CopyRect(2, 0, bitmap, 0, 0, 4, 1);
    for (int x = 2; x < 6; ++x)
        EXPECT_EQ(RedOf(bitmap.Pixel(x, 0)), x - 2);

    TBitmap32 column(1, 6, Paper);
    for (int y = 0; y < 6; ++y)
        column.SetPixel(0, y, RGBPixel(static_cast<std::uint8_t>(y), 0, 0));
    TCanvas(column).CopyRect(0, 2, column, 0, 0, 1, 4); // downwards: rows overlap
    for (int y = 2; y < 6; ++y)
        EXPECT_EQ(RedOf(column.Pixel(0, y)), y - 2);
    // The column now holds 0, 1, 0, 1, 2, 3. Six rows are asked for from row 3 but only three
    // exist; row 0 receives the 1 of row 3.
    TCanvas(column).CopyRect(0, 0, column, 0, 3, 1, 6); // upwards
    EXPECT_EQ(RedOf(column.Pixel(0, 0)), 1);
}

TEST(Canvas, TextHasATransparentBackground)
{
    TBitmap32 bitmap(13, 8, Paper);
    bitmap.SetPixel(0, 0, RGBPixel(1, 1, 1));
    TCanvas(bitmap).TextOut(0, 0, "T1", Ink);
    EXPECT_EQ(bitmap.Pixel(0, 0), Ink);
    EXPECT_EQ(bitmap.Pixel(0, 1), Paper); // 'T' has ink only in its top row at the left
    EXPECT_EQ(bitmap.Pixel(2, 6), Ink);   // the stem of 'T'
    EXPECT_EQ(bitmap.Pixel(8, 1), Ink);   // '1' starts at x 6
    // Five characters, each 6 pixels wide.
    EXPECT_EQ(BitmapFont::TextWidth("Start"), 30);
    // A character without a glyph of its own is shown as a question mark.
    EXPECT_EQ(BitmapFont::Glyph('\x01'), BitmapFont::Glyph('?'));
}

// A line is the same pixels whether drawn whole or strip by strip (a picture is written a row
// of cells at a time), both ends included, wherever it starts and ends.
TEST(Canvas, LinesDrawnInStripsAreTheSameLine)
{
    const struct
    {
        int x0, y0, x1, y1, pen;
    } lines[] = {{3, 4, 90, 50, 1},      {90, 2, 5, 57, 2},   {-40, 30, 140, 31, 2},
                 {50, -100, 52, 200, 1}, {10, 10, 10, 10, 3}, {0, 59, 99, 0, 2}};
    for (const auto& line : lines) {
        SCOPED_TRACE(testing::Message()
                     << line.x0 << "," << line.y0 << " to " << line.x1 << "," << line.y1);
        TBitmap32 whole(100, 60, Paper);
        TCanvas(whole).Line(line.x0, line.y0, line.x1, line.y1, Ink, line.pen);
        // Lines that start outside the bitmap have no first pixel to check.
        if (line.x0 >= 0 && line.y0 >= 0 && line.x0 < 100 && line.y0 < 60) {
            EXPECT_EQ(whole.Pixel(line.x0, line.y0), Ink);
        }
        for (int top = 0; top < 60; top += 10) {
            TBitmap32 strip(100, 10, Paper);
            // Shifting the line up by top puts its ends outside most strips. Clipping must not
            // restart the rounding at the strip's border, or the pieces would be a pixel off.
            TCanvas(strip).Line(line.x0, line.y0 - top, line.x1, line.y1 - top, Ink, line.pen);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 100; ++x)
                    ASSERT_EQ(strip.Pixel(x, y), whole.Pixel(x, top + y)) << x << "," << top + y;
        }
    }
}

// Every thin line is exactly the pixels of the rounding rule: along its main axis a, the
// cross coordinate is b0 + floor((2 db (a - a0) + da) / (2 da)), whichever end is given first
// and however much of it lies outside the bitmap.
TEST(Canvas, ThinLinesFollowTheRoundingRuleExactly)
{
    // The fixed seed repeats the same lines on every run with a given standard library.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(-80, 180);
    for (int n = 0; n < 400; ++n) {
        const int x0 = coordinate(random), y0 = coordinate(random) / 2;
        const int x1 = coordinate(random), y1 = coordinate(random) / 2;
        SCOPED_TRACE(testing::Message() << x0 << "," << y0 << " to " << x1 << "," << y1);
        TBitmap32 drawn(100, 60, Paper), expected(100, 60, Paper);
        TCanvas(drawn).Line(x0, y0, x1, y1, Ink);
        // The main axis is the longer one, so the line has exactly one pixel for each step along
        // it; a tie counts as wide.
        const bool wide = std::abs(x1 - x0) >= std::abs(y1 - y0);
        int a0 = wide ? x0 : y0, b0 = wide ? y0 : x0, a1 = wide ? x1 : y1, b1 = wide ? y1 : x1;
        if (a0 > a1) {
            std::swap(a0, a1);
            std::swap(b0, b1);
        }
        // At least 1, so that a line of a single point does not divide by zero; it then gives b =
        // b0.
        const long long da = std::max(a1 - a0, 1), db = b1 - b0;
        for (int a = a0; a <= a1; ++a) {
            const long long twice = 2 * db * (a - a0) + da;
            // Division in C++ rounds towards zero, so negative values need their own branch to get
            // the floor. From (0, 0) to (4, -3), step 1 has twice = -6 + 4 = -2 and gives -((2 +
            // 7) / 8) = -1, where plain division would give 0.
            const long long b =
                b0 + (twice >= 0 ? twice / (2 * da) : -((-twice + 2 * da - 1) / (2 * da)));
            const long long x = wide ? a : b, y = wide ? b : a;
            if (x >= 0 && y >= 0 && x < 100 && y < 60)
                expected.SetPixel(static_cast<int>(x), static_cast<int>(y), Ink);
        }
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(drawn.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
    }
}

// With a clip rectangle, every drawing gives exactly the pixels it gives without one, inside
// the rectangle, and touches nothing outside it.
TEST(Canvas, AClipKeepsEveryDrawingInsideItsRectangle)
{
    TBitmap32 tiles(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            tiles.SetPixel(x, y, RGBPixel(static_cast<std::uint8_t>(8 * x), 0, 1));
    const std::function<void(TCanvas&)> drawings[] = {
        [](TCanvas& c) { c.FillRect(-5, 3, 30, 50, Ink); },
        [](TCanvas& c) { c.FrameRect(2, 2, 40, 28, Ink, 2); },
        [](TCanvas& c) { c.FrameRect(2, 2, 40, 28, Ink, 1, true); },
        [](TCanvas& c) { c.Hatch(0, 0, 40, 30, Ink); },
        [&](TCanvas& c) { c.DrawTileDoubled(tiles, 8, 8, 5, 3); },
        [&](TCanvas& c) { c.CopyRect(-3, 4, tiles, 0, 0, 32, 32); },
        [](TCanvas& c) { c.TextOut(1, 8, "Start 12", Ink); },
        [](TCanvas& c) { c.Line(-20, 2, 50, 27, Ink); },
        [](TCanvas& c) { c.Line(33, -10, 4, 40, Ink); },
        [](TCanvas& c) { c.Line(0, 29, 39, 0, Ink, 2); },
    };
    const struct
    {
        // In order: a clip inside the canvas, a single row, one reaching past three edges, and an
        // empty one (left equals right) under which nothing may be drawn.
        int left, top, right, bottom;
    } clips[] = {{10, 8, 25, 16}, {0, 0, 40, 1}, {-4, 20, 60, 40}, {12, 12, 12, 20}};
    int drawing = 0;
    for (const auto& draw : drawings) {
        for (const auto& clip : clips) {
            SCOPED_TRACE(testing::Message()
                         << "drawing " << drawing << ", clip " << clip.left << "," << clip.top);
            // Fresh bitmaps for each pair, so no pixels of an earlier drawing can hide a mistake.
            TBitmap32 whole(40, 30, Paper), clipped(40, 30, Paper);
            TCanvas wholeCanvas(whole), clippedCanvas(clipped);
            clippedCanvas.SetClip(clip.left, clip.top, clip.right, clip.bottom);
            draw(wholeCanvas);
            draw(clippedCanvas);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    const bool inside =
                        x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                    // Comparing with the unclipped drawing also catches a hatch, dot pattern or
                    // line that starts afresh at the clip's edge.
                    ASSERT_EQ(clipped.Pixel(x, y), inside ? whole.Pixel(x, y) : Paper)
                        << x << "," << y;
                }
        }
        ++drawing;
    }
}

#include "gfx/image_file.h"
#include "gfx/png_stream.h"
#include "render/renderer_fixture.h"
#include "support/temp_folder.h"

namespace {

std::string PngColourType(const std::string& bytes)
{
    return bytes.size() > 25 ? (bytes[25] == 3   ? "indexed"
                                : bytes[25] == 2 ? "RGB"
                                                 : "other")
                             : "none";
}

} // namespace

// The picture as PNG holds exactly the pixels of the BMP and of the whole-level drawing:
// indexed when its colours fit a palette (those the tileset can give, or else those the picture
// really uses), RGB when they do not.
TEST_F(RendererTest, PngAndBmpPicturesHoldTheSamePixels)
{
    Cell(3, 2) = TMapCell{NoTile, NoTile, NoTile, NoLink, 30};
    const TCellGrid fewTiles = cells; // no tile at all: a few colours of markers
    Cell(3, 2) = TMapCell{5, NoTile, 7, NoLink, 30};
    Cell(200, 50) = TMapCell{9, 10, NoTile, 1, 24};
    records.Header.StartX = 100;
    records.Header.StartY = 30;
    TempFolder folder;
    TDrawOptions show;
    show.Connections = true;

    TTileset fewColours;
    fewColours.Image = TBitmap32(320, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            fewColours.Image.SetPixel(x, y,
                                      RGBPixel(static_cast<std::uint8_t>(x / 16 * 12), 40,
                                               static_cast<std::uint8_t>(y / 20 * 25)));
    for (int x = 0; x < 240; ++x) // every tile, each with its own 256 colours
        Cell(x, 20).Background = static_cast<std::uint8_t>(x);
    const TCellGrid manyTiles = cells;
    const struct
    {
        TTileset* tiles;
        const TCellGrid* level;
        const char* type;
    } cases[] = {{&tileset, &manyTiles, "RGB"},
                 {&tileset, &fewTiles, "indexed"},
                 {&fewColours, &manyTiles, "indexed"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.type);
        cells = *each.level;
        LoadIntoMap();
        renderer.SaveMapImage(folder / "level.png", map, each.tiles, show);
        renderer.SaveMapImage(folder / "level.bmp", map, each.tiles, show);
        EXPECT_EQ(PngColourType(folder.Read("level.png")), each.type);
        const TBitmap32 png = ReadPngFile(folder / "level.png");
        EXPECT_TRUE(png == DecodeBmp(folder.Read("level.bmp"), "level.bmp"));
        EXPECT_TRUE(png == renderer.RenderWholeLevel(map, each.tiles, show));
    }
}

// Scale 1: 16 pixels a cell, the tiles' own pixels, frames whole on every side, no labels.
TEST_F(RendererTest, AtScaleOneEachCellIsSixteenPixelsWithItsFramesWhole)
{
    Cell(5, 5) = TMapCell{5, NoTile, NoTile, NoLink, 30};
    LoadIntoMap();
    TempFolder folder;
    TDrawOptions show;
    show.Grid = false;
    renderer.SaveMapImage(folder / "small.png", map, &tileset, show, 1);
    renderer.SaveMapImage(folder / "small.bmp", map, &tileset, show, 1);
    const TBitmap32 small = ReadPngFile(folder / "small.png");
    ASSERT_EQ(small.Width(), 3840);
    ASSERT_EQ(small.Height(), 960);
    EXPECT_TRUE(small == DecodeBmp(folder.Read("small.bmp"), "small.bmp"));
    const TBitmap32 big = renderer.RenderWholeLevel(map, &tileset, show);
    EXPECT_EQ(small.Pixel(16 * 10 + 7, 16 * 8 + 9), big.Pixel(32 * 10 + 14, 32 * 8 + 18));
    const TPixel frame = MarkerColours[ckTeleport];
    for (const int x : {80, 95}) // both side edges of the marker frame of cell (5, 5)
        EXPECT_EQ(small.Pixel(x, 88), frame) << x;
    for (const int y : {80, 95})
        EXPECT_EQ(small.Pixel(88, y), frame) << y;
    EXPECT_NE(small.Pixel(80 + 3, 80 + 3), frame) << "no label inside the frame";
}

/*
 * Builds the palette, preview and preset pictures by turning a tile number into a 16 x 16
 * rectangle of the tileset image and copying it, plain or doubled, into the caller's bitmap.
 * Single tiles go through DrawTile; for a block preview the renderer draws the cells into a
 * separate bitmap, which is then copied to the middle. Nothing is kept between calls. Only the
 * preset square fills its background first; elsewhere uncovered pixels stay as they were, so a
 * caller reusing an image has to clear it.
 */
#include "render/block_image.h"

#include "gfx/bitmap_font.h"
#include "gfx/canvas.h"

#include <string>

namespace {

constexpr int TileSide = 16;
constexpr int TilesPerRow = 20; // in the tileset image

int TileX(int tile)
{
    // Evaluated left to right: tile 45 is in column 5 of row 2, so it starts at x = 5 * 16 = 80
    // and, in TileY, at y = 2 * 16 = 32.
    return tile % TilesPerRow * TileSide;
}
int TileY(int tile)
{
    return tile / TilesPerRow * TileSide;
}

// A tile at its own size or doubled.
void DrawTile(TCanvas& canvas, const TBitmap32& tiles, int tile, int x, int y, int size)
{
    if (size == 2 * TileSide)
        canvas.DrawTileDoubled(tiles, TileX(tile), TileY(tile), x, y);
    else
        canvas.CopyRect(x, y, tiles, TileX(tile), TileY(tile), TileX(tile) + TileSide,
                        TileY(tile) + TileSide);
}

} // namespace

void DrawTileAt(TBitmap32& picture, const TBitmap32& tiles, int tile, int x, int y, int size)
{
    TCanvas canvas(picture);
    DrawTile(canvas, tiles, tile, x, y, size);
}

void DrawTilePalette(TBitmap32& image, const TBitmap32& tiles, int currentTile)
{
    TCanvas canvas(image);
    for (int tile = 0; tile < BlockImageSize::PaletteTiles; ++tile)
        DrawTile(canvas, tiles, tile, tile % 16 * TileSide, tile / 16 * TileSide, TileSide);
    // The frame comes after the tiles, which would otherwise cover it.
    const int x = currentTile % 16 * TileSide, y = currentTile / 16 * TileSide;
    canvas.FrameRect(x, y, x + TileSide, y + TileSide, PaletteFrame);
}

void DrawPredefinedPalette(TBitmap32& image, const TBitmap32& tiles,
                           const std::array<std::uint8_t, 64>& predefined, int index)
{
    TCanvas canvas(image);
    constexpr int Side = 2 * TileSide;
    for (int position = 0; position < 64; ++position)
        DrawTile(canvas, tiles, predefined[static_cast<std::size_t>(position)], position % 8 * Side,
                 position / 8 * Side, Side);
    // index is a position in the group, not a tile number; one outside 0 to 63, such as -1, draws
    // no frame.
    if (index >= 0 && index < 64) {
        const int x = index % 8 * Side, y = index / 8 * Side;
        canvas.FrameRect(x, y, x + Side, y + Side, PaletteFrame);
    }
}

void DrawPatternPreview(TBitmap32& image, const TBitmap32& tiles, const TPattern& pattern)
{
    TCanvas canvas(image);
    constexpr int Side = 2 * TileSide;
    // A pattern 3 tiles wide takes 96 pixels, which leaves (256 - 96) / 2 = 80 on the left.
    const int left = (BlockImageSize::Side - Side * pattern.Width) / 2;
    const int top = (BlockImageSize::Side - Side * pattern.Height) / 2;
    for (int y = 0; y < pattern.Height; ++y)
        for (int x = 0; x < pattern.Width; ++x) {
            const std::uint8_t tile =
                pattern.Tiles[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (tile != NoTile)
                DrawTile(canvas, tiles, tile, left + Side * x, top + Side * y, Side);
        }
}

void DrawBlockPreview(TBitmap32& image, const TRenderer& renderer, const TBlock& block,
                      const TMapScene& level, const TDrawOptions& show)
{
    TCanvas canvas(image);
    // Emptiness is tested first, so a block of 0 x 20 cells is called empty, not too big.
    const char* text = block.Width == 0 || block.Height == 0                     ? EmptyBlockText
                       : block.Width > PatternSize || block.Height > PatternSize ? LargeBlockText
                                                                                 : nullptr;
    if (text) {
        canvas.TextOut((BlockImageSize::Side - BitmapFont::TextWidth(text)) / 2, 122, text,
                       BlackPixel);
        return;
    }
    // DrawMap starts at a bitmap's top-left corner, so centring needs this separate bitmap. A 3 x
    // 2 block gives 96 x 64 pixels, copied to (80, 96).
    TBitmap32 cells(CellPixels * block.Width, CellPixels * block.Height);
    renderer.DrawMap(cells, TMapScene{block.Cells, level.Records, level.Tiles},
                     {0, 0, block.Width, block.Height}, show);
    canvas.CopyRect((BlockImageSize::Side - cells.Width()) / 2,
                    (BlockImageSize::Side - cells.Height()) / 2, cells, 0, 0, cells.Width(),
                    cells.Height());
}

void DrawPresetSquare(TBitmap32& image, const TBitmap32& tiles, const TPattern& preset, int row,
                      int column, char key)
{
    TCanvas canvas(image);
    constexpr int Square = BlockImageSize::PresetSquare;
    const int left = Square * column, top = Square * row;
    canvas.FillRect(left, top, left + Square, top + Square, RenderColours::ButtonFace);
    // Both sides must be at most 4 for doubled tiles, as 4 * 32 already fills the 128 pixels. A 5
    // x 2 preset gets 16-pixel tiles and a left margin of (128 - 80) / 2 = 24.
    const int size = preset.Width <= 4 && preset.Height <= 4 ? 2 * TileSide : TileSide;
    const int x0 = left + (Square - preset.Width * size) / 2;
    const int y0 = top + (Square - preset.Height * size) / 2;
    for (int y = 0; y < preset.Height; ++y)
        for (int x = 0; x < preset.Width; ++x) {
            const std::uint8_t tile =
                preset.Tiles[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (tile != NoTile)
                DrawTile(canvas, tiles, tile, x0 + size * x, y0 + size * y, size);
        }
    if (key != '\0')
        canvas.TextOut(left + 4, top + 2, std::string(1, key), BlackPixel);
    // Drawn last, because a 4 x 4 preset covers the square right to its edges.
    canvas.HorizontalLine(left, left + Square, top, BlackPixel);
    canvas.VerticalLine(left, top, top + Square, BlackPixel);
}

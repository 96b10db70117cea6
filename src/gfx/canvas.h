#pragma once

#include "gfx/bitmap.h"

#include <string_view>
#include <vector>

// Drawing into a TBitmap32 with exactly the operations the editor needs. Rectangles are given
// as left, top, right, bottom with right and bottom exclusive; everything is clipped to the
// bitmap (or to a smaller clip rectangle within it), so callers may draw partly or wholly
// outside it.
class TCanvas
{
public:
    explicit TCanvas(TBitmap32& bitmap)
        : bitmap_(bitmap), clipRight_(bitmap.Width()), clipBottom_(bitmap.Height())
    {}

    TBitmap32& Bitmap() { return bitmap_; }

    // Drawing touches only this rectangle from now on (kept within the bitmap): a band of a
    // big picture can be finished while it is still in the processor's cache.
    void SetClip(int left, int top, int right, int bottom);
    struct TClip
    {
        int Left, Top, Right, Bottom;
    };
    TClip Clip() const { return {clipLeft_, clipTop_, clipRight_, clipBottom_}; }

    void FillRect(int left, int top, int right, int bottom, TPixel colour);

    // The outline of the rectangle, penWidth pixels wide inside it; the inside is untouched.
    // A dotted pen draws two pixels on, two off, along each edge.
    void FrameRect(int left, int top, int right, int bottom, TPixel colour, int penWidth = 1,
                   bool dotted = false);

    // Axis-parallel lines from (x, y0) to (x, y1) and from (x0, y) to (x1, y), end exclusive.
    // A 2-pixel pen covers the line's coordinate and the one before it.
    void VerticalLine(int x, int y0, int y1, TPixel colour, int penWidth = 1);
    void HorizontalLine(int x0, int x1, int y, TPixel colour, int penWidth = 1);

    // A straight line from (x0, y0) to (x1, y1), both ends included; a wider pen thickens it
    // to the right and below.
    void Line(int x0, int y0, int x1, int y1, TPixel colour, int penWidth = 1);

    // A backward-diagonal ("/") hatch, one line every 8 pixels aligned to the bitmap, drawn
    // over the rectangle; the pixels between the lines keep their colour. A phase moves the
    // lines along, so a picture that scrolls keeps them where they were on what it shows.
    void Hatch(int left, int top, int right, int bottom, TPixel colour, int phase = 0);

    // Copies 16 x 16 pixels of source from (sourceX, sourceY) to (x, y), each pixel doubled.
    // Source pixels outside the source bitmap come out black: nothing is read past it.
    void DrawTileDoubled(const TBitmap32& source, int sourceX, int sourceY, int x, int y);
    // The same tile drawn size x size pixels: target pixel (i, j) shows source pixel
    // (16 i / size, 16 j / size), so from 16 up each source pixel covers a whole block, and
    // below 16 the tile is sampled, never blended. Clipped and read like DrawTileDoubled.
    void DrawTileSized(const TBitmap32& source, int sourceX, int sourceY, int x, int y, int size);

    // Copies a rectangle of another bitmap (or of this one: overlapping areas are handled).
    void CopyRect(int x, int y, const TBitmap32& source, int left, int top, int right, int bottom);

    // Text in the built-in font with a transparent background; (x, y) is the top-left corner.
    void TextOut(int x, int y, std::string_view text, TPixel colour);

private:
    void ThinLine(bool wide, long long a0, long long b0, long long da, long long db, TPixel colour);

    TBitmap32& bitmap_;
    int clipLeft_ = 0, clipTop_ = 0, clipRight_, clipBottom_;
    std::vector<TPixel> tileRow_; // DrawTileSized's row, kept for the next tile
};

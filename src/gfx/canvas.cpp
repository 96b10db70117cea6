#include "gfx/canvas.h"

#include "gfx/bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

void TCanvas::SetClip(int left, int top, int right, int bottom)
{
    clipLeft_ = std::clamp(left, 0, bitmap_.Width());
    clipTop_ = std::clamp(top, 0, bitmap_.Height());
    clipRight_ = std::clamp(right, clipLeft_, bitmap_.Width());
    clipBottom_ = std::clamp(bottom, clipTop_, bitmap_.Height());
}

void TCanvas::FillRect(int left, int top, int right, int bottom, TPixel colour)
{
    left = std::max(left, clipLeft_);
    top = std::max(top, clipTop_);
    right = std::min(right, clipRight_);
    bottom = std::min(bottom, clipBottom_);
    if (right <= left || bottom <= top)
        return;
    const int stride = bitmap_.Stride();
    TPixel* row = bitmap_.Row(top) + left;
    const int width = right - left;
    for (int y = top; y < bottom; ++y, row += stride)
        for (int x = 0; x < width; ++x)
            row[x] = colour;
}

void TCanvas::FrameRect(int left, int top, int right, int bottom, TPixel colour, int penWidth,
                        bool dotted)
{
    if (right <= left || bottom <= top)
        return;
    if (!dotted) {
        FillRect(left, top, right, top + penWidth, colour);
        FillRect(left, bottom - penWidth, right, bottom, colour);
        FillRect(left, top, left + penWidth, bottom, colour);
        FillRect(right - penWidth, top, right, bottom, colour);
        return;
    }
    auto dot = [&](int x, int y, int along) {
        if ((along & 3) < 2 && x >= clipLeft_ && y >= clipTop_ && x < clipRight_ && y < clipBottom_)
            bitmap_.SetPixel(x, y, colour);
    };
    for (int w = 0; w < penWidth; ++w) {
        for (int x = left; x < right; ++x) {
            dot(x, top + w, x - left);
            dot(x, bottom - 1 - w, x - left);
        }
        for (int y = top; y < bottom; ++y) {
            dot(left + w, y, y - top);
            dot(right - 1 - w, y, y - top);
        }
    }
}

void TCanvas::VerticalLine(int x, int y0, int y1, TPixel colour, int penWidth)
{
    FillRect(x - penWidth / 2, y0, x - penWidth / 2 + penWidth, y1, colour);
}

void TCanvas::HorizontalLine(int x0, int x1, int y, TPixel colour, int penWidth)
{
    FillRect(x0, y - penWidth / 2, x1, y - penWidth / 2 + penWidth, colour);
}

void TCanvas::Hatch(int left, int top, int right, int bottom, TPixel colour, int phase)
{
    phase = (phase % 8 + 8) % 8;
    left = std::max(left, clipLeft_);
    top = std::max(top, clipTop_);
    right = std::min(right, clipRight_);
    bottom = std::min(bottom, clipBottom_);
    for (int y = top; y < bottom; ++y) {
        TPixel* row = bitmap_.Row(y);
        // First x at or after left on the line x + y + phase = 7 (mod 8).
        int x = left + ((7 - (left + y + phase) % 8) + 8) % 8;
        for (; x < right; x += 8)
            row[x] = colour;
    }
}

void TCanvas::DrawTileDoubled(const TBitmap32& source, int sourceX, int sourceY, int x, int y)
{
    const bool sourceInside = sourceX >= 0 && sourceY >= 0 && sourceX + 16 <= source.Width() &&
                              sourceY + 16 <= source.Height();
    const bool targetInside =
        x >= clipLeft_ && y >= clipTop_ && x + 32 <= clipRight_ && y + 32 <= clipBottom_;
    if (sourceInside && targetInside) { // the hot path: no clipping at all
        for (int row = 0; row < 16; ++row) {
            const TPixel* from = source.Row(sourceY + row) + sourceX;
            TPixel* to = bitmap_.Row(y + 2 * row) + x;
            TPixel* below = bitmap_.Row(y + 2 * row + 1) + x;
            // Both rows in one loop: no copy call per row, as fast here and far cheaper where
            // every call is checked (the sanitizer builds).
            for (int column = 0; column < 16; ++column)
                to[2 * column] = to[2 * column + 1] = below[2 * column] = below[2 * column + 1] =
                    from[column];
        }
        return;
    }
    TPixel doubled[32];
    for (int row = 0; row < 16; ++row) {
        const int sy = sourceY + row;
        const bool rowInside = sy >= 0 && sy < source.Height();
        for (int column = 0; column < 16; ++column) {
            const int sx = sourceX + column;
            const TPixel pixel =
                rowInside && sx >= 0 && sx < source.Width() ? source.Row(sy)[sx] : BlackPixel;
            doubled[2 * column] = doubled[2 * column + 1] = pixel;
        }
        for (int twice = 0; twice < 2; ++twice) {
            const int ty = y + 2 * row + twice;
            if (ty < clipTop_ || ty >= clipBottom_)
                continue;
            const int first = std::max(0, clipLeft_ - x), last = std::min(32, clipRight_ - x);
            if (first < last)
                std::memcpy(bitmap_.Row(ty) + x + first, doubled + first,
                            static_cast<std::size_t>(last - first) * sizeof(TPixel));
        }
    }
}

void TCanvas::DrawTileSized(const TBitmap32& source, int sourceX, int sourceY, int x, int y,
                            int size)
{
    if (size == 32) {
        DrawTileDoubled(source, sourceX, sourceY, x, y);
        return;
    }
    const int first = std::max(0, clipLeft_ - x), last = std::min(size, clipRight_ - x);
    if (size <= 0 || first >= last)
        return;
    // One row of the tile drawn at the size, made once per source row and copied to every
    // target row that shows it.
    std::vector<TPixel>& line = tileRow_;
    line.resize(static_cast<std::size_t>(size));
    int shownRow = -1;
    for (int j = std::max(0, clipTop_ - y); j < std::min(size, clipBottom_ - y); ++j) {
        const int row = 16 * j / size;
        if (row != shownRow) {
            shownRow = row;
            const int sy = sourceY + row;
            const bool rowInside = sy >= 0 && sy < source.Height();
            const TPixel* from = rowInside ? source.Row(sy) : nullptr;
            for (int i = first; i < last; ++i) {
                const int sx = sourceX + 16 * i / size;
                line[static_cast<std::size_t>(i)] =
                    from && sx >= 0 && sx < source.Width() ? from[sx] : BlackPixel;
            }
        }
        std::memcpy(bitmap_.Row(y + j) + x + first, line.data() + first,
                    static_cast<std::size_t>(last - first) * sizeof(TPixel));
    }
}

void TCanvas::CopyRect(int x, int y, const TBitmap32& source, int left, int top, int right,
                       int bottom)
{
    // Clip against the source, then against the destination.
    if (left < 0) {
        x -= left;
        left = 0;
    }
    if (top < 0) {
        y -= top;
        top = 0;
    }
    right = std::min(right, source.Width());
    bottom = std::min(bottom, source.Height());
    if (x < clipLeft_) {
        left += clipLeft_ - x;
        x = clipLeft_;
    }
    if (y < clipTop_) {
        top += clipTop_ - y;
        y = clipTop_;
    }
    right = std::min(right, left + clipRight_ - x);
    bottom = std::min(bottom, top + clipBottom_ - y);
    if (right <= left || bottom <= top)
        return;
    const auto rowBytes = static_cast<std::size_t>(right - left) * sizeof(TPixel);
    const int rows = bottom - top;
    // Within one bitmap, copy rows in the order that never overwrites a row still to be read.
    const bool upwards = &source == &bitmap_ && y > top;
    for (int i = 0; i < rows; ++i) {
        const int row = upwards ? rows - 1 - i : i;
        std::memmove(bitmap_.Row(y + row) + x, source.Row(top + row) + left, rowBytes);
    }
}

void TCanvas::TextOut(int x, int y, std::string_view text, TPixel colour)
{
    if (y >= clipBottom_ || y + BitmapFont::GlyphHeight <= clipTop_)
        return;
    for (char character : text) {
        if (x >= clipRight_)
            return;
        const BitmapFont::TGlyph& glyph = BitmapFont::Glyph(character);
        for (int row = 0; row < BitmapFont::GlyphHeight; ++row) {
            const int py = y + row;
            if (py < clipTop_ || py >= clipBottom_)
                continue;
            const std::uint8_t bits = glyph[static_cast<std::size_t>(row)];
            TPixel* line = bitmap_.Row(py);
            for (int column = 0; column < BitmapFont::GlyphWidth; ++column) {
                const int px = x + column;
                if (px >= clipLeft_ && px < clipRight_ &&
                    (bits >> (BitmapFont::GlyphWidth - 1 - column) & 1))
                    line[px] = colour;
            }
        }
        x += BitmapFont::Advance;
    }
}

namespace {

// floor(numerator / denominator) for a positive denominator.
long long FloorDivide(long long numerator, long long denominator)
{
    return numerator >= 0 ? numerator / denominator
                          : -((-numerator + denominator - 1) / denominator);
}

// ceil(numerator / denominator) for a positive denominator.
long long CeilDivide(long long numerator, long long denominator)
{
    return -FloorDivide(-numerator, denominator);
}

} // namespace

// A one-pixel line along its main axis a (x when wide, y when not) from a0 to a0 + da. The
// cross coordinate at a is b0 + floor((2 db (a - a0) + da) / (2 da)). The stretch inside the
// clip is found exactly first, so the loop itself needs no bounds check: it steps a pixel
// index along the main axis, and across when the remainder overflows.
void TCanvas::ThinLine(bool wide, long long a0, long long b0, long long da, long long db,
                       TPixel colour)
{
    const long long crossLow = wide ? clipTop_ : clipLeft_;
    const long long crossHigh = wide ? clipBottom_ : clipRight_; // exclusive
    long long from = std::max<long long>(a0, wide ? clipLeft_ : clipTop_);
    long long to = std::min<long long>(a0 + da, (wide ? clipRight_ : clipBottom_) - 1);
    const long long span = 2 * std::max(da, 1LL);
    if (db == 0) {
        if (b0 < crossLow || b0 >= crossHigh)
            return;
    } else if (db > 0) { // b grows with a: from is where it reaches crossLow, to is below crossHigh
        from = std::max(from, a0 + CeilDivide((crossLow - b0) * span - da, 2 * db));
        to = std::min(to, a0 + CeilDivide((crossHigh - b0) * span - da, 2 * db) - 1);
    } else { // b falls: from is below crossHigh, to still reaches crossLow
        from = std::max(from, a0 + FloorDivide(da - (crossHigh - b0) * span, -2 * db) + 1);
        to = std::min(to, a0 + FloorDivide(da - (crossLow - b0) * span, -2 * db));
    }
    if (from > to)
        return;
    const long long numerator = 2 * db * (from - a0) + da;
    const long long b = b0 + FloorDivide(numerator, span);
    long long remainder = numerator - FloorDivide(numerator, span) * span;
    const std::ptrdiff_t stride = bitmap_.Stride();
    const std::ptrdiff_t mainStep = wide ? 1 : stride, crossStep = wide ? stride : 1;
    // An index, not a pointer: after the last pixel it may point outside the bitmap.
    std::ptrdiff_t index = wide ? b * stride + from : from * stride + b;
    TPixel* pixels = bitmap_.Data();
    const long long increment = 2 * db;
    if (db >= 0) {
        for (long long a = from; a <= to; ++a, index += mainStep) {
            pixels[index] = colour;
            remainder += increment;
            const bool across = remainder >= span;
            remainder -= across ? span : 0;
            index += across ? crossStep : 0;
        }
    } else {
        for (long long a = from; a <= to; ++a, index += mainStep) {
            pixels[index] = colour;
            remainder += increment;
            const bool across = remainder < 0;
            remainder += across ? span : 0;
            index -= across ? crossStep : 0;
        }
    }
}

void TCanvas::Line(int x0, int y0, int x1, int y1, TPixel colour, int penWidth)
{
    // Each pixel is placed by its own position along the main axis, never by the steps before
    // it: a line drawn in strips (a picture written row by row) is the same line, and only
    // the stretch that can touch the clip is walked.
    const bool wide = std::abs(x1 - x0) >= std::abs(y1 - y0);
    int a0 = wide ? x0 : y0, b0 = wide ? y0 : x0, a1 = wide ? x1 : y1, b1 = wide ? y1 : x1;
    if (a0 > a1) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const long long da = a1 - a0, db = b1 - b0;
    if (penWidth == 1) {
        ThinLine(wide, a0, b0, da, db, colour);
        return;
    }
    // A thicker pen covers a square to the right and below each pixel of the line.
    auto plotPen = [&](int x, int y) {
        for (int py = std::max(y, clipTop_); py < std::min(y + penWidth, clipBottom_); ++py)
            for (int px = std::max(x, clipLeft_); px < std::min(x + penWidth, clipRight_); ++px)
                bitmap_.Row(py)[px] = colour;
    };
    const int mainLow = wide ? clipLeft_ : clipTop_, mainHigh = wide ? clipRight_ : clipBottom_;
    const int crossLow = wide ? clipTop_ : clipLeft_, crossHigh = wide ? clipBottom_ : clipRight_;
    int from = std::max(a0, mainLow + 1 - penWidth), to = std::min(a1, mainHigh - 1);
    if (da > 0 && db != 0) {
        // Where the cross coordinate is within reach of the clip, with a pixel to spare.
        const double first = a0 + static_cast<double>(crossLow - penWidth - 1 - b0) *
                                      static_cast<double>(da) / static_cast<double>(db);
        const double last = a0 + static_cast<double>(crossHigh + 1 - b0) * static_cast<double>(da) /
                                     static_cast<double>(db);
        const double low = std::min(first, last), high = std::max(first, last);
        from = std::max(from, static_cast<int>(std::max(low, -1e9)) - 1);
        to = std::min(to, static_cast<int>(std::min(high, 1e9)) + 1);
    }
    if (from > to)
        return;
    // b = b0 + floor((2 db (a - a0) + da) / (2 da)), kept as a quotient and a remainder that
    // each step moves by 2 db.
    const long long span = 2 * std::max(da, 1LL);
    const long long start = 2 * db * (from - a0) + da;
    long long b = b0 + FloorDivide(start, span);
    long long remainder = start - FloorDivide(start, span) * span;
    for (int a = from; a <= to; ++a) {
        if (b >= crossLow - penWidth && b < crossHigh)
            plotPen(wide ? a : static_cast<int>(b), wide ? static_cast<int>(b) : a);
        remainder += 2 * db;
        if (remainder >= span) {
            remainder -= span;
            ++b;
        } else if (remainder < 0) {
            remainder += span;
            --b;
        }
    }
}

#include "gfx/canvas.h"

#include "gfx/bitmap_font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

void TCanvas::FillRect(int left, int top, int right, int bottom, TPixel colour)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, bitmap_.Width());
    bottom = std::min(bottom, bitmap_.Height());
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
        if ((along & 3) < 2 && x >= 0 && y >= 0 && x < bitmap_.Width() && y < bitmap_.Height())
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

void TCanvas::Hatch(int left, int top, int right, int bottom, TPixel colour)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, bitmap_.Width());
    bottom = std::min(bottom, bitmap_.Height());
    for (int y = top; y < bottom; ++y) {
        TPixel* row = bitmap_.Row(y);
        // First x at or after left on the line x + y = 7 (mod 8).
        int x = left + ((7 - (left + y) % 8) + 8) % 8;
        for (; x < right; x += 8)
            row[x] = colour;
    }
}

void TCanvas::DrawTileDoubled(const TBitmap32& source, int sourceX, int sourceY, int x, int y)
{
    const bool sourceInside = sourceX >= 0 && sourceY >= 0 && sourceX + 16 <= source.Width() &&
                              sourceY + 16 <= source.Height();
    const bool targetInside =
        x >= 0 && y >= 0 && x + 32 <= bitmap_.Width() && y + 32 <= bitmap_.Height();
    if (sourceInside && targetInside) { // the hot path: no clipping at all
        for (int row = 0; row < 16; ++row) {
            const TPixel* from = source.Row(sourceY + row) + sourceX;
            TPixel* to = bitmap_.Row(y + 2 * row) + x;
            for (int column = 0; column < 16; ++column)
                to[2 * column] = to[2 * column + 1] = from[column];
            std::memcpy(bitmap_.Row(y + 2 * row + 1) + x, to, 32 * sizeof(TPixel));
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
            if (ty < 0 || ty >= bitmap_.Height())
                continue;
            const int first = std::max(0, -x), last = std::min(32, bitmap_.Width() - x);
            if (first < last)
                std::memcpy(bitmap_.Row(ty) + x + first, doubled + first,
                            static_cast<std::size_t>(last - first) * sizeof(TPixel));
        }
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
    if (x < 0) {
        left -= x;
        x = 0;
    }
    if (y < 0) {
        top -= y;
        y = 0;
    }
    right = std::min(right, left + bitmap_.Width() - x);
    bottom = std::min(bottom, top + bitmap_.Height() - y);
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
    if (y >= bitmap_.Height() || y + BitmapFont::GlyphHeight <= 0)
        return;
    for (char character : text) {
        if (x >= bitmap_.Width())
            return;
        const BitmapFont::TGlyph& glyph = BitmapFont::Glyph(character);
        for (int row = 0; row < BitmapFont::GlyphHeight; ++row) {
            const int py = y + row;
            if (py < 0 || py >= bitmap_.Height())
                continue;
            for (int column = 0; column < BitmapFont::GlyphWidth; ++column) {
                const int px = x + column;
                if (px >= 0 && px < bitmap_.Width() &&
                    (glyph[static_cast<std::size_t>(row)] >> (BitmapFont::GlyphWidth - 1 - column) &
                     1))
                    bitmap_.Row(py)[px] = colour;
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

} // namespace

void TCanvas::Line(int x0, int y0, int x1, int y1, TPixel colour, int penWidth)
{
    const int width = bitmap_.Width(), height = bitmap_.Height();
    // A thicker pen covers a square to the right and below each pixel of the line.
    auto plotPen = [&](int x, int y) {
        for (int py = 0; py < penWidth; ++py)
            for (int px = 0; px < penWidth; ++px)
                if (x + px >= 0 && y + py >= 0 && x + px < width && y + py < height)
                    bitmap_.Row(y + py)[x + px] = colour;
    };
    // Each pixel is placed by its own position along the main axis, never by the steps before
    // it: a line drawn in strips (a picture written row by row) is the same line, and only
    // the stretch that can touch the bitmap is walked.
    const bool wide = std::abs(x1 - x0) >= std::abs(y1 - y0);
    int a0 = wide ? x0 : y0, b0 = wide ? y0 : x0, a1 = wide ? x1 : y1, b1 = wide ? y1 : x1;
    if (a0 > a1) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const long long da = a1 - a0, db = b1 - b0;
    const int mainSize = wide ? width : height, crossSize = wide ? height : width;
    int from = std::max(a0, 1 - penWidth), to = std::min(a1, mainSize - 1);
    if (da > 0 && db != 0) {
        // Where the cross coordinate is within reach of the bitmap, with a pixel to spare.
        const double first = a0 + static_cast<double>(-penWidth - 1 - b0) *
                                      static_cast<double>(da) / static_cast<double>(db);
        const double last = a0 + static_cast<double>(crossSize + 1 - b0) * static_cast<double>(da) /
                                     static_cast<double>(db);
        const double low = std::min(first, last), high = std::max(first, last);
        from = std::max(from, static_cast<int>(std::max(low, -1e9)) - 1);
        to = std::min(to, static_cast<int>(std::min(high, 1e9)) + 1);
    }
    if (from > to)
        return;
    if (wide && penWidth == 1 && da > 0) {
        // A thin, mostly horizontal line is a run of pixels per row: each run is found from the
        // formula below solved for the row, and filled at once.
        const long long step = db >= 0 ? 1 : -1, rise = db >= 0 ? db : -db;
        auto runStart = [&](long long k) -> long long { // first a on row b0 + step k
            if (k <= 0 || rise == 0)
                return k <= 0 ? a0 : a1 + 1;
            return db > 0 ? a0 - FloorDivide(-(2 * da * k - da), 2 * rise)
                          : a0 + FloorDivide(da * (2 * k - 1), 2 * rise) + 1;
        };
        for (long long k = 0; k <= rise; ++k) {
            const long long first = std::max<long long>(runStart(k), from);
            const long long last = std::min<long long>(runStart(k + 1) - 1, to);
            if (first > last)
                continue;
            const long long y = b0 + step * k;
            if (y < 0 || y >= height)
                continue;
            TPixel* row = bitmap_.Row(static_cast<int>(y));
            std::fill(row + first, row + last + 1, colour);
        }
        return;
    }
    // b = b0 + floor((2 db (a - a0) + da) / (2 da)), kept as a quotient and a remainder that
    // each step moves by 2 db: the same pixels as the formula, without a division per pixel.
    const long long span = 2 * std::max(da, 1LL);
    const long long start = 2 * db * (from - a0) + da;
    long long b = b0 + FloorDivide(start, span);
    long long remainder = start - FloorDivide(start, span) * span;
    for (int a = from; a <= to; ++a) {
        if (b >= -penWidth && b < crossSize) {
            const int x = wide ? a : static_cast<int>(b), y = wide ? static_cast<int>(b) : a;
            if (penWidth != 1)
                plotPen(x, y);
            else if (x >= 0 && y >= 0 && x < width && y < height)
                bitmap_.Row(y)[x] = colour; // the common case, kept inline
        }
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

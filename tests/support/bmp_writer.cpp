/*
 * Builds a BMP file in memory, field by field, so that tests have input for the decoder. Depths up
 * to 8 bits first collect a palette from the image, and its size then fixes the pixel offset and
 * file size in the headers. Headers, palette and rows are appended strictly in file order.
 */
#include "support/bmp_writer.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// Appends the lowest bytes first, as BMP needs: 40 in 4 bytes becomes 28 00 00 00 in hexadecimal.
void Put(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string MakeBmp(const TBitmap32& image, int bitsPerPixel)
{
    std::vector<TPixel> palette;
    if (bitsPerPixel <= 8) {
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                if (std::find(palette.begin(), palette.end(), image.Pixel(x, y)) == palette.end())
                    palette.push_back(image.Pixel(x, y));
        // Checked before the resize, which would silently drop surplus colours. One bit allows 2
        // colours, four bits 16.
        if (palette.size() > (1u << bitsPerPixel))
            throw std::invalid_argument("too many colours for the depth");
        palette.resize(1u << bitsPerPixel, BlackPixel);
    }
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits need 15 bytes, and (120 + 31)
    // / 32 * 4 gives 16.
    const auto rowBytes = static_cast<std::uint32_t>((image.Width() * bitsPerPixel + 31) / 32 * 4);
    const auto pixelOffset = static_cast<std::uint32_t>(14 + 40 + palette.size() * 4);
    const auto fileSize = pixelOffset + rowBytes * static_cast<std::uint32_t>(image.Height());

    std::string out = "BM";
    Put(out, fileSize, 4);
    Put(out, 0, 4);
    Put(out, pixelOffset, 4);
    Put(out, 40, 4);
    Put(out, static_cast<std::uint32_t>(image.Width()), 4);
    // A positive height tells readers that the bottom row comes first, which the row loop below
    // must match.
    Put(out, static_cast<std::uint32_t>(image.Height()), 4);
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(bitsPerPixel), 2);
    Put(out, 0, 4); // uncompressed
    Put(out, rowBytes * static_cast<std::uint32_t>(image.Height()), 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    Put(out, static_cast<std::uint32_t>(palette.size()), 4);
    Put(out, 0, 4);
    for (TPixel colour : palette)
        Put(out, colour & 0xFFFFFF, 4); // blue, green, red, 0

    for (int y = image.Height() - 1; y >= 0; --y) {
        // The zeros serve as row padding, as the fourth byte of 32-bit pixels and as the start
        // value for the |= below.
        std::string row(rowBytes, '\0');
        for (int x = 0; x < image.Width(); ++x) {
            const TPixel pixel = image.Pixel(x, y);
            if (bitsPerPixel >= 24) {
                const std::size_t at = static_cast<std::size_t>(x * bitsPerPixel / 8);
                row[at] = static_cast<char>(BlueOf(pixel));
                row[at + 1] = static_cast<char>(GreenOf(pixel));
                row[at + 2] = static_cast<char>(RedOf(pixel));
                continue;
            }
            const auto index = static_cast<std::uint32_t>(
                std::find(palette.begin(), palette.end(), pixel) - palette.begin());
            const int bit = x * bitsPerPixel;
            // The leftmost pixel takes the highest bits. At 4 bits, pixel 2 starts at bit 8 and is
            // shifted by 4; pixel 3 starts at bit 12 and is shifted by 0, both in byte 1.
            const int shift = 8 - bitsPerPixel - bit % 8;
            row[static_cast<std::size_t>(bit / 8)] |= static_cast<char>(index << shift);
        }
        out += row;
    }
    return out;
}

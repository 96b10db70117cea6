#include "game/archive.h"

#include <stdexcept>

TPalette TArchive::BlackPalette()
{
    TPalette palette;
    palette.fill(BlackPixel);
    return palette;
}

void TArchive::ReadPalette()
{
    std::array<std::uint8_t, 768> block{};
    ReadBlock(block.data(), PaletteOffset, block.size());
    for (std::size_t i = 0; i < Palette.size(); ++i) {
        // 6-bit intensities: 63 becomes 252.
        auto scale = [](std::uint8_t level) { return static_cast<std::uint8_t>(level * 4); };
        Palette[i] =
            RGBPixel(scale(block[3 * i]), scale(block[3 * i + 1]), scale(block[3 * i + 2]));
    }
}

void TArchive::DecodeImage(TBitmap32& bitmap, std::int32_t offset, std::int32_t size)
{
    bitmap.SetSize(TilesetImageWidth, TilesetImageHeight);
    const std::vector<std::uint8_t> stored = ReadBytes(offset, size);
    DecodeRunLengthImage(stored.data(), stored.size(), Palette, bitmap);
}

void TArchive::DecodeTileset(TBitmap32& bitmap, int tileset)
{
    const TTilesetInfo& info = Tilesets.at(static_cast<std::size_t>(tileset));
    DecodeImage(bitmap, info.Offset, info.Size);
}

// A byte of 192 or more starts a run: its low six bits count the pixels, the next byte is their
// palette index. Any lower byte is one pixel of that index. Runs go on across row ends; decoding
// stops at the last pixel of the image or at the end of the data.
void DecodeRunLengthImage(const std::uint8_t* data, std::size_t size, const TPalette& palette,
                          TBitmap32& bitmap)
{
    if (bitmap.Width() != TilesetImageWidth || bitmap.Height() != TilesetImageHeight)
        throw std::invalid_argument("a tileset image is 320 x 200 pixels");
    constexpr std::size_t PixelCount = std::size_t{TilesetImageWidth} * TilesetImageHeight;
    TPixel* pixels = bitmap.Data(); // rows are back to back: the bitmap is exactly 320 wide
    std::size_t pixel = 0;
    std::size_t position = TilesetHeaderBytes;
    while (position < size) {
        std::size_t runLength = 1;
        std::uint8_t index = data[position];
        if (index >= 192) {
            runLength = index & 63u;
            if (++position >= size)
                return; // a run with no index byte left
            index = data[position];
        }
        const TPixel colour = palette[index];
        for (; runLength > 0; --runLength) {
            pixels[pixel] = colour;
            if (++pixel == PixelCount)
                return;
        }
        ++position;
    }
}

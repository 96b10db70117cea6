/*
 * Decodes BMP pictures whose pixels are stored as runs. DecodeRleBmp first decides whether the
 * file is of this kind and returns nothing if not; from then on a bad header throws. It checks
 * sizes and offsets, builds a full 256-entry palette and a prefilled picture, and lets RunReader
 * walk the data and draw into it. Data that ends early is no error: the remaining pixels keep
 * their fill.
 */
#include "gfx/bmp_rle.h"

#include "gfx/errors.h"

#include <array>
#include <cstdlib>

namespace {

constexpr std::uint32_t Rle8 = 1, Rle4 = 2;
// A run of two bytes gives at most 255 pixels, so a picture much larger than its runs can
// describe is refused rather than built out of nothing.
constexpr std::int64_t PixelsPerByte = 128;

// Goes from the last byte to the first, so the bytes 2C 01 give 0x012C = 300. The caller makes
// sure the bytes exist.
std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Walks the runs and writes palette indexes into the picture, bottom row first.
class RunReader
{
public:
    RunReader(const std::string& bytes, std::size_t start, bool fourBits, TBitmap32& picture,
              const std::array<TPixel, 256>& palette, bool topDown)
        : bytes_(bytes), at_(start), fourBits_(fourBits), picture_(picture), palette_(palette),
          topDown_(topDown)
    {}

    void Run()
    {
        while (at_ + 2 <= bytes_.size() && row_ < picture_.Height()) {
            const int count = Byte(), value = Byte();
            if (count > 0) {
                // With 4 bits, value holds two colours that alternate, high half first: count 3
                // and value 0x1A give 1, 10, 1.
                for (int i = 0; i < count; ++i)
                    Put(fourBits_ ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
            } else if (value == 0) { // end of line
                x_ = 0;
                ++row_;
            } else if (value == 1) { // end of picture
                return;
            } else if (value == 2) { // move right and up
                // The loop condition only vouches for the two bytes already taken, so the two
                // offsets need their own check.
                if (at_ + 2 > bytes_.size())
                    return;
                x_ += Byte();
                row_ += Byte();
            } else { // value pixels stored as they are, padded to a 16-bit boundary
                // Two 4-bit pixels share a byte and an odd last one takes a whole byte: 5 pixels
                // need 3 bytes, and with the padding at_ moves on by 4.
                const std::size_t dataBytes = fourBits_ ? (static_cast<std::size_t>(value) + 1) / 2
                                                        : static_cast<std::size_t>(value);
                if (at_ + dataBytes > bytes_.size())
                    return;
                for (int i = 0; i < value; ++i) {
                    const int byte = static_cast<std::uint8_t>(
                        bytes_[at_ + static_cast<std::size_t>(fourBits_ ? i / 2 : i)]);
                    Put(fourBits_ ? (i % 2 == 0 ? byte >> 4 : byte & 15) : byte);
                }
                at_ += dataBytes + dataBytes % 2;
            }
        }
    }

private:
    int Byte() { return static_cast<std::uint8_t>(bytes_[at_++]); }
    // Pixels outside the picture are dropped but still advance x_. A run that is too long
    // therefore never wraps into the next row; only an end-of-line code or a move changes row_.
    void Put(int index)
    {
        if (x_ < picture_.Width() && row_ < picture_.Height()) {
            const int y = topDown_ ? row_ : picture_.Height() - 1 - row_;
            picture_.Row(y)[x_] = palette_[static_cast<std::size_t>(index)];
        }
        ++x_;
    }

    const std::string& bytes_;
    std::size_t at_;
    bool fourBits_;
    TBitmap32& picture_;
    const std::array<TPixel, 256>& palette_;
    bool topDown_;
    int x_ = 0, row_ = 0;
};

} // namespace

std::optional<TBitmap32> DecodeRleBmp(const std::string& bytes, const std::string& fileName)
{
    constexpr std::size_t FileHeader = 14, InfoHeader = 40;
    // Also guarantees 54 bytes, which covers the fixed header fields read below, the last of them
    // ending at byte 50.
    if (bytes.size() < FileHeader + InfoHeader || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::uint32_t infoSize = LittleEndian(bytes, 14, 4);
    const std::uint32_t compression = LittleEndian(bytes, 30, 4);
    if (infoSize < InfoHeader || (compression != Rle8 && compression != Rle4))
        return std::nullopt;

    // Never returns; the return type only lets callers write "return fail(...)".
    auto fail = [&](const std::string& reason) -> TBitmap32 {
        throw EInOutError(fileName, "Cannot load the picture", reason);
    };
    const std::uint32_t bitsPerPixel = LittleEndian(bytes, 28, 2);
    if (bitsPerPixel != (compression == Rle8 ? 8u : 4u))
        return fail("the compression does not match the number of colours");
    const auto width = static_cast<std::int32_t>(LittleEndian(bytes, 18, 4));
    const auto height = static_cast<std::int32_t>(LittleEndian(bytes, 22, 4));
    // A negative height marks rows stored top to bottom. INT32_MIN is refused because its absolute
    // value does not fit in 32 bits.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return fail("the picture has no pixels");
    // Done in 64 bits so the product cannot overflow. A file of 1000 bytes may describe at most
    // 128000 pixels.
    if (static_cast<std::int64_t>(width) * std::abs(static_cast<std::int64_t>(height)) >
        PixelsPerByte * static_cast<std::int64_t>(bytes.size()))
        return fail("the picture is larger than its data can describe");

    const std::size_t maxColours = std::size_t{1} << bitsPerPixel;
    // A count of 0 stands for the full palette, 16 or 256 colours; larger counts are cut to that.
    std::size_t colours = LittleEndian(bytes, 46, 4);
    if (colours == 0 || colours > maxColours)
        colours = maxColours;
    const std::size_t paletteAt = FileHeader + infoSize;
    const std::size_t dataAt = LittleEndian(bytes, 10, 4);
    if (infoSize > bytes.size() || paletteAt + 4 * colours > bytes.size() || dataAt >= bytes.size())
        return fail("the file is cut short");
    std::array<TPixel, 256> palette;
    // Pixel data may use an index beyond the stored colours; such pixels come out black.
    palette.fill(BlackPixel);
    for (std::size_t i = 0; i < colours; ++i) {
        const std::size_t entry = paletteAt + 4 * i;
        // The file stores blue, green, red and a fourth byte that is ignored.
        palette[i] = RGBPixel(static_cast<std::uint8_t>(bytes[entry + 2]),
                              static_cast<std::uint8_t>(bytes[entry + 1]),
                              static_cast<std::uint8_t>(bytes[entry]));
    }

    TBitmap32 picture(width, std::abs(height), palette[0]);
    RunReader(bytes, dataAt, compression == Rle4, picture, palette, height < 0).Run();
    return picture;
}

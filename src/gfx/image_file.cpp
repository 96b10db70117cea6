#include "gfx/image_file.h"

#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "gfx/stb_image.h"

#include <cstdlib>
#include <memory>

namespace {

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The decoder reads missing pixel data as black; a file cut short must be an error instead.
bool PixelDataIsComplete(const std::string& bytes)
{
    constexpr std::size_t FileHeader = 14, InfoHeader = 40;
    if (bytes.size() < FileHeader + InfoHeader || LittleEndian(bytes, 14, 4) < InfoHeader)
        return true; // older header layouts: left to the decoder
    const std::uint32_t compression = LittleEndian(bytes, 30, 4);
    if (compression != 0 && compression != 3)
        return true; // compressed rows have no fixed size
    const auto width = static_cast<std::int32_t>(LittleEndian(bytes, 18, 4));
    const auto height = static_cast<std::int32_t>(LittleEndian(bytes, 22, 4));
    const std::uint32_t bitsPerPixel = LittleEndian(bytes, 28, 2);
    const std::uint64_t rowBytes =
        (std::uint64_t(std::abs(std::int64_t{width})) * bitsPerPixel + 31) / 32 * 4;
    const std::uint64_t needed =
        LittleEndian(bytes, 10, 4) + rowBytes * std::uint64_t(std::abs(std::int64_t{height}));
    return needed <= bytes.size();
}

} // namespace

TBitmap32 DecodeBmp(const std::string& bytes, const std::string& fileName)
{
    if (!PixelDataIsComplete(bytes))
        throw EInOutError(fileName, "Cannot load the picture", "the file is cut short");
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX))
        throw EInOutError(fileName, "Cannot load the picture", "the file is too large");
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 3),
        &stbi_image_free);
    if (!pixels)
        throw EInOutError(fileName, "Cannot load the picture",
                          std::string("not a readable BMP file (") + stbi_failure_reason() + ")");

    TBitmap32 bitmap(width, height);
    const unsigned char* source = pixels.get();
    for (int y = 0; y < height; ++y) {
        TPixel* row = bitmap.Row(y);
        for (int x = 0; x < width; ++x, source += 3)
            row[x] = RGBPixel(source[0], source[1], source[2]);
    }
    return bitmap;
}

TBitmap32 LoadBmpFile(const std::string& path)
{
    const auto bytes = ReadWholeFile(path);
    if (!bytes)
        throw EInOutError(path, "Cannot open", "No such file or directory");
    return DecodeBmp(*bytes, path);
}

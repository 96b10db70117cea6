/*
 * Turns BMP files into a TBitmap32 and writes bitmaps out as PNG or 24-bit BMP. Loading runs from
 * LoadBmpFile to DecodeBmp, which offers the bytes to DecodeRleBmp first, then checks the header's
 * claims against the byte count before stb_image decodes them. Saving chooses the format by file
 * name: a PNG is encoded whole in memory, while a BMP is a header followed by one row at a time.
 * BmpHeader and AppendBmpRow both work out the row padding from the width, so one picture must
 * give both the same width.
 */
#include "gfx/image_file.h"

#include "gfx/bmp_rle.h"
#include "gfx/errors.h"
#include "gfx/file_io.h"
#include "gfx/stb_image_config.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <stb/stb_image_write.h>
#include <vector>

namespace {

// Starts at the highest byte, so each shift makes room for the next lower one: bytes 36 04 (hex)
// give 0x04, then 0x0436 = 1078. Nothing is checked here: the caller makes sure that at + count
// lies within bytes, and count is at most 4.
std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The decoder reads missing pixel data as black; a file cut short must be an error instead,
// and must not make the decoder build a huge picture out of nothing. Only uncompressed layouts
// pass, so the size the header claims is always paid for by the file's bytes. Empty when the
// rows can be read, else why not.
std::string PixelDataProblem(const std::string& bytes)
{
    const std::string cutShort = "the file is cut short";
    constexpr std::size_t FileHeader = 14;
    // Enough for the four bytes at offset 14, whose value decides how much more header must be
    // present.
    if (bytes.size() < FileHeader + 4)
        return cutShort;
    const std::uint32_t infoSize = LittleEndian(bytes, 14, 4);
    std::int64_t width = 0, height = 0;
    std::uint32_t bitsPerPixel = 0, compression = 0;
    if (infoSize == 12) { // the old OS/2 layout: 16-bit sizes, never compressed
        if (bytes.size() < FileHeader + 12)
            return cutShort;
        width = LittleEndian(bytes, 18, 2);
        height = LittleEndian(bytes, 20, 2);
        bitsPerPixel = LittleEndian(bytes, 24, 2);
    } else if (infoSize >= 40) {
        if (bytes.size() < FileHeader + 40)
            return cutShort;
        // Signed in this layout: a negative height marks rows stored top to bottom, so the size
        // sums below use absolute values.
        width = static_cast<std::int32_t>(LittleEndian(bytes, 18, 4));
        height = static_cast<std::int32_t>(LittleEndian(bytes, 22, 4));
        bitsPerPixel = LittleEndian(bytes, 28, 2);
        compression = LittleEndian(bytes, 30, 4);
    } else {
        return "not a BMP header this editor reads";
    }
    // 0 is plain pixels and 3 is plain pixels with channel masks; both store every row in full,
    // which the size sum below relies on.
    if (compression != 0 && compression != 3)
        return "this kind of BMP compression is not supported (save it uncompressed)";
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, 16 bytes.
    const std::uint64_t rowBytes =
        (static_cast<std::uint64_t>(std::abs(width)) * bitsPerPixel + 31) / 32 * 4;
    // The pixel data's offset plus all rows: 5 x 2 pixels at offset 54 need 54 + 2 * 16 = 86
    // bytes.
    const std::uint64_t needed =
        LittleEndian(bytes, 10, 4) + rowBytes * static_cast<std::uint64_t>(std::abs(height));
    return needed <= bytes.size() ? std::string() : cutShort;
}

} // namespace

TBitmap32 DecodeBmp(const std::string& bytes, const std::string& fileName)
{
    // Must come before PixelDataProblem, which refuses run-length compression.
    if (auto compressed = DecodeRleBmp(bytes, fileName))
        return std::move(*compressed);
    if (const std::string problem = PixelDataProblem(bytes); !problem.empty())
        throw EInOutError(fileName, "Cannot load the picture", problem);
    // The decoder takes the length as an int.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX))
        throw EInOutError(fileName, "Cannot load the picture", "the file is too large");
    int width = 0, height = 0, channels = 0;
    // The pointer frees the decoder's buffer on the throwing paths too. The final 3 asks for three
    // channels whatever the file holds, which the copy loop's step depends on.
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels, 3),
        &stbi_image_free);
    if (!pixels)
        throw EInOutError(fileName, "Cannot load the picture",
                          std::string("not a readable BMP file (") + stbi_failure_reason() + ")");
    if (width <= 0 || height <= 0)
        throw EInOutError(fileName, "Cannot load the picture", "the picture has no pixels");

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
    // Far beyond any picture a tileset could come from, still bounded.
    const auto bytes = ReadFileWithin(path, std::size_t{256} << 20);
    // An empty result means only that the file does not exist; other failures have already thrown.
    if (!bytes)
        throw EInOutError(path, "Cannot open", "No such file or directory");
    return DecodeBmp(*bytes, path);
}

// The height is stored positive, which means bottom row first, so rows must follow from last to
// first. Fields not put here stay zero, among them the compression. For 5 x 2 pixels the rows take
// 32 bytes and the file size field says 86.
std::string BmpHeader(int width, int height)
{
    const auto rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::string header(14 + 40, '\0');
    auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            header[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    header[0] = 'B';
    header[1] = 'M';
    put(2, static_cast<std::uint32_t>(header.size()) + pixelBytes, 4);
    put(10, static_cast<std::uint32_t>(header.size()), 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, pixelBytes, 4);
    put(38, 2835, 4); // 72 dots per inch
    put(42, 2835, 4);
    return header;
}

// Adds to what out already holds. The resize fills with zeros, so the padding needs no step of its
// own: 5 pixels give 15 colour bytes and one zero.
void AppendBmpRow(std::string& out, const TPixel* row, int width)
{
    const std::size_t start = out.size();
    const auto rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    out.resize(start + rowBytes, '\0');
    // Taken after the resize, which may move the buffer.
    auto* bytes = reinterpret_cast<std::uint8_t*>(out.data() + start);
    for (int x = 0; x < width; ++x, bytes += 3) {
        const TPixel pixel = row[x];
        bytes[0] = BlueOf(pixel);
        bytes[1] = GreenOf(pixel);
        bytes[2] = RedOf(pixel);
    }
}

namespace {

// Only the path is lower-cased, so ending must be given in lower case: "MAP.PNG" matches ".png".
bool EndsWith(const std::string& path, std::string_view ending)
{
    // Without this the subtraction below would wrap round for a short name.
    if (path.size() < ending.size())
        return false;
    std::string end = path.substr(path.size() - ending.size());
    for (char& c : end)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ending;
}

} // namespace

bool IsPngFileName(const std::string& path)
{
    return EndsWith(path, ".png");
}

bool IsBmpFileName(const std::string& path)
{
    return EndsWith(path, ".bmp");
}

namespace {

// Packs the pixels top row first with no padding, hence the stride of Width * 3 given to the
// encoder. The path serves only the error message.
std::string EncodePng(const TBitmap32& bitmap, const std::string& path)
{
    std::string rgb;
    rgb.reserve(static_cast<std::size_t>(bitmap.Width()) *
                static_cast<std::size_t>(bitmap.Height()) * 3);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TPixel pixel = bitmap.Pixel(x, y);
            rgb += {static_cast<char>(RedOf(pixel)), static_cast<char>(GreenOf(pixel)),
                    static_cast<char>(BlueOf(pixel))};
        }
    std::string png;
    // The encoder hands its output to the callback, which appends it to png through the context
    // pointer.
    const int written = stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &png, bitmap.Width(), bitmap.Height(), 3, rgb.data(), bitmap.Width() * 3);
    if (!written)
        throw EInOutError(path, "Cannot write", "the picture could not be encoded");
    return png;
}

} // namespace

void SaveImageFile(const TBitmap32& bitmap, const std::string& path)
{
    // A picture can be made again: it is replaced atomically but not waited for on the disk.
    if (IsPngFileName(path)) {
        WriteFileAtomically(path, EncodePng(bitmap, path), false);
        return;
    }
    // Any name that does not end in .png is written as a BMP.
    TAtomicFileWriter writer(path);
    writer.Write(BmpHeader(bitmap.Width(), bitmap.Height()));
    std::string row;
    // Last row first, as the positive height in the header promises.
    for (int y = bitmap.Height() - 1; y >= 0; --y) {
        // AppendBmpRow appends, so without this each write would repeat the earlier rows.
        row.clear();
        AppendBmpRow(row, bitmap.Row(y), bitmap.Width());
        writer.Write(row);
    }
    writer.Commit(false);
}

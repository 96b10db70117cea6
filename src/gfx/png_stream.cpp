#include "gfx/png_stream.h"

#include "gfx/errors.h"
#include "gfx/file_io.h"

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <exception>
#include <png.h>

// libpng reports errors by longjmp: every call into it is made from a function that holds no
// object with a destructor, and set up with setjmp there. Failures of our own writes are kept
// and raised as exceptions once libpng has returned.
struct TPngStream::TState
{
    TAtomicFileWriter file;
    std::string path;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0, height = 0, rowsWritten = 0;
    bool indexed = false;
    std::vector<TPixel> palette;
    // Colour to index: open addressing on the colour, 1024 slots for at most 256 colours.
    std::array<TPixel, 1024> keys{};
    std::array<std::int16_t, 1024> indexes{};
    std::vector<png_byte> row;
    std::string failure;           // what went wrong inside a libpng call
    std::exception_ptr writeError; // a failure of our own writes, raised as it was

    explicit TState(const std::string& target) : file(target), path(target) {}

    static std::size_t Slot(TPixel colour) { return (colour * 2654435761u) >> 22; }
    void AddColour(TPixel colour, int index)
    {
        std::size_t slot = Slot(colour);
        while (indexes[slot] >= 0)
            slot = (slot + 1) & 1023;
        keys[slot] = colour;
        indexes[slot] = static_cast<std::int16_t>(index);
    }
    int IndexOf(TPixel colour) const
    {
        for (std::size_t slot = Slot(colour);; slot = (slot + 1) & 1023) {
            if (indexes[slot] < 0)
                return -1;
            if (keys[slot] == colour)
                return indexes[slot];
        }
    }
};

namespace {

void WriteData(png_structp png, png_bytep data, png_size_t length)
{
    auto* state = static_cast<TPngStream::TState*>(png_get_io_ptr(png));
    try {
        state->file.Write({reinterpret_cast<const char*>(data), length});
    } catch (const std::exception& error) {
        state->failure = error.what();
        state->writeError = std::current_exception();
        png_error(png, "write failed");
    }
}

void Flush(png_structp) {}

void OnError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<TPngStream::TState*>(png_get_error_ptr(png));
    if (state->failure.empty())
        state->failure = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The header, with the filter and compression chosen by measuring a dense level: drawn pictures
// double every pixel, so each odd row repeats the one above, which deflate finds one row back in
// its window without any filter. No filter at level 3 wrote the smallest file in the least
// time (against Sub and Up at levels 1 to 6 and the run-length strategy).
bool Start(TPngStream::TState& state)
{
    if (setjmp(png_jmpbuf(state.png)))
        return false;
    png_set_write_fn(state.png, &state, WriteData, Flush);
    png_set_IHDR(state.png, state.info, static_cast<png_uint_32>(state.width),
                 static_cast<png_uint_32>(state.height), 8,
                 state.indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (state.indexed) {
        std::array<png_color, 256> colours{};
        for (std::size_t i = 0; i < state.palette.size(); ++i)
            colours[i] = {RedOf(state.palette[i]), GreenOf(state.palette[i]),
                          BlueOf(state.palette[i])};
        png_set_PLTE(state.png, state.info, colours.data(), static_cast<int>(state.palette.size()));
    }
    png_set_filter(state.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(state.png, 3);
    png_write_info(state.png, state.info);
    return true;
}

bool WriteRow(TPngStream::TState& state)
{
    if (setjmp(png_jmpbuf(state.png)))
        return false;
    png_write_row(state.png, state.row.data());
    return true;
}

bool Finish(TPngStream::TState& state)
{
    if (setjmp(png_jmpbuf(state.png)))
        return false;
    png_write_end(state.png, nullptr);
    return true;
}

} // namespace

TPngStream::TPngStream(const std::string& path, int width, int height, std::vector<TPixel> palette)
    : state_(std::make_unique<TState>(path))
{
    TState& state = *state_;
    state.width = width;
    state.height = height;
    state.indexed = !palette.empty() && palette.size() <= 256;
    state.indexes.fill(-1);
    if (state.indexed) {
        for (std::size_t i = 0; i < palette.size(); ++i)
            if (state.IndexOf(palette[i]) < 0)
                state.AddColour(palette[i], static_cast<int>(i));
        state.palette = std::move(palette);
    }
    state.row.resize(static_cast<std::size_t>(width) * (state.indexed ? 1 : 3));
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    state.info = state.png ? png_create_info_struct(state.png) : nullptr;
    if (!state.info || !Start(state))
        throw EInOutError(path, "Cannot write",
                          state.failure.empty() ? "out of memory" : state.failure);
}

TPngStream::~TPngStream()
{
    png_destroy_write_struct(&state_->png, &state_->info);
}

void TPngStream::Fail()
{
    if (state_->writeError)
        std::rethrow_exception(state_->writeError);
    throw EInOutError(state_->path, "Cannot write", state_->failure);
}

void TPngStream::WriteRows(const TBitmap32& bitmap, int rowCount)
{
    TState& state = *state_;
    for (int y = 0; y < rowCount && state.rowsWritten < state.height; ++y, ++state.rowsWritten) {
        const TPixel* pixels = bitmap.Row(y);
        png_byte* out = state.row.data();
        if (state.indexed) {
            TPixel last = ~pixels[0];
            int lastIndex = 0;
            for (int x = 0; x < state.width; ++x) {
                if (pixels[x] != last) { // runs are common: doubled pixels, empty cells
                    last = pixels[x];
                    lastIndex = state.IndexOf(last);
                    if (lastIndex < 0)
                        throw EColourNotInPalette();
                }
                out[x] = static_cast<png_byte>(lastIndex);
            }
        } else {
            for (int x = 0; x < state.width; ++x, out += 3) {
                out[0] = RedOf(pixels[x]);
                out[1] = GreenOf(pixels[x]);
                out[2] = BlueOf(pixels[x]);
            }
        }
        if (!WriteRow(state))
            Fail();
    }
}

void TPngStream::Commit()
{
    TState& state = *state_;
    if (state.rowsWritten != state.height)
        throw std::logic_error("a PNG stream was committed before all its rows");
    if (!Finish(state))
        Fail();
    state.file.Commit(false); // a picture can be made again: not waited for on the disk
}

namespace {

bool ReadWhole(png_structp png, png_infop info, std::FILE* file, TBitmap32& bitmap)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_read_png(png, info,
                 PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_PACKING | PNG_TRANSFORM_EXPAND |
                     PNG_TRANSFORM_GRAY_TO_RGB | PNG_TRANSFORM_STRIP_ALPHA,
                 nullptr);
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    png_bytepp rows = png_get_rows(png, info);
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const png_byte* pixel = rows[y] + 3 * x;
            bitmap.SetPixel(x, y, RGBPixel(pixel[0], pixel[1], pixel[2]));
        }
    return true;
}

} // namespace

TBitmap32 ReadPngFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw EInOutError(path, "Cannot open", SystemErrorText(errno));
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    TBitmap32 bitmap;
    const bool read = info && ReadWhole(png, info, file, bitmap);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    if (!read)
        throw EInOutError(path, "Cannot read", "not a readable PNG file");
    return bitmap;
}

#pragma once

#include <cstdint>
#include <vector>

// One pixel as 0xAARRGGBB with alpha always 0xFF, the layout of QImage::Format_RGB32, so the
// window can show a bitmap without converting it.
using TPixel = std::uint32_t;

constexpr TPixel RGBPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return 0xFF000000u | (TPixel{red} << 16) | (TPixel{green} << 8) | TPixel{blue};
}
constexpr std::uint8_t RedOf(TPixel pixel)
{
    return static_cast<std::uint8_t>(pixel >> 16);
}
constexpr std::uint8_t GreenOf(TPixel pixel)
{
    return static_cast<std::uint8_t>(pixel >> 8);
}
constexpr std::uint8_t BlueOf(TPixel pixel)
{
    return static_cast<std::uint8_t>(pixel);
}

constexpr TPixel BlackPixel = RGBPixel(0, 0, 0);

// A 32-bit bitmap: rows top to bottom, Stride() pixels apart.
class TBitmap32
{
public:
    TBitmap32() = default;
    TBitmap32(int width, int height, TPixel fill = BlackPixel);

    // Keeps the pixels of the area both sizes share; new pixels are black.
    void SetSize(int width, int height);
    // Every pixel fill, reusing the memory the bitmap already has.
    void Reset(int width, int height, TPixel fill = BlackPixel);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return width_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }

    TPixel* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * Stride(); }
    const TPixel* Row(int y) const
    {
        return pixels_.data() + static_cast<std::size_t>(y) * Stride();
    }
    TPixel Pixel(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, TPixel pixel) { Row(y)[x] = pixel; }

    TPixel* Data() { return pixels_.data(); }
    const TPixel* Data() const { return pixels_.data(); }

    bool operator==(const TBitmap32&) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<TPixel> pixels_;
};

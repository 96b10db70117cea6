#include "gfx/errors.h"
#include "gfx/image_file.h"
#include "support/bmp_writer.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// 5 x 3 (odd width, so rows are padded) in two colours, so every depth can hold it.
TBitmap32 TwoColourImage()
{
    TBitmap32 image(5, 3, RGBPixel(10, 200, 30));
    image.SetPixel(0, 0, RGBPixel(250, 5, 128));
    image.SetPixel(4, 2, RGBPixel(250, 5, 128));
    image.SetPixel(2, 1, RGBPixel(250, 5, 128));
    return image;
}

} // namespace

TEST(ImageFile, ReadsEveryCommonDepth)
{
    const TBitmap32 image = TwoColourImage();
    for (int bits : {1, 4, 8, 24, 32}) {
        SCOPED_TRACE(bits);
        const TBitmap32 read = DecodeBmp(MakeBmp(image, bits), "test.bmp");
        EXPECT_EQ(read, image);
    }
}

TEST(ImageFile, UnreadableFilesNameTheFile)
{
    TempFolder folder;
    const std::string notBmp = folder.Write("photo.bmp", std::string("GIF89a not a bitmap"));
    std::string truncated = MakeBmp(TwoColourImage(), 24);
    truncated.resize(60);
    const std::string shortFile = folder.Write("short.bmp", truncated);
    std::string noPixels = MakeBmp(TwoColourImage(), 24); // found by fuzzing: width 0
    noPixels.replace(18, 4, std::string(4, '\0'));
    const std::string emptyFile = folder.Write("empty.bmp", noPixels);
    // Found by fuzzing: a header cut short that claims 12549 x 14083 pixels took half a minute
    // and half a gigabyte to decode from nothing.
    std::string huge = MakeBmp(TwoColourImage(), 1).substr(0, 39);
    huge.replace(18, 8, std::string("\x05\x31\0\0\x03\x37\0\0", 8));
    const std::string hugeFile = folder.Write("huge.bmp", huge);
    // Found by fuzzing: an unknown compression number skipped the check the same way.
    std::string odd = MakeBmp(TwoColourImage(), 4);
    odd.replace(18, 8, std::string("\0\x3e\0\0\x03\x3c\0\0", 8));
    odd[30] = 'b';
    const std::string oddFile = folder.Write("odd.bmp", odd);
    for (const std::string& path :
         {notBmp, shortFile, emptyFile, hugeFile, oddFile, folder / "missing.bmp"}) {
        SCOPED_TRACE(path);
        try {
            LoadBmpFile(path);
            FAIL() << "expected EInOutError";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.FileName(), path);
        }
    }
}

// Paint programs offer run-length compression for 256- and 16-colour pictures. The stream
// below uses every command: a literal run (padded to 16 bits), repeated pixels, a move that
// leaves pixels in the colour of palette entry 0, end of line and end of picture.
TEST(ImageFile, ReadsRunLengthCompressedPictures)
{
    const TBitmap32 image = TwoColourImage();
    for (int bits : {8, 4}) {
        SCOPED_TRACE(bits);
        std::string file = MakeBmp(image, bits);
        const std::size_t dataAt = static_cast<std::uint8_t>(file[10]) |
                                   static_cast<std::size_t>(static_cast<std::uint8_t>(file[11]))
                                       << 8;
        auto index = [&](int x, int y) { // palette index of a pixel in the uncompressed rows
            const std::size_t row =
                dataAt + static_cast<std::size_t>(2 - y) * 4 * ((5 * bits + 31) / 32);
            const auto byte =
                static_cast<std::uint8_t>(file[row + static_cast<std::size_t>(x * bits / 8)]);
            return bits == 8 ? byte : (x % 2 == 0 ? byte >> 4 : byte & 15);
        };
        auto pixelByte = [&](int value) {
            return static_cast<char>(bits == 8 ? value : value << 4 | value);
        };
        std::string runs;
        // Bottom row: five pixels as they are.
        runs += {0, 5};
        if (bits == 8) {
            for (int x = 0; x < 5; ++x)
                runs += static_cast<char>(index(x, 2));
            runs += '\0'; // to 16 bits
        } else {
            runs += {static_cast<char>(index(0, 2) << 4 | index(1, 2)),
                     static_cast<char>(index(2, 2) << 4 | index(3, 2)),
                     static_cast<char>(index(4, 2) << 4), 0};
        }
        runs += {0, 0};
        // Middle row: one run per pixel.
        for (int x = 0; x < 5; ++x)
            runs += {1, pixelByte(index(x, 1))};
        runs += {0, 0};
        // Top row: two pixels, a move over the third, then two more; end of picture.
        runs += {1, pixelByte(index(0, 0)), 1, pixelByte(index(1, 0)), 0, 2, 1, 0};
        runs += {1, pixelByte(index(3, 0)), 1, pixelByte(index(4, 0)), 0, 1};
        file.replace(dataAt, std::string::npos, runs);
        file[30] = static_cast<char>(bits == 8 ? 1 : 2);

        TBitmap32 expected = image;
        const TPixel entry0 =
            RGBPixel(static_cast<std::uint8_t>(file[54 + 2]),
                     static_cast<std::uint8_t>(file[54 + 1]), static_cast<std::uint8_t>(file[54]));
        expected.SetPixel(2, 0, entry0);
        EXPECT_EQ(DecodeBmp(file, "packed.bmp"), expected);

        // A picture cut short inside its palette names the reason; another compression too.
        try {
            DecodeBmp(file.substr(0, 60), "packed.bmp");
            FAIL();
        } catch (const EInOutError& error) {
            EXPECT_NE(std::string(error.what()).find("cut short"), std::string::npos);
        }
        file[30] = 4; // a JPEG inside a BMP
        try {
            DecodeBmp(file, "photo.bmp");
            FAIL();
        } catch (const EInOutError& error) {
            EXPECT_NE(std::string(error.what()).find("not supported"), std::string::npos);
        }
    }
}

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

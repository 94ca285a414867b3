// Targa and GIF pictures on engine file handles, and pictures read on several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "PictureTest.h"
#include "orvel/Pictures/ImaBytes.h"

TEST_F(PictureTest, TgaTrueColourRowsFillPaddedRows)
{
    for (int nDepth : {24, 32}) {
        // Width 5 at 24 bits: 15 file bytes a row into 16-byte stored rows.
        const datagen::Picture picture = datagen::PatternPicture(5, 4, nDepth);
        CImage image;
        ASSERT_EQ(ReadBytes(image, datagen::WriteTga(picture), CXIMAGE_FORMAT_TGA), 1) << nDepth;
        EXPECT_EQ(image.GetDepth(), nDepth);
        EXPECT_EQ(image.GetFileType(), CXIMAGE_FORMAT_TGA);
        ExpectPicture(image, picture);
        if (nDepth == 32) {
            // ExpectPicture compares only red, green and blue, so alpha is checked here. The first
            // stored row is the bottom one, picture row 3 of 4; pixel 4 at four bytes each has its
            // alpha at byte 19.
            EXPECT_EQ(image.GetRawImage()[4 * 4 + 3], *(picture.At(4, 3) + 3));
        }
    }
}

TEST_F(PictureTest, TgaFormsOtherThanPlainTrueColourAreRefused)
{
    const std::vector<uint8_t> good = datagen::WriteTga(datagen::PatternPicture(4, 4, 24));
    struct Case {
        const char* szWhat;
        size_t nAt;
        uint8_t nValue;
    };
    // Each case changes one header field of a file that is otherwise well formed, so a refusal can
    // be put down to that field. Width and height are stored low byte first: 0x7F at byte 13 makes
    // the width 127 * 256 + 4 = 32516, and 0xFF at byte 15 makes the height 65284.
    const Case cases[] = {
        {"run-length coded (type 10)", datagen::TGA_IMAGE_TYPE, 10},
        {"ID length 1", datagen::TGA_ID_LENGTH, 1},
        {"16 bits per pixel", datagen::TGA_BIT_COUNT, 16},
        {"8 bits per pixel", datagen::TGA_BIT_COUNT, 8},
        {"colour map present", 1, 1},
        {"colour-map fields", 5, 1},
        {"zero width", 12, 0},
        {"width beyond the data", 13, 0x7F},
        {"height beyond the data", 15, 0xFF},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        bytes[c.nAt] = c.nValue;
        // The width takes bytes 12 and 13, and is zero only when both are.
        if (c.nAt == 12)
            bytes[13] = 0;
        CImage image;
        EXPECT_EQ(ReadBytes(image, bytes, CXIMAGE_FORMAT_TGA), 0) << c.szWhat;
        EXPECT_FALSE(image.IsValid()) << c.szWhat;
    }
    // The cuts leave an empty file, a header that ends before the width, one a byte short of its
    // 18, and a file lacking just its last byte.
    for (size_t nKeep : {size_t(0), size_t(12), size_t(17), good.size() - 1}) {
        CImage image;
        EXPECT_EQ(ReadBytes(image, std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(nKeep)),
                            CXIMAGE_FORMAT_TGA),
                  0)
            << nKeep;
    }
}

TEST_F(PictureTest, GifOnAHandleWithTransparency)
{
    const datagen::Picture picture = datagen::PatternPicture(9, 7, 8, 16);
    CImage image;
    ASSERT_EQ(ReadBytes(image, datagen::WriteGif(picture, 5, true), CXIMAGE_FORMAT_GIF), 1);
    EXPECT_EQ(image.GetFileType(), CXIMAGE_FORMAT_GIF);
    // Starting from 1, the sum would be 3 if GetRGB left the values alone, so the check for 0
    // shows that black was really written.
    uint8_t r = 1, g = 1, b = 1;
    ASSERT_TRUE(image.GetPalette()->GetRGB(5, &r, &g, &b));
    EXPECT_EQ(r + g + b, 0);
    ASSERT_TRUE(image.GetPalette()->GetRGB(16, &r, &g, &b));
    // The bitwise and is 255 only when all three channels are 255. Entry 16 is the first one past
    // the picture's 16 colours and is expected to be white.
    EXPECT_EQ(r & g & b, 255);
    // Everything but the transparent entry keeps its colour.
    datagen::Picture expected = picture;
    expected.Palette[5] = {0, 0, 0};
    ExpectPicture(image, expected);
}

TEST_F(PictureTest, PicturesDecodeOnSeveralThreadsAtOnce)
{
    const datagen::Picture gifPicture = datagen::PatternPicture(40, 30, 8, 64);
    const datagen::Picture jpegPicture = datagen::PatternPicture(40, 30, 24);
    WriteLoose(Work(), "a.gif", datagen::WriteGif(gifPicture));
    WriteLoose(Work(), "a.jpg", datagen::WriteJpeg(jpegPicture));
    // JPEG loses detail, so the threads are compared with a read made before they start, not with
    // the source picture.
    CImage reference;
    ASSERT_EQ(reference.ReadFile("a.jpg"), 1);
    const std::vector<uint8_t> jpegPixels(reference.GetRawImage(), reference.GetRawImage() + 30 * 40);

    // The workers only count failures, in an atomic because they share it; the assertion runs on
    // the main thread once all have been joined.
    std::atomic<int> nWrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                CImage image;
                // Threads with even and odd t begin with different types and then alternate, so
                // GIF and JPEG reads can overlap.
                const bool bGif = (t + i) % 2 == 0;
                if (image.ReadFile(bGif ? "a.gif" : "a.jpg") != 1) {
                    ++nWrong;
                    continue;
                }
                if (bGif) {
                    // Raw bytes 0 to 39 are the bottom row, hence row 29 of 30; at 8 bits each
                    // byte is a palette index and can be compared directly.
                    for (int32_t x = 0; x < 40; ++x)
                        nWrong += image.GetRawImage()[x] != *gifPicture.At(x, 29);
                } else {
                    nWrong += !std::equal(jpegPixels.begin(), jpegPixels.end(), image.GetRawImage());
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(nWrong.load(), 0);
}

// The kit's picture storage: padded bottom-up rows, the size limits, palettes and pixel colours.
#include <gtest/gtest.h>

#include "platform/cimage/CImageImpl.h"

TEST(CImageImplTest, RowsArePaddedToFourBytes)
{
    struct Case {
        int32_t nWidth;
        int nDepth;
        uint32_t nEffWidth;
    };
    // The expected width is (width * depth + 31) / 32 * 4. For 5 pixels of 24 bits that is 151 /
    // 32 = 4 words, so 16 bytes, and 33 pixels of 1 bit need 2 words, so 8 bytes.
    const Case cases[] = {{1, 1, 4},  {33, 1, 8},  {3, 4, 4},   {9, 4, 8},  {5, 8, 8},
                          {3, 16, 8}, {5, 24, 16}, {4, 24, 12}, {3, 32, 12}};
    for (const Case& c : cases) {
        CImageImpl image(CXIMAGE_FORMAT_BMP);
        ASSERT_TRUE(image.Create(c.nWidth, 2, c.nDepth)) << c.nWidth << "x" << c.nDepth;
        EXPECT_EQ(image.GetEffWidth(), c.nEffWidth) << c.nWidth << "x" << c.nDepth;
        EXPECT_EQ(image.GetImageSize(), c.nEffWidth * 2);
        // Row 1 lies directly after row 0 in memory, with only the padding between their pixels.
        EXPECT_EQ(image.GetRow(1) - image.GetRow(0), static_cast<ptrdiff_t>(c.nEffWidth));
    }
}

TEST(CImageImplTest, RefusesAbsurdSizesAndDepths)
{
    struct Case {
        int32_t nWidth, nHeight;
        int nDepth;
    };
    // Each case breaks one rule. In the last one both sides and the depth are allowed alone, but
    // together they would need 16384 * 4 * 16384 bytes, which is 1 GiB.
    const Case cases[] = {{0, 4, 8},  {4, 0, 8},  {-4, 4, 8},    {4, -4, 8},    {4, 4, 0},         {4, 4, 7},
                          {4, 4, 12}, {4, 4, 64}, {16385, 1, 8}, {1, 16385, 8}, {16384, 16384, 32}};
    for (const Case& c : cases) {
        CImageImpl image(CXIMAGE_FORMAT_BMP);
        EXPECT_FALSE(image.Create(c.nWidth, c.nHeight, c.nDepth)) << c.nWidth << "x" << c.nHeight << "x" << c.nDepth;
        EXPECT_FALSE(image.HasImage());
        EXPECT_EQ(image.GetRawImage(), nullptr);
    }
    CImageImpl image(CXIMAGE_FORMAT_BMP);
    // The largest side is itself accepted as long as the whole picture stays small.
    EXPECT_TRUE(image.Create(16384, 1, 32));
}

TEST(CImageImplTest, SmallDepthsGetAPaletteOfTheirColourCount)
{
    const int depths[] = {1, 4, 8, 16, 24, 32};
    // The palette has 2 to the power of the depth entries up to 8 bits. Zero stands here for no
    // palette at all.
    const int sizes[] = {2, 16, 256, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        CImageImpl image(CXIMAGE_FORMAT_BMP);
        ASSERT_TRUE(image.Create(2, 2, depths[i]));
        EXPECT_EQ(image.GetPalette() != nullptr ? image.GetPalette()->GetSize() : 0, sizes[i]) << depths[i];
    }
}

TEST(CImageImplTest, PixelColoursOfEveryDepth)
{
    uint8_t r = 0, g = 0, b = 0;
    CImageImpl four(CXIMAGE_FORMAT_BMP);
    ASSERT_TRUE(four.Create(3, 1, 4));
    // The two entries differ in red, so the red value alone tells which nibble was used.
    four.GetPalette()->SetRGB(0xA, 10, 20, 30);
    four.GetPalette()->SetRGB(0x5, 50, 60, 70);
    four.GetRow(0)[0] = 0x5A;  // pixel 0 is the high nibble
    ASSERT_TRUE(four.GetPixelRGB(1, 0, &r, &g, &b));
    EXPECT_EQ(r, 10);
    ASSERT_TRUE(four.GetPixelRGB(0, 0, &r, &g, &b));
    EXPECT_EQ(r, 50);

    CImageImpl high(CXIMAGE_FORMAT_BMP);
    ASSERT_TRUE(high.Create(2, 1, 16));
    // Only the low byte of the pixel is written. Red 0 therefore also depends on Create handing
    // out zeroed rows.
    high.GetRow(0)[2] = 0x1F;  // second pixel: blue at full, red and green 0 in 5-5-5
    ASSERT_TRUE(high.GetPixelRGB(1, 0, &r, &g, &b));
    EXPECT_EQ(r, 0);
    // A 5-bit channel is spread over the full range, so 31 becomes 255 and not 248.
    EXPECT_EQ(b, 255);

    CImageImpl full(CXIMAGE_FORMAT_BMP);
    ASSERT_TRUE(full.Create(2, 2, 24));
    // Skipping 3 bytes in stored row 1 gives pixel (1, 1): y counts stored rows here, from the
    // bottom up.
    uint8_t* p = full.GetRow(1) + 3;
    p[0] = 1;
    p[1] = 2;
    p[2] = 3;  // blue, green, red
    ASSERT_TRUE(full.GetPixelRGB(1, 1, &r, &g, &b));
    EXPECT_EQ(r, 3);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 1);
    // Column 2 is the first one past a width of 2, and row -1 must not wrap to a valid row.
    EXPECT_FALSE(full.GetPixelRGB(2, 0, &r, &g, &b));
    EXPECT_FALSE(full.GetPixelRGB(0, -1, &r, &g, &b));
}

TEST(CImageImplTest, TakeOverMovesThePicture)
{
    CImageImpl from(CXIMAGE_FORMAT_GIF), to(CXIMAGE_FORMAT_BMP);
    ASSERT_TRUE(from.Create(3, 2, 8));
    from.GetRow(1)[2] = 77;
    from.GetPalette()->SetRGB(77, 1, 2, 3);
    to.TakeOver(from);
    EXPECT_FALSE(from.HasImage());
    EXPECT_EQ(to.GetWidth(), 3);
    EXPECT_EQ(to.GetRow(1)[2], 77);
    uint8_t r = 0, g = 0, b = 0;
    // The colour is found through index 77 in the moved palette, so this checks pixels and palette
    // together. The format type is not taken over.
    ASSERT_TRUE(to.GetPixelRGB(2, 1, &r, &g, &b));
    EXPECT_EQ(b, 3);
    EXPECT_EQ(to.GetType(), CXIMAGE_FORMAT_BMP);
}

TEST(CImagePaletteTest, IndicesOutsideThePaletteAreRefused)
{
    CImagePalette palette(4);
    EXPECT_TRUE(palette.SetRGB(3, 9, 8, 7));
    EXPECT_FALSE(palette.SetRGB(4, 1, 1, 1));
    // The odd start value shows that a refused read leaves the outputs alone.
    uint8_t r = 42, g = 42, b = 42;
    EXPECT_FALSE(palette.GetRGB(-1, &r, &g, &b));
    EXPECT_FALSE(palette.GetRGB(4, &r, &g, &b));
    EXPECT_EQ(r, 42);
    EXPECT_TRUE(palette.GetRGB(3, &r, &g, &b));
    EXPECT_EQ(r, 9);
    EXPECT_EQ(b, 7);
}

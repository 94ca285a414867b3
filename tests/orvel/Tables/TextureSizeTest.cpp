// The texture side by texture-detail level, and the resampling of a picture into it.
#include <gtest/gtest.h>

#include "orvel/Tables/ORVTextureSize.h"
#include "orvel/Pictures/CImage.h"

namespace {

// A picture whose every stored pixel names its own column and row.
void FillCoordinates(CImage& a_Image)
{
    const size_t nBytes = static_cast<size_t>(a_Image.GetDepth() / 8);
    for (int32_t y = 0; y < a_Image.GetHeight(); ++y) {
        // Rows are stepped by the stored row length, which can include padding, and not by width
        // times pixel size.
        uint8_t* pRow = a_Image.GetRawImage() + static_cast<size_t>(y) * a_Image.GetEffWidth();
        for (int32_t x = 0; x < a_Image.GetWidth(); ++x) {
            uint8_t* p = pRow + static_cast<size_t>(x) * nBytes;
            // The third byte packs what the first two lose above 255: column 511, row 256 gives
            // 255, 0 and 1 | 1 << 4 = 17. An 8-bit picture keeps only the low byte of the column.
            const uint8_t values[4] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                       static_cast<uint8_t>((x >> 8) | ((y >> 8) << 4)), 0xAA};
            for (size_t i = 0; i < nBytes; ++i)
                p[i] = values[i];
        }
    }
}

}  // namespace

TEST(TextureSizeTest, SideByDetailLevel)
{
    struct Case {
        uint32_t nWidth, nHeight, nQuality, nSide;
    };
    // In 64 x 512 the long side is at least twice the short one, so halving gives 256. 1024 x 1024
    // is square, so its 128 can come only from the detail level.
    const Case cases[] = {
        {300, 200, 0, 300},   {1024, 256, 0, 512},
        {64, 512, 1, 256},    {1024, 1024, 2, 128},
        {100, 100, 1, 100},   {200, 100, 0, 100},             // exactly twice as wide: the long side is halved
        {100, 199, 0, 199},                                   // less than twice as high: untouched
        {1024, 1024, 3, 128}, {1024, 1024, 0xFFFFFFFF, 128},  // levels above 2 count as 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTextureSize(c.nWidth, c.nHeight, c.nQuality), c.nSide)
            << c.nWidth << "x" << c.nHeight << " level " << c.nQuality;
}

TEST(TextureSizeTest, HalvingTakesEverySecondPixelFromRowAndColumnOne)
{
    for (int nDepth : {8, 24, 32}) {
        CImage image;
        ASSERT_TRUE(image.Create(512, 512, nDepth, CXIMAGE_FORMAT_BMP));
        FillCoordinates(image);
        const size_t nBytes = static_cast<size_t>(nDepth / 8);
        // The destination has no row padding: pixel (x, y) starts at (y * 256 + x) * nBytes.
        std::vector<uint8_t> dest(256 * 256 * nBytes);
        ResampleImage(dest.data(), 256, 256, &image);
        for (uint32_t y = 0; y < 256; ++y) {
            for (uint32_t x = 0; x < 256; ++x) {
                const uint8_t* p = &dest[(y * 256 + x) * nBytes];
                // This is floor((x + 0.5) * 512 / 256): texel 0 reads source column 1 and texel
                // 255 reads column 511, the last one.
                const uint32_t nSrcX = 2 * x + 1, nSrcY = 2 * y + 1;
                // Only the low byte fits here. Texel 128 reads column 257, stored as 1, and the
                // third byte tells it from column 1.
                ASSERT_EQ(p[0], static_cast<uint8_t>(nSrcX)) << nDepth << " " << x << "," << y;
                if (nBytes > 1) {
                    ASSERT_EQ(p[1], static_cast<uint8_t>(nSrcY)) << nDepth << " " << x << "," << y;
                    ASSERT_EQ(p[2], (nSrcX >> 8) | ((nSrcY >> 8) << 4)) << nDepth << " " << x << "," << y;
                }
            }
        }
    }
}

TEST(TextureSizeTest, EnlargingRepeatsNearestPixels)
{
    CImage image;
    ASSERT_TRUE(image.Create(3, 2, 24, CXIMAGE_FORMAT_BMP));
    FillCoordinates(image);
    std::vector<uint8_t> dest(8 * 8 * 3);
    ResampleImage(dest.data(), 8, 8, &image);
    // Column x samples source column floor((x + 0.5) * 3 / 8), row y floor((y + 0.5) * 2 / 8).
    for (uint32_t y = 0; y < 8; ++y) {
        // Worked through, texel 2 gives 15 / 16 = 0, texel 3 gives 21 / 16 = 1 and texel 7 gives
        // 45 / 16 = 2, so the last source column is reached but not passed.
        for (uint32_t x = 0; x < 8; ++x) {
            EXPECT_EQ(dest[(y * 8 + x) * 3], (2 * x + 1) * 3 / 16) << x;
            EXPECT_EQ(dest[(y * 8 + x) * 3 + 1], (2 * y + 1) * 2 / 16) << y;
        }
    }
}

TEST(TextureSizeTest, SameSizeCopiesPaddedRowsOneByOne)
{
    // 6 pixels of 3 bytes: 18 bytes of a 20-byte stored row.
    CImage image;
    ASSERT_TRUE(image.Create(6, 6, 24, CXIMAGE_FORMAT_BMP));
    // The comparison below steps through the source by 20 bytes, so the padded length is confirmed
    // first.
    ASSERT_EQ(image.GetEffWidth(), 20u);
    FillCoordinates(image);
    // The filler 0xEE cannot come from the picture, whose coordinates stop at 5, so a byte left
    // unwritten shows up as a difference.
    std::vector<uint8_t> dest(6 * 6 * 3, 0xEE);
    ResampleImage(dest.data(), 6, 6, &image);
    // Row 1 starts at byte 18 of the destination but at byte 20 of the source; copying the picture
    // as one block would shift each row after the first.
    for (uint32_t y = 0; y < 6; ++y)
        EXPECT_TRUE(std::equal(dest.begin() + y * 18, dest.begin() + y * 18 + 18, image.GetRawImage() + y * 20)) << y;
}

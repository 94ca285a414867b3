// The kit's GIF decoder on bytes from memory: pictures, palettes with transparency, interlace,
// and damaged data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/cimage/CImageGif.h"
#include "platform/cimage/CImageImpl.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

namespace {

// A read cursor over bytes it does not own. The vector must outlive the decode.
struct Memory {
    const std::vector<uint8_t>* pBytes;
    size_t nPos = 0;
    size_t nFailAt = SIZE_MAX;  // a read failure from this position on
};

// Hands out what is left before the nearer of the data's end and nFailAt. With 10 bytes, nFailAt 6
// and nPos 4, a request for 8 copies 2 bytes and the next one returns 0.
int ReadMemory(void* a_pUser, uint8_t* a_pDest, int a_nSize)
{
    auto& memory = *static_cast<Memory*>(a_pUser);
    const size_t nEnd = std::min(memory.pBytes->size(), memory.nFailAt);
    // The comparison comes before the subtraction because size_t would wrap to a huge count below
    // zero.
    const size_t nCopy = std::min(static_cast<size_t>(a_nSize), nEnd > memory.nPos ? nEnd - memory.nPos : 0);
    if (nCopy > 0)
        std::memcpy(a_pDest, memory.pBytes->data() + memory.nPos, nCopy);
    memory.nPos += nCopy;
    return static_cast<int>(nCopy);
}

int Decode(CImageImpl& a_Image, const std::vector<uint8_t>& a_Bytes, size_t a_nFailAt = SIZE_MAX)
{
    Memory memory{&a_Bytes, 0, a_nFailAt};
    return CImageDecodeGif(a_Image, ReadMemory, &memory);
}

// Picture rows run top-down, stored rows bottom-up.
void ExpectSameIndices(const CImageImpl& a_Image, const datagen::Picture& a_Picture, int32_t a_nRows)
{
    for (int32_t y = 0; y < a_nRows; ++y) {
        // In a picture 11 rows high, picture row 0 is stored row 10 and picture row 10 is stored
        // row 0.
        const uint8_t* pRow = a_Image.GetRow(a_Image.GetHeight() - 1 - y);
        for (int32_t x = 0; x < a_Picture.nWidth; ++x)
            ASSERT_EQ(pRow[x], *a_Picture.At(x, y)) << x << "," << y;
    }
}

// The offset of the image descriptor (0x2C) after the header, colour table and extensions.
size_t ImageDescriptor(const std::vector<uint8_t>& a_Bytes)
{
    // The header and screen descriptor take 13 bytes. The low three bits n of byte 10 give a table
    // of 2 << n entries of 3 bytes: n = 1 means 4 entries, so the next block is at 25.
    size_t nPos = 13 + 3 * (2u << (a_Bytes[10] & 7));
    // An extension is 0x21, a label and a chain of length-prefixed blocks closed by a zero length.
    // For a graphic control block, 2 skips to the length 4, 5 more reach the zero and 1 passes it,
    // 8 bytes in all. The walk has no bounds check, so it needs well-formed data.
    while (a_Bytes[nPos] == 0x21) {
        nPos += 2;
        while (a_Bytes[nPos] != 0)
            nPos += a_Bytes[nPos] + 1u;
        ++nPos;
    }
    return nPos;
}

}  // namespace

TEST(CImageGifTest, ReadsPlainAndInterlacedPictures)
{
    // A width of 13 forces row padding, and 11 rows do not fill the interlace pattern of 8. The
    // passes then hold rows 0 and 8, row 4, rows 2, 6 and 10, and the five odd rows.
    const datagen::Picture picture = datagen::PatternPicture(13, 11, 8, 200);
    for (bool bInterlace : {false, true}) {
        CImageImpl image(CXIMAGE_FORMAT_GIF);
        ASSERT_EQ(Decode(image, datagen::WriteGif(picture, -1, bInterlace)), 1);
        EXPECT_EQ(image.GetWidth(), 13);
        EXPECT_EQ(image.GetHeight(), 11);
        EXPECT_EQ(image.GetDepth(), 8);
        EXPECT_EQ(image.GetPalette()->GetSize(), 256);
        ExpectSameIndices(image, picture, 11);
        uint8_t r = 0, g = 0, b = 0;
        ASSERT_TRUE(image.GetPalette()->GetRGB(199, &r, &g, &b));
        EXPECT_EQ(g, picture.Palette[199][1]);
        // No transparency: the entries beyond the table stay as they were.
        ASSERT_TRUE(image.GetPalette()->GetRGB(230, &r, &g, &b));
        EXPECT_EQ(r + g + b, 0);
    }
}

TEST(CImageGifTest, TransparentEntryIsBlackAndTheRestWhite)
{
    const datagen::Picture picture = datagen::PatternPicture(8, 8, 8, 5);  // a table of 8 entries
    CImageImpl image(CXIMAGE_FORMAT_GIF);
    ASSERT_EQ(Decode(image, datagen::WriteGif(picture, 3)), 1);
    const CImagePalette& palette = *image.GetPalette();
    // Starting from 1 makes the zero sum below prove that the entry was really read.
    uint8_t r = 1, g = 1, b = 1;
    ASSERT_TRUE(palette.GetRGB(3, &r, &g, &b));
    EXPECT_EQ(r + g + b, 0) << "transparent entry";
    ASSERT_TRUE(palette.GetRGB(2, &r, &g, &b));
    EXPECT_EQ(g, picture.Palette[2][1]);
    for (int i = 8; i < 256; ++i) {
        ASSERT_TRUE(palette.GetRGB(i, &r, &g, &b));
        // The bitwise AND is 255 only when all three channels are 255.
        EXPECT_EQ(r & g & b, 255) << i;
    }
}

TEST(CImageGifTest, FullTableWithoutWhiteGetsEntry255White)
{
    // All 256 entries are in use, so no spare one is left to turn white. The last entry gives up
    // its own colour, and entry 254 must keep its own.
    datagen::Picture picture = datagen::PatternPicture(4, 4, 8, 256);
    CImageImpl image(CXIMAGE_FORMAT_GIF);
    ASSERT_EQ(Decode(image, datagen::WriteGif(picture, 0)), 1);
    uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(image.GetPalette()->GetRGB(255, &r, &g, &b));
    EXPECT_EQ(r & g & b, 255);
    ASSERT_TRUE(image.GetPalette()->GetRGB(254, &r, &g, &b));
    EXPECT_EQ(r, picture.Palette[254][0]);
}

TEST(CImageGifTest, GraphicControlBodyMustBeFourBytes)
{
    // Asking for a transparent index makes the writer emit a graphic control extension, which the
    // asserts below pin right behind the colour table at offset 25.
    std::vector<uint8_t> bytes = datagen::WriteGif(datagen::PatternPicture(4, 4, 8, 4), 1);
    const size_t nExt = 13 + 3 * 4;  // after the header and a 4-entry table
    ASSERT_EQ(bytes[nExt], 0x21);
    ASSERT_EQ(bytes[nExt + 1], 0xF9);
    ASSERT_EQ(bytes[nExt + 2], 4);
    // With length 3 the fourth body byte stands where the terminator should be. With 5 or 0 the
    // bytes are adjusted so that the block chain stays well formed and only the length is wrong.
    for (uint8_t nLength : {3, 5, 0}) {
        std::vector<uint8_t> damaged = bytes;
        damaged[nExt + 2] = nLength;
        if (nLength == 0)  // the block ends at once; drop its body
            damaged.erase(damaged.begin() + static_cast<long>(nExt) + 3, damaged.begin() + static_cast<long>(nExt) + 7);
        if (nLength == 5)  // the fifth byte is the terminator's place; keep a terminator after it
            damaged.insert(damaged.begin() + static_cast<long>(nExt) + 8, 0);
        CImageImpl image(CXIMAGE_FORMAT_GIF);
        EXPECT_EQ(Decode(image, damaged), 0) << int(nLength);
        EXPECT_FALSE(image.HasImage());
    }
}

TEST(CImageGifTest, DataLongerThanThePictureIsNotWrittenPastIt)
{
    // Encoded for 16 x 16 but the descriptor says 4 x 4: only 16 indices may land.
    const datagen::Picture picture = datagen::PatternPicture(16, 16, 8, 64);
    std::vector<uint8_t> bytes = datagen::WriteGif(picture);
    const size_t nDesc = ImageDescriptor(bytes);
    ASSERT_EQ(bytes[nDesc], 0x2C);
    // In the descriptor, width is at offset 5 and height at 7, both little-endian 16-bit. Changing
    // the low byte is enough, as the high byte of 16 is already 0.
    bytes[nDesc + 5] = 4;
    bytes[nDesc + 7] = 4;
    CImageImpl image(CXIMAGE_FORMAT_GIF);
    ASSERT_EQ(Decode(image, bytes), 1);
    ASSERT_EQ(image.GetWidth(), 4);
    ASSERT_EQ(image.GetHeight(), 4);
    // The first 16 indices of the stream fill the 4 rows of 4.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(image.GetRow(3 - i / 4)[i % 4], *picture.At(i, 0)) << i;
}

TEST(CImageGifTest, PictureCutShortKeepsItsFirstRows)
{
    const datagen::Picture picture = datagen::PatternPicture(64, 64, 8, 256);
    const std::vector<uint8_t> bytes = datagen::WriteGif(picture);
    for (bool bFailure : {false, true}) {
        CImageImpl image(CXIMAGE_FORMAT_GIF);
        // Both cuts end in the same short reads, since ReadMemory stops at the smaller of the size
        // and nFailAt. The decoder must return success with the rows it has.
        const size_t nCut = bytes.size() / 2;
        if (bFailure) {
            ASSERT_EQ(Decode(image, bytes, nCut), 1);
        } else {
            const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(nCut));
            ASSERT_EQ(Decode(image, cut), 1);
        }
        // How far half the data reaches depends on the compression, so only the top 4 rows are
        // compared. Stored row 0 is the bottom of the picture and must still be zero.
        ExpectSameIndices(image, picture, 4);
        EXPECT_EQ(image.GetRow(0)[63], 0) << "bottom row never reached";
    }
}

TEST(CImageGifTest, RefusesDataWithoutAPicture)
{
    const std::vector<uint8_t> good = datagen::WriteGif(datagen::PatternPicture(4, 4, 8, 4));
    std::vector<uint8_t> notGif = good;
    notGif[3] = '9';  // "GIF9"
    const std::vector<uint8_t> empty;
    // 13 header bytes and a table of 4 entries, 12 bytes: the data ends before any block begins.
    const std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 13 + 12);
    std::vector<uint8_t> noImage = headerOnly;
    noImage.push_back(0x3B);  // the trailer at once
    std::vector<uint8_t> zeroWidth = good;
    const size_t nDesc = ImageDescriptor(zeroWidth);
    // Both bytes of the 16-bit width are cleared, which leaves a descriptor with no columns.
    zeroWidth[nDesc + 5] = 0;
    zeroWidth[nDesc + 6] = 0;
    const std::vector<uint8_t>* cases[] = {&notGif, &empty, &headerOnly, &noImage, &zeroWidth};
    for (const std::vector<uint8_t>* pBytes : cases) {
        CImageImpl image(CXIMAGE_FORMAT_GIF);
        EXPECT_EQ(Decode(image, *pBytes), 0) << pBytes->size();
        EXPECT_FALSE(image.HasImage());
    }
}

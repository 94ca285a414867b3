// Windows bitmaps on engine file handles: reading with and without the file header, damaged
// headers, and writing.
#include <gtest/gtest.h>

#include <cstring>

#include "PictureTest.h"
#include "orvel/Pictures/ImaBytes.h"

namespace {

using datagen::PatternPicture;
using datagen::WriteBmp;

// Overwrites four bytes in place and does not grow the vector, so a_nAt + 4 must not pass its end.
void Set32(std::vector<uint8_t>& a_Bytes, size_t a_nAt, uint32_t a_nValue)
{
    ImaPut32(a_Bytes.data() + a_nAt, a_nValue);
}

}  // namespace

TEST_F(PictureTest, BmpOfEachDepthWithAndWithoutFileHeader)
{
    for (int nDepth : {8, 24, 32}) {
        // Width 5: rows need fill bytes at 8 and 24 bits.
        const datagen::Picture picture = PatternPicture(5, 3, nDepth, 20);
        // Without the file header the data starts at the info header and carries no pixel offset,
        // so the reader has to work out where the pixels begin.
        for (bool bFileHeader : {true, false}) {
            CImage image;
            ASSERT_EQ(ReadBytes(image, WriteBmp(picture, bFileHeader), CXIMAGE_FORMAT_BMP), 1) << nDepth << bFileHeader;
            EXPECT_EQ(image.GetDepth(), nDepth);
            EXPECT_EQ(image.GetFileType(), CXIMAGE_FORMAT_BMP);
            ExpectPicture(image, picture);
            if (nDepth == 8) {
                // The palette takes the number of colours from the header, not the 256 that the
                // depth would allow.
                EXPECT_EQ(image.GetPalette()->GetSize(), 20);
            }
            if (nDepth == 32) {
                // Rows are stored bottom-up, so the first four raw bytes belong to row 2 of the
                // top-down picture, and the last of the four is the alpha.
                EXPECT_EQ(image.GetRawImage()[3], *(picture.At(0, 2) + 3)) << "alpha of the bottom-left pixel";
            }
        }
    }
}

TEST_F(PictureTest, BmpStartsAtTheHandlesPosition)
{
    const datagen::Picture picture = PatternPicture(4, 4, 24);
    // Seven unrelated bytes come before the bitmap, so a reader that went back to the start of the
    // file would take them for a header.
    std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7};
    const std::vector<uint8_t> bmp = WriteBmp(picture, false);
    bytes.insert(bytes.end(), bmp.begin(), bmp.end());
    WriteLoose(Work(), "inside.bin", bytes);
    CFILE* fp = Cfopen("inside.bin", "rb");
    // The handle's current position counts as the start of the picture, which lets a bitmap sit
    // inside a larger file.
    Cfseek(fp, 7, 0);
    CImage image;
    EXPECT_EQ(image.ReadFile(fp, CXIMAGE_FORMAT_BMP), 1);
    Cfclose(fp);
    ExpectPicture(image, picture);
}

TEST_F(PictureTest, BmpOlderHeaderWithThreeByteColours)
{
    // 12-byte header: 16-bit width, height, planes, bit count; colour entries blue, green, red. The
    // reader takes 40 bytes first, so the picture is long enough for that.
    std::vector<uint8_t> bytes = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 14 + 12 + 6, 0, 0,
                                  0,   12,  0, 0, 0, 2, 0, 8, 0, 1, 0,           1, 0};
    // Entries of this header have no fourth byte. Reading them four bytes at a time would shift
    // colour 1 and run into the pixels.
    bytes.insert(bytes.end(), {10, 20, 30, 40, 50, 60});  // colour 0 and colour 1
    // Each row of two pixels is filled up to four bytes, so eight rows bring the total to 64
    // bytes, beyond the 54 that the first read reaches. 0x40 is binary 01000000: the highest bit
    // is pixel 0 with colour 0, the next is pixel 1 with colour 1.
    for (int y = 0; y < 8; ++y)
        bytes.insert(bytes.end(), {0x40, 0, 0, 0});  // pixels 0, 1
    CImage image;
    ASSERT_EQ(ReadBytes(image, bytes, CXIMAGE_FORMAT_BMP), 1);
    EXPECT_EQ(image.GetDepth(), 1);
    // Stored as blue 10, green 20, red 30, and returned red first.
    EXPECT_EQ(ColourAt(image, 0, 0), (std::vector<int>{30, 20, 10}));
    EXPECT_EQ(ColourAt(image, 1, 0), (std::vector<int>{60, 50, 40}));
}

TEST_F(PictureTest, BmpDamagedHeadersAreRefused)
{
    const std::vector<uint8_t> good8 = WriteBmp(PatternPicture(6, 4, 8, 16));
    const std::vector<uint8_t> good24 = WriteBmp(PatternPicture(6, 4, 24));
    struct Case {
        const char* szWhat;
        const std::vector<uint8_t>* pBase;
        size_t nAt;
        uint32_t nValue;
    };
    // Every case changes one place in a good file, so the refusal can be traced to it. Six pixels
    // at 24 bits take 18 bytes, filled up to 20, so four rows need 80 and a stated size of 72 is
    // too small. Width 0xFFFFFFFA is -6 as a signed number. The two pixel offsets differ in the
    // same way: the first stays a huge positive number, the second becomes -1.
    const Case cases[] = {
        {"colours above 2^8", &good8, datagen::BMP_CLR_USED, 257},
        {"colours far above 2^8", &good8, datagen::BMP_CLR_USED, 0x40000000},
        {"colours above 256 at 24 bits", &good24, datagen::BMP_CLR_USED, 300},
        {"image size below padded rows x height", &good24, datagen::BMP_SIZE_IMAGE, 4 * 18},
        {"zero width", &good24, datagen::BMP_WIDTH, 0},
        {"negative width", &good24, datagen::BMP_WIDTH, 0xFFFFFFFA},
        {"absurd width", &good24, datagen::BMP_WIDTH, 0x7FFFFFFF},
        {"width beyond the data", &good24, datagen::BMP_WIDTH, 4000},
        {"absurd height", &good24, datagen::BMP_HEIGHT, 0x40000000},
        {"zero height", &good24, datagen::BMP_HEIGHT, 0},
        {"depth 7", &good24, datagen::BMP_BIT_COUNT, 0x00010007},
        {"depth 0", &good24, datagen::BMP_BIT_COUNT, 0x00010000},
        {"header size 20", &good24, datagen::BMP_INFO_SIZE, 20},
        {"header size absurd", &good24, datagen::BMP_INFO_SIZE, 0xFFFFFFF0},
        {"pixel offset beyond the file", &good24, datagen::BMP_OFF_BITS, 0x7FFFFFF0},
        {"pixel offset past the end", &good24, datagen::BMP_OFF_BITS, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        // A fresh copy, so the damage of one case does not carry over to the next.
        std::vector<uint8_t> bytes = *c.pBase;
        Set32(bytes, c.nAt, c.nValue);
        CImage image;
        EXPECT_EQ(ReadBytes(image, bytes, CXIMAGE_FORMAT_BMP), 0) << c.szWhat;
        EXPECT_FALSE(image.IsValid()) << c.szWhat;
    }
    // Cut short in every part: headers, colour table, pixels.
    for (size_t nKeep : {size_t(0), size_t(10), size_t(30), size_t(60), good8.size() - 1}) {
        CImage image;
        const std::vector<uint8_t> cut(good8.begin(), good8.begin() + static_cast<long>(nKeep));
        EXPECT_EQ(ReadBytes(image, cut, CXIMAGE_FORMAT_BMP), 0) << nKeep;
    }
}

TEST_F(PictureTest, BmpWrittenWithOneColourCount)
{
    const datagen::Picture picture = PatternPicture(5, 3, 8, 256);
    CImage image;
    ASSERT_EQ(ReadBytes(image, WriteBmp(picture), CXIMAGE_FORMAT_BMP), 1);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(SaveBytes(image, CXIMAGE_FORMAT_BMP, bytes), 1);
    // Sizes agree with what was written: 14 + 40 + 4 x 256 colours + 8 x 3 pixel bytes.
    const uint32_t nOffset = 14 + 40 + 4 * 256;
    EXPECT_EQ(bytes.size(), nOffset + 24);
    // Bytes 2 to 5 of the file header hold the size of the whole file.
    EXPECT_EQ(ImaGet32(bytes.data() + 2), bytes.size());
    EXPECT_EQ(ImaGet32(bytes.data() + datagen::BMP_OFF_BITS), nOffset);
    EXPECT_EQ(ImaGet32(bytes.data() + datagen::BMP_CLR_USED), 256u);
    CImage again;
    ASSERT_EQ(ReadBytes(again, bytes, CXIMAGE_FORMAT_BMP, "again.bmp"), 1);
    ExpectPicture(again, picture);

    for (int nDepth : {24, 32}) {
        const datagen::Picture full = PatternPicture(3, 2, nDepth);
        CImage fullImage;
        ASSERT_EQ(ReadBytes(fullImage, WriteBmp(full), CXIMAGE_FORMAT_BMP), 1);
        ASSERT_EQ(SaveBytes(fullImage, CXIMAGE_FORMAT_BMP, bytes), 1);
        // Above 8 bits there is no colour table, so the pixels follow the two headers directly: 14
        // + 40.
        EXPECT_EQ(ImaGet32(bytes.data() + datagen::BMP_OFF_BITS), 54u);
        EXPECT_EQ(ImaGet32(bytes.data() + 2), bytes.size());
        CImage fullAgain;
        ASSERT_EQ(ReadBytes(fullAgain, bytes, CXIMAGE_FORMAT_BMP, "again.bmp"), 1);
        ExpectPicture(fullAgain, full);
        // Compares the raw bytes of both rows, so the row fill at 24 bits and the alpha at 32 bits
        // must survive the round trip as well.
        EXPECT_EQ(std::memcmp(fullAgain.GetRawImage(), fullImage.GetRawImage(), fullImage.GetEffWidth() * 2), 0);
    }
}

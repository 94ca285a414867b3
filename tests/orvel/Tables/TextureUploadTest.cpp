// Uploading a decoded picture: the texture side, the format chosen by depth and by what the
// renderer accepts, colour keys, alpha, mip-maps and filters.
#include <gtest/gtest.h>

#include "UploadRecorder.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "orvel/Tables/ORVTextureLoad.h"

namespace {

// An 8-bit picture of 4 x 4 whose palette holds black (0), pure green (1) and red (2).
void KeyPicture(CImage& a_Image)
{
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(a_Image.Create(4, 4, 8, CXIMAGE_FORMAT_BMP));
    CImagePalette* pPalette = a_Image.GetPalette();
    pPalette->SetRGB(0, 0, 0, 0);
    pPalette->SetRGB(1, 0, 255, 0);
    pPalette->SetRGB(2, 255, 0, 0);
    // The indices run 0, 1, 2, 0 and so on, so the first three pixels are black, green and red,
    // the ones the test looks at. The offset goes by stored row length.
    for (int32_t i = 0; i < 16; ++i)
        a_Image.GetRawImage()[(i / 4) * a_Image.GetEffWidth() + static_cast<uint32_t>(i % 4)] =
            static_cast<uint8_t>(i % 3);
}

// Copies the four bytes of one pixel out of packed data, so pixel 1 is bytes 4 to 7. It also reads
// colour table entries, which have the same size.
std::vector<uint8_t> Rgba(const std::vector<uint8_t>& a_Data, size_t a_nPixel)
{
    return std::vector<uint8_t>(a_Data.begin() + static_cast<long>(a_nPixel * 4),
                                a_Data.begin() + static_cast<long>(a_nPixel * 4 + 4));
}

}  // namespace

TEST(TextureUploadTest, PictureOfTheTextureSideIsUploadedUnchanged)
{
    CImage image;
    ASSERT_TRUE(image.Create(256, 256, 24, CXIMAGE_FORMAT_BMP));
    // A row is 768 bytes, a multiple of four, so there is no padding and one running index covers
    // the picture. The term i / 256 makes row r start with 3 * r modulo 256, which differs for all
    // 256 rows, so a misplaced row is noticed.
    for (uint32_t i = 0; i < 256 * 256 * 3; ++i)
        image.GetRawImage()[i] = static_cast<uint8_t>(i * 7 + i / 256);
    UploadRecorder orvel;
    // This overload takes a decoded picture and returns the renderer's texture name, which is why
    // it can be compared with the bound texture.
    const int nName = ORVLoadTexture(&orvel, &image, 0, 0, nullptr, 8);
    ASSERT_GT(nName, 0);
    EXPECT_EQ(orvel.BoundTexture(), static_cast<ORVuint>(nName));
    ASSERT_EQ(orvel.m_Uploads.size(), 1u);
    EXPECT_EQ(orvel.Last().nWidth, 256);
    EXPECT_EQ(orvel.Last().nHeight, 256);
    EXPECT_TRUE(std::equal(orvel.Last().Data.begin(), orvel.Last().Data.end(), image.GetRawImage()));
}

TEST(TextureUploadTest, TwentyFourBitFormatsInOrderOfPreference)
{
    CImage image;
    ASSERT_TRUE(image.Create(2, 2, 24, CXIMAGE_FORMAT_BMP));
    // Only the first pixel is given known values, and only that pixel is compared below.
    uint8_t* p = image.GetRawImage();
    p[0] = 10;  // blue
    p[1] = 20;  // green
    p[2] = 30;  // red
    struct Case {
        std::set<ORVuint> formats;
        ORVint nInternal;
        ORVenum nFormat;
        std::vector<uint8_t> firstPixel;
    };
    // Each case takes away the format that the case before it chose, which brings out the order
    // RGB5, RGB5_A1, RGB8, RGBA8. The last is used even when nothing is supported. BGR uploads
    // keep the stored bytes, while RGBA ones are reordered and get alpha 255.
    const Case cases[] = {
        {{GL_RGB5, GL_RGB5_A1, GL_RGB8, GL_RGBA8}, GL_RGB5, GL_BGR_EXT, {10, 20, 30}},
        {{GL_RGB5_A1, GL_RGB8, GL_RGBA8}, GL_RGB5_A1, GL_RGBA, {30, 20, 10, 255}},
        {{GL_RGB8, GL_RGBA8}, GL_RGB8, GL_BGR_EXT, {10, 20, 30}},
        {{}, GL_RGBA8, GL_RGBA, {30, 20, 10, 255}},
    };
    for (const Case& c : cases) {
        UploadRecorder orvel;
        // The recorder's own set is replaced and not added to, so a case is offered exactly the
        // formats it lists.
        orvel.m_SupportedFormats = c.formats;
        ASSERT_GE(ORVLoadTexture(&orvel, &image, 0, 0, nullptr, 8), 0);
        EXPECT_EQ(orvel.Last().nInternal, c.nInternal);
        EXPECT_EQ(orvel.Last().nFormat, c.nFormat);
        EXPECT_EQ(std::vector<uint8_t>(orvel.Last().Data.begin(),
                                       orvel.Last().Data.begin() + static_cast<long>(c.firstPixel.size())),
                  c.firstPixel);
    }
}

TEST(TextureUploadTest, EightBitKeysGreenOrBlackByFormat)
{
    CImage image;
    KeyPicture(image);

    // Without the colour-index format: expanded, pure green transparent, black opaque.
    UploadRecorder expanded;
    ASSERT_GE(ORVLoadTexture(&expanded, &image, 0, 0, nullptr, 8), 0);
    EXPECT_EQ(expanded.Last().nInternal, GL_RGB5_A1);
    EXPECT_EQ(expanded.Last().nFormat, static_cast<ORVenum>(GL_RGBA));
    EXPECT_EQ(Rgba(expanded.Last().Data, 0), (std::vector<uint8_t>{0, 0, 0, 255}));
    EXPECT_EQ(Rgba(expanded.Last().Data, 1), (std::vector<uint8_t>{0, 255, 0, 0}));
    EXPECT_EQ(Rgba(expanded.Last().Data, 2), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(expanded.CountOf("orvColorTableEXT"), 0u);

    // With it (and no mip-maps): indices and a table in which black is transparent, green opaque.
    UploadRecorder indexed;
    // Here the format is added to the recorder's default set, so it is seen to win over the
    // formats that the first upload could choose from.
    indexed.m_SupportedFormats.insert(GL_COLOR_INDEX8_EXT);
    ASSERT_GE(ORVLoadTexture(&indexed, &image, 0, 0, nullptr, 8), 0);
    EXPECT_EQ(indexed.Last().nInternal, GL_COLOR_INDEX8_EXT);
    EXPECT_EQ(indexed.Last().nFormat, static_cast<ORVenum>(GL_COLOR_INDEX));
    // Pixel 1 is a single byte, its palette index, where the expanded upload had four bytes of
    // colour.
    EXPECT_EQ(indexed.Last().Data[1], 1);
    EXPECT_EQ(indexed.CallsOf("orvColorTableEXT"),
              std::vector<std::string>{
                  RecordingOrvel::Line("orvColorTableEXT", GL_TEXTURE_2D, GL_RGBA8, 256, GL_RGBA, GL_UNSIGNED_BYTE)});
    // 256 entries of four bytes make 1024.
    ASSERT_EQ(indexed.m_ColorTable.size(), 1024u);
    EXPECT_EQ(Rgba(indexed.m_ColorTable, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(Rgba(indexed.m_ColorTable, 1), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(Rgba(indexed.m_ColorTable, 2), (std::vector<uint8_t>{255, 0, 0, 255}));

    // Mip-maps rule the colour-index format out; without 1-bit alpha the 8-bit format is used.
    UploadRecorder mipmapped;
    // RGB5_A1 is left out on purpose, so that once mip-maps exclude the indexed format the choice
    // falls to RGBA8. Green stays the transparent colour, as in the other expanded upload.
    mipmapped.m_SupportedFormats = {GL_COLOR_INDEX8_EXT, GL_RGBA8};
    ASSERT_GE(ORVLoadTexture(&mipmapped, &image, 1, 0, nullptr, 8), 0);
    EXPECT_TRUE(mipmapped.Last().bMipmaps);
    EXPECT_EQ(mipmapped.Last().nInternal, GL_RGBA8);
    EXPECT_EQ(Rgba(mipmapped.Last().Data, 1), (std::vector<uint8_t>{0, 255, 0, 0}));
}

TEST(TextureUploadTest, ThirtyTwoBitFormatByAlphaMode)
{
    CImage image;
    ASSERT_TRUE(image.Create(4, 4, 32, CXIMAGE_FORMAT_BMP));
    // Byte 3 is the alpha of the first pixel; finding 77 again in each upload shows that the
    // picture's own alpha is passed on in every format.
    image.GetRawImage()[3] = 77;
    struct Case {
        std::set<ORVuint> formats;
        int nAlphaMode;
        ORVint nInternal;
    };
    // Mode 1 takes RGB5_A1 first and RGBA8 next. Mode 8 takes RGBA8 and, without it, passes over a
    // supported RGB5_A1 for RGBA4, because one bit would not hold its alpha range. RGBA4 is also
    // what remains when nothing is supported.
    const Case cases[] = {
        {{GL_RGB5_A1, GL_RGBA8}, 1, GL_RGB5_A1},
        {{GL_RGB5_A1, GL_RGBA8}, 8, GL_RGBA8},
        {{GL_RGBA8}, 1, GL_RGBA8},
        {{GL_RGB5_A1}, 8, GL_RGBA4},
        {{}, 1, GL_RGBA4},
    };
    for (const Case& c : cases) {
        UploadRecorder orvel;
        orvel.m_SupportedFormats = c.formats;
        ASSERT_GE(ORVLoadTexture(&orvel, &image, 0, 0, nullptr, c.nAlphaMode), 0);
        EXPECT_EQ(orvel.Last().nInternal, c.nInternal) << c.nAlphaMode;
        EXPECT_EQ(orvel.Last().nFormat, static_cast<ORVenum>(GL_BGRA_EXT));
        EXPECT_EQ(orvel.Last().Data[3], 77);
    }
}

TEST(TextureUploadTest, MipmapsAndFilters)
{
    CImage image;
    ASSERT_TRUE(image.Create(300, 200, 24, CXIMAGE_FORMAT_BMP));
    for (int bMipmaps : {0, 1}) {
        UploadRecorder orvel;
        const int nName = ORVLoadTexture(&orvel, &image, bMipmaps, 0, nullptr, 8);
        // One value serves both the minifying and the magnifying filter, as the expected calls
        // show.
        const ORVint nFilter = bMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
        const std::string strUpload = bMipmaps ? RecordingOrvel::Line("orvBuild2DMipmaps", GL_TEXTURE_2D, GL_RGB5, 512,
                                                                      512, GL_BGR_EXT, GL_UNSIGNED_BYTE)
                                               : RecordingOrvel::Line("orvTexImage2D", GL_TEXTURE_2D, 0, GL_RGB5, 512,
                                                                      512, 0, GL_BGR_EXT, GL_UNSIGNED_BYTE);
        // Side 300 raised by the renderer to 512.
        const std::vector<std::string> expected = {
            RecordingOrvel::Line("orvGenTextures", 1),
            RecordingOrvel::Line("orvBindTexture", GL_TEXTURE_2D, nName),
            strUpload,
            RecordingOrvel::Line("orvTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nFilter),
            RecordingOrvel::Line("orvTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nFilter),
        };
        // The whole log is compared, so the order counts too: the texture must be generated and
        // bound before the upload and the filters, which act on the bound texture.
        EXPECT_EQ(orvel.Calls(), expected);
        EXPECT_EQ(orvel.BoundTexture(), static_cast<ORVuint>(nName));
    }
}

TEST(TextureUploadTest, DepthsOtherThan8_24_32AndEmptyPicturesMakeNoTexture)
{
    for (int nDepth : {1, 4, 16}) {
        CImage image;
        ASSERT_TRUE(image.Create(8, 8, nDepth, CXIMAGE_FORMAT_BMP));
        UploadRecorder orvel;
        int nAlpha = 5;
        EXPECT_EQ(ORVLoadTexture(&orvel, &image, 0, 0, &nAlpha, 8), -1) << nDepth;
        // An empty log means the depth is refused before a texture name is generated, so there is
        // nothing to delete.
        EXPECT_TRUE(orvel.Calls().empty()) << nDepth;
    }
    // This image was never given a size or pixels through Create, and it must be refused like an
    // unsupported depth.
    CImage empty;
    UploadRecorder orvel;
    EXPECT_EQ(ORVLoadTexture(&orvel, &empty, 0, 0, nullptr, 8), -1);
    EXPECT_EQ(orvel.LiveTextures(), 0u);
}

TEST(TextureUploadTest, DetailLevelAboveTwoCountsAsTwo)
{
    CImage image;
    ASSERT_TRUE(image.Create(1024, 1024, 8, CXIMAGE_FORMAT_BMP));
    UploadRecorder orvel;
    // Level 9 goes through the whole load here and not only the size function: 1024 x 1024 must
    // arrive at the renderer 128 wide, as at level 2.
    ASSERT_GE(ORVLoadTexture(&orvel, &image, 0, 9, nullptr, 8), 0);
    EXPECT_EQ(orvel.Last().nWidth, 128);
}

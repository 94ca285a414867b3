// Loading textures from texture files and named pictures: the table's sharing, the alpha flag, and
// pictures that cannot be read.
#include <gtest/gtest.h>

#include "UploadRecorder.h"
#include "orvel/Files/CLoadManager.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "orvel/Tables/ORVMesh.h"
#include "orvel/Tables/ORVTextureLoad.h"
#include "platform/pivrel/Exception.h"

using datagen::PatternPicture;

// The table entry and the uploaded pixels are checked from one load: the entry's id, reference
// count, renderer name and alpha flag first, then all 64 x 64 pixels.
TEST_F(TextureTest, TxrUploadCarriesThePicturesPixels)
{
    // The pattern's colours in stored order (rows bottom-up, blue, green, red) reach the renderer.
    const datagen::Picture picture = PatternPicture(64, 64, 24);
    WriteTxr(12, CXIMAGE_FORMAT_BMP, datagen::WriteBmp(picture));
    const int nHandle = AddORVTexture(&m_Orvel, 12, 0, 0, nullptr, 8);
    ASSERT_GE(nHandle, 0);
    // Release gives nothing back here; it notes the handle for TearDown, which reads the entry's
    // refcount. The assertion above must therefore stop a failed load's -1 from getting this far.
    Release(nHandle);
    const ORVTexture* pTexture = GetORVTexture(nHandle);
    EXPECT_EQ(pTexture->id, 12u);
    EXPECT_EQ(pTexture->refcount, 1);
    EXPECT_EQ(pTexture->texname, m_Orvel.BoundTexture());
    EXPECT_EQ(pTexture->alpha, 0);
    ASSERT_EQ(m_Orvel.m_Uploads.size(), 1u);
    const auto& upload = m_Orvel.Last();
    ASSERT_EQ(upload.nWidth, 64);
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            // Picture row y lies in upload row 63 - y, at three bytes a pixel. Picture pixel (2,
            // 0) is found at byte (63 * 64 + 2) * 3 = 12102.
            const uint8_t* pOut = &upload.Data[static_cast<size_t>((63 - y) * 64 + x) * 3];
            const uint8_t* pIn = picture.At(x, y);
            // The upload holds blue, green, red, so its bytes are read backwards to match the red,
            // green, blue order of the source picture.
            ASSERT_EQ((std::vector<uint8_t>{pOut[2], pOut[1], pOut[0]}), (std::vector<uint8_t>{pIn[0], pIn[1], pIn[2]}))
                << x << "," << y;
        }
    }
}

TEST_F(TextureTest, EachPictureTypeInATextureFile)
{
    struct Case {
        uint32_t nType;
        std::vector<uint8_t> bytes;
        int nDepthFormat;
    };
    // The JPEG and the TGA are both written from a 24-bit pattern yet expect different upload
    // formats, so the format is stated for each file type and not derived from the pattern's
    // depth.
    const Case cases[] = {
        {CXIMAGE_FORMAT_BMP, datagen::WriteBmp(PatternPicture(8, 8, 8, 16)), GL_RGBA},
        {CXIMAGE_FORMAT_JPG, datagen::WriteJpeg(PatternPicture(8, 8, 24)), GL_RGBA},
        {CXIMAGE_FORMAT_GIF, datagen::WriteGif(PatternPicture(8, 8, 8, 16)), GL_RGBA},
        {CXIMAGE_FORMAT_TGA, datagen::WriteTga(PatternPicture(8, 8, 24)), GL_BGR_EXT},
    };
    uint32_t nId = 100;
    for (const Case& c : cases) {
        WriteTxr(nId, c.nType, c.bytes);
        // The 5 is a value the load does not give, so the 0 expected below proves that the flag
        // was written.
        int nAlpha = 5;
        // This call returns the renderer's texture name and makes no table entry, which is why the
        // id is not found afterwards and there is no handle to pass to Release.
        const int nName = ORVLoadTexture(&m_Orvel, nId, 0, 0, nullptr, &nAlpha, 8);
        EXPECT_GT(nName, 0) << c.nType;
        EXPECT_EQ(nAlpha, 0);
        EXPECT_EQ(m_Orvel.Last().nFormat, static_cast<ORVenum>(c.nDepthFormat)) << c.nType;
        EXPECT_EQ(FindORVTexture(nId), -1) << "outside the table";
        ++nId;
    }
}

TEST_F(TextureTest, SecondRequestOnlyAddsAReference)
{
    WriteTxr(7, CXIMAGE_FORMAT_BMP, datagen::WriteBmp(PatternPicture(16, 16, 24)));
    const int nFirst = AddORVTexture(&m_Orvel, 7, 0, 0, nullptr, 8);
    ASSERT_GE(nFirst, 0);
    // Noting the handle once is enough although the count reaches 2 below, because TearDown
    // deletes as many times as the refcount says.
    Release(nFirst);
    // With the texture file gone and a path that leads nowhere, a second request that tried to
    // read either would fail.
    std::filesystem::remove(Work() / "Txrs/0007.txr");
    // This empties the call log but not m_Uploads, so the single upload counted at the end is the
    // one from the first load.
    m_Orvel.ClearCalls();

    char szPath[] = "/no/such/picture.png";
    // Each argument after the id differs from the first request, yet the same handle comes back:
    // the id alone decides the match.
    const int nSecond = AddORVTexture(&m_Orvel, 7, 1, 2, szPath, 1);
    EXPECT_EQ(nSecond, nFirst);
    EXPECT_EQ(GetORVTexture(nFirst)->refcount, 2);
    EXPECT_TRUE(m_Orvel.Calls().empty()) << "nothing read, nothing uploaded";
    EXPECT_EQ(m_Orvel.m_Uploads.size(), 1u);
}

TEST_F(TextureTest, AlphaFlagOnlyForThirtyTwoBitTga)
{
    struct Case {
        const char* szWhat;
        uint32_t nType;
        std::vector<uint8_t> bytes;
        int nAlpha;
    };
    const Case cases[] = {
        {"32-bit TGA", CXIMAGE_FORMAT_TGA, datagen::WriteTga(PatternPicture(4, 4, 32)), 1},
        {"32-bit BMP", CXIMAGE_FORMAT_BMP, datagen::WriteBmp(PatternPicture(4, 4, 32)), 0},
        {"24-bit TGA", CXIMAGE_FORMAT_TGA, datagen::WriteTga(PatternPicture(4, 4, 24)), 0},
    };
    uint32_t nId = 40;
    for (const Case& c : cases) {
        WriteTxr(nId, c.nType, c.bytes);
        // Both routes are tried for each case, first through the table, whose entry keeps the
        // flag, then by the direct load, which writes it to the caller's variable.
        const int nHandle = AddORVTexture(&m_Orvel, nId, 0, 0, nullptr, 1);
        ASSERT_GE(nHandle, 0) << c.szWhat;
        Release(nHandle);
        EXPECT_EQ(GetORVTexture(nHandle)->alpha, c.nAlpha) << c.szWhat;
        int nAlpha = -1;
        ASSERT_GE(ORVLoadTexture(&m_Orvel, nId, 0, 0, nullptr, &nAlpha, 1), 0);
        EXPECT_EQ(nAlpha, c.nAlpha) << c.szWhat;
        ++nId;
    }
    // Alpha mode 1: the 32-bit pictures go up with 1-bit alpha.
    EXPECT_EQ(m_Orvel.m_Uploads[0].nInternal, GL_RGB5_A1);
    // Each case uploads twice, so case n starts at upload 2 * n: index 0 is the 32-bit TGA and
    // index 2 the 32-bit BMP.
    EXPECT_EQ(m_Orvel.m_Uploads[2].nInternal, GL_RGB5_A1);
}

TEST_F(TextureTest, PicturesByPathAreKeyedById)
{
    const auto path = m_Temp.Path() / "pic.tga";
    WriteLoose(m_Temp.Path(), "pic.tga", datagen::WriteTga(PatternPicture(8, 8, 32)));
    std::string strPath = path.string();
    // No texture file is written for id 900. The picture comes from the path, and the id serves
    // only as the table's key.
    const int nHandle = AddORVTexture(&m_Orvel, 900, 0, 0, strPath.data(), 8);
    ASSERT_GE(nHandle, 0);
    Release(nHandle);
    EXPECT_EQ(FindORVTexture(900), nHandle);
    EXPECT_EQ(GetORVTexture(nHandle)->alpha, 1);

    // The bytes are the same valid TGA that loaded above and only the extension differs, so the
    // refusal comes from the name and not from the content.
    for (const char* szName : {"pic.png", "pic.xpm", "pic.dds"}) {
        WriteLoose(m_Temp.Path(), szName, datagen::WriteTga(PatternPicture(8, 8, 32)));
        std::string strOther = (m_Temp.Path() / szName).string();
        EXPECT_EQ(AddORVTexture(&m_Orvel, 901, 0, 0, strOther.data(), 8), -1) << szName;
        EXPECT_EQ(ORVLoadTexture(&m_Orvel, 901, 0, 0, strOther.data(), nullptr, 8), -1) << szName;
    }
    EXPECT_EQ(FindORVTexture(901), -1);
    // The one live texture is that of pic.tga; the six refused loads added none.
    EXPECT_EQ(m_Orvel.LiveTextures(), 1u);
}

TEST_F(TextureTest, UnreadablePicturesLeaveNothingBehind)
{
    std::vector<uint8_t> badTga = datagen::WriteTga(PatternPicture(4, 4, 24));
    // The picture is written properly first and then only its image type is changed, so that
    // nothing but this header byte can cause the refusal.
    badTga[datagen::TGA_IMAGE_TYPE] = 10;
    WriteTxr(50, CXIMAGE_FORMAT_TGA, badTga);
    // These are BMP bytes under the PNG type, followed by a BMP of 16 bits, a depth for which no
    // texture is made, and a file of only two bytes.
    WriteTxr(51, CXIMAGE_FORMAT_PNG, datagen::WriteBmp(PatternPicture(4, 4, 24)));
    WriteTxr(52, CXIMAGE_FORMAT_BMP, datagen::WriteBmp(PatternPicture(4, 4, 16)));
    WriteLoose(Work(), "Txrs/0053.txr", {5, 0});
    for (uint32_t nId : {50u, 51u, 52u, 53u}) {
        EXPECT_EQ(AddORVTexture(&m_Orvel, nId, 0, 0, nullptr, 8), -1) << nId;
        EXPECT_EQ(ORVLoadTexture(&m_Orvel, nId, 0, 0, nullptr, nullptr, 8), -1) << nId;
        EXPECT_EQ(FindORVTexture(nId), -1) << nId;
    }
    EXPECT_EQ(m_Orvel.LiveTextures(), 0u);

    // A missing texture file is the file layer's error.
    const std::vector<std::string> messages =
        SystemErrorMessages([&] { (void)AddORVTexture(&m_Orvel, 4321, 0, 0, nullptr, 8); });
    // The assertion guards the access to messages[0]. The expected text has the backslash form of
    // the path that the loader asks for.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "File Open Error : Txrs\\4321.txr");
    EXPECT_EQ(FindORVTexture(4321), -1);
    EXPECT_EQ(m_Orvel.LiveTextures(), 0u);
}

TEST_F(TextureTest, PreloadedTextureFile)
{
    const datagen::Picture picture = PatternPicture(16, 8, 24);
    WriteTxr(77, CXIMAGE_FORMAT_BMP, datagen::WriteBmp(picture));
    // The file is opened under the same name the loader uses, so the load below starts with it
    // already open in the load manager.
    g_pLM->Open("Txrs\\0077.txr");
    const int nHandle = AddORVTexture(&m_Orvel, 77, 0, 0, nullptr, 8);
    ASSERT_GE(nHandle, 0);
    Release(nHandle);
    // 16 x 8 is halved to 8 wide; its first texel samples column 1 of the bottom row.
    ASSERT_EQ(m_Orvel.Last().nWidth, 8);
    // Byte 2 is the red of the first texel, as the upload is in blue, green, red order. Column
    // floor(0.5 * 16 / 8) = 1, and row 7 of the 8 is the bottom one, stored first.
    EXPECT_EQ(m_Orvel.Last().Data[2], *picture.At(1, 7));
}

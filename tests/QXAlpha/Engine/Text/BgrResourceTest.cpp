// Background pictures of the object manager: rectangles and picture from "Bgr\%04d.bgr".
#include "tests/QXAlpha/Engine/Text/TextTestSupport.h"

#include "QXAlpha/Engine/Objects/QXBgrObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

namespace {

using BgrResourceTest = TextObjectTest;
using Rects = std::vector<std::array<std::int32_t, 4>>;

std::vector<std::uint8_t> Bmp(int a_nWidth, int a_nHeight)
{
    return datagen::WriteBmp(datagen::PatternPicture(a_nWidth, a_nHeight, 24));
}

TEST_F(BgrResourceTest, RectanglesAndPictureAreRead)
{
    // The values differ so that a swapped field shows: -5 needs a signed read and 800 does not fit
    // in one byte.
    Write(datagen::BGR_FILE, 5, datagen::EncodeBgr({{1, 2, 3, 4}, {-5, 6, 70, 800}}, datagen::BGR_TYPE_BMP, Bmp(8, 4)));
    QXBgrObj* pObj = g_pOM->CreateBgrObj(5, 1);
    ASSERT_NE(pObj, nullptr);
    EXPECT_EQ(pObj->nKey, 5);
    EXPECT_NE(pObj->nTexture, -1);
    EXPECT_EQ(pObj->nWidth, 8);
    EXPECT_EQ(pObj->nHeight, 4);
    ASSERT_EQ(pObj->nRect, 2);
    EXPECT_EQ(pObj->pRect[0].Value[3], 4);
    EXPECT_EQ(pObj->pRect[1].Value[0], -5);
    EXPECT_EQ(pObj->pRect[1].Value[3], 800);
    // No mip-maps, and clamped at the edges.
    EXPECT_EQ(m_Orvel.CountOf("orvBuild2DMipmaps"), 0u);
    // Only the last two calls count, whatever was recorded before them: first the clamp across
    // (S), then the one down (T).
    const std::vector<std::string> params = m_Orvel.CallsOf("orvTexParameteri");
    ASSERT_GE(params.size(), 2u);
    EXPECT_EQ(params[params.size() - 2],
              RecordingOrvel::Line("orvTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<int>(GL_CLAMP)));
    EXPECT_EQ(params.back(),
              RecordingOrvel::Line("orvTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<int>(GL_CLAMP)));
    g_pOM->ReleaseBgrObj(pObj);
}

TEST_F(BgrResourceTest, ASecondHolderSharesTextureAndRectanglesUntilTheLastRelease)
{
    Write(datagen::BGR_FILE, 7,
          datagen::EncodeBgr({{1, 2, 3, 4}}, datagen::BGR_TYPE_TGA,
                             datagen::WriteTga(datagen::PatternPicture(4, 4, 32))));
    // Counted as a difference, since other textures may be live already. Two creations add one
    // texture, the first release removes none and the second brings the count back.
    const size_t nBefore = m_Orvel.LiveTextures();
    QXBgrObj* pFirst = g_pOM->CreateBgrObj(7, 1);
    QXBgrObj* pSecond = g_pOM->CreateBgrObj(7, 1);
    EXPECT_NE(pFirst, pSecond);
    EXPECT_EQ(pSecond->nTexture, pFirst->nTexture);
    EXPECT_EQ(pSecond->pRect.get(), pFirst->pRect.get());
    EXPECT_EQ(pSecond->nWidth, 4);
    EXPECT_EQ(m_Orvel.LiveTextures(), nBefore + 1);
    g_pOM->ReleaseBgrObj(pFirst);
    EXPECT_EQ(m_Orvel.LiveTextures(), nBefore + 1);
    EXPECT_EQ(pSecond->pRect[0].Value[2], 3);  // still readable
    g_pOM->ReleaseBgrObj(pSecond);
    EXPECT_EQ(m_Orvel.LiveTextures(), nBefore);
}

TEST_F(BgrResourceTest, NoRectanglesPutsThePictureTypeAtOffsetEight)
{
    // A count of zero and a negative one must both read as no rectangles, with the picture
    // following directly. The count passed to EncodeBgr replaces the one it would take from the
    // empty list.
    for (std::int32_t nCount : {0, -3}) {
        Write(datagen::BGR_FILE, 1, datagen::EncodeBgr({}, datagen::BGR_TYPE_BMP, Bmp(6, 2), &nCount));
        QXBgrObj* pObj = g_pOM->CreateBgrObj(1, 1);
        EXPECT_EQ(pObj->nRect, 0) << nCount;
        EXPECT_EQ(pObj->pRect, nullptr);
        EXPECT_NE(pObj->nTexture, -1);
        EXPECT_EQ(pObj->nWidth, 6);
        // Released within the loop so that the next pass reads the rewritten file instead of
        // sharing what this one loaded.
        g_pOM->ReleaseBgrObj(pObj);
    }
}

TEST_F(BgrResourceTest, APictureThatDoesNotDecodeIsAWarningAndNoTexture)
{
    struct Case {
        const char* szName;
        std::int32_t nType;
        std::vector<std::uint8_t> Picture;
    };
    // The three ways to have no picture: bytes that contradict their type, a type the reader does
    // not know, and no bytes. The rectangle is still read in each case.
    const Case cases[] = {
        {"BMP bytes named GIF", datagen::BGR_TYPE_GIF, Bmp(8, 4)},
        {"an unknown type", 9, Bmp(8, 4)},
        {"no picture at all", datagen::BGR_TYPE_BMP, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // Boxes from the case before would break the count of exactly one warning below.
        RecordedBoxes().clear();
        Write(datagen::BGR_FILE, 3, datagen::EncodeBgr({{1, 2, 3, 4}}, c.nType, c.Picture));
        const size_t nBefore = m_Orvel.LiveTextures();
        QXBgrObj* pObj = g_pOM->CreateBgrObj(3, 1);
        ASSERT_NE(pObj, nullptr);
        EXPECT_EQ(pObj->nTexture, -1);
        EXPECT_EQ(pObj->nWidth, 0);
        EXPECT_EQ(pObj->nHeight, 0);
        EXPECT_EQ(pObj->nRect, 1);
        ASSERT_EQ(RecordedBoxes().size(), 1u);
        EXPECT_NE(RecordedBoxes()[0].strText.find("Create Texture Failed from BgrObj 3"), std::string::npos);
        EXPECT_EQ(m_Orvel.LiveTextures(), nBefore);
        g_pOM->ReleaseBgrObj(pObj);
        // With nTexture at -1 the release has no texture to delete, so no delete call may have
        // been recorded since the test began.
        EXPECT_EQ(m_Orvel.CountOf("orvDeleteTextures"), 0u);
    }
}

TEST_F(BgrResourceTest, AMissingFileRaisesTheOpenError)
{
    // Only the first message is compared; others may follow it, as the call goes on after the open
    // error.
    const std::vector<std::string> messages = SystemErrorMessages([] { (void)g_pOM->CreateBgrObj(42, 1); });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "File Open Error : Bgr\\0042.bgr");
}

TEST_F(BgrResourceTest, MoreRectanglesThanTheFileHoldsEndTheGame)
{
    // In this style the child process runs the test again from its start, so it also writes the
    // file below before it reaches the call that ends it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // At 16 bytes a rectangle this count needs 0x10000000 * 16 = 2^32 bytes, which wraps to 0 in
    // 32 bits. A size check done in 32 bits would let it through, though the file holds one
    // rectangle.
    const std::int32_t nCount = 0x10000000;
    Write(datagen::BGR_FILE, 2, datagen::EncodeBgr({{1, 2, 3, 4}}, datagen::BGR_TYPE_BMP, Bmp(2, 2), &nCount));
    // The pattern is a regular expression: its first dot stands for the backslash of the path.
    EXPECT_EXIT((void)g_pOM->CreateBgrObj(2, 1), testing::ExitedWithCode(1), "Bgr.0002.bgr\\] Row Count Error");
}

}  // namespace

// Texture slot atlases: slot geometry, hand-out order, the best-fit choice over the start-up set,
// uploads into a slot, texture-coordinate mapping and the 32-bit picture conversion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "orvel/Pictures/CImage.h"
#include "platform/cimage/CImagePalette.h"
#include "tests/QXAlpha/Engine/Objects/ObjectsTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

using TSlotBufferTest = ObjectsTest;

// One group of atlases: how many to make, and the size of the slots each is cut into.
struct TAtlasRow {
    int32_t nCount, nSlotWidth, nSlotHeight;
};
// The atlases the engine layer makes at start-up, in order.
const TAtlasRow kStartUpAtlases[] = {{5, 256, 32},   {5, 128, 32},    {5, 64, 32},
                                     {12, 256, 256}, {150, 128, 128}, {10, 16, 16}};

// Creation order matters to the tests: buffer 0 is the first atlas with 256 x 32 slots, and buffer
// 1 is the next of the same size.
void CreateStartUpAtlases()
{
    for (const TAtlasRow& row : kStartUpAtlases)
        for (int32_t i = 0; i < row.nCount; ++i)
            g_pOM->CreateTSlotBuffer(256, 256, row.nSlotWidth, row.nSlotHeight);
}

TEST_F(TSlotBufferTest, SlotsAreCutRowByRow)
{
    QXTSlotBuffer atlas;
    // 256 / 64 gives 4 slots a row and 256 / 32 gives 8 rows, so 32 in all. Slot 5 is row 1,
    // column 1: pixel 64, 32, which divided by 256 is 0.25, 0.125.
    EXPECT_EQ(atlas.Create(256, 256, 64, 32), 32);
    EXPECT_EQ(atlas.GetSlotsPerRow(), 4);
    EXPECT_EQ(atlas.GetRows(), 8);
    const QXTSlot* pSlot = atlas.GetSlotAt(5);
    EXPECT_EQ(pSlot->x, 64);
    EXPECT_EQ(pSlot->y, 32);
    EXPECT_FLOAT_EQ(pSlot->u, 0.25f);
    EXPECT_FLOAT_EQ(pSlot->v, 0.125f);
    EXPECT_EQ(pSlot->pBuffer, &atlas);
    // Pixels left over belong to no slot.
    QXTSlotBuffer odd;
    // 100 / 30 and 70 / 30 round down to 3 columns and 2 rows. Slot 5 is the last one, in row 1,
    // column 2.
    EXPECT_EQ(odd.Create(100, 70, 30, 30), 6);
    EXPECT_EQ(odd.GetSlotAt(5)->x, 60);
    EXPECT_EQ(odd.GetSlotAt(5)->y, 30);
}

TEST_F(TSlotBufferTest, TextureIsAClearedNearestFilteredRgbaTexture)
{
    QXTSlotBuffer atlas;
    atlas.Create(256, 128, 16, 16);
    EXPECT_EQ(m_Orvel.CallsOf("orvTexImage2D"),
              (std::vector<std::string>{RecordingOrvel::Line("orvTexImage2D", GL_TEXTURE_2D, 0, GL_RGBA8, 256, 128, 0,
                                                             GL_RGBA, GL_UNSIGNED_BYTE)}));
    EXPECT_EQ(m_Orvel.CallsOf("orvTexParameteri").size(), 2u);
    EXPECT_EQ(m_Orvel.LiveTextures(), 1u);
    atlas.Destroy();
    atlas.Destroy();  // a second time does nothing
    EXPECT_EQ(m_Orvel.LiveTextures(), 0u);
    // A destroyed atlas reports -1 as its texture, so the second call has nothing to delete.
    EXPECT_EQ(atlas.GetTexture(), -1);
}

TEST_F(TSlotBufferTest, LowestFreeSlotIsHandedOutFirst)
{
    QXTSlotBuffer atlas;
    // 64 x 32 cut into 16 x 16 gives 4 x 2 = 8 slots.
    atlas.Create(64, 32, 16, 16);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(atlas.GetSlot()->nIndex, i);
    atlas.PutSlot(atlas.GetSlotAt(2));
    // Finding a slot does not take it: the count stays at 4 (five taken, one given back), and
    // GetSlot then hands out the same slot 2.
    EXPECT_EQ(atlas.FindFreeSlot()->nIndex, 2);
    EXPECT_EQ(atlas.GetUsedCount(), 4);
    EXPECT_EQ(atlas.GetSlot()->nIndex, 2);
    // Takes the slots that remain; a full atlas answers with null instead of ending the process,
    // unlike the manager's GetTSlot.
    while (atlas.GetSlot() != nullptr) {}
    EXPECT_EQ(atlas.HasFreeSlot(), 0);
    EXPECT_EQ(atlas.FindFreeSlot(), nullptr);
}

TEST_F(TSlotBufferTest, GivingBackAFreeSlotIsRefused)
{
    QXTSlotBuffer atlas;
    atlas.Create(64, 32, 16, 16);
    QXTSlot* pSlot = atlas.GetSlot();
    atlas.PutSlot(pSlot);
    // The assertion stops the second return before the count is touched; otherwise it would fall
    // below zero.
    EXPECT_EQ(FailedAssertion([&] { atlas.PutSlot(pSlot); }), "m_pSlot[i].bUsed == 1");
    EXPECT_EQ(atlas.GetUsedCount(), 0);
}

// A requested picture size and the slot size that the manager should choose for it.
struct TFit {
    int32_t nWidth, nHeight;
    int32_t nSlotWidth, nSlotHeight;
};

TEST_F(TSlotBufferTest, StartUpSetHoldsTheTableSlotCount)
{
    CreateStartUpAtlases();
    // 5 + 5 + 5 + 12 + 150 + 10 atlases.
    EXPECT_EQ(g_pOM->GetTSlotBufferCount(), 187);
    int32_t nSlots = 0;
    for (int32_t i = 0; i < g_pOM->GetTSlotBufferCount(); ++i)
        nSlots += g_pOM->GetTSlotBuffer(i)->GetSlotCount();
    // Slots per atlas times atlases: 5 x 8, 5 x 16, 5 x 32, 12 x 1, 150 x 4 and 10 x 256, which is
    // 40 + 80 + 160 + 12 + 600 + 2560.
    EXPECT_EQ(nSlots, 3452);
    g_pOM->ReleaseTSlotBuffers();
    EXPECT_EQ(m_Orvel.LiveTextures(), 0u);
    g_pOM->ReleaseTSlotBuffers();  // nothing left: nothing happens
}

TEST_F(TSlotBufferTest, BestFitOverTheStartUpSet)
{
    CreateStartUpAtlases();
    // Waste is the spare width times the spare height. For 100 x 20 a 128 x 32 slot wastes 28 x 12
    // = 336, a 256 x 32 slot 156 x 12 = 1872 and a 128 x 128 slot 28 x 108 = 3024. An exact width
    // makes the product 0 whatever the height, so 256 x 10 ties with the 256 x 256 slots, and the
    // atlas made earlier wins.
    const TFit fits[] = {
        {64, 10, 64, 32},     // exact width: taken at once
        {10, 10, 16, 16},     // waste 36 beats 54 x 22
        {100, 20, 128, 32},   // 28 x 12 is the least
        {200, 50, 256, 256},  // nothing else is wide and high enough
        {256, 10, 256, 32},   // exact width
        {16, 16, 16, 16},     // exact
        {120, 100, 128, 128},
    };
    for (const TFit& fit : fits) {
        QXTSlot* pSlot = g_pOM->GetTSlot(fit.nWidth, fit.nHeight);
        ASSERT_NE(pSlot, nullptr);
        EXPECT_EQ(pSlot->pBuffer->GetSlotWidth(), fit.nSlotWidth) << fit.nWidth << " x " << fit.nHeight;
        EXPECT_EQ(pSlot->pBuffer->GetSlotHeight(), fit.nSlotHeight) << fit.nWidth << " x " << fit.nHeight;
        EXPECT_EQ(pSlot->bUsed, 1);
        // Given back at once, so that the next size is chosen from a fully free set.
        g_pOM->PutTSlot(pSlot);
        EXPECT_EQ(pSlot->bUsed, 0);
    }
}

TEST_F(TSlotBufferTest, FullAtlasesPassToTheNextOfTheirSize)
{
    CreateStartUpAtlases();
    // The first 256 x 32 atlas has 8 slots: the ninth comes from the second atlas.
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(g_pOM->GetTSlot(256, 10)->pBuffer, g_pOM->GetTSlotBuffer(0));
    EXPECT_EQ(g_pOM->GetTSlot(256, 10)->pBuffer, g_pOM->GetTSlotBuffer(1));
}

TEST_F(TSlotBufferTest, UploadCopiesIntoTheSlotOnly)
{
    QXTSlotBuffer atlas;
    atlas.Create(256, 256, 64, 32);
    // One buffer serves all three pictures: the largest, 40 x 32, needs 5120 of these 8192 bytes.
    std::vector<uint8_t> pixels(64 * 32 * 4, 0x7F);
    QXSlotTexture* pFit = QXObjManager::MakeTexture32(40, 32, pixels.data());
    // This picture is one pixel wider than the 64 x 32 slot, and the next one is one pixel higher,
    // so each breaks just one limit.
    QXSlotTexture* pWide = QXObjManager::MakeTexture32(65, 10, pixels.data());
    QXSlotTexture* pHigh = QXObjManager::MakeTexture32(10, 33, pixels.data());
    m_Orvel.ClearCalls();
    // The upload starts at slot 5's corner, 64, 32, and covers the picture's 40 x 32 pixels, not
    // the whole slot.
    atlas.Upload(atlas.GetSlotAt(5), pFit);
    EXPECT_EQ(m_Orvel.CallsOf("orvTexSubImage2D"),
              (std::vector<std::string>{RecordingOrvel::Line("orvTexSubImage2D", GL_TEXTURE_2D, 0, 64, 32, 40, 32,
                                                             GL_RGBA, GL_UNSIGNED_BYTE)}));
    EXPECT_EQ(m_Orvel.BoundTexture(), static_cast<ORVuint>(atlas.GetTexture()));
    // A larger picture would overwrite the neighbours' pixels.
    EXPECT_EQ(FailedAssertion([&] { atlas.Upload(atlas.GetSlotAt(5), pWide); }),
              "a_pTexture->nWidth >= 0 && a_pTexture->nWidth <= m_nSlotWidth");
    EXPECT_EQ(FailedAssertion([&] { atlas.Upload(atlas.GetSlotAt(5), pHigh); }),
              "a_pTexture->nHeight >= 0 && a_pTexture->nHeight <= m_nSlotHeight");
    // Still the one call from the fitting picture: both refusals came before the renderer was
    // reached.
    EXPECT_EQ(m_Orvel.CountOf("orvTexSubImage2D"), 1u);
    for (QXSlotTexture* p : {pFit, pWide, pHigh})
        QXObjManager::FreeTexture32(p);
}

TEST_F(TSlotBufferTest, TextureCoordinatesLandOnThePiecesPixels)
{
    g_pOM->CreateTSlotBuffer(256, 256, 64, 32);
    QXTSlot* pSlot = g_pOM->GetTSlotBuffer(0)->GetSlotAt(5);
    // Position, normal, then u and v.
    float vertex[8] = {0, 0, 0, 0, 0, 1, 1.0f, 0.5f};
    // The piece's own 0 to 1 range shrinks to its share of the atlas and moves to the slot's
    // corner. With u = 1 this gives 0.25 + 32 / 256 = 0.375, with v = 0.5 it gives 0.125 + 8 / 256
    // = 0.15625.
    g_pOM->MapSlotUV(32, 16, vertex, pSlot);
    EXPECT_FLOAT_EQ(vertex[6], 0.25f + 32.0f / 256.0f);
    EXPECT_FLOAT_EQ(vertex[7], 0.125f + 0.5f * 16.0f / 256.0f);
    // Only u and v may change; the normal in front of them must stay as it was.
    EXPECT_EQ(vertex[5], 1.0f);
}

TEST_F(TSlotBufferTest, PictureOf24BitsBecomesOpaqueRgba)
{
    // Three pixels a row: stored rows are padded to 12 bytes.
    CImage image;
    ASSERT_TRUE(image.Create(3, 2, 24, 0));
    uint8_t* pRaw = image.GetRawImage();
    const uint32_t nStride = image.GetEffWidth();
    // 3 pixels of 3 bytes make 9, padded to 12. A conversion that ignored the padding would read
    // row 1 from the wrong place.
    ASSERT_EQ(nStride, 12u);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 3; ++x) {
            uint8_t* p = pRaw + y * nStride + x * 3;
            // x + 3 * y numbers the pixels 0 to 5, so every channel of every pixel has its own
            // value and a swap of channels or rows would show.
            p[0] = static_cast<uint8_t>(10 + x + 3 * y);  // blue
            p[1] = static_cast<uint8_t>(50 + x + 3 * y);  // green
            p[2] = static_cast<uint8_t>(90 + x + 3 * y);  // red
        }
    QXSlotTexture* pTexture = QXObjManager::ImageToTexture32(&image);
    ASSERT_NE(pTexture, nullptr);
    EXPECT_EQ(pTexture->bOwn, 1);
    EXPECT_EQ(pTexture->nFormat, static_cast<uint32_t>(GL_RGBA));
    EXPECT_EQ(pTexture->nWidth, 3);
    EXPECT_EQ(pTexture->nHeight, 2);
    const uint8_t* pOut = pTexture->pBuffer;
    // Row 1, pixel 2 (the last): red, green, blue, alpha.
    EXPECT_EQ(std::vector<uint8_t>(pOut + 20, pOut + 24), (std::vector<uint8_t>{95, 55, 15, 255}));
    EXPECT_EQ(std::vector<uint8_t>(pOut, pOut + 4), (std::vector<uint8_t>{90, 50, 10, 255}));
    QXObjManager::FreeTexture32(pTexture);
}

TEST_F(TSlotBufferTest, PaletteGreenIsTransparent)
{
    CImage image;
    ASSERT_TRUE(image.Create(2, 1, 8, 0));
    image.GetPalette()->SetRGB(1, 0, 255, 0);
    image.GetPalette()->SetRGB(2, 0, 254, 0);
    // One step of red away from pure green is enough to stay opaque, so the match is exact and has
    // no tolerance.
    image.GetPalette()->SetRGB(3, 1, 255, 0);
    image.GetRawImage()[0] = 1;
    image.GetRawImage()[1] = 3;
    QXSlotTexture* pTexture = QXObjManager::ImageToTexture32(&image);
    ASSERT_NE(pTexture, nullptr);
    // The transparent pixel keeps its green; only its alpha becomes 0.
    EXPECT_EQ(std::vector<uint8_t>(pTexture->pBuffer, pTexture->pBuffer + 8),
              (std::vector<uint8_t>{0, 255, 0, 0, 1, 255, 0, 255}));
    QXObjManager::FreeTexture32(pTexture);
    // An image that was never created has no picture to convert, which gives null rather than an
    // empty texture.
    EXPECT_EQ(QXObjManager::ImageToTexture32(std::make_unique<CImage>().get()), nullptr);
}

using TSlotBufferDeathTest = ObjectsTest;

TEST_F(TSlotBufferDeathTest, NoSlotLargeEnoughIsCritical)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CreateStartUpAtlases();
    // Only the 256 x 256 slots can hold 200 x 200, and each of those 12 atlases has a single slot,
    // so these calls use them up. Smaller slots are still free, but the next call has to fail.
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(g_pOM->GetTSlot(200, 200)->pBuffer->GetSlotWidth(), 256);
    EXPECT_EXIT((void)g_pOM->GetTSlot(200, 200), ::testing::ExitedWithCode(1),
                "Get Slot : Slot not found! - GetTSlot \\[ 200, 200 \\]");
    // One pixel wider than the widest slot, so this fails however many slots are free.
    EXPECT_EXIT((void)g_pOM->GetTSlot(257, 1), ::testing::ExitedWithCode(1), "GetTSlot \\[ 257, 1 \\]");
    QXTSlot stranger;
    // The atlas it names has slots 0 to 7 only, so index 99 matches none of them although the
    // buffer itself is real.
    stranger.nIndex = 99;
    stranger.pBuffer = g_pOM->GetTSlotBuffer(0);
    EXPECT_EXIT(g_pOM->PutTSlot(&stranger), ::testing::ExitedWithCode(1), "Put Slot : Slot not found!");
}

}  // namespace

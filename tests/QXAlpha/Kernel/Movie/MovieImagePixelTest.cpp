// A movie image drawn over the screen through the Direct3D driver and read back: under a blend
// where black adds nothing, the tiles drawn only where they are lit give the picture the whole
// tiles give.
#include <gtest/gtest.h>

#include "QXAlpha/Kernel/Movie/QXMovieImage.h"
#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Engine/UI/window/InterfacePixels.h"
#include "tests/support/DriverTestSupport.h"

namespace {

constexpr uint32_t kBackground = 0xFF284878;

class MovieImagePixelTest : public D3DOrvelTest {
protected:
    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
        // A fresh renderer's first texture name is 0, which an image takes for none given.
        ORVuint nFirst = 0;
        gOrvel->orvGenTextures(1, &nFirst);
        ORVClearRender();
    }
    void TearDown() override
    {
        CloseImage(m_pImage);
        ORVClearRender();
        D3DOrvelTest::TearDown();
    }

    // The image twice its size over the whole window, added to the background, as the screen
    // movie of the battle's words draws it.
    BackBufferImage Draw()
    {
        ORVEL* o = m_pOrvel.get();
        o->orvClearColor(0x28 / 255.0f, 0x48 / 255.0f, 0x78 / 255.0f, 1);
        o->orvClearDepth(1.0);
        o->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        LoadScreenView(o, kClientWidth, kClientHeight);
        ORVClearRender();
        ORVMatrix identity;
        identity.SetIdentity();
        m_System.DrawImageXY(m_pImage, 0, 0, 2, 2, 1, identity, 4, 100, 0, 100);
        ORVRender(o);
        BackBufferImage image;
        EXPECT_TRUE(ReadBackBuffer(o, &image));
        return image;
    }

    QXMovieSystem m_System;
    QXMovieImage* m_pImage = nullptr;
};

TEST_F(MovieImagePixelTest, AddedMovieLitInPartsShowsTheSamePictureAsItsWholeTiles)
{
    m_pImage = OpenImage(kClientWidth / 2, kClientHeight / 2, 0, 256);
    ASSERT_NE(m_pImage, nullptr);
    // Words of a sort: a block whose colours change from texel to texel, so that the filter
    // blends neighbours at every edge of it, on black.
    for (uint32_t y = 40; y < 70; ++y) {
        for (uint32_t x = 50; x < 110; ++x) {
            uint8_t* p = m_pImage->pPixels.get() + static_cast<size_t>(y) * m_pImage->pitch + x * m_pImage->bpp;
            p[0] = static_cast<uint8_t>(40 + 3 * x % 200);
            p[1] = static_cast<uint8_t>(30 + 7 * y % 200);
            p[2] = static_cast<uint8_t>((x * y) % 180);
        }
    }
    m_System.MarkImageDirty(m_pImage);
    const BackBufferImage lit = Draw();
    ASSERT_EQ(ORVGetQueuedRenderCount(true), 1u);

    // The same frame with the whole tile taken as lit: the tile drawn whole.
    m_pImage->pLit[0] = QXMovieLit{0, 0, 256, 128};
    const BackBufferImage whole = Draw();

    ASSERT_EQ(lit.Pixels.size(), whole.Pixels.size());
    int nDifferent = 0;
    for (size_t i = 0; i < lit.Pixels.size(); ++i)
        nDifferent += lit.Pixels[i] != whole.Pixels[i] ? 1 : 0;
    EXPECT_EQ(nDifferent, 0);
    // The block shows, added to the background; the black around it leaves the background.
    EXPECT_NE(lit.At(160, 110), kBackground);
    EXPECT_EQ(lit.CountOther(kBackground, RECT{0, 0, 90, 240}), 0);
    EXPECT_EQ(lit.CountOther(kBackground, RECT{0, 150, 320, 240}), 0);
    EXPECT_EQ(lit.CountOther(kBackground, RECT{230, 0, 320, 240}), 0);
}

}  // namespace

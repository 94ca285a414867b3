// Text, panels and a cylinder drawn by the Direct3D driver's renderer object and read back: the
// object manager's atlases and the render queue on the real driver.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "QXAlpha/Engine/Visual/QXVCylinderObj.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/UI/window/InterfacePixels.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Media/FontGenerator.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

constexpr uint32_t kBackground = 0xFF4080C0u;  // A8R8G8B8 of the clear colour (64, 128, 192)

// A8R8G8B8 as the read-back gives it, from the R, G, B, A bytes of a text pixel.
uint32_t Argb(uint32_t a_nTextPixel)
{
    return 0xFF000000u | (a_nTextPixel & 0xFF) << 16 | (a_nTextPixel & 0xFF00) | (a_nTextPixel >> 16 & 0xFF);
}

int Red(uint32_t a_dwPixel)
{
    return static_cast<int>(a_dwPixel >> 16 & 0xFF);
}
int Green(uint32_t a_dwPixel)
{
    return static_cast<int>(a_dwPixel >> 8 & 0xFF);
}
int Blue(uint32_t a_dwPixel)
{
    return static_cast<int>(a_dwPixel & 0xFF);
}

class TextPixelTest : public D3DOrvelTest {
protected:
    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
        ORVSetRoots("", (m_Temp.Path().string() + "/").c_str());
        const datagen::GameFonts fonts = datagen::RasteriseFonts(datagen::DEFAULT_FONT_FACE, 16);
        datagen::WriteFontSet(m_Temp.Path(), 0, fonts);
        datagen::WriteFontSet(m_Temp.Path(), 1, fonts);
        for (int n : {3, 4})
            datagen::WriteDataFile(m_Temp.Path(), datagen::WINDI_DATA_FILE, n, datagen::EncodeWinDiData({}));
        CreateObjManager(nullptr);
        g_pOM->InitObjSlotFont(QXKIND_FONT, 100);
        g_pOM->CreateTSlotBuffer(256, 256, 256, 32);
        g_pOM->CreateTSlotBuffer(256, 256, 64, 32);
        ORVClearRender();
        ORVRegDisable(GL_LIGHTING);
    }

    void TearDown() override
    {
        m_pRoot.reset();
        if (g_pOM != nullptr) {
            g_pOM->DestroyObjSlotFont();
            g_pOM->ReleaseTSlotBuffers();
        }
        DestroyObjManager();
        ORVClearRender();
        ORVSetRoots("", "");
        D3DOrvelTest::TearDown();
    }

    // Screen pixels, y down, depth 0.5 at z = 0: the 2-D interface's view.
    void ScreenView() { LoadScreenView(m_pOrvel.get(), kClientWidth, kClientHeight); }

    // Clears to the background, queues the tree and draws the queue; returns the frame.
    BackBufferImage DrawTree() { return DrawInterfaceTree(m_pOrvel.get(), *m_pRoot); }

    TempDir m_Temp;
    std::unique_ptr<QXVObject> m_pRoot = std::make_unique<QXVObject>(nullptr, 323);
};

TEST_F(TextPixelTest, ALineOfAsciiAndHangulShowsWithItsBlackOutline)
{
    ScreenView();
    const char* szText = "Ab \xB0\xA1\xB3\xAA\xB4\xD9 yz";  // "Ab", three Hangul syllables, "yz"
    g_pOM->GetFontSystem()->SetColor(255, 220, 0);
    auto* pText = new QXVFont2Obj(szText, m_pRoot.get(), 340);
    pText->SetPosition(40, 60, 0);
    const QXFontObj* pObj = pText->GetFontObj();
    const int W = pObj->nFixedWidth, H = pObj->nFixedHeight;
    ASSERT_EQ(H, 16);
    // The text as the font system draws it; each pixel it sets shows, the others let the
    // background through.
    std::vector<uint32_t> expected(static_cast<size_t>(W) * H, 0);
    g_pOM->GetFontSystem()->DrawText(szText, expected.data(), W);
    const BackBufferImage image = DrawTree();
    ASSERT_EQ(image.nWidth, kClientWidth);

    int nText = 0, nOutline = 0, nWrong = 0;
    for (int y = -2; y < H + 2; ++y) {
        for (int x = -2; x < pObj->nTextWidth + 2; ++x) {
            uint32_t nPixel = 0;
            if (x >= 0 && y >= 0 && x < W && y < H)
                nPixel = expected[static_cast<size_t>(y) * W + x];
            if (x >= pObj->nTextWidth)
                nPixel = 0;  // past the visible rectangle
            const uint32_t dwWant = (nPixel >> 24) == 0xFF ? Argb(nPixel) : kBackground;
            // The quads sit a quarter pixel in; under the device's rule of pixel centres on whole
            // coordinates the text's first column and row are screen pixel (41, 61).
            const uint32_t dwGot = image.At(41 + x, 61 + y);
            if (!ColorNear(dwGot, dwWant, 8))
                ++nWrong;
            nText += ColorNear(dwGot, 0xFFFFDC00u, 8) ? 1 : 0;
            nOutline += ColorNear(dwGot, 0xFF000000u, 8) ? 1 : 0;
        }
    }
    EXPECT_EQ(nWrong, 0);
    EXPECT_GT(nText, 100);
    EXPECT_GT(nOutline, nText);  // the outline surrounds every stroke
    EXPECT_TRUE(ColorNear(image.At(20, 40), kBackground)) << "outside the text";
}

TEST_F(TextPixelTest, AGradientBoxAtHalfAlphaBlendsItsCornerColours)
{
    ScreenView();
    const uint8_t c1[3] = {200, 0, 0}, c2[3] = {0, 200, 0}, c3[3] = {0, 0, 200}, c4[3] = {200, 200, 200};
    auto* pBox = new QXVBoxObj(0, 0, 0, 100, 80, 0, c1, c2, c3, c4, m_pRoot.get(), 332);
    pBox->SetPosition(100, 50, 0);
    pBox->m_nAlphaPercent = 50;
    const BackBufferImage image = DrawTree();

    // Half the corner colour over half the background.
    auto blend = [](int a_nColor, int a_nBackground) { return (a_nColor + a_nBackground) / 2; };
    struct Case {
        int x, y;
        int r, g, b;
    };
    const Case cases[] = {
        {101, 51, blend(200, 64), blend(0, 128), blend(0, 192)},       // corner 1
        {101, 128, blend(0, 64), blend(200, 128), blend(0, 192)},      // corner 2
        {198, 51, blend(0, 64), blend(0, 128), blend(200, 192)},       // corner 3
        {198, 128, blend(200, 64), blend(200, 128), blend(200, 192)},  // corner 4
        {101, 90, blend(100, 64), blend(100, 128), blend(0, 192)},     // halfway down the left edge
    };
    for (const Case& c : cases) {
        const uint32_t dwGot = image.At(c.x, c.y);
        EXPECT_NEAR(Red(dwGot), c.r, 6) << c.x << "," << c.y;
        EXPECT_NEAR(Green(dwGot), c.g, 6) << c.x << "," << c.y;
        EXPECT_NEAR(Blue(dwGot), c.b, 6) << c.x << "," << c.y;
    }
    EXPECT_TRUE(ColorNear(image.At(98, 48), kBackground));
    EXPECT_TRUE(ColorNear(image.At(202, 132), kBackground));
}

TEST_F(TextPixelTest, ACylinderSeenAlongItsAxisIsARing)
{
    // Looking down -z: the foot ring (radius 60 at distance 300) lies 32 pixels from the middle,
    // the top ring (distance 200) 48 pixels.
    ORVEL* o = m_pOrvel.get();
    o->orvMatrixMode(GL_PROJECTION);
    o->orvLoadIdentity();
    o->orvFrustum(-1, 1, -0.75, 0.75, 1, 1000);
    o->orvMatrixMode(GL_MODELVIEW);
    o->orvLoadIdentity();
    const uint8_t red[3] = {255, 0, 0}, blue[3] = {0, 0, 255}, green[3] = {0, 255, 0};
    auto* pCylinder = new QXVCylinderObj(60, 60, 100, red, blue, green, m_pRoot.get(), 330);
    pCylinder->SetPosition(0, 0, -300);
    const BackBufferImage image = DrawTree();

    const int cx = kClientWidth / 2, cy = kClientHeight / 2;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
        EXPECT_TRUE(ColorNear(image.At(cx + 20 * dx, cy + 20 * dy), kBackground)) << "inside the ring";
        EXPECT_TRUE(ColorNear(image.At(cx + 60 * dx, cy + 60 * dy), kBackground)) << "outside the ring";
        const uint32_t dwInner = image.At(cx + 34 * dx, cy + 34 * dy);
        const uint32_t dwOuter = image.At(cx + 46 * dx, cy + 46 * dy);
        // Half the wall's colour over the background: red at the foot, blue at the top, no green.
        EXPECT_GT(Red(dwInner), Red(dwOuter));
        EXPECT_GT(Blue(dwOuter), Blue(dwInner));
        EXPECT_NEAR(Green(dwInner), 64, 6);
        EXPECT_FALSE(ColorNear(dwInner, kBackground));
    }
}

}  // namespace

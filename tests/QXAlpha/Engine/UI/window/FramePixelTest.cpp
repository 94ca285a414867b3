// A frame built from a screen definition, drawn by the Direct3D driver's renderer object and read
// back: its picture, its colour panel and its name text land where the screen puts them, each texel
// of the picture on a pixel of its own.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/UI/window/InterfacePixels.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoScreens.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Media/FontGenerator.h"
#include "tools/datagen/lib/Media/PictureWriter.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"

namespace {

constexpr uint32_t kBackground = 0xFF4080C0u;  // the clear colour (64, 128, 192)
constexpr uint32_t kPanel = 0xFF10C820u;       // (16, 200, 32)
constexpr uint32_t kPicture = 0xFFE03010u;     // (224, 48, 16)

class FramePixelTest : public D3DOrvelTest {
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
        g_pOM->InitObjSlotBgr(QXKIND_BGR, 20);
        g_pOM->CreateTSlotBuffer(256, 256, 256, 32);
        g_pOM->CreateTSlotBuffer(256, 256, 64, 32);
        ORVClearRender();
        ORVRegDisable(GL_LIGHTING);
    }

    void TearDown() override
    {
        m_pFrame.reset();
        if (g_pOM != nullptr) {
            g_pOM->DestroyObjSlotFont();
            g_pOM->DestroyObjSlotBgr();
            g_pOM->ReleaseTSlotBuffers();
        }
        DestroyObjManager();
        ORVClearRender();
        ORVSetRoots("", "");
        D3DOrvelTest::TearDown();
    }

    // A screen with a 32 x 32 picture at (120, 10) and a 100 x 40 panel at (0, 30).
    void WriteScreen()
    {
        datagen::Picture picture;
        picture.nWidth = picture.nHeight = 32;
        for (int i = 0; i < 32 * 32; ++i)
            picture.Pixels.insert(picture.Pixels.end(), {0xE0, 0x30, 0x10});
        datagen::WriteDataFile(m_Temp.Path(), datagen::BGR_FILE, 9,
                               datagen::EncodeBgr({}, 0, datagen::WriteBmp(picture)));
        const std::uint8_t corners[4][3] = {{16, 200, 32}, {16, 200, 32}, {16, 200, 32}, {16, 200, 32}};
        datagen::WriteDataFile(m_Temp.Path(), datagen::WINDI_DATA_FILE, 7, datagen::EncodeCornerColors(corners));
        datagen::ScreenLayout layout;
        layout.Size[0] = 200;
        layout.Size[1] = 100;
        datagen::ScreenDecoration pic;
        pic.nResource = 9;
        pic.nX = 120;
        pic.nY = 10;
        datagen::ScreenDecoration panel;
        panel.nKind = datagen::SCREEN_PANEL;
        panel.nColorTable = 7;
        panel.nY = 30;
        panel.nWidth = 100;
        panel.nHeight = 40;
        layout.Decorations = {pic, panel};
        datagen::WriteDataFile(m_Temp.Path(), datagen::FRAME_DATA_FILE, 12, datagen::EncodeScreen(layout));
    }

    // Screen pixels, y down, as the interface draws.
    BackBufferImage Draw()
    {
        LoadScreenView(m_pOrvel.get(), kClientWidth, kClientHeight);
        return DrawInterfaceTree(m_pOrvel.get(), *m_pFrame);
    }

    TempDir m_Temp;
    std::unique_ptr<QXFrame> m_pFrame;
};

TEST_F(FramePixelTest, PicturePanelAndNameTextShowWhereTheScreenPutsThem)
{
    WriteScreen();
    m_pFrame = std::make_unique<QXFrame>(40, 30, 12, nullptr, 45);
    g_pOM->GetFontSystem()->SetColor(255, 255, 255);
    m_pFrame->SetName("Frame");
    m_pFrame->SetName("Name");
    int nNames = 0;
    for (QXGameObj2* p = m_pFrame->GetVObject()->m_pChildHead; p != nullptr; p = p->m_pNext)
        nNames += p->m_ID == QX_FRAME_NAME_TYPE ? 1 : 0;
    EXPECT_EQ(nNames, 1);
    EXPECT_FLOAT_EQ(m_pFrame->GetNameObj()->GetPosition().z, -3 * 0.0001f);
    // Its place holds before the frame's tree is transformed again.
    EXPECT_FLOAT_EQ(m_pFrame->GetNameObj()->GetMatrix().m[14], -3 * 0.0001f);

    const BackBufferImage image = Draw();
    ASSERT_EQ(image.nWidth, kClientWidth);
    // Inside the panel (40..140, 60..100) and the picture (160..192, 40..72), a margin off the edges.
    EXPECT_EQ(image.CountOther(kPanel, RECT{43, 63, 137, 97}), 0);
    EXPECT_EQ(image.CountOther(kPicture, RECT{163, 43, 189, 69}), 0);
    // Between them and around the frame: the background.
    EXPECT_EQ(image.CountOther(kBackground, RECT{143, 50, 157, 100}), 0);
    EXPECT_EQ(image.CountOther(kBackground, RECT{0, 0, 320, 28}), 0);
    EXPECT_EQ(image.CountOther(kBackground, RECT{200, 80, 320, 240}), 0);
    // The name text at the frame's corner, above the panel: white strokes in a black outline.
    const int nText = image.CountOther(kBackground, RECT{38, 28, 90, 50});
    EXPECT_GT(nText, 40);
    int nWhite = 0;
    for (int y = 28; y < 50; ++y)
        for (int x = 38; x < 90; ++x)
            nWhite += ColorNear(image.At(x, y), 0xFFFFFFFFu, 8) ? 1 : 0;
    EXPECT_GT(nWhite, 10);

    // Without the name the corner is bare.
    m_pFrame->ClearName();
    const BackBufferImage bare = Draw();
    EXPECT_EQ(bare.CountOther(kBackground, RECT{38, 28, 90, 50}), 0);
}

// Each texel of a picture shows as one pixel of the screen in its own colour: neighbours that differ
// in every channel stay apart, none mixed with the next.
TEST_F(FramePixelTest, APicturesTexelsShowOneForOneOnTheScreensPixels)
{
    // Red by column, green by row, blue by 2 x 2 block: a shift or a mean of neighbours by a pixel
    // in either direction changes a channel.
    const auto texel = [](int a_nX, int a_nY) {
        const auto level = [](bool a_b) { return static_cast<std::uint8_t>(a_b ? 240 : 16); };
        return std::array<std::uint8_t, 3>{level(a_nX % 2 == 1), level(a_nY % 2 == 1),
                                           level((a_nX / 2 + a_nY / 2) % 2 == 1)};
    };
    datagen::Picture picture;
    picture.nWidth = picture.nHeight = 16;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::array<std::uint8_t, 3> rgb = texel(x, y);
            picture.Pixels.insert(picture.Pixels.end(), rgb.begin(), rgb.end());
        }
    }
    datagen::WriteDataFile(m_Temp.Path(), datagen::BGR_FILE, 10, datagen::EncodeBgr({}, 0, datagen::WriteBmp(picture)));
    datagen::ScreenLayout layout;
    layout.Size[0] = 100;
    layout.Size[1] = 100;
    layout.Decorations = {datagen::PictureAt(10, 21, 13)};
    datagen::WriteDataFile(m_Temp.Path(), datagen::FRAME_DATA_FILE, 13, datagen::EncodeScreen(layout));
    m_pFrame = std::make_unique<QXFrame>(50, 60, 13, nullptr, 45);

    const BackBufferImage image = Draw();
    ASSERT_EQ(image.nWidth, kClientWidth);
    std::string strWrong;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::array<std::uint8_t, 3> rgb = texel(x, y);
            const uint32_t dwTexel = 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
            if (!ColorNear(image.At(71 + x, 73 + y), dwTexel, 24))
                strWrong += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    EXPECT_EQ(strWrong, "") << "texels not shown on their own pixels";
    // Nothing of it beside the picture's place.
    EXPECT_EQ(image.CountOther(kBackground, RECT{60, 60, 70, 100}), 0);
    EXPECT_EQ(image.CountOther(kBackground, RECT{87, 60, 100, 100}), 0);
    EXPECT_EQ(image.CountOther(kBackground, RECT{70, 89, 87, 100}), 0);
    EXPECT_EQ(image.CountOther(kBackground, RECT{70, 60, 87, 72}), 0);
}

}  // namespace

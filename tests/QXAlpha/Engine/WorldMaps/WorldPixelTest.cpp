// The demo room's world file drawn by the Direct3D driver's renderer object through the set-piece
// object and the render queue, seen from above, and read back: the floor carries its light map's
// warm spot under the one lamp and cool spot under the other, and no corner of it is dark.
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/WorldMaps/QXVBgrSetObj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"

#include <algorithm>

namespace {

// The room's 400 x 400 floor scaled into clip space -0.8 .. 0.8.
constexpr float kScale = 0.8f / datagen::kRoomHalf;

int PixelX(float a_fX)
{
    return static_cast<int>((a_fX * kScale + 1) * 160);
}
int PixelY(float a_fY)
{
    return static_cast<int>((1 - a_fY * kScale) * 120);
}

uint8_t Channel(uint32_t a_dwColor, int a_nShift)
{
    return static_cast<uint8_t>(a_dwColor >> a_nShift);
}

class WorldPixelTest : public D3DOrvelTest {
protected:
    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        datagen::WriteDemoRoom(m_Temp.Path());
        datagen::WriteDemoWorld(m_Temp.Path());
        ASSERT_EQ(ORVInitFile(m_Temp.Path().c_str(), m_Temp.Path().c_str()), 1);
        ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
        CreateObjManager(nullptr);
        g_pOM->InitObjSlotBrush(QXKIND_BRUSH, 4);
        ORVClearRender();
    }

    void TearDown() override
    {
        if (g_pOM != nullptr)
            g_pOM->DestroyObjSlotBrush();
        DestroyObjManager();
        ORVClearRender();
        ORVOffFile();
        D3DOrvelTest::TearDown();
    }

    TempDir m_Temp;
};

TEST_F(WorldPixelTest, TheRoomsFloorShowsEachLampsSpotAndNoDarkCorner)
{
    ORVEL* o = m_pOrvel.get();
    o->orvViewport(0, 0, kClientWidth, kClientHeight);
    // Seen straight down: the scale is the projection, the view the identity.
    o->orvMatrixMode(GL_PROJECTION);
    o->orvLoadIdentity();
    o->orvScalef(kScale, kScale, -kScale);  // the walls rise toward the viewer
    o->orvMatrixMode(GL_MODELVIEW);
    o->orvLoadIdentity();
    o->orvClearColor(0, 0, 1, 1);
    o->orvClearDepth(1.0);
    o->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ORVRegDisable(GL_CULL_FACE);

    QXVBgrSetObj set(datagen::DEMO_ROOM_MAP, nullptr, 351);
    set.Render();
    ORVRender(o);
    BackBufferImage image;
    ASSERT_TRUE(ReadBackBuffer(o, &image));

    // Under the warm lamp (-100, -100) warm and bright, under the cool lamp (100, 100) cool and
    // bright; each corner of the floor lit well over the ambient light; the warm light giving way
    // to the cool one between the lamps; the blue background outside the room.
    const uint32_t dwSpot = image.At(PixelX(-100), PixelY(-100));
    EXPECT_GT(Channel(dwSpot, 16), 120) << std::hex << dwSpot;
    EXPECT_GT(Channel(dwSpot, 16), Channel(dwSpot, 0)) << std::hex << dwSpot;
    const uint32_t dwCool = image.At(PixelX(100), PixelY(100));
    EXPECT_GT(Channel(dwCool, 0), 120) << std::hex << dwCool;
    EXPECT_GT(Channel(dwCool, 0), Channel(dwCool, 16)) << std::hex << dwCool;
    for (const float fX : {-185.0f, 185.0f}) {
        for (const float fY : {-185.0f, 185.0f}) {
            const uint32_t dwCorner = image.At(PixelX(fX), PixelY(fY));
            EXPECT_GE(std::max({Channel(dwCorner, 16), Channel(dwCorner, 8), Channel(dwCorner, 0)}), 60)
                << fX << ", " << fY << ": " << std::hex << dwCorner;
        }
    }
    int nLast = 256;
    for (float t : {-100.0f, -40.0f, 40.0f, 100.0f}) {
        const uint32_t dw = image.At(PixelX(t), PixelY(t));
        const int nWarmth = Channel(dw, 16) - Channel(dw, 0);
        EXPECT_LT(nWarmth, nLast) << t;
        nLast = nWarmth;
    }
    EXPECT_TRUE(ColorNear(image.At(5, 5), 0xFF0000FF, 8)) << std::hex << image.At(5, 5);
}

}  // namespace

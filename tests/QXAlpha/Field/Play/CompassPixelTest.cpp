// The demo compass drawn by the Direct3D driver's renderer object as the field draws its interface,
// and read back: its red needle points where the room's corner lies as the player sees the room
// (facing -y, +x on the screen's left), and turns the other way from the player's turns.
#include <memory>
#include <optional>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/QXAlpha/Field/Actors/FieldRoomPixelSupport.h"
#include "tests/QXAlpha/Field/Play/CompassNeedleSight.h"
#include "tests/QXAlpha/Field/Play/CompassTestSupport.h"
#include "tools/datagen/lib/Demo/DemoCompass.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// On a 640 x 480 screen the dial stands at (540, 0), the needle turns about (588, 47).
constexpr int kNeedleX = 540 + 48;
constexpr int kNeedleY = 47;
// The demo's compass target, the room's corner.
const ORVVector3 kCorner(150, 150, 0);
constexpr float kPi = 3.14159265f;

class CompassPixelTest : public FieldRoomPixelTest {
protected:
    CompassPixelTest() : FieldRoomPixelTest(kWidth, kHeight) {}

    void SetUp() override
    {
        FieldRoomPixelTest::SetUp();
        m_Screen.emplace(kWidth, kHeight);
        // The event window's screen and the rest plain; the demo's dial, needle and marker.
        WriteCompassScreens(m_Temp.Path());
        datagen::WriteDemoCompass(m_Temp.Path());
        g_pOM->InitObjSlotBgr(QXKIND_BGR, 4);
        m_pWindowSystem = std::make_unique<QXWindowSystem>();
        g_pWindowSystem = m_pWindowSystem.get();
        auto pDealer = std::make_unique<CompassFldDealer>();
        m_pCompass = pDealer.get();
        m_pDealer = std::move(pDealer);
        // The player as a new game starts it: in the middle of the room, facing -y.
        m_pPlayer = m_pCompass->AddPlayer(0, ORVVector3(0, 0, 0));
        m_pPlayer->SetFacing(0);
        m_pCompass->SetCompassTargetPoint(kCorner);
        m_pCompass->CreateCompass();
        m_pCompass->DropMenu();
    }
    void TearDown() override
    {
        m_pDealer.reset();
        m_pWindowSystem->DeleteChildren();
        g_pWindowSystem = nullptr;
        m_pWindowSystem.reset();
        if (g_pOM != nullptr)
            g_pOM->DestroyObjSlotBgr();
        m_Screen.reset();
        FieldRoomPixelTest::TearDown();
    }

    // The compass brought up to date as a play tick does, the interface drawn as the field draws it
    // (the window system's view in the world's projection) and the needle read off the picture.
    double NeedleShown()
    {
        m_pCompass->UpdateCompass();
        ORVEL* o = m_pOrvel.get();
        o->orvClearColor(64 / 255.0f, 128 / 255.0f, 192 / 255.0f, 1);
        o->orvClearDepth(1.0);
        o->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ORVClearRender();
        QXWorld world;
        world.InitRenderState();
        world.Apply();
        o->orvLoadIdentity();
        g_pWindowSystem->TransformTree();
        g_pWindowSystem->RenderTree();
        ORVRender(o);
        BackBufferImage image;
        EXPECT_TRUE(ReadBackBuffer(o, &image));
        const std::optional<double> angle = NeedleAngleShown(image, kNeedleX, kNeedleY);
        EXPECT_TRUE(angle.has_value()) << "no needle shows";
        return angle.value_or(-1000);
    }

    std::optional<ScreenSizeGuard> m_Screen;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    CompassFldDealer* m_pCompass = nullptr;
    QXFChr* m_pPlayer = nullptr;
};

// The corner seen from the middle of the room as the player turns: facing -y it lies behind and to
// the left; turned a quarter left (facing +x) behind and to the right; and so on round.
TEST_F(CompassPixelTest, TheNeedlePointsWhereThePlayerSeesTheCorner)
{
    struct TCase {
        float fHeading;  // turned left from facing -y, radians
        double dNeedle;  // degrees clockwise from the notch
        const char* szWhere;
    };
    const TCase cases[] = {
        {0, 225, "behind and to the left"},   // facing -y, as at the start
        {kPi / 4, 270, "on the left"},        // facing between +x and -y
        {3 * kPi / 4, 0, "ahead"},            // facing the corner
        {kPi, 45, "ahead and to the right"},  // facing +y
        {-kPi / 4, 180, "behind"},            // facing away from it
        {-3 * kPi / 4, 90, "on the right"},   // facing between -x and +y
    };
    for (const TCase& c : cases) {
        m_pPlayer->SetFacing(c.fHeading);
        EXPECT_NEAR(NeedleTurn(c.dNeedle, NeedleShown()), 0, 8) << c.szWhere;
    }
}

// Each tap of an arrow turns the player by the same step; the needle turns as far the other way.
TEST_F(CompassPixelTest, LeftTurnsTurnTheNeedleRightAndRightTurnsTurnItLeft)
{
    const double dStart = NeedleShown();
    EXPECT_NEAR(NeedleTurn(225, dStart), 0, 8) << "at the start";
    for (int i = 0; i < 5; ++i)
        m_pPlayer->TurnLeft();
    const double dStep = m_pPlayer->GetAngles().z * 180 / kPi / 5;
    ASSERT_GT(dStep, 1) << "a left turn raises the heading";
    const double dLeft = NeedleShown();
    EXPECT_NEAR(NeedleTurn(dStart, dLeft), 5 * dStep, 8) << "five left turns";
    for (int i = 0; i < 10; ++i)
        m_pPlayer->TurnRight();
    EXPECT_NEAR(NeedleTurn(dStart, NeedleShown()), -5 * dStep, 8) << "then ten right turns";
}

}  // namespace

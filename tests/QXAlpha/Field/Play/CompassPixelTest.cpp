// The demo compass drawn by the Direct3D driver's renderer object as the field draws its interface,
// and read back: its red needle points where the room's corner lies as the player sees the room
// (facing -y, +x on the screen's left), and turns the other way from the player's turns.
#include <memory>
#include <optional>
#include <string>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/QXAlpha/Field/Actors/FieldRoomPixelSupport.h"
#include "tests/QXAlpha/Field/Play/CompassNeedleSight.h"
#include "tests/QXAlpha/Field/Play/CompassTestSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoCompass.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"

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

    // The compass brought up to date as a play tick does, and the interface drawn as the field
    // draws it (the window system's view in the world's projection), read back.
    BackBufferImage CompassShown()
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
        return image;
    }
    // The needle read off the compass shown.
    double NeedleShown()
    {
        const std::optional<double> angle = NeedleAngleShown(CompassShown(), kNeedleX, kNeedleY);
        EXPECT_TRUE(angle.has_value()) << "no needle shows";
        return angle.value_or(-1000);
    }
    // The link point set as a field's script sets it: the compass command of a field's plan names
    // an object of the field standing at a_vPoint.
    void LinkByScript(const ORVVector3& a_vPoint)
    {
        constexpr int32_t kField = 77;
        constexpr int32_t kLinkObject = 9;
        datagen::FieldDesc field;
        datagen::FieldObject link;
        link.nID = kLinkObject;
        link.nKind = 5;
        link.Pos = {a_vPoint.x, a_vPoint.y, a_vPoint.z};
        field.Objects = {link};
        field.Plans = datagen::AssemblePlans("plan 0\nthen 0 1\nplan 1\nthen 15 " + std::to_string(kLinkObject) + "\n");
        datagen::WriteDataFile(m_Temp.Path(), datagen::FIELD_FILE, kField, datagen::EncodeField(field));
        datagen::WriteDataFile(m_Temp.Path(), datagen::PLAY_BOOK_FILE, 0, datagen::EncodePlayBook({}));
        m_pCompass->MakeEvent();
        m_pCompass->LoadField(kField);
        m_pCompass->Event()->Process();
        m_pCompass->DeleteEvent();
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

// A link marker set by a field's script shows where the player sees its point, by the needle's
// rule: on the corner, which the needle shows, it stands on the needle's line 25 pixels out,
// whichever way the player faces; on a point off to the side, where that point is seen.
TEST_F(CompassPixelTest, ALinkMarkerSetByTheFieldsScriptShowsWhereThePlayerSeesItsPoint)
{
    struct TCase {
        ORVVector3 vPoint;
        float fHeading;  // turned left from facing -y, radians
        double dMarker;  // degrees clockwise from the notch
        const char* szWhere;
    };
    const TCase cases[] = {
        {kCorner, 0, 225, "the corner, behind and to the left"},
        {kCorner, kPi / 2, 315, "the corner, ahead and to the left"},
        {kCorner, -3 * kPi / 4, 90, "the corner, on the right"},
        {{-100, 0, 0}, 0, 90, "-x, on the right"},
        {{-100, 0, 0}, kPi / 2, 180, "-x, behind"},
        {{-100, 0, 0}, -kPi / 2, 0, "-x, ahead"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szWhere);
        m_pPlayer->SetFacing(c.fHeading);
        LinkByScript(c.vPoint);
        ASSERT_NE(m_pCompass->GetCompassLinkObj(), nullptr);
        const BackBufferImage image = CompassShown();
        const std::optional<std::pair<double, double>> marker = MarkerShown(image, kNeedleX, kNeedleY);
        ASSERT_TRUE(marker.has_value()) << "no marker shows";
        const auto [dX, dY] = *marker;
        EXPECT_NEAR(std::hypot(dX, dY), 25, 2);
        EXPECT_NEAR(NeedleTurn(c.dMarker, DialDegrees(dX, dY)), 0, 8);
        if (c.vPoint == kCorner) {
            const std::optional<double> needle = NeedleAngleShown(image, kNeedleX, kNeedleY);
            ASSERT_TRUE(needle.has_value()) << "no needle shows";
            EXPECT_NEAR(NeedleTurn(*needle, DialDegrees(dX, dY)), 0, 8) << "the marker off the needle's line";
        }
    }
}

}  // namespace

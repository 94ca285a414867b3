#include <algorithm>
#include <string>
#include <vector>

#include "QXAlpha/Engine/View/QXLight.h"
#include "ViewTestSupport.h"
#include "orvel/Queue/ORVRender.h"
#include "platform/win32/Win32MessageBox.h"
#include "tests/support/AssertionText.h"

namespace {

std::vector<std::string> g_Boxes;

int RecordBox(const char* a_szCaption, const char* a_szText, uint32_t)
{
    g_Boxes.push_back(std::string(a_szCaption) + "|" + a_szText);
    return IDOK;
}

class LightTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        g_Boxes.clear();
        SetMessageBoxSink(&RecordBox);
    }
    void TearDown() override
    {
        SetMessageBoxSink(nullptr);
        m_Light.RemoveAll();
        ViewTest::TearDown();
    }

    // A light at the origin whose diffuse red tells it apart.
    static QXLightParam Param(int32_t a_nID, float a_fRed, int32_t a_bEnable = 1, float a_fNear = 100.0f,
                              float a_fFar = 500.0f)
    {
        QXLightParam param{};
        param.Diffuse[0] = a_fRed;
        param.Diffuse[3] = 1.0f;
        param.Specular[1] = 0.5f;
        param.fNear = a_fNear;
        param.fFar = a_fFar;
        param.bEnable = a_bEnable;
        param.nID = a_nID;
        param.Position[3] = 1.0f;
        return param;
    }

    // The diffuse reds of the lights a model at a_rAt gets, in renderer light order.
    std::vector<float> RedsAt(const ORVVector3& a_rAt)
    {
        m_Light.Apply(a_rAt);
        std::vector<float> reds;
        for (const DrawnLight& light : DrawLitEntry())
            reds.push_back(light.Diffuse.at(0));
        return reds;
    }

    QXLight m_Light;
};

TEST_F(LightTest, AttenuationFallsFromNearToFar)
{
    struct Case {
        float fNear, fFar, fDistance;
        int nLights;
        float fAttenuation;
    };
    const Case cases[] = {
        {100, 500, 50, 1, 1.0f},  {100, 500, 100, 1, 1.0f}, {100, 500, 300, 1, 2.0f}, {100, 500, 400, 1, 4.0f},
        {100, 500, 500, 0, 0.0f}, {100, 500, 700, 0, 0.0f}, {200, 200, 200, 1, 1.0f},  // near = far: full up to it
        {200, 200, 201, 0, 0.0f},
    };
    for (const Case& c : cases) {
        QXLight light;
        QXLightParam param = Param(1, 0.75f, 1, c.fNear, c.fFar);
        param.Position[0] = 10.0f;
        param.Position[1] = 20.0f;
        param.Position[2] = 30.0f;
        light.AddLight(param);
        // The model lies along Y from the light.
        light.Apply(ORVVector3(10.0f, 20.0f + c.fDistance, 30.0f));
        const std::vector<DrawnLight> drawn = DrawLitEntry();
        ASSERT_EQ(static_cast<int>(drawn.size()), c.nLights) << c.fDistance;
        if (c.nLights == 1) {
            EXPECT_FLOAT_EQ(drawn[0].fAttenuation, c.fAttenuation) << c.fDistance;
            EXPECT_EQ(drawn[0].Position, (std::vector<float>{10, 20, 30, 1}));
            EXPECT_EQ(drawn[0].Diffuse, (std::vector<float>{0.75f, 0, 0, 1}));
        }
        light.RemoveAll();
    }
}

TEST_F(LightTest, ApplyWithoutLightsTurnsLightingOnAndEveryLightOff)
{
    // What an earlier model left recorded.
    ORVRegEnable(GL_LIGHT0 + 5);
    ORVRegEnable(GL_LIGHT0 + 63);
    ORVRegDisable(GL_LIGHTING);
    m_Light.Apply(ORVVector3(0, 0, 0));
    EXPECT_TRUE(DrawLitEntry().empty());
    size_t nLightsOff = 0;
    for (ORVenum nLight = GL_LIGHT0; nLight < GL_LIGHT0 + 64; ++nLight)
        nLightsOff +=
            std::count(m_Orvel.Calls().begin(), m_Orvel.Calls().end(), RecordingOrvel::Line("orvDisable", nLight));
    EXPECT_EQ(nLightsOff, 64u);
    EXPECT_EQ(
        std::count(m_Orvel.Calls().begin(), m_Orvel.Calls().end(), RecordingOrvel::Line("orvEnable", GL_LIGHTING)), 1);
}

TEST_F(LightTest, SlotsAreReusedLowestFirst)
{
    m_Light.AddLight(Param(1, 0.1f));
    m_Light.AddLight(Param(2, 0.2f));
    m_Light.AddLight(Param(3, 0.3f));
    m_Light.TurnOff(2);
    EXPECT_EQ(m_Light.IsOn(2), 0);
    m_Light.AddLight(Param(4, 0.4f));
    // The queue packs the lights that are on by slot: the new light sits between the first and third.
    EXPECT_EQ(RedsAt(ORVVector3(0, 0, 0)), (std::vector<float>{0.1f, 0.4f, 0.3f}));
}

TEST_F(LightTest, TwoLightsOfOneId)
{
    m_Light.AddLight(Param(7, 0.1f));
    m_Light.AddLight(Param(7, 0.2f));  // on as well: the earlier light of the id is not touched
    m_Light.AddLight(Param(8, 0.3f));
    EXPECT_EQ(RedsAt(ORVVector3(0, 0, 0)), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    m_Light.TurnOff(7);
    EXPECT_EQ(RedsAt(ORVVector3(0, 0, 0)), (std::vector<float>{0.3f}));
    m_Light.TurnOn(7);
    EXPECT_EQ(RedsAt(ORVVector3(0, 0, 0)), (std::vector<float>{0.1f, 0.3f}));
    EXPECT_EQ(m_Light.IsOn(7), 1);
    m_Light.RemoveLight(7);
    EXPECT_EQ(m_Light.GetLightCount(), 1);
    EXPECT_EQ(RedsAt(ORVVector3(0, 0, 0)), (std::vector<float>{0.3f}));
}

TEST_F(LightTest, A65thLightStaysOffWithAWarning)
{
    for (int32_t i = 0; i < 64; ++i)
        m_Light.AddLight(Param(i, 0.5f));
    EXPECT_TRUE(g_Boxes.empty());
    m_Light.AddLight(Param(64, 0.9f));
    ASSERT_EQ(g_Boxes.size(), 1u);
    EXPECT_NE(g_Boxes[0].find("Kesta Runel - Warning|"), std::string::npos);
    EXPECT_NE(g_Boxes[0].find("Light Slot Not enough\n"), std::string::npos);
    EXPECT_EQ(m_Light.IsOn(64), 0);
    // Play goes on: the models still get their lights, the extra one off.
    EXPECT_EQ(RedsAt(ORVVector3(0, 0, 0)).size(), 64u);

    m_Light.TurnOff(10);
    m_Light.TurnOn(64);
    EXPECT_EQ(m_Light.IsOn(64), 1);
    EXPECT_EQ(g_Boxes.size(), 1u);
    const std::vector<float> reds = RedsAt(ORVVector3(0, 0, 0));
    ASSERT_EQ(reds.size(), 64u);
    EXPECT_EQ(reds[10], 0.9f);
}

TEST_F(LightTest, LightsAddedOffStayOffUntilTurnedOn)
{
    m_Light.AddLight(Param(3, 0.3f, 0));
    EXPECT_EQ(m_Light.IsOn(3), 0);
    EXPECT_EQ(m_Light.IsOn(99), 0);
    EXPECT_TRUE(RedsAt(ORVVector3(0, 0, 0)).empty());
    m_Light.TurnOn(3);
    EXPECT_EQ(RedsAt(ORVVector3(0, 0, 0)), (std::vector<float>{0.3f}));
    m_Light.TurnOff(99);  // unknown: nothing
    m_Light.RemoveLight(99);
    EXPECT_EQ(m_Light.GetLightCount(), 1);
}

// Events switch lights by id without knowing their state: a second switch the same way does nothing.
TEST_F(LightTest, SwitchingALightToTheStateItIsInDoesNothing)
{
    m_Light.AddLight(Param(1, 0.1f));
    m_Light.AddLight(Param(2, 0.2f, 0));
    m_Light.TurnOn(1);
    m_Light.TurnOff(2);
    EXPECT_EQ(RedsAt(ORVVector3(0, 0, 0)), (std::vector<float>{0.1f}));
    m_Light.TurnOff(1);
    m_Light.TurnOff(1);
    m_Light.TurnOn(2);
    m_Light.TurnOn(2);
    EXPECT_EQ(RedsAt(ORVVector3(0, 0, 0)), (std::vector<float>{0.2f}));
    EXPECT_TRUE(g_Boxes.empty());
}

TEST_F(LightTest, LightsSharingAnIdInDifferentStates)
{
    // Off, on (the first only), off: the second light was never on.
    m_Light.AddLight(Param(7, 0.1f));
    m_Light.AddLight(Param(7, 0.2f));
    m_Light.TurnOff(7);
    m_Light.TurnOn(7);
    m_Light.TurnOff(7);
    EXPECT_TRUE(RedsAt(ORVVector3(0, 0, 0)).empty());
    EXPECT_EQ(m_Light.IsOn(7), 0);
    // A light of the id placed off beside one that is on.
    m_Light.AddLight(Param(9, 0.3f));
    m_Light.AddLight(Param(9, 0.4f, 0));
    m_Light.TurnOff(9);
    EXPECT_EQ(m_Light.IsOn(9), 0);
    m_Light.TurnOn(9);
    EXPECT_EQ(RedsAt(ORVVector3(0, 0, 0)), (std::vector<float>{0.3f}));
}

TEST_F(LightTest, PreconditionsAreAssertions)
{
    EXPECT_EQ(FailedAssertion([&] { m_Light.FreeSlot(64); }), "a_nSlot >= 0 && a_nSlot < MAX_LIGHT_OBJECT");
    EXPECT_EQ(FailedAssertion([&] { m_Light.FreeSlot(-1); }), "a_nSlot >= 0 && a_nSlot < MAX_LIGHT_OBJECT");
    EXPECT_EQ(FailedAssertion([&] { m_Light.FreeSlot(5); }), "m_bLightSlot[ a_nSlot ] == TRUE");
}

TEST(LightDeathTest, TurningOnAnUnknownIdEndsTheGame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QXLight light;
    EXPECT_DEATH(light.TurnOn(42), "Kesta Runel - Critical(.|\n)*Light Not Found \\[ 42 \\]");
}

}  // namespace

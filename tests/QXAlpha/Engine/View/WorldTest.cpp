/*
 * Checks the viewport, projection, render state and world matrix that a QXWorld sends to the
 * recording renderer. InitRenderState sends them at once, while the angle, distance and viewport
 * setters only mark the world dirty, and the next Apply rebuilds the projection. Apply on a clean
 * world loads a stored matrix instead. Expected matrices are built with the test's own matrix
 * helpers, and other calls are compared as whole logged lines.
 */
#include <cmath>

#include "QXAlpha/Engine/View/QXWorld.h"
#include "ViewTestSupport.h"
#include "orvel/Queue/ORVRender.h"

namespace {

// The vertical angle that goes with 45 degrees across a 640 x 480 screen: 2 * atan(tan(22.5) * 480
// / 640) = 2 * atan(0.31066), about 34.5159 degrees.
constexpr double kDefaultFovY = 34.5159;

class WorldTest : public ViewTest {};

TEST_F(WorldTest, DefaultWorldOnA640By480Screen)
{
    QXWorld world;
    EXPECT_DOUBLE_EQ(world.GetFovX(), 45.0);
    EXPECT_NEAR(world.GetFovY(), kDefaultFovY, 1e-4);
    world.InitRenderState();
    EXPECT_NEAR(world.GetAspect(), 1.3333, 1e-4);
    EXPECT_EQ(world.GetNear(), 9.0);
    EXPECT_EQ(world.GetFar(), 20000.0);
    EXPECT_EQ(world.IsDirty(), 0);
    EXPECT_TRUE(MatrixNear(world.GetMatrix().m, MatIdentity(), 0.0f));

    EXPECT_EQ(m_Orvel.CallsOf("orvViewport").front(), RecordingOrvel::Line("orvViewport", 0, 0, 640, 480));
    EXPECT_TRUE(
        MatrixNear(m_Orvel.Top(GL_PROJECTION).data(), MatPerspective(world.GetFovY(), 640.0 / 480.0, 9, 20000)));
    EXPECT_TRUE(MatrixNear(m_Orvel.Top(GL_MODELVIEW).data(), MatIdentity(), 0.0f));
    for (ORVenum nCap : {GL_DEPTH_TEST, GL_CULL_FACE, GL_NORMALIZE})
        EXPECT_TRUE(m_Orvel.IsOn(nCap)) << nCap;
    // Blending, alpha test and lighting belong to the queue's draws.
    for (ORVenum nCap : {GL_BLEND, GL_ALPHA_TEST, GL_LIGHTING})
        EXPECT_FALSE(m_Orvel.IsOn(nCap)) << nCap;
    EXPECT_EQ(m_Orvel.CountOf("orvDepthFunc"), 1u);
    EXPECT_EQ(m_Orvel.CallsOf("orvAlphaFunc").front(), RecordingOrvel::Line("orvAlphaFunc", GL_GEQUAL, 0.5f));
    EXPECT_EQ(m_Orvel.CallsOf("orvBlendFunc").front(), RecordingOrvel::Line("orvBlendFunc", GL_SRC_ALPHA, GL_ONE));

    // Queued draws cull faces.
    ORVMatrix identity;
    identity.SetIdentity();
    float vertex[3] = {0, 0, 0};
    // The fixture switched culling off in the recorded state, so the enable expected below has to
    // come from the world's own set-up.
    ORVRegRender(ORVFVF_XYZ, GL_POINTS, vertex, 0u, 1u, -1, -1, 0u, ORV_BLEND_OPAQUE, 100u, 0u, 0u, identity, 0u);
    m_Orvel.ClearCalls();
    ORVRender(&m_Orvel);
    EXPECT_EQ(m_Orvel.CallsOf("orvEnable").front(), RecordingOrvel::Line("orvEnable", GL_CULL_FACE));
}

TEST_F(WorldTest, AGivenViewLeavesTheHorizontalAngleUnset)
{
    // The 50 degrees are the vertical angle and reach orvPerspective unchanged; no horizontal
    // angle is derived from them, so GetFovX reads 0.
    QXWorld world(800, 600, 50.0, 2.0, 900.0);
    world.InitRenderState();
    EXPECT_EQ(world.GetFovX(), 0.0);
    // The aspect is divided in float and then widened, because the logged line has to match as a
    // whole and the float quotient differs slightly from the double 4 / 3.
    EXPECT_EQ(m_Orvel.CallsOf("orvPerspective").front(),
              RecordingOrvel::Line("orvPerspective", 50.0, static_cast<double>(800.0f / 600.0f), 2.0, 900.0));
}

TEST_F(WorldTest, SettersReachTheProjectionAtTheNextApply)
{
    QXWorld world;
    world.InitRenderState();
    // The default projection; each case's new world loads the same one, so it also serves as the
    // state before that case's Apply.
    const TestMatrix before = m_Orvel.Top(GL_PROJECTION);

    struct Case {
        const char* szName;
        void (*pSet)(QXWorld&);
        double dFov, dAspect, dNear, dFar;
    };
    // Each case changes one input and expects the others at their defaults, so a setter that
    // disturbs a second value fails too. The viewport case gives 1024 / 512 = 2 and keeps the
    // vertical angle.
    const Case cases[] = {
        {"fov", [](QXWorld& w) { w.SetFov(60.0); }, 60.0, 4.0 / 3.0, 9.0, 20000.0},
        {"near", [](QXWorld& w) { w.SetNear(20.0); }, kDefaultFovY, 4.0 / 3.0, 20.0, 20000.0},
        {"far", [](QXWorld& w) { w.SetFar(5000.0); }, kDefaultFovY, 4.0 / 3.0, 9.0, 5000.0},
        {"viewport", [](QXWorld& w) { w.SetViewport(1024, 512); }, kDefaultFovY, 2.0, 9.0, 20000.0},
    };
    for (const Case& c : cases) {
        QXWorld w;
        w.InitRenderState();
        c.pSet(w);
        EXPECT_EQ(w.IsDirty(), 1) << c.szName;
        EXPECT_TRUE(MatrixNear(m_Orvel.Top(GL_PROJECTION).data(), before)) << c.szName << ": changed at once";
        w.Apply();
        EXPECT_EQ(w.IsDirty(), 0) << c.szName;
        EXPECT_TRUE(MatrixNear(m_Orvel.Top(GL_PROJECTION).data(), MatPerspective(c.dFov, c.dAspect, c.dNear, c.dFar)))
            << c.szName;
    }
}

TEST_F(WorldTest, ApplyOnACleanWorldLoadsTheStoredMatrix)
{
    QXWorld world;
    world.InitRenderState();
    // This Apply settles anything still pending, so the one logged below starts from a clean
    // world.
    world.Apply();
    m_Orvel.ClearCalls();
    world.Apply();
    EXPECT_EQ(m_Orvel.CountOf("orvPerspective"), 0u);
    EXPECT_EQ(m_Orvel.CountOf("orvLoadMatrixf"), 1u);
    // Matrix calls made after Apply must land on the modelview stack, not on the projection.
    EXPECT_EQ(m_Orvel.MatrixMode(), static_cast<ORVenum>(GL_MODELVIEW));
}

TEST_F(WorldTest, WorldMatrixRotatesXYZThenTranslatesAndScales)
{
    QXWorld world;
    world.InitRenderState();
    world.SetRotation(ORVVector3(0.3f, 0.7f, 1.1f));
    world.SetTranslation(ORVVector3(5, -6, 7));
    world.SetScale(ORVVector3(2, 3, 4));
    world.Apply();
    // The world takes its rotation in radians and MatRotate takes degrees: 0.3 becomes about
    // 17.19.
    const double k = 180.0 / M_PI;
    // Each new factor goes on the right, as with GL's matrix calls, so a point is scaled first,
    // then moved, then turned about z, y and x. Before the turns, (1, 1, 1) becomes (2, 3, 4) and
    // then (7, -3, 11); swapping the last two factors would scale the translation as well.
    TestMatrix expected = MatRotate(0.3 * k, 1, 0, 0);
    expected = MatMultiply(expected, MatRotate(0.7 * k, 0, 1, 0));
    expected = MatMultiply(expected, MatRotate(1.1 * k, 0, 0, 1));
    expected = MatMultiply(expected, MatTranslate(5, -6, 7));
    expected = MatMultiply(expected, MatScale(2, 3, 4));
    EXPECT_TRUE(MatrixNear(m_Orvel.Top(GL_MODELVIEW).data(), expected));
}

TEST_F(WorldTest, AViewportWithoutHeightKeepsAFiniteProjection)
{
    QXWorld world;
    world.InitRenderState();
    // A height of 0 would make the aspect a division by zero, and a width of 0 would make it 0,
    // which the projection divides by. Both keep the previous 4 / 3.
    for (auto [nWidth, nHeight] : {std::pair{640, 0}, std::pair{0, 480}}) {
        world.SetViewport(nWidth, nHeight);
        world.Apply();
        EXPECT_NEAR(world.GetAspect(), 1.3333, 1e-4);
        for (float f : m_Orvel.Top(GL_PROJECTION))
            EXPECT_TRUE(std::isfinite(f));
        EXPECT_EQ(m_Orvel.orvGetError(), static_cast<ORVenum>(GL_NO_ERROR));
    }
    // Back to a real size, the aspect follows it again.
    world.SetViewport(300, 100);
    world.Apply();
    EXPECT_DOUBLE_EQ(world.GetAspect(), 3.0);
}

TEST_F(WorldTest, LightModelSetsColourDistancesAndMarksDirty)
{
    QXWorld world;
    world.InitRenderState();
    // The alpha of 0.5 tells this four-value form apart from the three-value form below, which
    // fills in 1.
    const float ambient[4] = {0.25f, 0.5f, 0.75f, 0.5f};
    world.SetLightModel(ambient, 5.0f, 3000.0f);
    EXPECT_EQ(world.IsDirty(), 1);
    // The light model call also replaces the near and far distances, which is why it leaves the
    // world dirty.
    EXPECT_EQ(world.GetNear(), 5.0);
    EXPECT_EQ(world.GetFar(), 3000.0);
    EXPECT_EQ(m_Orvel.CallsOf("orvLightModelfv").back(),
              RecordingOrvel::Line("orvLightModelfv", GL_LIGHT_MODEL_AMBIENT, RecordingOrvel::Floats{ambient, 4}));
    EXPECT_EQ(m_Orvel.CallsOf("orvLightModeli").back(), RecordingOrvel::Line("orvLightModeli", 0x81F8, 0x81FA));

    // Three colour values: alpha 1, nothing read past the colour.
    world.SetLightModel(1.0f, 0.5f, 0.25f, 6.0f, 700.0f);
    const float expected[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    EXPECT_EQ(m_Orvel.CallsOf("orvLightModelfv").back(),
              RecordingOrvel::Line("orvLightModelfv", GL_LIGHT_MODEL_AMBIENT, RecordingOrvel::Floats{expected, 4}));
    EXPECT_EQ(world.GetNear(), 6.0);
    EXPECT_EQ(world.GetFar(), 700.0);
}

}  // namespace

#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "ViewTestSupport.h"

namespace {

class CameraTest : public ViewTest {
protected:
    static void ExpectVector(const ORVVector3& a_rActual, float a_fX, float a_fY, float a_fZ, const char* a_szWhat)
    {
        EXPECT_NEAR(a_rActual.x, a_fX, 1e-3f) << a_szWhat;
        EXPECT_NEAR(a_rActual.y, a_fY, 1e-3f) << a_szWhat;
        EXPECT_NEAR(a_rActual.z, a_fZ, 1e-3f) << a_szWhat;
    }
};

TEST_F(CameraTest, SetStandsBehindThePositionAndLooksAtIt)
{
    QXWorld world;
    world.InitRenderState();
    QXCamera camera(&world);
    camera.Init();
    const size_t nDepth = m_Orvel.Depth(GL_MODELVIEW);
    m_Orvel.ClearCalls();
    camera.Set(0, -600, 100, 0, 1, -0.3f, 120);

    ExpectVector(camera.GetOffset(), 0, 120, -36, "offset");
    ExpectVector(camera.GetTarget(), 0, -480, 64, "target");
    EXPECT_EQ(m_Orvel.CallsOf("orvLookAt"), std::vector<std::string>{RecordingOrvel::Line(
                                                "orvLookAt", 0.0, -720.0, 136.0, 0.0, -600.0, 100.0, 0.0, 0.0, 1.0)});
    const TestMatrix expected = MatLookAt(0, -720, 136, 0, -600, 100, 0, 0, 1);
    EXPECT_TRUE(MatrixNear(camera.GetViewMatrix().m, expected));
    EXPECT_EQ(camera.IsDirty(), 0);
    // Read back inside a push and pop: the frame's model-view stack is as it was.
    EXPECT_EQ(m_Orvel.Depth(GL_MODELVIEW), nDepth);
    EXPECT_TRUE(MatrixNear(m_Orvel.Top(GL_MODELVIEW).data(), MatIdentity(), 0.0f));

    // The frame: the world's matrix, then the view.
    world.SetTranslation(ORVVector3(1, 2, 3));
    world.Apply();
    camera.Apply();
    EXPECT_TRUE(MatrixNear(m_Orvel.Top(GL_MODELVIEW).data(), MatMultiply(MatTranslate(1, 2, 3), expected)));
}

TEST_F(CameraTest, AnEyeWithoutATargetLeavesTheViewUntilSetTarget)
{
    QXCamera camera(nullptr);
    camera.Set(0, -600, 100, 0, 1, -0.3f, 120);
    const ORVMatrix old = camera.GetViewMatrix();
    camera.SetEye(50, 60, 70);
    EXPECT_EQ(camera.IsDirty(), 1);
    EXPECT_TRUE(MatrixNear(camera.GetViewMatrix().m, ToTest(old), 0.0f));
    camera.Apply();
    EXPECT_TRUE(MatrixNear(m_Orvel.Top(GL_MODELVIEW).data(), ToTest(old), 0.0f));

    camera.SetTarget(50, 160, 70);
    EXPECT_EQ(camera.IsDirty(), 0);
    EXPECT_TRUE(MatrixNear(camera.GetViewMatrix().m, MatLookAt(50, 60, 70, 50, 160, 70, 0, 0, 1)));
}

TEST_F(CameraTest, ApplyMatrixRebuildsADirtyCameraFirst)
{
    QXCamera camera(nullptr);
    camera.Set(0, 0, 0, 0, 1, 0, 10);
    camera.SetEye(0, 0, 50);
    ORVMatrix given;
    given.SetTranslate(7, 8, 9);
    camera.ApplyMatrix(given);
    EXPECT_EQ(camera.IsDirty(), 0);
    EXPECT_TRUE(MatrixNear(camera.GetViewMatrix().m, MatLookAt(0, -10, 50, 0, 0, 50, 0, 0, 1)));
    // The given matrix, not the view, multiplies the model-view.
    EXPECT_TRUE(MatrixNear(m_Orvel.Top(GL_MODELVIEW).data(), MatTranslate(7, 8, 9)));
}

TEST_F(CameraTest, PitchBeyondAQuarterTurnIsRefusedWhileTheTurnStays)
{
    QXCamera camera(nullptr);
    camera.Rotate(-1.6f, 5.0f, 0.25f);
    EXPECT_EQ(camera.GetAngle().x, 0.0f);
    EXPECT_EQ(camera.GetAngle().y, 0.0f);
    EXPECT_EQ(camera.GetAngle().z, -0.25f);
    EXPECT_EQ(camera.IsDirty(), 1);

    camera.Rotate(-1.5707964f, 0, 0);
    EXPECT_EQ(camera.GetAngle().x, 1.5707964f);
    camera.Rotate(-0.001f, 0, 0);
    EXPECT_EQ(camera.GetAngle().x, 1.5707964f);

    // The other side alike: down to minus a quarter turn, no further.
    QXCamera down(nullptr);
    down.Rotate(1.6f, 0, 0);
    EXPECT_EQ(down.GetAngle().x, 0.0f);
    down.Rotate(1.5707964f, 0, 0);
    EXPECT_EQ(down.GetAngle().x, -1.5707964f);
    down.Rotate(0.001f, 0, 0);
    EXPECT_EQ(down.GetAngle().x, -1.5707964f);
}

TEST_F(CameraTest, AnglesTurnTheDirectionZThenXThenY)
{
    QXCamera camera(nullptr);
    camera.Rotate(0, 0, -1.5707964f);  // a quarter turn about Z
    camera.Set(0, 0, 0, 0, 1, 0, 10);
    ExpectVector(camera.GetOffset(), -10, 0, 0, "offset");
    ExpectVector(camera.GetFront(), -1, 0, 0, "front without a world");
    ExpectVector(camera.GetSide(), 0, -1, 0, "side = turned up x front");
    camera.MoveSide(2);
    ExpectVector(camera.GetPosition(), 0, -2, 0, "after MoveSide");
    camera.MoveSideBack(2);
    camera.MoveForward(3);
    ExpectVector(camera.GetPosition(), -3, 0, 0, "after MoveForward");
    camera.MoveBackward(3);
    ExpectVector(camera.GetPosition(), 0, 0, 0, "after MoveBackward");
}

TEST_F(CameraTest, FrontIsTheScreensUpDirectionOnACameraWithAWorld)
{
    QXWorld world;
    QXCamera onWorld(&world);
    QXCamera alone(nullptr);
    for (QXCamera* pCamera : {&onWorld, &alone})
        pCamera->Set(0, -600, 100, 0, 1, -0.3f, 120);
    const TestMatrix view = MatLookAt(0, -720, 136, 0, -600, 100, 0, 0, 1);
    // Row 1 of the view: the screen's up direction in the world.
    const ORVVector3 up(view[1], view[5], view[9]);
    onWorld.MoveForward(10);
    ExpectVector(onWorld.GetPosition(), 10 * up.x, -600 + 10 * up.y, 100 + 10 * up.z, "with a world");
    alone.MoveForward(10);
    ExpectVector(alone.GetPosition(), 0, -590, 97, "without a world");
    EXPECT_EQ(onWorld.IsDirty(), 1);
    EXPECT_TRUE(MatrixNear(onWorld.GetViewMatrix().m, view));
}

}  // namespace

/*
 * Runs a test loop that draws axes and a swaying cube while it loads and releases two pictures and
 * one piece of music over and over. Each frame updates the job manager, applies world and camera,
 * moves the load cycle on, then draws and advances the animation for the next frame. Init must
 * come first, because DrawFrame needs the world. End and the destructor share ReleaseLoaded, which
 * may run twice since it nulls what it released.
 */
#include "QXAlpha/Test/QXTest1.h"

#include <cmath>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/View/QXAxes.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVEL.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr float kAxisLength = 600.0f;

// The six faces of the cube, each as its four corners counter-clockwise seen from outside, and its
// colour (components above 1 saturate).
struct CubeFace {
    float Corner[4][3];
    float Color[3];
};
constexpr float h = QX_TEST1_CUBE_HALF;
constexpr CubeFace kFaces[6] = {
    {{{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0.0f, 15.0f, 0.0f}},   // -y
    {{{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, {15.0f, 0.5f, 0.0f}},       // +x
    {{{h, h, -h}, {-h, h, -h}, {-h, h, h}, {h, h, h}}, {15.0f, 0.0f, 0.0f}},       // +y
    {{{-h, h, -h}, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}}, {15.0f, 15.0f, 0.0f}},  // -x
    {{{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, {0.0f, 0.0f, 15.0f}},       // +z
    {{{-h, h, -h}, {h, h, -h}, {h, -h, -h}, {-h, -h, -h}}, {15.0f, 0.0f, 15.0f}},  // -z
};

void DrawCube(ORVEL* a_pOrvel)
{
    a_pOrvel->orvBegin(GL_TRIANGLES);
    for (const CubeFace& face : kFaces) {
        a_pOrvel->orvColor3f(face.Color[0], face.Color[1], face.Color[2]);
        // Two triangles share the diagonal from corner 0 to corner 2 and keep the
        // counter-clockwise order of the list.
        for (const int nCorner : {0, 1, 2, 0, 2, 3})
            a_pOrvel->orvVertex3f(face.Corner[nCorner][0], face.Corner[nCorner][1], face.Corner[nCorner][2]);
    }
    a_pOrvel->orvEnd();
}

}  // namespace

QXTest1::QXTest1()
    : m_Camera(nullptr),
      m_nLoadStep(QXLS_REQUEST),
      m_pPicture{nullptr, nullptr},
      m_pMusic(nullptr),
      m_fAngle(0.0f),
      m_fTime(0.0f)
{}

QXTest1::~QXTest1()
{
    ReleaseLoaded();
}

void QXTest1::Init(int32_t /*a_nValue*/)
{
    ASSERT(gOrvel != NULL);
    gOrvel->BackOut(0, 0, "ss");
    m_pWorld = std::make_unique<QXWorld>();
    m_pWorld->InitRenderState();
    m_Camera.Init();
    m_Camera.Set(0.0f, -140.0f, 0.0f, 0.0f, 1.0f, 0.0f, 10.0f);
    // 0x0B53 is the light model's ambient colour, not a capability: the driver ignores it, so the
    // call changes nothing. Lighting stays off, which keeps the cube's own colours.
    gOrvel->orvEnable(GL_LIGHT_MODEL_AMBIENT);
    const float ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    gOrvel->orvLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

void QXTest1::End()
{
    ReleaseLoaded();
    m_pWorld.reset();
}

void QXTest1::ReleaseLoaded()
{
    // Without an object manager there is nothing to release through, so the pointers stay as they
    // are.
    if (g_pOM == nullptr)
        return;
    // Taken by reference so that the null reaches the member and a second call finds nothing to
    // release.
    for (QXTextureObj*& pPicture : m_pPicture) {
        if (pPicture != nullptr)
            g_pOM->ReleaseTextureObj(pPicture);
        pPicture = nullptr;
    }
    if (m_pMusic != nullptr)
        g_pOM->ReleaseBGMObj(m_pMusic);
    m_pMusic = nullptr;
}

void QXTest1::StepLoadCycle()
{
    ASSERT(g_pOM != NULL);
    // A call runs one step, and m_nLoadStep carries the cycle over to the next frame. The objects
    // taken in one frame are released in the following one.
    switch (m_nLoadStep) {
    case QXLS_REQUEST:
        g_pOM->AddRequest(QXKIND_BGM, QX_TEST1_MUSIC, 1);
        g_pOM->AddRequest(QXKIND_IMAGE, QX_TEST1_PICTURES[0], 1);
        g_pOM->AddRequest(QXKIND_IMAGE, QX_TEST1_PICTURES[1], 1);
        m_nLoadStep = QXLS_TAKE;
        break;
    case QXLS_TAKE:
        // While loading goes on the step stays the same and the frame is drawn without waiting.
        // The pointers are null at this point, from the constructor or the last release, so
        // overwriting them loses nothing.
        if (g_pOM->IsLoadComplete() == 1) {
            m_pPicture[0] = g_pOM->CreateTextureObj(QX_TEST1_PICTURES[0], 1);
            m_pMusic = g_pOM->CreateBGMObj(QX_TEST1_MUSIC, 1);
            m_pPicture[1] = g_pOM->CreateTextureObj(QX_TEST1_PICTURES[1], 1);
            m_nLoadStep = QXLS_RELEASE;
        }
        break;
    // Covers QXLS_RELEASE and any other value, so the cycle always finds its way back to the
    // request.
    default:
        ReleaseLoaded();
        m_nLoadStep = QXLS_REQUEST;
        break;
    }
}

void QXTest1::DrawAxesAndCube()
{
    ASSERT(gOrvel != NULL);
    gOrvel->orvDisable(GL_TEXTURE_2D);
    DrawAxes(gOrvel, kAxisLength);
    // The axes are already drawn, and the pop takes the rotation off again, so only the cube
    // turns.
    gOrvel->orvPushMatrix();
    gOrvel->orvRotatef(m_fAngle, 1.0f, 0.0f, 0.0f);
    gOrvel->orvRotatef(m_fAngle, 0.0f, 1.0f, 0.0f);
    gOrvel->orvRotatef(m_fAngle, 0.0f, 0.0f, 1.0f);
    DrawCube(gOrvel);
    gOrvel->orvPopMatrix();
    // The cosine makes the angle sway about 1.3 to either side of 0 instead of turning on. The
    // first frame, at time 0, takes off 1/15 and leaves the camera where it is.
    m_fAngle -= std::cos(m_fTime) / 15.0f;
    m_Camera.MoveBackward(std::sin(m_fTime) * 4.0f);
    // Time advances per frame, not by the clock, so the speed follows the frame rate. A full swing
    // takes 2 pi / 0.05, about 126 frames.
    m_fTime += 0.05f;
}

void QXTest1::DrawFrame()
{
    ASSERT(m_pWorld != NULL);
    ASSERT(gOrvel != NULL);
    ClearScreen();
    g_JobManager.Update();
    m_pWorld->Apply();
    // The swing of the last frame moved the camera; its view follows now.
    if (m_Camera.IsDirty())
        m_Camera.Update();
    m_Camera.Apply();
    StepLoadCycle();
    DrawAxesAndCube();
    gOrvel->BackOut(0, 0, "%4.1f", static_cast<double>(g_JobManager.GetFps(this)));
    // StepLoadCycle has already moved on, so this is the step that the next frame will run.
    gOrvel->BackOut(0, 15, "Thread Loading Step %d", m_nLoadStep);
}

int32_t QXTest1::Run()
{
    // Ends only when PumpMessages returns false; there is no finished state as in QXSceneJob::Run.
    for (;;) {
        DrawFrame();
        UpdateInput();
        PresentScreen();
        if (!PumpMessages())
            break;
    }
    return 0;
}

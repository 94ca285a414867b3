// One frame as a mode draws it, on the Direct3D driver's renderer object: a lit quad queued by a
// visual object with the light manager's lights, then the world view and the camera applied and
// the queue drawn. The quad faces the camera at the middle of the screen; its colour is the
// light's diffuse colour divided by the light's attenuation at the quad.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXLight.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Math/ORVMatrix.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Tables/ORVMesh.h"
#include "tests/support/DriverTestSupport.h"

namespace {

// A two-sided quad of 40 x 40 units in the object's x-z plane, drawn as the model kinds draw.
class LitQuad : public QXVObject {
public:
    LitQuad(int a_nMaterial, ORVuint a_nVertices, ORVuint a_nIndices, QXGameObj2* a_pParent)
        : QXVObject(a_pParent, 336), m_nMaterial(a_nMaterial), m_nVertices(a_nVertices), m_nIndices(a_nIndices)
    {}
    void Render() override
    {
        if (IsHidden())
            return;
        PushMatrix();
        PushMatrix2();
        ORVRegDisable(GL_CULL_FACE);
        ORVMatrix modelView;
        GetModelViewMatrix(modelView.m);
        g_pLight->Apply(GetWorldPosition());
        ORVRegRender(ORVFVF_XYZ | ORVFVF_NORMAL, GL_TRIANGLES, m_nVertices, m_nIndices, 0u, 6u, m_nMaterial, -1, 0u,
                     ORV_BLEND_OPAQUE, 100u, 0u, 0u, modelView, 0u);
        ORVRegEnable(GL_CULL_FACE);
        PopMatrix2();
        PopMatrix();
    }

private:
    int m_nMaterial;
    ORVuint m_nVertices, m_nIndices;
};

// Position and normal: the layout of ORVFVF_XYZ | ORVFVF_NORMAL.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
};

class ViewPixelTest : public D3DOrvelTest {
protected:
    void TearDown() override
    {
        ORVClearRender();
        ORVRegDisable(GL_LIGHTING);
        for (unsigned int i = 0; i < ORV_MAX_RENDER_LIGHT; ++i)
            ORVRegDisable(GL_LIGHT0 + i);
        g_pLight = nullptr;
        g_pCamera = nullptr;
        g_pWorld = nullptr;
        m_pCamera.reset();
        m_pWorld.reset();
        D3DOrvelTest::TearDown();
    }

    // The world view of the screen and its camera, as a mode sets them up.
    void MakeView()
    {
        ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
        g_CreateInfo.m_nWidth = kClientWidth;
        g_CreateInfo.m_nHeight = kClientHeight;
        m_pWorld = std::make_unique<QXWorld>();
        m_pWorld->InitRenderState();
        m_pWorld->SetLightModel(0.0f, 0.0f, 0.0f, 9.0f, 20000.0f);
        g_pWorld = m_pWorld.get();
        m_pCamera = std::make_unique<QXCamera>(m_pWorld.get());
        m_pCamera->Init();
        g_pCamera = m_pCamera.get();
    }

    // The frame with the quad centred at a_rAt and one light of diffuse (1, 0.5, 0) at a_rLight,
    // drawn as a mode loop draws it, read back.
    void DrawFrame(const ORVVector3& a_rAt, const ORVVector3& a_rLight, BackBufferImage* a_pImage)
    {
        QXLight light;
        QXLightParam param{};
        param.Diffuse[0] = 1.0f;
        param.Diffuse[1] = 0.5f;
        param.Diffuse[3] = 1.0f;
        param.fNear = 100.0f;
        param.fFar = 500.0f;
        param.bEnable = 1;
        param.nID = 1;
        param.Position[0] = a_rLight.x;
        param.Position[1] = a_rLight.y;
        param.Position[2] = a_rLight.z;
        param.Position[3] = 1.0f;
        light.AddLight(param);
        g_pLight = &light;

        ORVMaterial material{};
        material.diffuse[0] = material.diffuse[1] = material.diffuse[2] = material.diffuse[3] = 1.0f;
        material.ambient[3] = 1.0f;
        material.texture = ~0u;
        const int nMaterial = MakeORVMaterial(&material);
        QXVObject root(nullptr, 323);
        // The quad's four corners and two triangles in the driver's own buffers.
        const float fHalf = 20.0f;
        const LitVertex corners[4] = {{-fHalf, 0, -fHalf, 0, -1, 0},
                                      {fHalf, 0, -fHalf, 0, -1, 0},
                                      {-fHalf, 0, fHalf, 0, -1, 0},
                                      {fHalf, 0, fHalf, 0, -1, 0}};
        const uint16_t triangles[6] = {0, 1, 2, 2, 1, 3};
        const ORVuint nVertices = m_pOrvel->orvGenVertexBuffer(4, ORVFVF_XYZ | ORVFVF_NORMAL);
        const ORVuint nIndices = m_pOrvel->orvGenIndexBuffer(6, GL_UNSIGNED_SHORT);
        ASSERT_NE(nVertices, 0u);
        ASSERT_NE(nIndices, 0u);
        std::memcpy(m_pOrvel->orvLockVertexBuffer(nVertices, 0, 4), corners, sizeof corners);
        m_pOrvel->orvUnlockVertexBuffer(nVertices);
        std::memcpy(m_pOrvel->orvLockIndexBuffer(nIndices, 0, 6), triangles, sizeof triangles);
        m_pOrvel->orvUnlockIndexBuffer(nIndices);
        auto* pQuad = new LitQuad(nMaterial, nVertices, nIndices, &root);
        pQuad->SetPosition(a_rAt.x, a_rAt.y, a_rAt.z);

        // The mode loop: clear, queue the scene, world then camera, draw the queue.
        m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ORVClearRender();
        root.TransformTree();
        root.RenderTree();
        m_pWorld->Apply();
        m_pCamera->Apply();
        ORVRender(m_pOrvel.get());

        ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), a_pImage));
        ASSERT_EQ(a_pImage->nWidth, kClientWidth);
        ReleaseORVMaterial(nMaterial);
        m_pOrvel->orvDelVertexBuffer(nVertices);
        m_pOrvel->orvDelIndexBuffer(nIndices);
        light.RemoveAll();
    }

    std::unique_ptr<QXWorld> m_pWorld;
    std::unique_ptr<QXCamera> m_pCamera;
};

TEST_F(ViewPixelTest, LitQuadUnderTheWorldTheCameraAndTheLights)
{
    // Lit per vertex: every corner sees the light at the angle whose cosine is d / |(20, d, 20)|.
    auto lit = [](float a_fDistance, float a_fAttenuation) {
        const double dScale = a_fDistance / std::sqrt(a_fDistance * a_fDistance + 800.0) / a_fAttenuation;
        const auto channel = [dScale](double a_dDiffuse) {
            return static_cast<uint32_t>(std::lround(255.0 * a_dDiffuse * dScale));
        };
        return 0xFF000000u | channel(1.0) << 16 | channel(0.5) << 8;
    };
    struct Case {
        float fLightDistance;
        uint32_t dwMiddle;
    };
    // Full strength inside the near distance, half at attenuation 2, none from the far distance on.
    const Case cases[] = {{50.0f, lit(50.0f, 1.0f)}, {300.0f, lit(300.0f, 2.0f)}, {600.0f, 0xFF000000}};
    for (const Case& c : cases) {
        MakeView();
        // Stands at (0, -100, 0) and looks along +y at the origin, z up.
        m_pCamera->Set(0, 0, 0, 0, 1, 0, 100);
        BackBufferImage image;
        DrawFrame(ORVVector3(0, 0, 0), ORVVector3(0, -c.fLightDistance, 0), &image);
        EXPECT_TRUE(ColorNear(image.At(kClientWidth / 2, kClientHeight / 2), c.dwMiddle)) << c.fLightDistance;
        EXPECT_TRUE(ColorNear(image.At(10, 10), 0xFF000000)) << c.fLightDistance;  // outside the quad
        m_pOrvel.reset();
    }
}

// A character at the origin facing -y, as heading 0 faces, has its left where a left turn (a
// positive turn about z) leads: +x. Seen from behind, as the camera manager sets the camera (eye,
// then the point looked at), a marker there shows in the left half of the picture; seen from in
// front, in the right half.
TEST_F(ViewPixelTest, AMarkerOnTheLeftOfACharacterSeenFromBehindShowsOnTheLeft)
{
    ORVMatrix mLeftTurn;
    mLeftTurn.SetRotateZ(3.14159265f / 2);
    const ORVVector3 vLeft = mLeftTurn * ORVVector3(0, -1, 0) * 40.0f;
    struct Case {
        const char* szFrom;
        float fEyeY;
        bool bLeftHalf;
    };
    const Case cases[] = {{"behind", 150.0f, true}, {"in front", -150.0f, false}};
    for (const Case& c : cases) {
        MakeView();
        m_pCamera->SetEye(0, c.fEyeY, 60);
        m_pCamera->SetTarget(0, 0, 0);
        BackBufferImage image;
        DrawFrame(vLeft, ORVVector3(vLeft.x, -60, 0), &image);
        const RECT left{0, 0, kClientWidth / 2, kClientHeight};
        const RECT right{kClientWidth / 2, 0, kClientWidth, kClientHeight};
        const int nLeft = image.CountOther(0xFF000000, left);
        const int nRight = image.CountOther(0xFF000000, right);
        EXPECT_GT(c.bLeftHalf ? nLeft : nRight, 500) << c.szFrom;
        EXPECT_EQ(c.bLeftHalf ? nRight : nLeft, 0) << c.szFrom;
        m_pOrvel.reset();
    }
}

}  // namespace

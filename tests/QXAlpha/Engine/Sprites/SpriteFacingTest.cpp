// The camera-facing sprite on the recording renderer: whatever the direction the camera looks
// from, the queued quad lies flat in front of the viewer, upright, half the frame's size, its hot
// spot where the object stands.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "QXAlpha/Engine/Sprites/QXVObs2Obj.h"
#include "QXAlpha/Engine/Sprites/SpriteKinds.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/Sprites/SpriteKindTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tests/support/QueuedDraws.h"

namespace {

struct View {
    const char* szName;
    ORVVector3 vFrom;  // eye minus the sprite's position
    ORVVector3 vUp;
};

class FacingSpriteTest : public SpriteKindsTest {
protected:
    // The 3-D pass: camera, then the tree; the one draw it queued.
    RENDERINFO DrawPass()
    {
        ResetRenderQueue();
        m_Orvel.orvMatrixMode(GL_MODELVIEW);
        m_Orvel.orvLoadIdentity();
        m_Camera.Apply();
        m_pRoot->TransformTree();
        m_pRoot->RenderTree();
        std::vector<RENDERINFO> draws = QueuedDraws(false);
        for (const RENDERINFO& draw : QueuedDraws(true))
            draws.push_back(draw);
        EXPECT_EQ(draws.size(), 1u);
        return draws.empty() ? RENDERINFO{} : draws[0];
    }
};

TEST_F(FacingSpriteTest, TheQuadFacesTheViewerUprightFromAnyDirection)
{
    const ORVVector3 vAt(10, 20, 5);
    const std::vector<View> views = {
        {"front", {0, -50, 0}, {0, 0, 1}},
        {"behind", {0, 60, 0}, {0, 0, 1}},
        {"side", {45, 0, 0}, {0, 0, 1}},
        {"above", {0, 0, 50}, {0, 1, 0}},
        {"below", {0, 0, -40}, {1, 0, 0}},
        {"oblique", {30, -40, 25}, {0, 0, 1}},
        {"oblique behind", {-20, 35, -45}, {0, 0, 1}},
        {"rolled", {0, -50, 0}, {1, 0, 1}},
    };
    QXVObs2Obj obj(kKindSet, 0, m_pRoot.get(), QXOID_VOBS2OBJ);
    obj.SetPosition(vAt);
    obj.Process();  // frame 0: 4 x 2, hot spot (-2, -2)
    const QXTexVertex* pQuad = obj.m_pObs2->GetQuad();
    for (const View& view : views) {
        m_Camera.SetUp(view.vUp.x, view.vUp.y, view.vUp.z);
        m_Camera.SetEye(vAt.x + view.vFrom.x, vAt.y + view.vFrom.y, vAt.z + view.vFrom.z);
        m_Camera.SetTarget(vAt.x, vAt.y, vAt.z);
        const RENDERINFO draw = DrawPass();
        EXPECT_EQ(draw.blend, 0u);
        // Where the object stands as the camera sees it, then each corner in the viewer's plane:
        // frame x to the right, frame y (rows, top first) downward, half size.
        const ORVVector3 vAnchor = m_Camera.GetViewMatrix() * vAt;
        const ORVVector3 expected[4] = {{-1, 1, 0}, {-1, 0, 0}, {1, 1, 0}, {1, 0, 0}};
        for (int n = 0; n < 4; ++n) {
            const ORVVector3 vEye = draw.matrix * ORVVector3(pQuad[n].x, pQuad[n].y, pQuad[n].z);
            const ORVVector3 vWant = vAnchor + expected[n];
            EXPECT_NEAR(vEye.x, vWant.x, 1e-3) << view.szName << " corner " << n;
            EXPECT_NEAR(vEye.y, vWant.y, 1e-3) << view.szName << " corner " << n;
            EXPECT_NEAR(vEye.z, vWant.z, 1e-3) << view.szName << " corner " << n;
        }
        EXPECT_NEAR(vAnchor.z, -view.vFrom.Length(), 1e-3) << view.szName << ": straight ahead";
    }
}

TEST_F(FacingSpriteTest, DrawingNeedsTheModesCamera)
{
    QXVObs2Obj obj(kKindSet, 0, m_pRoot.get(), QXOID_VOBS2OBJ);
    obj.Process();
    g_pCamera = nullptr;
    EXPECT_EQ(FailedAssertion([&] { obj.Render(); }), "g_pCamera != NULL");
    g_pCamera = &m_Camera;
}

TEST_F(FacingSpriteTest, HiddenOrWithoutAFrameNothingIsQueued)
{
    QXVObs2Obj obj(kKindSet, 0, m_pRoot.get(), QXOID_VOBS2OBJ);
    ResetRenderQueue();
    m_pRoot->RenderTree();  // no frame yet
    obj.Process();
    obj.SetHideTime(1);
    m_pRoot->RenderTree();
    EXPECT_TRUE(QueuedDraws(false).empty());
    EXPECT_TRUE(QueuedDraws(true).empty());
    EXPECT_EQ(m_Orvel.Depth(GL_MODELVIEW), 1u) << "every push popped";
}

}  // namespace

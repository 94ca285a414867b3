// The recorded lights are kept once for the draws queued while they stay the same; each draw still
// draws with the lights recorded when it was queued.
#include <gtest/gtest.h>

#include "QueueTestSupport.h"

namespace {

using L = RecordingOrvel;
using F = RecordingOrvel::Floats;

const float kPosition[4] = {1, 2, 3, 1};
const float kDiffuse[4] = {0.5f, 0.25f, 1, 1};
const float kOther[4] = {0.75f, 0.75f, 0, 1};

const RENDERINFO& Queued(unsigned int a_nIndex)
{
    const RENDERINFO* pEntry = ORVGetQueuedRender(false, a_nIndex);
    EXPECT_NE(pEntry, nullptr);
    return *pEntry;
}

}  // namespace

TEST_F(QueueTest, DrawsQueuedWhileTheLightsStayTheSameShareThem)
{
    ORVRegEnable(GL_LIGHTING);
    ORVRegEnable(GL_LIGHT0 + 3);
    ORVRegLightfv(GL_LIGHT0 + 3, GL_POSITION, kPosition);
    ORVRegLightfv(GL_LIGHT0 + 3, GL_DIFFUSE, kDiffuse);
    RegBuffer(ORVFVF_NORMAL, 1, -1, 0);
    ORVRegColor4f(0.5f, 0.5f, 0.5f, 1);  // not a light
    ORVRegDisable(GL_CULL_FACE);
    RegBuffer(ORVFVF_NORMAL, 2, -1, 0);
    // Recorded again with the values they had.
    ORVRegDisable(GL_LIGHT0 + 3);
    ORVRegEnable(GL_LIGHT0 + 3);
    ORVRegLightfv(GL_LIGHT0 + 3, GL_DIFFUSE, kDiffuse);
    RegBuffer(ORVFVF_NORMAL, 3, -1, 0);
    ORVRegLightfv(GL_LIGHT0 + 3, GL_DIFFUSE, kOther);
    RegBuffer(ORVFVF_NORMAL, 4, -1, 0);

    ASSERT_EQ(ORVGetQueuedRenderCount(false), 4u);
    EXPECT_EQ(Queued(1).lights, Queued(0).lights);
    EXPECT_EQ(Queued(2).lights, Queued(0).lights);
    EXPECT_NE(Queued(3).lights, Queued(0).lights);
    EXPECT_EQ(Queued(0).lights->on[3], 1);
    EXPECT_EQ(Queued(0).lights->diffuse[3][1], kDiffuse[1]);
    EXPECT_EQ(Queued(3).lights->diffuse[3][1], kOther[1]);
    EXPECT_EQ(Queued(3).lights->position[3][2], kPosition[2]);
}

// Each draw lights differently: one copy of the lights per draw, for both full lists, in two passes.
TEST_F(QueueTest, EveryDrawOfFullListsKeepsItsOwnLights)
{
    const int nMaterial = Material();
    ORVRegEnable(GL_LIGHTING);
    ORVRegEnable(GL_LIGHT0);
    for (int nPass = 0; nPass < 2; ++nPass) {
        SCOPED_TRACE(nPass);
        ORVClearRender();
        for (unsigned int i = 0; i < 2 * ORV_MAX_RENDER; ++i) {
            ORVRegLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, static_cast<float>(i + nPass));
            RegBuffer(ORVFVF_NORMAL, i + 1, -1, i % 2 == 0 ? 0 : 2, 0, Translation(0, 0, 0), 0, nMaterial);
        }
        EXPECT_EQ(ORVGetDroppedRender(), 0u);
        for (unsigned int i = 0; i < 2 * ORV_MAX_RENDER; ++i) {
            const RENDERINFO* pEntry = ORVGetQueuedRender(i % 2 != 0, i / 2);
            ASSERT_NE(pEntry, nullptr);
            ASSERT_EQ(pEntry->lights->attenuation[0], static_cast<float>(i + nPass)) << i;
        }
        m_Orvel.ClearCalls();
        ORVRender(&m_Orvel);
        const std::vector<std::string> attenuations = m_Orvel.CallsOf("orvLightf");
        ASSERT_EQ(attenuations.size(), 2 * ORV_MAX_RENDER);
        EXPECT_EQ(attenuations.front(), L::Line("orvLightf", GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.0f + nPass));
    }
}

// The recorded state outlives a pass: the first draw after ORVClearRender has the lights recorded
// before it.
TEST_F(QueueTest, LightsRecordedBeforeAClearReachTheNextPass)
{
    ORVRegEnable(GL_LIGHTING);
    ORVRegEnable(GL_LIGHT0 + 5);
    ORVRegLightfv(GL_LIGHT0 + 5, GL_DIFFUSE, kDiffuse);
    RegBuffer(ORVFVF_NORMAL, 1, -1, 0, 0, Translation(0, 0, 0), 0, Material());
    ORVClearRender();
    RegBuffer(ORVFVF_NORMAL, 2, -1, 0, 0, Translation(0, 0, 0), 0, Material());
    ORVRender(&m_Orvel);
    EXPECT_EQ(m_Orvel.CallsOf("orvLightfv").front(), L::Line("orvLightfv", GL_LIGHT0, GL_DIFFUSE, F{kDiffuse, 4}));
    EXPECT_EQ(m_Orvel.CountOf("orvDrawIndexedVertexBuffer"), 1u);
}

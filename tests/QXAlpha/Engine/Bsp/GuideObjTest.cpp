/*
 * Checks that a guide object loads the collision file of its map number, hangs under its parent
 * level and gives the tree's vertex buffers back when that level ends.
 */
#include "QXAlpha/Engine/WorldMaps/QXVGuideObj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Engine/Bsp/BspTestSupport.h"

using GuideObjTest = BspTest;

TEST_F(GuideObjTest, HoldsTheMapsTreeAndGivesItsBuffersBack)
{
    WriteGidFile("Gid/0007.gid", datagen::WriteGid(FloorDesc()));
    ORVEL* pOldRenderer = gOrvel;
    // The guide is given no renderer, so the global one is swapped for the recording one and put
    // back at the end, before the fixture's renderer dies.
    gOrvel = &m_Renderer;
    {
        QXGameObj2 level(nullptr, 27);
        auto* pGuide = new QXVGuideObj(7, &level);
        EXPECT_EQ(pGuide->m_ID, 352);
        EXPECT_EQ(level.FindChild(352), pGuide);
        EXPECT_EQ(pGuide->m_pTree->TestPoint(1, 1, -1), 1);
        EXPECT_GT(m_Renderer.LiveVertexBuffers(), 0u);
    }
    EXPECT_EQ(m_Renderer.LiveVertexBuffers(), 0u) << "the level's end gives the tree's buffers back";
    EXPECT_FALSE(SystemErrorMessages([] { QXVGuideObj missing(8); }).empty()) << "no collision file";
    gOrvel = pOldRenderer;
}

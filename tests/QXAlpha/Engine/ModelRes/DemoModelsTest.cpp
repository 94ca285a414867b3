// The demo's models load through the model kind as the field will ask for them.
#include <gtest/gtest.h>

#include "QXAlpha/Engine/ModelRes/QXBoneAnimObj.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "tests/QXAlpha/Engine/ModelRes/ModelResTestSupport.h"
#include "tools/datagen/lib/Demo/DemoModels.h"

namespace {

using DemoModelsTest = ModelResTest;

// Whether bone a_nBone stands differently in the keys of an act.
bool ActMovesBone(const QXObs3Act& a_rAct, uint32_t a_nBone)
{
    for (uint32_t k = 1; k <= a_rAct.nKeys; ++k) {
        const ORVMatrix& a = a_rAct.pKeyAnim[0]->pAnim->keys[a_nBone][a_rAct.pKeySample[0]];
        const ORVMatrix& b = a_rAct.pKeyAnim[k]->pAnim->keys[a_nBone][a_rAct.pKeySample[k]];
        for (int i = 0; i < 16; ++i)
            if (a.m[i] != b.m[i])
                return true;
    }
    return false;
}

TEST_F(DemoModelsTest, FiguresHaveTheirActsAndTheChestItsCorners)
{
    datagen::WriteDemoModels(Work());
    const uint32_t acts[] = {100, 101, 102, 103, datagen::DEMO_FIGURE_HOLD_ACT};
    for (const int nModel : {datagen::DEMO_FIGURE_MODEL, datagen::DEMO_NPC_MODEL}) {
        SCOPED_TRACE(nModel);
        QXObs3Obj* pFigure = g_pOM->CreateObs3Obj(nModel, 0);
        EXPECT_EQ(pFigure->Type, QXOBS3T_PHYSIQUE);
        ASSERT_NE(pFigure->pPhyMesh, nullptr);
        ASSERT_EQ(pFigure->nActs, 5);
        for (int i = 0; i < 5; ++i) {
            const QXObs3Act& rAct = pFigure->pActs[i];
            EXPECT_EQ(rAct.nAct, acts[i]);
            ASSERT_GE(rAct.nKeys, 1u);
            EXPECT_EQ(rAct.pKeyAnim[0]->nKey, datagen::DEMO_FIGURE_ANIM);
            // The bone animation drives every bone of the body.
            EXPECT_EQ(rAct.pKeyAnim[0]->pAnim->bonecount, static_cast<uint32_t>(pFigure->pPhyMesh->bonecount));
            // Looping acts close on key 0's sample, the holding act on its last key's.
            EXPECT_EQ(rAct.pKeySample[rAct.nKeys], rAct.pKeySample[i < 4 ? 0 : rAct.nKeys - 1]);
        }
        // Standing moves nothing; walking moves both legs and both arms.
        for (uint32_t nBone = 0; nBone < 7; ++nBone)
            EXPECT_FALSE(ActMovesBone(pFigure->pActs[0], nBone)) << nBone;
        for (const uint32_t nBone :
             {datagen::FIGURE_LEG_L, datagen::FIGURE_LEG_R, datagen::FIGURE_ARM_L, datagen::FIGURE_ARM_R})
            EXPECT_TRUE(ActMovesBone(pFigure->pActs[1], nBone)) << nBone;
        g_pOM->ReleaseObs3Obj(pFigure);
    }
    QXObs3Obj* pBox = g_pOM->CreateObs3Obj(datagen::DEMO_BOX_MODEL, 0);
    EXPECT_EQ(pBox->Type, QXOBS3T_STATIC);
    ASSERT_NE(pBox->pStaticMesh, nullptr);
    // The body and its lid, which the opening act swings open.
    EXPECT_EQ(pBox->pStaticMesh->nodecount, 2u);
    ASSERT_GE(pBox->nActs, 2);
    EXPECT_FALSE(ActMovesBone(pBox->pActs[0], 1));
    EXPECT_TRUE(ActMovesBone(pBox->pActs[1], 1));
    EXPECT_FALSE(ActMovesBone(pBox->pActs[1], 0));
    EXPECT_EQ(pBox->bBox, 1u);
    EXPECT_FLOAT_EQ(pBox->Box[7].x, 10.0f);
    EXPECT_FLOAT_EQ(pBox->Box[0].z, -10.0f);
    g_pOM->ReleaseObs3Obj(pBox);
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetUsedCount(), 0u);
}

}  // namespace

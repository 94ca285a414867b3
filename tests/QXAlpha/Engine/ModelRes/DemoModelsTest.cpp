// The demo's models load through the model kind as the field will ask for them.
#include <gtest/gtest.h>

#include "QXAlpha/Engine/ModelRes/QXBoneAnimObj.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "tests/QXAlpha/Engine/ModelRes/ModelResTestSupport.h"
#include "tools/datagen/lib/Demo/DemoModels.h"

namespace {

using DemoModelsTest = ModelResTest;

TEST_F(DemoModelsTest, FigureHasItsActsAndTheBoxItsCorners)
{
    datagen::WriteDemoModels(Work());
    QXObs3Obj* pFigure = g_pOM->CreateObs3Obj(datagen::DEMO_FIGURE_MODEL, 0);
    EXPECT_EQ(pFigure->Type, QXOBS3T_PHYSIQUE);
    ASSERT_NE(pFigure->pPhyMesh, nullptr);
    ASSERT_EQ(pFigure->nActs, 5);
    const uint32_t acts[] = {100, 101, 102, 103, datagen::DEMO_FIGURE_HOLD_ACT};
    for (int i = 0; i < 5; ++i) {
        const QXObs3Act& rAct = pFigure->pActs[i];
        EXPECT_EQ(rAct.nAct, acts[i]);
        ASSERT_EQ(rAct.nKeys, 2u);
        EXPECT_EQ(rAct.pKeyAnim[0]->nKey, datagen::DEMO_FIGURE_ANIM);
        // The bone animation drives every bone of the body.
        EXPECT_EQ(rAct.pKeyAnim[0]->pAnim->bonecount, static_cast<uint32_t>(pFigure->pPhyMesh->bonecount));
        // Looping acts close on key 0's sample, the holding act on its last key's.
        EXPECT_EQ(rAct.pKeySample[2], i < 4 ? 0u : 1u);
    }
    QXObs3Obj* pBox = g_pOM->CreateObs3Obj(datagen::DEMO_BOX_MODEL, 0);
    EXPECT_EQ(pBox->Type, QXOBS3T_STATIC);
    ASSERT_NE(pBox->pStaticMesh, nullptr);
    EXPECT_EQ(pBox->pStaticMesh->meshnodes[0].submeshes[0].facecount, 12u);
    EXPECT_EQ(pBox->bBox, 1u);
    EXPECT_FLOAT_EQ(pBox->Box[7].x, 10.0f);
    EXPECT_FLOAT_EQ(pBox->Box[0].z, -10.0f);
    g_pOM->ReleaseObs3Obj(pBox);
    g_pOM->ReleaseObs3Obj(pFigure);
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetUsedCount(), 0u);
}

}  // namespace

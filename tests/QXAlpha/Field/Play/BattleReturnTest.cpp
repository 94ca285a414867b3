// The battle job of a field that lists no battle (stage -1) frees its parameter and returns to the
// field it came from with a battle-return parameter.
#include <gtest/gtest.h>

#include <memory>

#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"

namespace {

// The job manager is a global, so a request left by one test would still be there for the next;
// TearDown takes it out.
class BattleReturnTest : public testing::Test {
protected:
    void TearDown() override
    {
        int32_t nJob = 0;
        int32_t nNumber = 0;
        void* pParam = nullptr;
        g_JobManager.TakeNextJob(&nJob, &nNumber, &pParam);
        // The cast back from void must match the type the job passed; the null start makes the
        // delete harmless if TakeNextJob writes nothing.
        delete static_cast<QXFieldParam*>(pParam);
        SetFreeRun();
    }
};

TEST_F(BattleReturnTest, BattleRequestsTheFieldItCameFromWithPositionAndDirection)
{
    auto* pBattle = new QXBattleParam;
    // Map 3 and field 651 differ, so the job number 651 expected below can't have come from MapID.
    pBattle->MapID = 3;
    pBattle->nFromField = 651;
    pBattle->vPosition = ORVVector3(10, 20, 30);
    pBattle->vDirection = ORVVector3(0, -1, 0.5f);
    QXBattleJobEntry(-1, pBattle);

    int32_t nJob = 0;
    int32_t nNumber = 0;
    void* pParam = nullptr;
    g_JobManager.TakeNextJob(&nJob, &nNumber, &pParam);
    // From here the test owns the parameter, and the unique_ptr frees it even when the ASSERT
    // below leaves the body early.
    const std::unique_ptr<QXFieldParam> pField(static_cast<QXFieldParam*>(pParam));
    EXPECT_EQ(nJob, 31);
    EXPECT_EQ(nNumber, 651);
    ASSERT_NE(pField, nullptr);
    EXPECT_EQ(pField->nKind, QXFPK_BATTLE);
    EXPECT_EQ(pField->nValue, 0);
    EXPECT_FLOAT_EQ(pField->vPosition.x, 10);
    EXPECT_FLOAT_EQ(pField->vPosition.y, 20);
    EXPECT_FLOAT_EQ(pField->vPosition.z, 30);
    EXPECT_FLOAT_EQ(pField->vDirection.x, 0);
    EXPECT_FLOAT_EQ(pField->vDirection.y, -1);
    EXPECT_FLOAT_EQ(pField->vDirection.z, 0.5f);
}

TEST_F(BattleReturnTest, BattleWithoutAParameterNamesNoNextJob)
{
    // With no parameter there is no field to return to, so no request may be left pending.
    QXBattleJobEntry(-1, nullptr);
    EXPECT_FALSE(g_JobManager.HasNextJob());
}

TEST(FieldParamTest, NewParametersEnterTheFieldAtTheOrigin)
{
    const QXFieldParam param;
    EXPECT_EQ(param.nKind, QXFPK_ENTER);
    EXPECT_EQ(param.nValue, 0);
    EXPECT_EQ(param.vPosition.x, 0.0f);
    EXPECT_EQ(param.vDirection.z, 0.0f);
}

}  // namespace

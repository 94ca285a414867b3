// Entries of the battle's jobs; they stand in for the mode until it is built. The battle job still
// takes its parameter and returns to the field it came from, as the battle's end will.
#include <memory>

#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXJobStandIn.h"

void QXBattleJobEntry(int32_t /*a_nNumber*/, void* a_pParam)
{
    const std::unique_ptr<QXBattleParam> pBattle(static_cast<QXBattleParam*>(a_pParam));
    ClearFreeRun();
    RunEmptyModeJob();
    if (pBattle == nullptr)
        return;
    auto pField = std::make_unique<QXFieldParam>();
    pField->nKind = QXFPK_BATTLE;
    pField->vPosition = pBattle->vPosition;
    pField->vDirection = pBattle->vDirection;
    g_JobManager.SetNextJob(31, pBattle->nFromField, pField.release());
}

void QXBattleTestJobEntry(int32_t /*a_nNumber*/, void* /*a_pParam*/)
{
    ClearFreeRun();
    RunEmptyModeJob();
}

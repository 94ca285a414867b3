// Entries of the battle's jobs: 41, the battle the game plays, and 42, the test battle of
// "Affect.dat".
#include <cstdint>
#include <memory>

#include "QXAlpha/Battle/QXBattle.h"
#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXJobStandIn.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"

namespace {

// A field that lists no battle asks for stage -1: there is no battle to build, and the game goes
// back to the field it came from at once.
void ReturnWithoutStage(const QXBattleParam* a_pParam)
{
    RunEmptyModeJob();
    if (a_pParam == nullptr)
        return;
    auto pField = std::make_unique<QXFieldParam>();
    pField->nKind = QXFPK_BATTLE;
    pField->vPosition = a_pParam->vPosition;
    pField->vDirection = a_pParam->vDirection;
    g_JobManager.SetNextJob(31, a_pParam->nFromField, std::move(pField));
}

void RunBattle(int32_t a_nStage, std::unique_ptr<QXBattleParam> a_pParam)
{
    if (a_nStage < 0) {
        ReturnWithoutStage(a_pParam.get());
        return;
    }
    const auto pBattle = std::make_unique<QXBattle>();
    ASSERT(pBattle != NULL && "pBattle != NULL");
    // Unregistered however the job ends, so that no tick reaches a job that is gone.
    const auto removeJob = [](QXJob* a_hJob) { g_JobManager.RemoveJob(a_hJob); };
    const std::unique_ptr<QXJob, decltype(removeJob)> hJob(g_JobManager.AddJob(33, pBattle.get()), removeJob);
    pBattle->Reserved3();
    pBattle->Init(a_nStage, std::move(a_pParam));
    try {
        pBattle->Run();
    } catch (...) {
        // A battle that fails while it runs is torn down before the error goes on: no world,
        // camera, light or menu of it stays published.
        pBattle->Term();
        throw;
    }
    pBattle->Term();
}

}  // namespace

void QXBattleJobEntry(int32_t a_nNumber, void* a_pParam)
{
    // The parameter is the battle's from here on, whatever happens to the job.
    std::unique_ptr<QXBattleParam> pParam(static_cast<QXBattleParam*>(a_pParam));
    ClearFreeRun();
    RunBattle(a_nNumber, std::move(pParam));
}

void QXBattleTestJobEntry(int32_t a_nNumber, void* a_pParam)
{
    std::unique_ptr<QXBattleParam> pParam(static_cast<QXBattleParam*>(a_pParam));
    ClearFreeRun();
    int32_t words[3] = {};
    {
        const CFilePtr pFile(Cfopen("Affect.dat", "rb"));
        QXReadData(pFile.get(), words, sizeof(words));
    }
    g_pDM->LoadPartyById(words[0]);
    if (pParam == nullptr) {
        // A zeroed record: type 0 and a return to field 0, with the file's map and group.
        pParam = std::make_unique<QXBattleParam>();
        pParam->nType = QXBPT_FIELD;
        pParam->MapID = words[1];
        pParam->nMonsterGroup = words[2];
        pParam->nFromField = 0;
    }
    RunBattle(a_nNumber, std::move(pParam));
}

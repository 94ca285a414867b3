// Entries of the development jobs: the threaded-loading test, the empty job, the screen viewer and
// the BSP-build test. Each job is unregistered however it ends, so that no tick reaches a job that
// is gone.
#include <memory>

#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Test/QXFrameTest.h"
#include "QXAlpha/Test/QXTest1.h"
#include "QXAlpha/Test/QXUITest.h"
#include "platform/pivrel/Exception.h"

namespace {

const auto kRemoveJob = [](QXJob* a_hJob) { g_JobManager.RemoveJob(a_hJob); };
using QXJobHandle = std::unique_ptr<QXJob, decltype(kRemoveJob)>;

}  // namespace

void QXTest1JobEntry(int32_t a_nNumber, void* /*a_pParam*/)
{
    const auto pOwner = std::make_unique<QXTest1>();
    QXTest1* const pJob = pOwner.get();
    ASSERT(pJob != NULL);
    const QXJobHandle hJob(g_JobManager.AddJob(33, pJob), kRemoveJob);
    pJob->Init(a_nNumber);
    pJob->Run();
    pJob->End();
}

void QXEmptyJobEntry(int32_t /*a_nNumber*/, void* /*a_pParam*/) {}

void QXFrameTestJobEntry(int32_t a_nNumber, void* /*a_pParam*/)
{
    const auto pOwner = std::make_unique<QXFrameTest>();
    QXFrameTest* const pFrame = pOwner.get();
    ASSERT(pFrame != NULL);
    const QXJobHandle hJob(g_JobManager.AddJob(33, pFrame), kRemoveJob);
    pFrame->Init(a_nNumber);
    pFrame->Run();
    pFrame->End();
}

void QXUITestJobEntry(int32_t a_nNumber, void* /*a_pParam*/)
{
    const auto pOwner = std::make_unique<QXUITest>();
    QXUITest* const pUI = pOwner.get();
    ASSERT(pUI != NULL);
    const QXJobHandle hJob(g_JobManager.AddJob(33, pUI), kRemoveJob);
    pUI->Init(a_nNumber);
    pUI->Run();
    pUI->End();
}

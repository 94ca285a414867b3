// Entry of the chapter prototype's job.
#include <memory>

#include "QXAlpha/Chapter/QXChapter.h"
#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "platform/pivrel/Exception.h"

void QXChapterJobEntry(int32_t a_nNumber, void* /*a_pParam*/)
{
    // The clock paces the ticks from here on.
    ClearFreeRun();
    const auto pOwner = std::make_unique<QXChapter>();
    QXChapter* const pChapter = pOwner.get();
    ASSERT(pChapter != NULL);
    // Unregistered however the job ends, so that no tick reaches a job that is gone.
    const auto removeJob = [](QXJob* a_hJob) { g_JobManager.RemoveJob(a_hJob); };
    const std::unique_ptr<QXJob, decltype(removeJob)> hJob(g_JobManager.AddJob(33, pChapter), removeJob);
    pChapter->Init(a_nNumber);
    pChapter->Run();
    pChapter->End();
}

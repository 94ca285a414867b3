// Entry of the field's job.
#include <memory>

#include "QXAlpha/Field/Play/QXField.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "platform/pivrel/Exception.h"

void QXFieldJobEntry(int32_t a_nNumber, void* a_pParam)
{
    // The parameter is the field's from here on, whatever happens to the job.
    std::unique_ptr<QXFieldParam> pParam(static_cast<QXFieldParam*>(a_pParam));
    ClearFreeRun();
    const auto pField = std::make_unique<QXField>();
    ASSERT(pField != NULL && "pField != NULL");
    // Unregistered however the job ends, so that no tick reaches a job that is gone.
    const auto removeJob = [](QXJob* a_hJob) { g_JobManager.RemoveJob(a_hJob); };
    const std::unique_ptr<QXJob, decltype(removeJob)> hJob(g_JobManager.AddJob(33, pField.get()), removeJob);
    pField->Reserved3();
    pField->Init(a_nNumber, std::move(pParam));
    pField->Run();
    pField->Term();
}

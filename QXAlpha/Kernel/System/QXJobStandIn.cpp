/*
 * Registers a mode that has only QXJob's default behaviour, runs it and removes it.
 */
#include "QXAlpha/Kernel/System/QXJobStandIn.h"

#include <memory>

#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "platform/pivrel/Exception.h"

namespace {
class QXEmptyMode : public QXJob {};
}  // namespace

void RunEmptyModeJob()
{
    const auto pMode = std::make_unique<QXEmptyMode>();
    QXJob* const pJob = pMode.get();
    ASSERT(pJob != NULL);
    QXJob* const hJob = g_JobManager.AddJob(33, pJob);
    pJob->Run();
    // The manager does not own the job, so its record must go before pMode deletes it.
    g_JobManager.RemoveJob(hJob);
}

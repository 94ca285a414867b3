// Entry of the title's job.
#include <memory>

#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Title/QXTitle.h"
#include "platform/pivrel/Exception.h"

// Registers the title job, resets the game data before the scene is built from it, runs the loop,
// and destroys the scene before the job is unregistered; pOwner frees the job last.
void QXTitleJobEntry(int32_t a_nNumber, void* /*a_pParam*/)
{
    const auto pOwner = std::make_unique<QXTitle>();
    QXTitle* const pTitle = pOwner.get();
    ASSERT(pTitle != NULL);
    QXJob* const hJob = g_JobManager.AddJob(33, pTitle);
    QXTitle::ReloadData();
    pTitle->Init(a_nNumber, 0);
    pTitle->Run();
    pTitle->End();
    g_JobManager.RemoveJob(hJob);
}

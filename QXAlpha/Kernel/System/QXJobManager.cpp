/*
 * Passes control from one mode to the next and turns clock time into job ticks. RunJobLoop takes
 * the pending request out of the manager, runs that job's table entry and repeats until an entry
 * returns without a new request having been made through SetNextJob. While a mode runs, its calls
 * to Update walk the list of registered jobs: on the real clock each job's elapsed time is
 * collected in its record and spent in whole intervals, while on a held clock every running job
 * ticks once. A job must be registered with AddJob before any timer call names it.
 */
#include "QXAlpha/Kernel/System/QXJobManager.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <thread>

#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Time.h"
#include "platform/win32/Win32Types.h"

QXJobManager g_JobManager;
int32_t g_bFreeRun = 1;

namespace {
constexpr int kMaxTicksPerUpdate = 5;
// Short enough not to delay a tick noticeably, long enough to leave the processor to others.
constexpr std::chrono::microseconds kWaitStep{100};

// Marks a tick as running for as long as it runs, however it ends.
class TInTick {
public:
    explicit TInTick(int32_t* a_pFlag) : m_pFlag(a_pFlag) { *m_pFlag = 1; }
    ~TInTick() { *m_pFlag = 0; }
    TInTick(const TInTick&) = delete;
    TInTick& operator=(const TInTick&) = delete;

private:
    int32_t* m_pFlag;
};
}  // namespace

QXJobManager::QXJobManager()
    : m_dwNow(timeGetTime()),
      m_fTimeScale(1.0f),
      m_NextJobID(0),
      m_nNextNumber(0),
      m_pNextParam(nullptr),
      m_bInTick(0),
      m_dwTickMoment(0)
{}

QXJobManager::~QXJobManager()
{
    // A parameter record no job took goes with the manager.
    int32_t JobID = 0;
    int32_t nNumber = 0;
    // The null third argument makes TakeNextJob free the record instead of handing it out.
    TakeNextJob(&JobID, &nNumber, nullptr);
    while (m_JobList.GetCount() > 0) {
        delete static_cast<QXJobInfo*>(m_JobList.GetHead());
        m_JobList.RemoveHead();
    }
}

void QXJobManager::SetNextJob(int32_t a_JobID, int32_t a_nNumber, void* a_pParam, FreeParam a_pFree)
{
    // The old record is freed before the new one is stored, so a_pParam must not be the record
    // that is already pending.
    if (m_pNextParam != nullptr && m_pFreeNextParam != nullptr)
        m_pFreeNextParam(m_pNextParam);
    m_NextJobID = a_JobID;
    m_nNextNumber = a_nNumber;
    m_pNextParam = a_pParam;
    m_pFreeNextParam = a_pFree;
}

int32_t QXJobManager::HasNextJob() const
{
    // Number 0 doubles as "no request", so table slot 0 cannot be reached through RunJobLoop.
    return m_NextJobID != 0 ? 1 : 0;
}

void QXJobManager::TakeNextJob(int32_t* a_pJobID, int32_t* a_pNumber, void** a_ppParam)
{
    *a_pJobID = m_NextJobID;
    *a_pNumber = m_nNextNumber;
    if (a_ppParam != nullptr)
        *a_ppParam = m_pNextParam;
    else if (m_pNextParam != nullptr && m_pFreeNextParam != nullptr)
        m_pFreeNextParam(m_pNextParam);
    m_NextJobID = 0;
    m_nNextNumber = 0;
    // By now the record has been freed or belongs to the caller; forgetting it here prevents a
    // second free by SetNextJob or the destructor.
    m_pNextParam = nullptr;
    m_pFreeNextParam = nullptr;
}

int32_t QXJobManager::RunJob(int32_t a_JobID, int32_t a_nNumber, void* a_pParam)
{
    ASSERT(a_JobID >= 0 && a_JobID < MAX_JOB);
    const JOBENTRY pEntry = g_JobTable[a_JobID];
    if (pEntry == nullptr) {
        MessageBox(nullptr, "Specified Job is not defined", QX_PRODUCT_TITLE, MB_OK);
        return 0;
    }
    pEntry(a_nNumber, a_pParam);
    return 1;
}

QXJob* QXJobManager::AddJob(uint32_t a_dwInterval, QXJob* a_pJob)
{
    // Until the list holds the record, the unique_ptr frees it should AddTail throw.
    auto pInfo = std::make_unique<QXJobInfo>();
    pInfo->hJob = a_pJob;
    pInfo->pJob = a_pJob;
    m_JobList.AddTail(pInfo.get());
    QXJobInfo* const pAdded = pInfo.release();  // the list owns it now
    try {
        // SetInterval looks the record up by its handle, so it can only run once the record is in
        // the list. It also starts the timer.
        SetInterval(a_dwInterval, a_pJob);
    } catch (...) {
        // A job that failed to register must not stay behind to be ticked.
        m_JobList.Remove(pAdded);
        delete pAdded;
        throw;
    }
    return a_pJob;
}

void QXJobManager::RemoveJob(QXJob* a_hJob)
{
    POSITION pos = m_JobList.GetHeadPosition();
    while (pos != nullptr) {
        const POSITION cur = pos;
        // GetNext moves pos on, so cur keeps the position that RemoveAt needs.
        auto* pInfo = static_cast<QXJobInfo*>(m_JobList.GetNext(pos));
        ASSERT(pInfo != NULL);
        if (pInfo->hJob == a_hJob) {
            m_JobList.RemoveAt(cur);
            delete pInfo;
            return;
        }
    }
    // A literal's address is never null, so this assertion fails whenever it is reached.
    ASSERT("Job Not Found" == NULL);
}

QXJob* QXJobManager::GetJobAt(int32_t a_nIndex) const
{
    ASSERT(a_nIndex >= 0 && a_nIndex < m_JobList.GetCount());
    POSITION pos = m_JobList.GetHeadPosition();
    for (int32_t i = 0; i < a_nIndex; ++i)
        m_JobList.GetNext(pos);
    return static_cast<QXJobInfo*>(m_JobList.GetAt(pos))->pJob;
}

// The search stops at the first match, so a job should be registered only once. The timer methods
// use the result without a null check and therefore need a registered handle.
QXJobInfo* QXJobManager::FindJob(QXJob* a_hJob)
{
    POSITION pos = m_JobList.GetHeadPosition();
    while (pos != nullptr) {
        auto* pInfo = static_cast<QXJobInfo*>(m_JobList.GetNext(pos));
        ASSERT(pInfo != NULL);
        if (pInfo->hJob == a_hJob)
            return pInfo;
    }
    ASSERT("Job Not Found" == NULL);
    return nullptr;
}

void QXJobManager::SetInterval(uint32_t a_dwInterval, QXJob* a_hJob)
{
    QXJobInfo* const pInfo = FindJob(a_hJob);
    pInfo->dwInterval = a_dwInterval;
    pInfo->bTimerStoped = 0;
    ResetTimer(a_hJob);
}

void QXJobManager::ResetTimer(QXJob* a_hJob)
{
    QXJobInfo* const pInfo = FindJob(a_hJob);
    pInfo->dwLastTime = timeGetTime();
    pInfo->dwAccTime = 0;
    pInfo->dwStopTime = 0;
    pInfo->dwStoppedTime = 0;
    // A reset timer runs: left paused with no stop time, a later resume would count the whole
    // clock reading as paused time.
    pInfo->bTimerStoped = 0;
}

void QXJobManager::PauseTimer(QXJob* a_hJob)
{
    QXJobInfo* const pInfo = FindJob(a_hJob);
    ASSERT(pInfo->bTimerStoped == FALSE);
    pInfo->dwStopTime = timeGetTime();
    pInfo->bTimerStoped = 1;
}

void QXJobManager::ResumeTimer(QXJob* a_hJob)
{
    QXJobInfo* const pInfo = FindJob(a_hJob);
    ASSERT(pInfo->bTimerStoped == TRUE);
    // Adding lets several pauses between two updates sum up: pauses of 10 and 15 ms leave 25 ms
    // out of the next step.
    pInfo->dwStoppedTime += timeGetTime() - pInfo->dwStopTime;
    pInfo->bTimerStoped = 0;
}

float QXJobManager::GetFps(QXJob* a_hJob)
{
    return FindJob(a_hJob)->fFps;
}

uint32_t QXJobManager::GetTickMoment() const
{
    // UpdateStepped does not set m_bInTick, so its ticks read the clock it has just stepped.
    return m_bInTick != 0 ? m_dwTickMoment : timeGetTime();
}

void QXJobManager::SetSteppedClock(int32_t a_bStepped)
{
    HoldClock(a_bStepped != 0);
}

int32_t QXJobManager::IsSteppedClock()
{
    return IsClockHeld() ? 1 : 0;
}

int32_t QXJobManager::IsUnpaced()
{
    return g_bFreeRun != 0 && IsSteppedClock() == 0 ? 1 : 0;
}

void QXJobManager::UpdateStepped()
{
    // The frame stands for one tick of every job: the time the longest of them would have waited.
    uint32_t dwStep = 0;
    POSITION pos = m_JobList.GetHeadPosition();
    while (pos != nullptr) {
        const auto* pInfo = static_cast<const QXJobInfo*>(m_JobList.GetNext(pos));
        ASSERT(pInfo != NULL);
        if (!pInfo->bTimerStoped)
            dwStep = std::max(dwStep, pInfo->dwInterval);
    }
    // The clock moves once, before any tick, so all jobs of the frame start from the same step.
    // Running jobs with intervals 33 and 50 move it by 50 and then tick once each.
    StepClock(dwStep);
    m_dwNow = timeGetTime();
    pos = m_JobList.GetHeadPosition();
    while (pos != nullptr) {
        auto* pInfo = static_cast<QXJobInfo*>(m_JobList.GetNext(pos));
        if (pInfo->bTimerStoped)
            continue;
        // Clearing the accumulated and paused time leaves no backlog to catch up on when the real
        // clock takes over again.
        pInfo->dwAccTime = 0;
        pInfo->dwStoppedTime = 0;
        pInfo->dwLastTime = m_dwNow;
        ASSERT(pInfo->pJob != NULL);
        pInfo->pJob->Tick();
    }
}

void QXJobManager::Update()
{
    if (IsSteppedClock() != 0) {
        UpdateStepped();
        return;
    }
    POSITION pos = m_JobList.GetHeadPosition();
    while (pos != nullptr) {
        auto* pInfo = static_cast<QXJobInfo*>(m_JobList.GetNext(pos));
        ASSERT(pInfo != NULL);
        if (pInfo->bTimerStoped)
            continue;

        // Unsigned arithmetic throughout, so the wait and the step stay right across the clock's wrap.
        m_dwNow = timeGetTime();
        // The wait ends only when the time exceeds the interval. With interval 33, 5 ms left over
        // and a last update at 1000, it ends at 1029, since 29 + 5 is the first sum above 33.
        // Paused time lengthens the wait by the same amount.
        while (m_dwNow - pInfo->dwLastTime + pInfo->dwAccTime <= pInfo->dwInterval + pInfo->dwStoppedTime &&
               g_bFreeRun == 0) {
            std::this_thread::sleep_for(kWaitStep);
            m_dwNow = timeGetTime();
        }

        const uint32_t dwElapsed = m_dwNow - pInfo->dwLastTime;
        const float fStep = static_cast<float>(dwElapsed - pInfo->dwStoppedTime) * m_fTimeScale;
        // The float may round up past the largest 32-bit value, which would not convert.
        pInfo->dwAccTime += fStep < 4294967296.0f ? static_cast<uint32_t>(fStep) : UINT32_MAX;
        pInfo->dwStoppedTime = 0;
        // In free-run two updates can fall in the same millisecond, and the zero check avoids the
        // division. Paused time counts here: 25 ms between updates gives 40.
        pInfo->fFps = dwElapsed != 0 ? 1000.0f / static_cast<float>(dwElapsed) : 0.0f;

        int nTicks = 0;
        // With interval 33 and 100 ms accumulated, three ticks run and 1 ms stays for the next
        // update. An interval of 0 always gives five ticks.
        while (nTicks < kMaxTicksPerUpdate && pInfo->dwAccTime >= pInfo->dwInterval) {
            ASSERT(pInfo->pJob != NULL);
            // The tick's interval was complete (dwAccTime - dwInterval) ago; when more is due than
            // may run, the ticks that run stand for the last intervals of the frame.
            const uint64_t nLater = static_cast<uint64_t>(kMaxTicksPerUpdate - nTicks - 1) * pInfo->dwInterval;
            // With interval 33 and 100 ms accumulated, the three ticks stand for 67, 34 and 1 ms
            // before m_dwNow. With 400 ms the limit applies, and the five ticks stand for 132, 99,
            // 66, 33 and 0 ms before it.
            m_dwTickMoment =
                m_dwNow - static_cast<uint32_t>(std::min<uint64_t>(pInfo->dwAccTime - pInfo->dwInterval, nLater));
            {
                const TInTick inTick(&m_bInTick);
                pInfo->pJob->Tick();
            }
            // The record is used again after Tick returns, so a tick must not remove its own job.
            pInfo->dwAccTime -= pInfo->dwInterval;
            ++nTicks;
        }
        // A frame longer than five intervals loses the time beyond them.
        if (nTicks == kMaxTicksPerUpdate)
            pInfo->dwAccTime = 0;

        // This is the reading taken before the ticks, so the time they took counts towards the
        // next update.
        pInfo->dwLastTime = m_dwNow;
    }
}

void ClearFreeRun()
{
    g_bFreeRun = 0;
}

void SetFreeRun()
{
    g_bFreeRun = 1;
}

QXEngineCalls g_EngineCalls{nullptr, nullptr};

void RunJobLoop(int32_t a_JobID, int32_t a_nNumber)
{
    g_JobManager.SetNextJob(a_JobID, a_nNumber);
    if (g_EngineCalls.pInitialize != nullptr)
        g_EngineCalls.pInitialize();
    while (g_JobManager.HasNextJob()) {
        int32_t JobID = 0;
        int32_t nNumber = 0;
        void* pParam = nullptr;
        // Taking the request empties the slot before the job runs, so a request found afterwards
        // was made during that run.
        g_JobManager.TakeNextJob(&JobID, &nNumber, &pParam);
        g_JobManager.RunJob(JobID, nNumber, pParam);
    }
    if (g_EngineCalls.pTerminate != nullptr)
        g_EngineCalls.pTerminate();
}

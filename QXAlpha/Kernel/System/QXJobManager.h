// The job manager: runs every registered job's Tick at its fixed interval, and holds the job that
// runs next. Jobs are the game's modes; each has an entry in the job table that builds, registers,
// runs and tears down its mode object. Everything here runs on the main thread.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Kernel/Base/QXPtrList.h"
#include "QXAlpha/Kernel/System/QXJob.h"
#include "QXAlpha/Kernel/System/QXJobTable.h"

// The manager's record of one registered job; times are timeGetTime milliseconds.
struct QXJobInfo {
    QXJob* hJob;  // the handle by which every call names the job: its address
    QXJob* pJob;  // the job whose Tick runs (the same address)
    uint32_t dwInterval;
    uint32_t dwLastTime;     // clock at the end of the last update
    uint32_t dwAccTime;      // time accumulated and not yet ticked
    uint32_t dwStopTime;     // clock when the timer was paused
    uint32_t dwStoppedTime;  // time paused since the last update, left out of the next step
    int32_t bTimerStoped;
    float fFps;  // updates per second measured at the last update
};

class QXJobManager {
public:
    QXJobManager();
    // Frees the records still registered and a pending job's parameter; the jobs themselves are
    // not touched.
    virtual ~QXJobManager();

    QXJobManager(const QXJobManager&) = delete;
    QXJobManager& operator=(const QXJobManager&) = delete;

    // Names the job that runs next, with the parameter record it takes (QXFieldParam,
    // QXBattleParam) or none. A later request replaces an earlier one and frees the record that one
    // carried: the record is the manager's until TakeNextJob hands it to the job.
    void SetNextJob(int32_t a_JobID, int32_t a_nNumber) { SetNextJob(a_JobID, a_nNumber, nullptr, nullptr); }
    template <class T>
    void SetNextJob(int32_t a_JobID, int32_t a_nNumber, std::unique_ptr<T> a_pParam)
    {
        SetNextJob(a_JobID, a_nNumber, a_pParam.release(), [](void* a_p) { delete static_cast<T*>(a_p); });
    }
    int32_t HasNextJob() const;
    // The job named to run next, 0 for none.
    int32_t GetNextJobID() const { return m_NextJobID; }
    // Copies the pending job out and clears it. The parameter goes to *a_ppParam, whose taker
    // frees it as the type it was requested with; with a_ppParam null it is freed here.
    void TakeNextJob(int32_t* a_pJobID, int32_t* a_pNumber, void** a_ppParam);
    // 1 when the entry ran, 0 when the slot is empty (reported in a message box).
    int32_t RunJob(int32_t a_JobID, int32_t a_nNumber, void* a_pParam);

    // Registers the job and returns its handle.
    QXJob* AddJob(uint32_t a_dwInterval, QXJob* a_pJob);
    void RemoveJob(QXJob* a_hJob);
    // Sets the interval, resumes the timer and resets it.
    void SetInterval(uint32_t a_dwInterval, QXJob* a_hJob);
    // Restarts the timer from now, running and with no time accumulated.
    void ResetTimer(QXJob* a_hJob);
    void PauseTimer(QXJob* a_hJob);
    // The time spent paused is left out of the next step.
    void ResumeTimer(QXJob* a_hJob);
    float GetFps(QXJob* a_hJob);
    // The registered jobs in registration order; a_nIndex lies in 0 to GetJobCount() - 1.
    int32_t GetJobCount() const { return m_JobList.GetCount(); }
    QXJob* GetJobAt(int32_t a_nIndex) const;

    // Once a frame from a mode's Run: for each job, waits for its interval (unless free-run), then
    // ticks it as often as the elapsed time asks, at most five times; further backlog is dropped.
    // With the stepped clock, steps the game's clock by the longest interval of the running jobs and
    // ticks each of them once, without waiting.
    void Update();

    // The clock reading that the tick running now stands for: a catch-up tick stands for the
    // moment its interval was complete, before the frame began. The clock now outside a tick and
    // with the stepped clock. Input samples go by it.
    uint32_t GetTickMoment() const;

    // Tests that run the game through its frames step its clock themselves: one tick a frame, so
    // that what a test does between two frames is what the next tick sees, however slow the machine.
    // The game's clock (timeGetTime) is held meanwhile and goes on only by the ticks, a tick's
    // interval each, so that whatever keeps time by it (movies, play time, input stamps) agrees
    // with the ticks however fast or slow the frames are; released, it runs on from there. There is
    // one clock in the process: held, it steps every manager, and whoever sets it to 0 releases it,
    // whoever held it. A holder that may hold it within another's hold puts back what it found
    // instead of releasing it.
    static void SetSteppedClock(int32_t a_bStepped);
    static int32_t IsSteppedClock();

    // 1 while nothing holds the game to its pace: the manager runs free (it waits for no interval)
    // on the real clock. A frame loop or a movie that must not outrun the game's time then holds
    // itself back by sleeping; under the stepped clock time passes only by ticks, and a sleep
    // would only slow the run.
    static int32_t IsUnpaced();

private:
    using FreeParam = void (*)(void* a_pParam);
    void SetNextJob(int32_t a_JobID, int32_t a_nNumber, void* a_pParam, FreeParam a_pFree);
    QXJobInfo* FindJob(QXJob* a_hJob);
    void UpdateStepped();

    QXPtrList m_JobList;  // of QXJobInfo, owned, in registration order
    uint32_t m_dwNow;     // clock at the last wait in Update
    float m_fTimeScale;
    int32_t m_NextJobID;  // 0: none
    int32_t m_nNextNumber;
    void* m_pNextParam;
    int32_t m_bInTick;
    uint32_t m_dwTickMoment;
    FreeParam m_pFreeNextParam = nullptr;  // how m_pNextParam goes when no job takes it
};

extern QXJobManager g_JobManager;

// 1 while Update does not wait for a job's interval; set when the library is loaded.
extern int32_t g_bFreeRun;
void ClearFreeRun();
void SetFreeRun();

// Runs a_JobID and every job named after it with SetNextJob, between the engine-layer start-up
// and shut-down.
void RunJobLoop(int32_t a_JobID, int32_t a_nNumber);

// The engine-layer start-up and shut-down that RunJobLoop calls around the jobs. The kernel sits
// below the engine, so the entry point fills these (InitializeEngine and TerminateEngine) when
// they are empty; tests of the loop alone give stand-ins that need no data files.
struct QXEngineCalls {
    void (*pInitialize)();
    void (*pTerminate)();
};
extern QXEngineCalls g_EngineCalls;

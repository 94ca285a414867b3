// The event-script interpreter. A script is a list of plans, each an If list of conditions and a
// Then list of commands. Once a tick the interpreter starts every top-level plan whose conditions
// hold and advances every running plan through its commands; commands may wait for ticks, wait for
// the plan's actions, run another plan as a subroutine, end the plan, or start an action. Actions
// are small state machines in a fixed pool of slots, advanced once a tick until they free
// themselves. Mode subclasses give conditions and actions their meaning (CheckIf, DoThen).
#pragma once

#include "QXAlpha/Kernel/Base/QXGameObj2.h"

#include <cstdint>
#include <memory>

struct CFILE;

// One If or Then item: a kind and fourteen parameter words (60 bytes in files).
struct QXEventCommand {
    int32_t nKind;
    int32_t nParam[14];
};
static_assert(sizeof(QXEventCommand) == 60);

// Built-in Then kinds; every other kind starts an action.
constexpr int QXEVENT_CALL = 0;      // run another plan as a subroutine
constexpr int QXEVENT_WAIT_OBJ = 1;  // wait until the plan's actions are freed
constexpr int QXEVENT_WAIT = 2;      // wait a number of ticks
constexpr int QXEVENT_END = 3;       // end the plan

struct QXEventPlan {
    int32_t nID = 0;  // index in the plan array
    std::unique_ptr<QXEventCommand[]> pThen;
    std::unique_ptr<QXEventCommand[]> pIf;
    int32_t nMaxRun = 0;  // 0: no limit
    int32_t nStore1 = 0;  // kept only by the state file
    int32_t bRunning = 0;
    int32_t nRunCount = 0;
    int32_t nPC = 0;  // index of the next Then command
    int32_t nThen = 0;
    int32_t nIf = 0;
    int32_t nWaitTarget = 0;  // ticks of the current wait; 0 when not waiting
    int32_t nLiveObject = 0;  // actions started by this plan and not yet freed
    int32_t nWaitCount = 0;
    int32_t nStore2 = 0;  // kept only by the state file
};

// A work word of a running action, in which a command keeps its state between calls: an object it
// made or found (a mover, a box, an array), a number (a stage, a count, an id) or a float (a start
// value, a per-call step). Each kind has its own member, so none is read through another; all are
// empty when the action starts.
//
// An object nothing else owns (a table read from a file) is handed to the word with Own: the action
// owns it from then on, and it is deleted when the action is freed or the event object's actions
// go, whichever comes first, so a command still running when its script ends leaves nothing behind.
struct QXEventWord {
    void* pObject = nullptr;
    intptr_t nValue = 0;
    float fValue = 0.0f;

    template <class T>
    T* Get() const
    {
        return static_cast<T*>(pObject);
    }

    // Takes the object over; pObject points at it.
    template <class T>
    T* Own(std::unique_ptr<T> a_pObject)
    {
        T* p = a_pObject.release();
        pOwned = OwnedPtr(p, [](void* a_p) { delete static_cast<T*>(a_p); });
        pObject = p;
        return p;
    }
    // Deletes the owned object, if any; pObject is cleared when it pointed at it.
    void Disown()
    {
        if (pOwned == nullptr)
            return;
        if (pObject == pOwned.get())
            pObject = nullptr;
        pOwned.reset();
    }
    bool OwnsObject() const { return pOwned != nullptr; }

private:
    using OwnedPtr = std::unique_ptr<void, void (*)(void*)>;
    OwnedPtr pOwned{nullptr, nullptr};
};

struct QXEventObject {
    int32_t nKind;          // -1: free
    int32_t nTicks;         // DoThen calls so far
    int32_t nPlan;          // the plan that started it; -1 when free
    int32_t nStep;          // the handler's state
    void* pPlanLink;        // never set: actions outlive the plan that started them
    const int32_t* pParam;  // the starting command's parameter words (inside the plan's Then list)
    QXEventWord temp1;
    QXEventWord temp2;
    QXEventWord temp3;
    QXEventWord temp4;
};

struct QXEventTimer {
    int32_t bRunning;
    int32_t nTicks;
};

class QXEvent : public QXGameObj2 {
public:
    // How many owner ticks Flush runs at most before it gives up on plans that never end.
    static constexpr int MAX_FLUSH_TICKS = 100000;

    QXEvent(QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID);
    ~QXEvent() override = default;

    void Process() override { ProcessPlans(); }

    virtual int RunObject(int a_nIndex);
    virtual int RunAllObjects();
    virtual int ProcessPlans();
    virtual int Execute(QXEventPlan* a_pPlan);
    virtual int CheckPlan(QXEventPlan* a_pPlan);
    virtual int ContinuePlan(QXEventPlan* a_pPlan);
    virtual int CheckIf(QXEventCommand* a_pItem);
    virtual int DoThen(int a_nIndex);
    virtual int EvaluateAll();
    virtual int EvaluateIf(QXEventPlan* a_pPlan);
    virtual void Create(int a_nSwitch, int a_nObject, int a_nTimer);
    virtual void Destroy();
    virtual void ClearSwitches();
    // Reads a plan file from the handle's position. A file whose counts do not fit it, whose plan
    // references leave the plan array, or whose subroutine calls loop back is refused with a
    // SystemError, leaving no plans.
    virtual void LoadPlans(CFILE* a_pFile);
    // The state file: plans with their run state, switches and timers. Load replaces all three and
    // refuses a file that does not hold up, as LoadPlans does; a plan that counts live actions
    // (a saved object has none) or whose timed wait is negative or counted past its target is
    // refused too.
    virtual void Load(CFILE* a_pFile);
    virtual void Save(CFILE* a_pFile);
    // Runs the owner's tree with every timed wait passing at once until no plan runs.
    virtual void Flush();

    void StartTimer(int a_nIndex);
    void StopTimer(int a_nIndex);
    void TickTimers();
    static int Compare(int a_nA, int a_nB, int a_nOp);
    // The switch condition of a script item (words: switch, operator, value) on the event's
    // switches: an index outside them, or no event, holds for nothing.
    static int CompareSwitch(const QXEvent* a_pEvent, const int32_t* a_pWords);
    // 1 until timer 0 has ticked once: a script's first tick.
    int IsFirstTimerTick() const { return m_nTimer > 0 && m_pTimer[0].nTicks == 0 ? 1 : 0; }
    void FinishPlan(QXEventPlan* a_pPlan);
    int AllocObject(int a_nKind, int a_nPlan, const int32_t* a_pParam);
    void FreeObject(int a_nIndex);
    QXEventObject* GetObject(int a_nIndex);
    int IsFired() const { return m_bFired; }
    void Enable() { m_bEnable = 1; }
    // No plan starts while disabled; running actions go on.
    void Disable() { m_bEnable = 0; }
    int IsEnabled() const { return m_bEnable; }

    QXEventPlan* GetPlan(int a_nIndex) { return &m_pPlan[a_nIndex]; }
    int GetPlanCount() const { return m_nPlan; }
    int GetRunningCount() const { return m_nRunning; }
    int GetSkipWait() const { return m_bSkipWait; }

    QXGameObj2* m_pOwner;
    std::unique_ptr<int32_t[]> m_pSwitch;
    int m_nSwitch = 0;
    std::unique_ptr<QXEventPlan[]> m_pPlan;
    int m_nPlan = 0;
    std::unique_ptr<QXEventObject[]> m_pObject;
    int m_nObject = 0;
    int m_bEnable = 1;
    int m_bFired = 0;
    std::unique_ptr<QXEventTimer[]> m_pTimer;
    int m_nTimer = 0;
    int m_bSkipWait = 0;
    int m_nRunning = 0;

private:
    // The plan a parameter word names (checked at load).
    QXEventPlan* PlanAt(int32_t a_nIndex) { return &m_pPlan[a_nIndex]; }
};

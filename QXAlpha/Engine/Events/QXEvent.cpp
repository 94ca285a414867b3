/*
 * Runs scripted plans, each a list of If conditions and a Then list of commands, where plan 0's
 * Then list names the top-level plans. ProcessPlans lets each of those start or go on through
 * Execute until it finishes or has to wait, then gives the live actions in the object pool a tick.
 * A command that is not a wait, an end or a call becomes a pool object, and its plan counts it
 * until FreeObject takes it back. m_nRunning has to move together with the plans' bRunning flags,
 * since Flush relies on it to know when to stop. The pool must be created and the plans loaded
 * before processing, and saving requires that there is no pool.
 */
#include "QXAlpha/Engine/Events/QXEvent.h"

#include "QXAlpha/Kernel/System/QXError.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"

#include <cstring>
#include <vector>

namespace {

// Commands are read and written as raw memory, so the layout of QXEventCommand is also the file
// format.
constexpr uint32_t kCommandBytes = sizeof(QXEventCommand);

[[noreturn]] void ThrowPlanError(CFILE* a_pFile, const char* a_szWhat)
{
    SystemError error;
    error.PushMessagef("Event Plan Error : %s", a_pFile->szName);
    error.PushMessage(a_szWhat);
    throw error;
}

// Reads little-endian words from a file and knows how many bytes are left, so no count read from
// the file can ask for more than the file holds.
class WordReader {
public:
    // Measures what is left by seeking to the end and back: at position 100 of a 500-byte file,
    // 400 bytes remain. Reading from the file past this reader would make m_nLeft wrong.
    explicit WordReader(CFILE* a_pFile) : m_pFile(a_pFile)
    {
        const uint32_t nHere = Cftell(a_pFile);
        Cfseek(a_pFile, 0, 2);
        const uint32_t nEnd = Cftell(a_pFile);
        Cfseek(a_pFile, static_cast<int32_t>(nHere), 0);
        m_nLeft = nEnd > nHere ? nEnd - nHere : 0;
    }

    int32_t Word()
    {
        int32_t nValue = 0;
        Bytes(&nValue, 4);
        return nValue;
    }

    // A count of a_nSize-byte records that the rest of the file can hold; 0 or less is 0.
    int32_t Count(uint32_t a_nSize, const char* a_szWhat)
    {
        const int32_t nCount = Word();
        if (nCount <= 0)
            return 0;
        // Multiplied in 64 bits, because in 32 bits a count of 1073741825 four-byte records would
        // wrap to 4 bytes and pass.
        if (static_cast<uint64_t>(nCount) * a_nSize > m_nLeft)
            ThrowPlanError(m_pFile, a_szWhat);
        return nCount;
    }

    // The count must come from Count, which makes sure that the byte size below fits in 32 bits.
    // An empty list gives null, so users must go by the count and not the pointer.
    std::unique_ptr<QXEventCommand[]> Commands(int32_t a_nCount)
    {
        if (a_nCount <= 0)
            return nullptr;
        auto pItems = std::make_unique<QXEventCommand[]>(static_cast<size_t>(a_nCount));
        Bytes(pItems.get(), kCommandBytes * static_cast<uint32_t>(a_nCount));
        return pItems;
    }

    void Bytes(void* a_pDest, uint32_t a_nSize)
    {
        // The size is checked before reading, so the subtraction below cannot wrap below 0.
        if (a_nSize > m_nLeft || Cfread(a_pDest, 1, a_nSize, m_pFile) != a_nSize)
            ThrowPlanError(m_pFile, "The file ends inside a record.");
        m_nLeft -= a_nSize;
    }

private:
    CFILE* m_pFile;
    uint32_t m_nLeft = 0;
};

// Every plan index the plans hold (the top-level list of plan 0 and the subroutine calls) lies in
// the array, and no plan reaches itself through subroutine calls, which would recurse without end.
void CheckPlanReferences(CFILE* a_pFile, const QXEventPlan* a_pPlan, int a_nPlan)
{
    for (int p = 0; p < a_nPlan; ++p) {
        // Execute passes nID to AllocObject, which uses it as an index into the plans.
        if (a_pPlan[p].nID < 0 || a_pPlan[p].nID >= a_nPlan)
            ThrowPlanError(a_pFile, "A plan's id lies outside the plan list.");
        // A counter equal to nThen is valid: Execute takes it as the end of the plan. It tests for
        // equality, so a larger value would run past the list.
        if (a_pPlan[p].nPC < 0 || a_pPlan[p].nPC > a_pPlan[p].nThen)
            ThrowPlanError(a_pFile, "A plan's program counter lies outside its commands.");
        for (int c = 0; c < a_pPlan[p].nThen; ++c) {
            const QXEventCommand& item = a_pPlan[p].pThen[c];
            // Plan 0's entries are used as plan indexes whatever their kind; in other plans just
            // the calls are.
            if ((p == 0 || item.nKind == QXEVENT_CALL) && (item.nParam[0] < 0 || item.nParam[0] >= a_nPlan))
                ThrowPlanError(a_pFile, "A command names a plan outside the plan list.");
        }
    }
    // Depth-first walk over the subroutine calls: 1 on the current path, 2 done.
    std::vector<uint8_t> mark(static_cast<size_t>(a_nPlan), 0);
    // Each entry remembers where to resume in its plan, so a long chain of calls takes heap memory
    // and not call stack.
    std::vector<std::pair<int, int>> stack;  // plan, next command
    for (int nStart = 0; nStart < a_nPlan; ++nStart) {
        if (mark[nStart] != 0)
            continue;
        mark[nStart] = 1;
        stack.push_back({nStart, 0});
        while (!stack.empty()) {
            // These refer into the stack, so nNext is advanced before the push below, which can
            // move the entries.
            auto& [nPlan, nNext] = stack.back();
            const QXEventPlan& plan = a_pPlan[nPlan];
            while (nNext < plan.nThen && plan.pThen[nNext].nKind != QXEVENT_CALL)
                ++nNext;
            if (nNext == plan.nThen) {
                mark[nPlan] = 2;
                stack.pop_back();
                continue;
            }
            const int nCallee = plan.pThen[nNext++].nParam[0];
            // If plan 1 calls 2 and 2 calls 1, the walk meets 1 while it is still marked 1. Two
            // plans calling the same third one is fine, as that one is marked 2 by the second
            // visit.
            if (mark[nCallee] == 1)
                ThrowPlanError(a_pFile, "A plan calls itself.");
            if (mark[nCallee] == 0) {
                mark[nCallee] = 1;
                stack.push_back({nCallee, 0});
            }
        }
    }
}

// A saved object has no actions, so no plan of its state counts live ones (a kind-1 wait would
// wait for ever); a timed wait has counted no further than its target.
void CheckRunState(CFILE* a_pFile, const QXEventPlan& a_rPlan)
{
    if (a_rPlan.nLiveObject != 0)
        ThrowPlanError(a_pFile, "A plan counts live actions.");
    // A count above the target is accepted when the target is 0, because Execute clears just the
    // target when a wait has run out.
    if (a_rPlan.nWaitTarget < 0 || a_rPlan.nWaitCount < 0 ||
        (a_rPlan.nWaitTarget > 0 && a_rPlan.nWaitCount > a_rPlan.nWaitTarget))
        ThrowPlanError(a_pFile, "A plan's timed wait does not hold up.");
}

}  // namespace

QXEvent::QXEvent(QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID)
    : QXGameObj2(a_pParent, a_ID), m_pOwner(a_pOwner)
{}

// A count of 0 or less leaves that table alone. A table that exists must be dropped with Destroy
// before it is created again. As the last object slot stays spare, 16 slots hold 15 live actions.
void QXEvent::Create(int a_nSwitch, int a_nObject, int a_nTimer)
{
    if (a_nSwitch > 0) {
        ASSERT(m_pSwitch == NULL);
        m_nSwitch = a_nSwitch;
        m_pSwitch = std::make_unique<int32_t[]>(static_cast<size_t>(a_nSwitch));
        ASSERT(m_pSwitch != NULL);
    }
    if (a_nObject > 0) {
        ASSERT(m_pObject == NULL);
        m_nObject = a_nObject;
        m_pObject = std::make_unique<QXEventObject[]>(static_cast<size_t>(a_nObject));
        ASSERT(m_pObject != NULL);
        for (int i = 0; i < a_nObject; ++i) {
            m_pObject[i] = QXEventObject{};
            // -1 marks a free slot; the zeroes of a fresh object would read as a live action of
            // plan 0.
            m_pObject[i].nKind = -1;
            m_pObject[i].nPlan = -1;
        }
    }
    if (a_nTimer > 0) {
        ASSERT(m_pTimer == NULL);
        m_nTimer = a_nTimer;
        m_pTimer = std::make_unique<QXEventTimer[]>(static_cast<size_t>(a_nTimer));
        ASSERT(m_pTimer != NULL);
    }
}

void QXEvent::Destroy()
{
    m_pObject.reset();
    m_nObject = 0;
    for (int i = 0; i < m_nPlan; ++i) {
        // The assertion texts keep the spaces inside the brackets.
        // clang-format off
        if (m_pPlan[i].nIf > 0)
            ASSERT(m_pPlan[ i ].pIf != NULL);
        if (m_pPlan[i].nThen > 0)
            ASSERT(m_pPlan[ i ].pThen != NULL);
        // clang-format on
    }
    if (m_nPlan > 0)
        ASSERT(m_pPlan != NULL);
    m_pPlan.reset();
    m_nPlan = 0;
    m_nRunning = 0;
    m_pSwitch.reset();
    m_nSwitch = 0;
    m_pTimer.reset();
    m_nTimer = 0;
}

void QXEvent::ClearSwitches()
{
    if (m_nSwitch <= 0)
        return;
    ASSERT(m_pSwitch != NULL);
    std::memset(m_pSwitch.get(), 0, sizeof(int32_t) * static_cast<size_t>(m_nSwitch));
}

// Leaves nTicks alone, as StopTimer does, so a timer stopped at 30 goes on to 31 when started
// again.
void QXEvent::StartTimer(int a_nIndex)
{
    ASSERT(m_pTimer != NULL);
    ASSERT(a_nIndex >= 0 && a_nIndex < m_nTimer);
    m_pTimer[a_nIndex].bRunning = 1;
}

void QXEvent::StopTimer(int a_nIndex)
{
    ASSERT(m_pTimer != NULL);
    ASSERT(a_nIndex >= 0 && a_nIndex < m_nTimer);
    m_pTimer[a_nIndex].bRunning = 0;
}

void QXEvent::TickTimers()
{
    for (int i = 0; i < m_nTimer; ++i)
        if (m_pTimer[i].bRunning == 1)
            ++m_pTimer[i].nTicks;
}

// An operator outside 0 to 5 makes the condition false.
int QXEvent::Compare(int a_nA, int a_nB, int a_nOp)
{
    switch (a_nOp) {
    case 0:
        return a_nA == a_nB;
    case 1:
        return a_nA < a_nB;
    case 2:
        return a_nA <= a_nB;
    case 3:
        return a_nA > a_nB;
    case 4:
        return a_nA >= a_nB;
    case 5:
        return a_nA != a_nB;
    default:
        return 0;
    }
}

// Leaves m_nRunning to the caller, which must lower it once for each finished run. nRunCount is
// what EvaluateIf holds against nMaxRun.
void QXEvent::FinishPlan(QXEventPlan* a_pPlan)
{
    a_pPlan->bRunning = 0;
    ++a_pPlan->nRunCount;
    a_pPlan->nPC = 0;
    // A wait left behind (a flush passed it) must not shorten the next run's.
    a_pPlan->nWaitTarget = 0;
    a_pPlan->nWaitCount = 0;
}

int QXEvent::AllocObject(int a_nKind, int a_nPlan, const int32_t* a_pParam)
{
    ASSERT(m_pObject != NULL);
    // The last slot is never handed out: a full pool answers with it, and it stays free.
    for (int i = 0; i < m_nObject - 1; ++i) {
        QXEventObject& object = m_pObject[i];
        if (object.nKind != -1)
            continue;
        // Wipes what the last user left, such as the tick RunObject adds after a DoThen that freed
        // its own slot.
        object = QXEventObject{};
        object.nKind = a_nKind;
        object.nPlan = a_nPlan;
        // Kept as a pointer into the plan's Then list, so that list must outlive the action.
        object.pParam = a_pParam;
        ++m_pPlan[a_nPlan].nLiveObject;
        return i;
    }
    return m_nObject - 1;
}

void QXEvent::FreeObject(int a_nIndex)
{
    ASSERT(m_pObject != NULL);
    ASSERT(a_nIndex >= 0 && a_nIndex < m_nObject);
    QXEventObject& object = m_pObject[a_nIndex];
    // Freeing a free slot counts nothing off.
    if (object.nPlan >= 0 && object.nPlan < m_nPlan)
        --m_pPlan[object.nPlan].nLiveObject;
    // Done after the count above, which needs nPlan to find its plan. pParam keeps its old value
    // until the slot is handed out again.
    object.nKind = -1;
    object.nPlan = -1;
    object.nTicks = 0;
    object.nStep = 0;
    for (QXEventWord* pWord : {&object.temp1, &object.temp2, &object.temp3, &object.temp4})
        pWord->Disown();
}

// The pool does not grow, so the pointer holds until the pool is dropped, but the slot may by then
// serve another action.
QXEventObject* QXEvent::GetObject(int a_nIndex)
{
    ASSERT(m_pObject != NULL);
    ASSERT(a_nIndex >= 0 && a_nIndex < m_nObject);
    return &m_pObject[a_nIndex];
}

// The words are switch index, operator, value: {3, 4, 10} asks whether switch 3 is at least 10. A
// missing event or a bad index counts as false.
int QXEvent::CompareSwitch(const QXEvent* a_pEvent, const int32_t* a_pWords)
{
    if (a_pEvent == nullptr || a_pWords[0] < 0 || a_pWords[0] >= a_pEvent->m_nSwitch)
        return 0;
    return Compare(a_pEvent->m_pSwitch[a_pWords[0]], a_pWords[2], a_pWords[1]);
}

// Answers 0 for each condition, so with this check a plan that has an If item does not start.
int QXEvent::CheckIf(QXEventCommand* /*a_pItem*/)
{
    return 0;
}

// Callers ignore the result: an action leaves the pool through FreeObject, not by what is returned
// here.
int QXEvent::DoThen(int /*a_nIndex*/)
{
    return 0;
}

// The order of the tests matters: a running plan stays running even when the event is disabled or
// its conditions no longer hold. An nMaxRun of 0 sets no limit, while 2 lets the plan start at run
// counts 0 and 1. An empty If list passes.
int QXEvent::EvaluateIf(QXEventPlan* a_pPlan)
{
    if (a_pPlan->bRunning != 0)
        return 1;
    if (m_bEnable == 0)
        return 0;
    if (a_pPlan->nMaxRun != 0 && a_pPlan->nRunCount >= a_pPlan->nMaxRun)
        return 0;
    for (int i = 0; i < a_pPlan->nIf; ++i)
        if (CheckIf(&a_pPlan->pIf[i]) == 0)
            return 0;
    return 1;
}

// Starts plans without executing their commands. m_bFired is set here but not cleared, so the
// answer can stem from an earlier call; Execute clears it when a plan runs off the end of its
// list.
int QXEvent::EvaluateAll()
{
    ASSERT(m_pPlan != NULL);
    for (int i = 0; i < m_pPlan[0].nThen; ++i) {
        QXEventPlan* pPlan = PlanAt(m_pPlan[0].pThen[i].nParam[0]);
        const int bWasRunning = pPlan->bRunning;
        pPlan->bRunning = EvaluateIf(pPlan);
        // A plan started here is counted like one started by CheckPlan.
        if (bWasRunning == 0 && pPlan->bRunning != 0)
            ++m_nRunning;
        if (pPlan->bRunning == 1)
            m_bFired = 1;
    }
    return m_bFired;
}

// The -1 for a free slot is what makes a command do nothing when the pool is full. The tick is
// added after DoThen, so an action's first call sees nTicks at 0.
int QXEvent::RunObject(int a_nIndex)
{
    ASSERT(m_pObject != NULL);
    if (m_pObject[a_nIndex].nKind == -1)
        return -1;
    DoThen(a_nIndex);
    ++m_pObject[a_nIndex].nTicks;
    return 1;
}

int QXEvent::RunAllObjects()
{
    ASSERT(m_pObject != NULL);
    int bAny = 0;
    for (int i = 0; i < m_nObject - 1; ++i) {
        if (m_pObject[i].nKind == -1)
            continue;
        DoThen(i);
        ++m_pObject[i].nTicks;
        bAny = 1;
    }
    return bAny;
}

int QXEvent::ProcessPlans()
{
    ASSERT(m_pPlan != NULL);
    for (int i = 0; i < m_pPlan[0].nThen; ++i)
        CheckPlan(PlanAt(m_pPlan[0].pThen[i].nParam[0]));
    // An action started by the plans above has had its first DoThen already and, if still live,
    // gets a second one here. One freed here lets a plan waiting on it go on at the next call.
    RunAllObjects();
    return 1;
}

// Returns 0 both when the plan may not start and when it is waiting, and 1 when it has finished.
int QXEvent::CheckPlan(QXEventPlan* a_pPlan)
{
    if (a_pPlan->bRunning == 0) {
        a_pPlan->bRunning = EvaluateIf(a_pPlan);
        if (a_pPlan->bRunning == 0)
            return 0;
        ++m_nRunning;
    }
    return Execute(a_pPlan);
}

// Unlike CheckPlan, this does not start an idle plan.
int QXEvent::ContinuePlan(QXEventPlan* a_pPlan)
{
    return a_pPlan->bRunning != 0 ? Execute(a_pPlan) : 0;
}

// Runs as many commands as it can in one call. Returns 0 while the plan waits and 1 when it has
// finished, but also 1 when its conditions keep it from starting, where CheckPlan gives 0.
int QXEvent::Execute(QXEventPlan* a_pPlan)
{
    if (a_pPlan->bRunning == 0) {
        if (EvaluateIf(a_pPlan) == 0)
            return 1;
        a_pPlan->bRunning = 1;
        ++m_nRunning;
    }
    for (;;) {
        if (a_pPlan->nPC == a_pPlan->nThen) {
            m_bFired = 0;
            FinishPlan(a_pPlan);
            --m_nRunning;
            return 1;
        }
        QXEventCommand& item = a_pPlan->pThen[a_pPlan->nPC];
        switch (item.nKind) {
        case QXEVENT_WAIT:
            // During a flush, a half-done wait is cleared too; otherwise the plan's next wait
            // would take over its target and count.
            if (m_bSkipWait == 1) {
                ++a_pPlan->nPC;
                a_pPlan->nWaitTarget = 0;
                a_pPlan->nWaitCount = 0;
            } else if (a_pPlan->nWaitTarget != 0) {
                if (a_pPlan->nWaitCount < a_pPlan->nWaitTarget) {
                    ++a_pPlan->nWaitCount;
                    return 0;
                }
                ++a_pPlan->nPC;
                a_pPlan->nWaitTarget = 0;
            } else if (item.nParam[0] > 0) {
                // Setting up the wait uses a call of its own. With 3, this call sets the target,
                // the next three count to 3, and the fifth moves on.
                a_pPlan->nWaitTarget = item.nParam[0];
                a_pPlan->nWaitCount = 0;
                return 0;
            } else {
                ++a_pPlan->nPC;
            }
            break;
        case QXEVENT_WAIT_OBJ:
            // Flush does not skip this wait. The count covers the plan's live actions from earlier
            // runs as well, since QXEVENT_END leaves them going.
            if (a_pPlan->nLiveObject != 0)
                return 0;
            ++a_pPlan->nPC;
            break;
        case QXEVENT_END:
            // The plan's live actions run on until their handlers free them.
            FinishPlan(a_pPlan);
            --m_nRunning;
            return 1;
        case QXEVENT_CALL:
            // The counter stays on the call until the callee finishes, so each tick comes back
            // here to continue it. A callee that may not start holds the caller in the same way.
            if (CheckPlan(PlanAt(item.nParam[0])) == 0)
                return 0;
            ++a_pPlan->nPC;
            break;
        default: {
            // A full pool hands back its spare free slot, so the command starts nothing.
            RunObject(AllocObject(item.nKind, a_pPlan->nID, item.nParam));
            // Moves on at once without waiting for the action, and does not retry when the pool
            // was full.
            ++a_pPlan->nPC;
            break;
        }
        }
    }
}

void QXEvent::Flush()
{
    ASSERT(m_pPlan != NULL);
    QXGameObj2* pRunner = m_pOwner != nullptr ? m_pOwner : this;
    m_bSkipWait = 1;
    int nTicks = 0;
    // The tick limit is needed because a plan may wait on an action that is not freed, or start
    // again as soon as it ends. The loop also stops if something it runs clears m_bSkipWait, as a
    // nested Flush would.
    while (m_bSkipWait == 1 && m_nRunning > 0 && nTicks < MAX_FLUSH_TICKS) {
        pRunner->ProcessTree();
        ++nTicks;
    }
    if (m_nRunning > 0 && nTicks == MAX_FLUSH_TICKS)
        DebugPrint("QXEvent::Flush: %d plans still run after %d ticks; given up\n", m_nRunning, nTicks);
    m_bSkipWait = 0;
}

void QXEvent::LoadPlans(CFILE* a_pFile)
{
    WordReader reader(a_pFile);
    // The smallest plan takes 12 bytes: the run limit and two empty list counts. With 100 bytes
    // left, a count of 9 needs 108 and is refused.
    const int32_t nPlan = reader.Count(12, "The plan count does not fit the file.");
    auto pPlan = nPlan > 0 ? std::make_unique<QXEventPlan[]>(static_cast<size_t>(nPlan)) : nullptr;
    for (int32_t i = 0; i < nPlan; ++i) {
        QXEventPlan& plan = pPlan[i];
        plan.nID = i;
        plan.nMaxRun = reader.Word();
        plan.nIf = reader.Count(kCommandBytes, "An If list does not fit the file.");
        plan.pIf = reader.Commands(plan.nIf);
        plan.nThen = reader.Count(kCommandBytes, "A Then list does not fit the file.");
        plan.pThen = reader.Commands(plan.nThen);
    }
    CheckPlanReferences(a_pFile, pPlan.get(), nPlan);
    m_pPlan = std::move(pPlan);
    m_nPlan = nPlan;
    m_nRunning = 0;
}

void QXEvent::Load(CFILE* a_pFile)
{
    WordReader reader(a_pFile);
    // Here the smallest plan is twelve words: id, run limit, two list counts and eight words of
    // run state.
    const int32_t nPlan = reader.Count(48, "The plan count does not fit the file.");
    auto pPlan = nPlan > 0 ? std::make_unique<QXEventPlan[]>(static_cast<size_t>(nPlan)) : nullptr;
    for (int32_t i = 0; i < nPlan; ++i) {
        QXEventPlan& plan = pPlan[i];
        plan.nID = reader.Word();
        plan.nMaxRun = reader.Word();
        plan.nIf = reader.Count(kCommandBytes, "An If list does not fit the file.");
        plan.pIf = reader.Commands(plan.nIf);
        plan.nThen = reader.Count(kCommandBytes, "A Then list does not fit the file.");
        plan.pThen = reader.Commands(plan.nThen);
        // The order must match the list in Save.
        for (int32_t* pWord : {&plan.nStore1, &plan.bRunning, &plan.nRunCount, &plan.nPC, &plan.nWaitTarget,
                               &plan.nLiveObject, &plan.nWaitCount, &plan.nStore2})
            *pWord = reader.Word();
        CheckRunState(a_pFile, plan);
    }
    CheckPlanReferences(a_pFile, pPlan.get(), nPlan);
    const int32_t nSwitch = reader.Count(4, "The switch count does not fit the file.");
    auto pSwitch = nSwitch > 0 ? std::make_unique<int32_t[]>(static_cast<size_t>(nSwitch)) : nullptr;
    if (nSwitch > 0)
        reader.Bytes(pSwitch.get(), 4 * static_cast<uint32_t>(nSwitch));
    // Save writes sizeof(QXEventTimer) for each timer, so that size must stay 8.
    const int32_t nTimer = reader.Count(8, "The timer count does not fit the file.");
    auto pTimer = nTimer > 0 ? std::make_unique<QXEventTimer[]>(static_cast<size_t>(nTimer)) : nullptr;
    if (nTimer > 0)
        reader.Bytes(pTimer.get(), 8 * static_cast<uint32_t>(nTimer));

    // Members change only from here on, so a file that fails a check above leaves the event's old
    // plans, switches and timers in place.
    m_pPlan = std::move(pPlan);
    m_nPlan = nPlan;
    // The running count follows the plans as they were saved, so it can never run below 0.
    m_nRunning = 0;
    for (int32_t i = 0; i < nPlan; ++i)
        m_nRunning += m_pPlan[i].bRunning != 0 ? 1 : 0;
    m_pSwitch = std::move(pSwitch);
    m_nSwitch = nSwitch;
    m_pTimer = std::move(pTimer);
    m_nTimer = nTimer;
}

void QXEvent::Save(CFILE* a_pFile)
{
    // Live actions are not written, and Load refuses a plan that counts some, so the pool must be
    // gone first.
    ASSERT(m_nObject == 0);
    const auto Word = [a_pFile](int32_t a_nValue) { Cfwrite(&a_nValue, 4, 1, a_pFile); };
    Word(m_nPlan);
    for (int i = 0; i < m_nPlan; ++i) {
        const QXEventPlan& plan = m_pPlan[i];
        Word(plan.nID);
        Word(plan.nMaxRun);
        Word(plan.nIf);
        if (plan.nIf > 0)
            Cfwrite(plan.pIf.get(), kCommandBytes, static_cast<uint32_t>(plan.nIf), a_pFile);
        Word(plan.nThen);
        if (plan.nThen > 0)
            Cfwrite(plan.pThen.get(), kCommandBytes, static_cast<uint32_t>(plan.nThen), a_pFile);
        for (int32_t nWord : {plan.nStore1, plan.bRunning, plan.nRunCount, plan.nPC, plan.nWaitTarget, plan.nLiveObject,
                              plan.nWaitCount, plan.nStore2})
            Word(nWord);
    }
    Word(m_nSwitch);
    if (m_nSwitch > 0)
        Cfwrite(m_pSwitch.get(), 4, static_cast<uint32_t>(m_nSwitch), a_pFile);
    Word(m_nTimer);
    if (m_nTimer > 0)
        Cfwrite(m_pTimer.get(), sizeof(QXEventTimer), static_cast<uint32_t>(m_nTimer), a_pFile);
}

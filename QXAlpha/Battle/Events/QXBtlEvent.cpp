/*
 * Runs the battle's own script commands and conditions. DoThen finds a command's handler in a
 * sorted table and calls it, CheckIf answers from the dealer's actors and two sets of switches,
 * and kinds that neither knows go to QXEvent. The commands that end a battle meet in EndBattle,
 * which puts the dealer in its end state, queues the next job and frees the event object. Handlers
 * read their arguments from that object, so they must do so before it is freed.
 */
#include "QXAlpha/Battle/Events/QXBtlEvent.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "platform/pivrel/Exception.h"

namespace {

// Jobs passed to SetNextJob. The value beside them is a field number for 31, a battle number for
// 41, and 0 for 51.
constexpr int32_t kFieldJob = 31;
constexpr int32_t kBattleJob = 41;
constexpr int32_t kTitleJob = 51;
constexpr int32_t kResultVictory = 1;
constexpr int32_t kResultGameOver = 2;
constexpr int32_t QXBT_ENCOUNTER = 1;

using B = QXBtlEvent;

struct Command {
    int32_t nCode;
    QXBtlEvent::Handler pHandler;
};

// Every battle command code, ascending.
const Command kCommands[] = {
    {4, &B::EndToField},       {5, &B::EndToFieldAt},         {7, &B::BeginEvent},        {8, &B::EndEvent},
    {9, &B::EndToBattle},      {11, &B::EndToEncounterField}, {12, &B::SetVictory},       {13, &B::EndGameOver},
    {100, &B::SetLocalSwitch}, {101, &B::CalcLocalSwitch},    {102, &B::SetGlobalSwitch}, {103, &B::CalcGlobalSwitch},
    {700, &B::Talk},           {701, &B::ShowText},           {704, &B::TalkWithCamera},  {705, &B::ShowText2},
};

}  // namespace

QXBtlEvent::QXBtlEvent(QXBtlDealer* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXStageEvent(a_pDealer, a_pParent, a_ID), m_pBtlDealer(a_pDealer)
{}

QXBtlEvent::~QXBtlEvent()
{
    ASSERT(m_pRemote != NULL);
    m_pRemote.reset();
}

QXBtlEvent::Handler QXBtlEvent::FindHandler(int32_t a_nCode)
{
    const auto* pEnd = std::end(kCommands);
    // lower_bound gives the first code not below the key, so a miss still lands on an entry: 6
    // lands on 7.
    const auto* pAt =
        std::lower_bound(std::begin(kCommands), pEnd, a_nCode,
                         [](const Command& a_rCommand, int32_t a_nKey) { return a_rCommand.nCode < a_nKey; });
    // The end must be tested before the code is read, since a key above 705 yields pEnd; the
    // comparison then turns a near miss into null.
    return pAt != pEnd && pAt->nCode == a_nCode ? pAt->pHandler : nullptr;
}

int QXBtlEvent::CheckIf(QXEventCommand* a_pItem)
{
    const int32_t* p = a_pItem->nParam;
    switch (a_pItem->nKind) {
    case 0:
        // Timer 0 ticks only while the event fires: this holds until the script has run one tick.
        return IsFirstTimerTick();
    case 100:
        return CompareSwitch(this, p);
    case 101:
        return CompareSwitch(g_pEvent, p);
    case 302:
        // Actor 0 is not asked, and empty slots are passed over. One living actor of team p[0]
        // settles the answer as 0; with no such actor, even in an empty battle, the condition
        // holds.
        for (int32_t i = 1; i < m_pBtlDealer->GetActorCount(); ++i) {
            const QXBChr* pChr = m_pBtlDealer->FindActor(i);
            if (pChr != nullptr && pChr->IsAlive() && pChr->GetStartTeam() == p[0])
                return 0;
        }
        return 1;
    case 304: {
        const QXFldRegion* pRegion = m_pBtlDealer->FindRegion(p[1]);
        ASSERT(pRegion != NULL);
        return 0;
    }
    default:
        return QXEvent::CheckIf(a_pItem);
    }
}

int QXBtlEvent::DoThen(int a_nIndex)
{
    // The battle handlers in this class free the object at a_nIndex themselves, so nothing may
    // read it after the call.
    const Handler pHandler = FindHandler(GetObject(a_nIndex)->nKind);
    if (pHandler == nullptr)
        return QXEvent::DoThen(a_nIndex);
    (this->*pHandler)(a_nIndex);
    return 1;
}

void QXBtlEvent::EndBattle(int a_nIndex, int32_t a_nJob, int32_t a_nValue, std::unique_ptr<QXFieldParam> a_pParam)
{
    // Entered again, the end would start a second ending script over the first.
    if (m_pBtlDealer->GetState() != QXBS_END)
        m_pBtlDealer->SetState(QXBS_END);
    // The field parameter is handed over for good; without one the job is named by its number and
    // value alone.
    if (a_pParam != nullptr)
        g_JobManager.SetNextJob(a_nJob, a_nValue, std::move(a_pParam));
    else
        g_JobManager.SetNextJob(a_nJob, a_nValue);
    // Comes last because a_nIndex is spent afterwards. The job value was passed by value, so it
    // does not depend on the object.
    FreeObject(a_nIndex);
}

void QXBtlEvent::EndToField(int a_nIndex)
{
    EndBattle(a_nIndex, kFieldJob, Word(GetObject(a_nIndex), 1), nullptr);
}

void QXBtlEvent::EndToFieldAt(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    // The arrival is stored while pObj is still valid; EndBattle frees it. Word 1 is the field,
    // words 2 and 3 describe the arrival.
    SetFieldLink(Word(pObj, 2), Word(pObj, 3));
    EndBattle(a_nIndex, kFieldJob, Word(pObj, 1), nullptr);
}

void QXBtlEvent::EndToBattle(int a_nIndex)
{
    EndBattle(a_nIndex, kBattleJob, Word(GetObject(a_nIndex), 1), nullptr);
}

void QXBtlEvent::EndToEncounterField(int a_nIndex)
{
    // Only an encounter knows a field to return to, and a field number of -1 means that none was
    // recorded.
    ASSERT_TEXT(m_pBtlDealer->GetBattleType() == QXBT_ENCOUNTER, "m_pBtlDealer->m_BtlType == QXBT_ENCOUNTER");
    const QXBattleParam& rCall = m_pBtlDealer->GetCallParam();
    ASSERT_TEXT(rCall.nFromField != -1, "m_pBtlDealer->m_BtlCallParam.FromFieldID != -1");
    auto pPrm = std::make_unique<QXFieldParam>();
    ASSERT(pPrm != NULL);
    // The position and direction kept when the battle was called travel with the job, marked as
    // coming from a battle.
    pPrm->nKind = QXFPK_BATTLE;
    pPrm->vPosition = rCall.vPosition;
    pPrm->vDirection = rCall.vDirection;
    EndBattle(a_nIndex, kFieldJob, rCall.nFromField, std::move(pPrm));
}

void QXBtlEvent::SetVictory(int a_nIndex)
{
    m_pBtlDealer->SetBattleResult(kResultVictory);
    FreeObject(a_nIndex);
}

void QXBtlEvent::EndGameOver(int a_nIndex)
{
    // The result is set before EndBattle so that it already stands when the dealer enters its end
    // state.
    m_pBtlDealer->SetBattleResult(kResultGameOver);
    EndBattle(a_nIndex, kTitleJob, 0, nullptr);
}

void QXBtlEvent::BeginEvent(int a_nIndex)
{
    m_pBtlDealer->BeginEvent();
    FreeObject(a_nIndex);
}

void QXBtlEvent::EndEvent(int a_nIndex)
{
    m_pBtlDealer->EndEvent();
    FreeObject(a_nIndex);
}

QXFChr* QXBtlEvent::ScriptCharacter(int32_t a_nID)
{
    // A number below the base names no battle actor and gives null, while the base itself is key 0
    // and base + 3 is key 3. From the base upward the actor must exist.
    if (a_nID < QXV_FIELD_OBJ_BASE)
        return nullptr;
    QXBChr* pChr = m_pBtlDealer->FindActorByKey(a_nID - QXV_FIELD_OBJ_BASE);
    ASSERT(pChr != NULL);
    return pChr;
}

const char* QXBtlEvent::GetStageText(int32_t a_nKey)
{
    const char* pText = m_pBtlDealer->FindText(a_nKey);
    ASSERT(pText != NULL);
    return pText;
}

QXWindow* QXBtlEvent::GetTalkWindow()
{
    return m_pBtlDealer->GetEventWindow();
}

QXObserver* QXBtlEvent::GetTalkObserver()
{
    return m_pBtlDealer->GetObserver();
}

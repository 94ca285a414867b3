// The end of a battle: the ending script of the result the battle event set, the element bonuses
// won and the write-back of the game state.
#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Battle/Popups/QXGetRunelInfo.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXGameRule.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Time.h"

namespace {

constexpr int32_t kLastMemberID = 6;  // character ids 0 to this and the one below are written back
constexpr int32_t kExtraMemberID = 20;
// The ending scripts: a victory, a game over, and any other end.
constexpr int32_t kScriptVictory = 158;
constexpr int32_t kScriptGameOver = 217;
constexpr int32_t kScriptClosing = 218;
constexpr int QXOID_GETRUNELINFO = 42;
// Steps of the end of battle.
enum : int32_t { kStepStart = 0, kStepObjects = 1, kStepPlaying = 2, kStepDone = 3 };

}  // namespace

void QXBtlDealer::ClearRunelBonus()
{
    for (int32_t& nBonus : m_RunelBonus)
        nBonus = 0;
}

void QXBtlDealer::ApplyRunelBonus()
{
    for (int32_t i = 0; i < MAX_RUNEL_ELEMENT; ++i)
        m_PartyData.AddRunelPool(i, m_RunelBonus[i]);
}

void QXBtlDealer::WriteBack()
{
    const int32_t nFullGauge = g_pDM->GetValue(QX_VALUE_FULL_GAUGE);
    for (int32_t i = 1; i < m_nActors; ++i) {
        const QXBChr* pChr = m_pActors[i];
        if (pChr == nullptr)
            continue;
        const int32_t nChrID = pChr->GetChrID();
        if ((nChrID < 0 || nChrID > kLastMemberID) && nChrID != kExtraMemberID)
            continue;
        const QXChrParam& rFought = pChr->GetChrParam();
        QXChrParam* pStored = g_pDM->FindCharacter(rFought.m_ID);
        if (pStored == nullptr)
            ErrorCritical("%d char key find failure", rFought.m_ID);
        const char* szFault = "";
        const QXChangeResult result = QXChangeGame(
            {pStored}, nullptr,
            [&](QXGameCopy& a_rCopy) {
                QXChrParam& rPrm = a_rCopy.Record();
                rPrm.TakeFields(rFought);
                if (rPrm.m_ApocalypseGauge == nFullGauge)
                    rPrm.m_ApocalypseGauge = 0;
                // The spread is the battle's own: the stored character keeps the HP base it came with.
                rPrm.m_HPBase = pChr->GetStoredHPBase();
                return true;
            },
            &szFault);
        if (result != QXCHANGE_MADE)
            DebugPrint("QXBtlDealer: character %d keeps its record from before the battle (%s)", rFought.m_ID, szFault);
    }
    const uint32_t dwNow = timeGetTime();
    m_PartyData.AddPlayTime(dwNow - m_dwPlayStart);
    m_dwPlayStart = dwNow;
    QXChangeGame({}, &g_pDM->m_PartyData, [&](QXGameCopy& a_rCopy) {
        a_rCopy.Party = m_PartyData;
        return true;
    });
}

void QXBtlDealer::RestoreForEnding(bool a_bSurvivors)
{
    QXCommandWorkInfo& rCmd = m_CommandWorkInfo;
    rCmd.nFriendly = 0;
    for (int32_t i = 1; i < m_nActors; ++i) {
        QXBChr* pChr = m_pActors[i];
        if (pChr == nullptr)
            continue;
        pChr->SetHP(pChr->GetMaxHP());
        if (a_bSurvivors && pChr->IsAlive() && pChr->IsPartySide())
            rCmd.Friendly[rCmd.nFriendly++] = i;
    }
    for (int32_t i = rCmd.nFriendly; i < QX_BTL_MAX_ACTOR; ++i)
        rCmd.Friendly[i] = -1;
}

void QXBtlDealer::StartEndingScript(int32_t a_nScript)
{
    m_pAffect = new QXBtlAffect(this, this, QXOID_BTLAFFECT);
    ASSERT(m_pAffect != NULL);
    AddAffect(m_pAffect);
    m_pAffect->Load(a_nScript);
    m_pAffect->Bind(nullptr, m_pLevel);
    m_nStep = kStepObjects;
    m_pAffect->Disable();
}

void QXBtlDealer::WaitEndingScript()
{
    ASSERT(m_pAffect != NULL);
    if (m_pAffect->CreateObjects() != 1)
        return;
    m_nStep = kStepPlaying;
    m_pAffect->Enable();
}

void QXBtlDealer::ReleaseEndingScript()
{
    ASSERT(m_pAffect != NULL);
    m_pAffect->ReleaseObjects();
    delete m_pAffect;
    m_pAffect = nullptr;
}

void QXBtlDealer::HideTurnInterface()
{
    for (int32_t i = 1; i < m_nActors; ++i) {
        QXBChr* pChr = m_pActors[i];
        if (pChr == nullptr)
            continue;
        pChr->HideMarkIcons();
        pChr->EndTurn();
    }
    if (m_pMainWnd != nullptr)
        m_pMainWnd->HideTurnWindows();
}

void QXBtlDealer::FinishEnding(bool a_bWriteBack)
{
    ReleaseEndingScript();
    m_bFinished = 1;
    m_nStep = kStepDone;
    HideMouseCursor();
    if (a_bWriteBack)
        WriteBack();
}

int32_t QXBtlDealer::OnStateEnd()
{
    const bool bVictory = m_nBtlResult == 1;
    const bool bGameOver = m_nBtlResult == 2;
    switch (m_nStep) {
    case kStepStart:
        if (bVictory)
            SetMenuMode(QXBMM_RESULT);
        RestoreForEnding(bVictory || bGameOver);
        StartEndingScript(bVictory ? kScriptVictory : bGameOver ? kScriptGameOver : kScriptClosing);
        if (bVictory) {
            m_pGetRunelInfo = new QXGetRunelInfo(m_RunelBonus, this, m_pMainWnd, QXOID_GETRUNELINFO);
            ASSERT(m_pGetRunelInfo != NULL);
            ApplyRunelBonus();
        }
        return 0;
    case kStepObjects:
        WaitEndingScript();
        return 0;
    case kStepPlaying:
        break;
    default:
        return 0;
    }
    ASSERT(m_pAffect != NULL);
    m_pAffect->TickTimers();
    // The script has ended once every player it started has ended too.
    const bool bEnded = IsAffectTerminate() != 0;
    if (!bEnded && !(bVictory && m_bAffectSkip == 1))
        return 0;
    if (bVictory) {
        ASSERT(m_pGetRunelInfo != NULL);
        delete m_pGetRunelInfo;
        m_pGetRunelInfo = nullptr;
    }
    if (bEnded) {
        FinishEnding(!bGameOver);
        return 0;
    }
    // Skipped by the player: the closing script follows, the bonuses already added. The victory's
    // window goes and what showed of the turns goes with it, or the battle would show again as it
    // stood before the victory until the closing is over.
    HideTurnInterface();
    RemoveAffect(m_pAffect);
    m_bAffectSkip = 0;
    ReleaseEndingScript();
    m_nBtlResult = 0;
    m_nStep = kStepStart;
    return 0;
}

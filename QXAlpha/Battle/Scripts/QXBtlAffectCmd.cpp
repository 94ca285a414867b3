// The effect commands of hits and script control: a hit on the characters of a target kind, a
// child script run and waited for, the end of the script, and the local and global switches.
#include <algorithm>
#include <cstdint>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Scripts/QXAffectDealerLink.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

void QXBtlAffect::CalcSwitch(int32_t* a_pSwitch, int32_t a_nOp, int32_t a_nValue)
{
    // Sums and products wrap as the 32-bit words they are.
    const int64_t nSwitch = *a_pSwitch;
    switch (a_nOp) {
    case 0:
        *a_pSwitch = static_cast<int32_t>(nSwitch + a_nValue);
        break;
    case 1:
        *a_pSwitch = static_cast<int32_t>(nSwitch - a_nValue);
        break;
    case 2:
        *a_pSwitch = static_cast<int32_t>(nSwitch * a_nValue);
        break;
    case 3:
        // A division by 0 has no result and leaves the switch as it is.
        if (a_nValue != 0)
            *a_pSwitch = static_cast<int32_t>(nSwitch / a_nValue);
        break;
    default:
        break;
    }
}

void QXBtlAffect::CmdSetSwitch(int a_nIndex)
{
    const int32_t* p = GetObject(a_nIndex)->pParam;
    const int32_t nSwitch = p[0];
    ASSERT(nSwitch >= 0 && nSwitch < m_nSwitch);
    m_pSwitch[nSwitch] = p[1];
    FreeObject(a_nIndex);
}

void QXBtlAffect::CmdCalcSwitch(int a_nIndex)
{
    const int32_t* p = GetObject(a_nIndex)->pParam;
    const int32_t nSwitch = p[0];
    ASSERT(nSwitch >= 0 && nSwitch < m_nSwitch);
    CalcSwitch(&m_pSwitch[nSwitch], p[1], p[2]);
    FreeObject(a_nIndex);
}

void QXBtlAffect::CmdSetGlobalSwitch(int a_nIndex)
{
    const int32_t* p = GetObject(a_nIndex)->pParam;
    const int32_t nSwitch = p[0];
    ASSERT(g_pEvent != NULL);
    ASSERT(nSwitch >= 0 && nSwitch < g_pEvent->m_nSwitch);
    g_pEvent->m_pSwitch[nSwitch] = p[1];
    FreeObject(a_nIndex);
}

void QXBtlAffect::CmdCalcGlobalSwitch(int a_nIndex)
{
    const int32_t* p = GetObject(a_nIndex)->pParam;
    const int32_t nSwitch = p[0];
    ASSERT(g_pEvent != NULL);
    ASSERT(nSwitch >= 0 && nSwitch < g_pEvent->m_nSwitch);
    CalcSwitch(&g_pEvent->m_pSwitch[nSwitch], p[1], p[2]);
    FreeObject(a_nIndex);
}

void QXBtlAffect::CmdRandSwitch(int a_nIndex)
{
    const int32_t* p = GetObject(a_nIndex)->pParam;
    const int32_t nSwitch = p[0];
    const int32_t nValue = p[1];
    ASSERT(nValue > 0);
    ASSERT(nSwitch >= 0 && nSwitch < m_nSwitch);
    m_pSwitch[nSwitch] = Rand() % nValue;
    FreeObject(a_nIndex);
}

void QXBtlAffect::Hit(int a_nIndex)
{
    const int32_t* p = GetObject(a_nIndex)->pParam;
    QXBChr* pChr[MAX_TARGETS];
    const int32_t nChr = GetTargets(p[0], pChr, MAX_TARGETS);
    ASSERT(nChr != 0);
    if (nChr != -1) {
        ASSERT(nChr > 0);
        const int32_t method = p[1];
        ASSERT(QXDM_SLASH <= method && QXDM_MAGIC >= method);
        if (m_pOwnerChr == nullptr) {
            // The controller has no attack record to send.
            ErrorWarning("Affect Hit Without Attacker [ %d ]\n", p[0]);
        } else {
            QXHitInfo& hit = m_pOwnerChr->GetSendHit();
            hit.nMethod = method;
            for (int32_t i = 0; i < std::min(nChr, MAX_TARGETS); ++i)
                SendTo(pChr[i], QX_MSG_HIT, reinterpret_cast<QXMsgArg>(&hit), 0);
        }
    }
    FreeObject(a_nIndex);
}

void QXBtlAffect::CmdEnd(int a_nIndex)
{
    RemoveAffect(this);
    FreeObject(a_nIndex);
}

void QXBtlAffect::CmdSubScript(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    if (pObject->nTicks == 0) {
        // A script that starts itself, directly or through others, would nest without end, and one
        // that starts children without waiting for them would multiply them.
        const char* szRefused = m_nNesting >= MAX_NESTING        ? "Affect Script Nested Too Deep"
                                : m_pFamily->nLive >= MAX_FAMILY ? "Too Many Affect Scripts"
                                                                 : nullptr;
        if (szRefused != nullptr) {
            if (m_pFamily->bWarnedChild == 0) {
                m_pFamily->bWarnedChild = 1;
                ErrorWarning("%s [ %d ]\n", szRefused, pObject->pParam[0]);
            }
            FreeObject(a_nIndex);
            return;
        }
        // A child in the tree: the parent's processing runs it, and deleting the parent deletes it.
        auto* pAffect = new QXBtlAffect(m_pOwner, this, QXOID_BTLAFFECT);
        ASSERT(pAffect != NULL);
        pAffect->JoinFamily(*this);
        pObject->temp1.pObject = pAffect;
        pObject->nStep = 0;
        AddAffect(pAffect);
        pAffect->Load(pObject->pParam[0]);
        pAffect->Bind(m_pOwnerChr, m_pBtlDealer->GetBattleLevel());
        pAffect->Disable();
        return;
    }
    auto* pAffect = pObject->temp1.Get<QXBtlAffect>();
    ASSERT(pAffect != NULL);
    if (pObject->nStep == 0) {
        if (pAffect->CreateObjects() == 1) {
            pObject->nStep = 1;
            pAffect->Enable();
        }
        return;
    }
    pAffect->TickTimers();
    if (IsAffectDone(pAffect) == 0)
        return;
    FreeObject(a_nIndex);
    pObject->temp1.pObject = nullptr;
    pAffect->ReleaseObjects();
    delete pAffect;
}

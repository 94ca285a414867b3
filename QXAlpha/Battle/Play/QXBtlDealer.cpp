// The battle controller's actor table and what the battle characters ask of it.
#include "QXAlpha/Battle/Play/QXBtlDealer.h"

#include <algorithm>

#include "QXAlpha/Battle/Particles/QXBEffect.h"

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Commands/QXBtlAI.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Popups/QXBtlPopup.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXLight.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "platform/pivrel/Exception.h"

namespace {

// Type ids of the number pop-ups.
constexpr int kDamagePopupKind = 38;
constexpr int kRecoverPopupKind = 39;

}  // namespace

QXBtlDealer::QXBtlDealer(QXJob* a_pJob, QXGameObj2* a_pParent, int a_ID)
    : QXDealer(a_pJob, a_pParent, a_ID), m_pAI(std::make_unique<QXBtlAI>(this))
{}

QXBtlDealer::~QXBtlDealer()
{
    // The combo marks go before the characters they stand over.
    m_pCombo1.reset();
    m_pCombo2.reset();
    m_pCombo3.reset();
    m_pFinalCrash.reset();
    // The scene goes first: its characters still reach the controller while they are deleted. An
    // ending script still playing is let go of while the controller can still answer it.
    delete m_pAffect;
    m_pAffect = nullptr;
    m_pRemote.reset();
    // So do the controller's own effect-script players, which are its children.
    while (QXGameObj2* pAffect = FindChild(QXOID_BTLAFFECT))
        delete pAffect;
}

QXBChr* QXBtlDealer::GetActor(int32_t a_No)
{
    ASSERT(a_No > 0 && a_No < m_nActors);
    if (m_pActors[a_No] == nullptr)
        RaiseAssertionFailedException("m_pActors[ a_No ] != NULL", __FILE__, __LINE__);
    return m_pActors[a_No];
}

QXBChr* QXBtlDealer::FindActorByChrID(int32_t a_nChrID)
{
    for (int32_t i = 1; i < m_nActors; ++i) {
        if (m_pActors[i] != nullptr && m_pActors[i]->GetChrID() == a_nChrID)
            return m_pActors[i];
    }
    return nullptr;
}

QXBChr* QXBtlDealer::FindActorByKey(int32_t a_nKey)
{
    for (int32_t i = 1; i < m_nActors; ++i) {
        if (m_pActors[i] != nullptr && m_pActors[i]->GetActorID() == a_nKey)
            return m_pActors[i];
    }
    return nullptr;
}

const QXFldRegion* QXBtlDealer::FindRegion(int32_t a_nRegionID) const
{
    for (int32_t i = 0; i < m_BtlInfo.nRegion; ++i) {
        if (m_BtlInfo.pRegion[i].ID == a_nRegionID)
            return &m_BtlInfo.pRegion[i];
    }
    return nullptr;
}

const char* QXBtlDealer::FindText(int32_t a_nKey) const
{
    return m_BtlInfo.PlayBook.FindText(a_nKey);
}

int32_t QXBtlDealer::FindFreeSlot() const
{
    for (int32_t i = 1; i < m_nActors; ++i) {
        if (m_pActors[i] == nullptr)
            return i;
    }
    return -1;
}

QXBChr* QXBtlDealer::FindActor(int32_t a_nSerial)
{
    if (a_nSerial < 1 || a_nSerial >= m_nActors)
        return nullptr;
    return m_pActors[a_nSerial];
}

void QXBtlDealer::AddRunelBonus(int32_t a_nElement, int32_t a_nAmount)
{
    ASSERT(a_nElement >= 0 && a_nElement < MAX_RUNEL_ELEMENT);
    // More than a pool holds is never added: the sum stays within its word whatever the drops are.
    m_RunelBonus[a_nElement] = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{m_RunelBonus[a_nElement]} + a_nAmount, -QX_MAX_RUNEL_POOL, QX_MAX_RUNEL_POOL));
}

int32_t QXBtlDealer::GetRunelBonus(int32_t a_nElement) const
{
    ASSERT(a_nElement >= 0 && a_nElement < MAX_RUNEL_ELEMENT);
    return m_RunelBonus[a_nElement];
}

void QXBtlDealer::EmitParticles(int32_t a_nParticle, int32_t a_nCount, const ORVVector3&, const ORVVector3& a_rAt)
{
    // The burst starts where it is aimed at; where the blow came from does not steer it.
    QXEmitParticleBurst(a_nParticle, a_nCount, a_rAt, this, m_pLevel);
}

void QXBtlDealer::ShowDamagePopup(QXBChr* a_pChr, int32_t a_nValue)
{
    auto* pPopup = new QXBtlDamagePopup(a_nValue, a_pChr, this, a_pChr, kDamagePopupKind);
    ASSERT(pPopup != NULL);
}

void QXBtlDealer::ShowRecoverPopup(QXBChr* a_pChr, int32_t a_nValue)
{
    auto* pPopup = new QXBtlRecoverPopup(a_nValue, a_pChr, this, a_pChr, kRecoverPopupKind);
    ASSERT(pPopup != NULL);
}

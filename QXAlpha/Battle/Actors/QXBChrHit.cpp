// The battle character's attacks and hits, rest heal and death drops.
#include <algorithm>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Actors/QXBtlDealerLink.h"
#include "QXAlpha/Battle/Actors/QXBtlTables.h"
#include "QXAlpha/Battle/Files/QXBtlCommon.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kHitSound = 358;
constexpr int32_t kRecoverSound = 221;
constexpr int32_t kDropSound = 538;
constexpr int32_t kHitAct = 4;
constexpr float kRestShare = 0.05f;

// The particle rows and counts of a damaging hit.
struct Burst {
    int32_t nParticle;
    int32_t nCount;
};
constexpr Burst kHitBursts[] = {{12, 20}, {12, 5}, {13, 10}, {14, 10}};

enum : int32_t {
    QXTT_PHYSICAL = 0,
    QXTT_SCALED = 1,
    QXTT_SCALED2 = 2,
    QXTT_FIXED = 3,
};

// Goes from the ability to its targeting row; a missing entry at either step fails an assertion.
const QXTargetData& TargetOfAbility(int32_t a_nAbility)
{
    ASSERT(g_pDM != NULL);
    const QXAbilityData* pAbt = g_pDM->FindAbility(a_nAbility);
    ASSERT(pAbt != NULL);
    const QXTargetData* pTarget = g_pDM->FindTarget(pAbt->nTarget);
    ASSERT(pTarget != NULL);
    return *pTarget;
}

}  // namespace

// Freezes the attacker's side of the hit: Str for a physical type, magic power for the others. The
// defender's AC is left to CalcDamage, which runs on the defender.
void QXBChr::MakeAttack(int32_t a_nAbility, QXHitInfo* a_pOut)
{
    const QXTargetData& target = TargetOfAbility(a_nAbility);
    const int32_t nType = QXTargetWord(target, QX_TARGET_WORD_TYPE);
    switch (nType) {
    case QXTT_PHYSICAL:
        a_pOut->nKind = QXHIT_DAMAGE;
        a_pOut->nPower = GetStr();
        break;
    case QXTT_SCALED:
    case QXTT_SCALED2:
        a_pOut->nKind = QXHIT_DAMAGE;
        a_pOut->nPower = GetMagicPower();
        break;
    case QXTT_FIXED:
        a_pOut->nKind = QXHIT_RECOVER;
        a_pOut->nPower = GetMagicPower();
        break;
    default:
        ErrorCritical("Unknown Target Type [ %d ]\n", nType);
    }
    // The attacker is named by serial, which the defender's ActHit turns back into a character
    // through FindActor.
    a_pOut->nAttacker = m_nSerial;
    a_pOut->nAbility = a_nAbility;
    a_pOut->nTargetType = nType;
    a_pOut->nValue = QXTargetWord(target, QX_TARGET_WORD_VALUE);
    a_pOut->nValue2 = QXTargetWord(target, QX_TARGET_WORD_VALUE2);
}

int32_t QXBChr::CalcDamage(const QXHitInfo& a_rHit)
{
    const QXTargetData& target = TargetOfAbility(a_rHit.nAbility);
    // Answered before the type is looked at, so neither the attacker's power nor this character's
    // AC changes a recovery.
    if (a_rHit.nKind == QXHIT_RECOVER)
        return a_rHit.nValue;
    if (a_rHit.nKind != QXHIT_DAMAGE)
        return 0;
    const int32_t nType = QXTargetWord(target, QX_TARGET_WORD_TYPE);
    int32_t nDamage = 0;
    switch (nType) {
    case QXTT_PHYSICAL:
        // Str 40 against AC 15 gives 25.
        nDamage = a_rHit.nPower - GetAC();
        break;
    case QXTT_SCALED:
    case QXTT_SCALED2:
        // The value is a percentage of the power: 60 at 150 gives 90, less AC 15 is 75.
        // Multiplying first keeps the integer division from losing it: 33 at 50 gives 16, while 50
        // / 100 taken first would be 0.
        nDamage = a_rHit.nPower * a_rHit.nValue / 100 - GetAC();
        break;
    case QXTT_FIXED:
        nDamage = a_rHit.nValue;
        break;
    default:
        ErrorCritical("Unknown Target Type [ %d ]\n", nType);
    }
    // An AC equal to or above the attack gives 0 or less, as 10 against 15 gives -5, which would
    // add HP when subtracted.
    if (nDamage <= 0)
        nDamage = g_pDM->GetValue(QXV_MIN_DAMAGE);
    return nDamage;
}

void QXBChr::StoreHit(const QXHitInfo* a_pInfo)
{
    ASSERT(a_pInfo != NULL);
    // Copied, so the attacker may refill its own record before ActHit reads this one. There is
    // room for one hit, the latest.
    m_RecvHit = *a_pInfo;
}

int QXBChr::OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB)
{
    if (QXActorObj::OnReceive(a_pFrom, a_nCode, a_nA, a_nB) == 1)
        return 1;
    QXGameObj2* pDealer = m_pDealer;
    ASSERT(pDealer != NULL);
    // Messages from the dealer itself go no further than the base class.
    if (a_pFrom == pDealer)
        return 0;
    switch (a_nCode) {
    case QX_MSG_DELIVER: {
        // A command without a target delivers nothing.
        const QXCommandWorkInfo& command = GetLink()->GetCommandWorkInfo();
        QXBChr* pChr = command.nTarget > 0 ? GetLink()->FindActor(command.Target[0]) : nullptr;
        if (pChr == nullptr)
            return 0;
        // The last word to be filled in; MakeAttack wrote the others when the act began. Only the
        // command's first target is sent the hit from here.
        m_SendHit.nMethod = static_cast<int32_t>(a_nA);
        SendTo(pChr, QX_MSG_HIT, reinterpret_cast<QXMsgArg>(&m_SendHit), 0);
        return 0;
    }
    case QX_MSG_HIT:
        // Stored before the action is started, since ActHit reads the record on its first tick.
        StoreHit(reinterpret_cast<const QXHitInfo*>(a_nA));
        StartAction(QXBCA_HIT, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
        return 1;
    default:
        return 0;
    }
}

void QXBChr::PlayOnceSound(int32_t a_nSound)
{
    auto* pSnd = new QXVSnd3OnceObj(a_nSound, 1, -1, m_pVObject.get(), QXOID_SND3_ONCE);
    ASSERT(pSnd != NULL);
}

// The whole effect happens on the first tick; the later ticks only wait for the motion to end.
void QXBChr::ActHit()
{
    QXBtlDealerLink* pDealer = GetLink();
    ASSERT(pDealer != NULL);
    if (m_nActionTick > 0) {
        // A recovery plays no hit motion, so the model is normally in another act and the
        // character stands again on the next tick.
        if (IsMotionDone(kHitAct, 1)) {
            ClearMotionLoop();
            StartAction(QXFCA_STAND, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
        }
        return;
    }
    QXBChr* pChr = pDealer->FindActor(m_RecvHit.nAttacker);
    ASSERT(pChr != NULL);
    // A character that hits itself keeps its facing, as its own position gives no direction to
    // turn to.
    if (pChr != this)
        LookAtActor(pChr);
    const int32_t v = CalcDamage(m_RecvHit);
    if (m_RecvHit.nKind == QXHIT_DAMAGE) {
        PlayOnceSound(kHitSound);
        pDealer->ShowDamagePopup(this, v);
        SetMotionLoop();
        PlayMotionLoopModel(kHitAct, QXBtlCommon::GetDetailCostume());
        // HP may reach 0 here, yet this handler does not start the die action; it ends in a stand
        // either way.
        TakeDamage(v);
        const ORVVector3 vBody = m_vLocation + GetHeightOffset();
        for (const Burst& burst : kHitBursts)
            pDealer->EmitParticles(burst.nParticle, burst.nCount, pChr->GetLocation(), vBody);
    } else if (m_RecvHit.nKind == QXHIT_RECOVER) {
        const int32_t nCurHP = GetHP();
        // Recovery works on the living only; it does not raise a character whose HP is 0.
        ASSERT(nCurHP > 0);
        PlayOnceSound(kRecoverSound);
        // With HP 90 of 100 and a recovery of 30, HP becomes 100 and the number shown is 10.
        const int32_t nHealed = std::min(nCurHP + v, GetMaxHP());
        // The number is the HP given back: what the heal would add beyond the maximum is not.
        pDealer->ShowRecoverPopup(this, std::max(nHealed - nCurHP, 0));
        m_ChrParam.m_CurHP = nHealed;
    }
    ++m_nActionTick;
}

// Both factors are cut to whole numbers before they are multiplied. With a maximum of 230 HP, 25
// TP and 10 TP to an action, 11 times 2 heals 22. A maximum below 20 gives a share of 0 and so no
// heal. The TP is read here, not spent.
int32_t QXBChr::RestHeal()
{
    const int32_t nMaxHP = GetMaxHP();
    const auto h = static_cast<int32_t>(static_cast<float>(nMaxHP) * kRestShare);
    const auto t = static_cast<int32_t>(static_cast<float>(GetTP()) / GetOneActionTP());
    const int32_t nHeal = h * t;
    if (GetHP() >= nMaxHP || nHeal <= 0)
        return 0;
    GetLink()->ShowRecoverPopup(this, nHeal);
    m_ChrParam.m_CurHP = std::min(GetHP() + nHeal, nMaxHP);
    return nHeal;
}

void QXBChr::DropRunel()
{
    if (IsPartySide())
        return;
    int32_t nAmount = 0;
    switch (m_ChrParam.m_DropType) {
    case 0: {
        // An odd draw leaves nothing. Returning here also skips the element draw, the bonus and
        // the sound.
        if (Rand() % 2 != 0)
            return;
        // A table without a spread gives nothing rather than divide by it.
        const int32_t nSpread = g_pDM->GetValue(QXV_DROP_RANDOM);
        if (nSpread <= 0)
            return;
        // A spread of 5 gives 1 to 5 stones, never 0.
        nAmount = Rand() % nSpread + 1;
        break;
    }
    case 1:
    case 3:
        nAmount = g_pDM->GetValue(QXV_DROP_ONE);
        break;
    case 2:
        nAmount = g_pDM->GetValue(QXV_DROP_TWO);
        break;
    case 4:
        // One remainder in ten leaves the rare amount; the other nine leave nothing.
        if (Rand() % 10 != 0)
            return;
        nAmount = g_pDM->GetValue(QXV_DROP_RARE);
        break;
    case 5:
        nAmount = g_pDM->GetValue(QXV_DROP_FIVE);
        break;
    default:
        ASSERT(0);
    }
    // One element is drawn for the whole amount, so a single drop does not mix elements. The
    // stones go to the controller's bonus, not to a character.
    const int32_t nElement = Rand() % MAX_RUNEL_ELEMENT;
    GetLink()->AddRunelBonus(nElement, nAmount);
    PlayOnceSound(kDropSound);
}

/*
 * Turns rows of the particle table into short-lived actors and carries them from launch to end. A
 * row is unpacked into named fields, from which the constructor draws the particle's numbers and
 * builds a flying look and, optionally, a destruction look. Process counts ticks up to the drawn
 * life, swaps the looks, waits for the second to finish and then marks the particle dead or
 * deletes it. A burst repeats this around a point and adds a random velocity. Draws come from the
 * game's shared generator, so their number and order affect what later draws receive.
 */
#include "QXAlpha/Battle/Particles/QXBEffect.h"

#include <bit>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXDataRows.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Sprites/QXVObs2PosObj.h"
#include "QXAlpha/Engine/Sprites/SpriteKinds.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/pivrel/Exception.h"

// Words 14 and 15 are not read. The time step and bounce need a bit cast because a numeric
// conversion of the stored integer would give a quite different value.
QXParticleInfo::QXParticleInfo(const QXParticleData& a_rRow)
    : nCreationType(a_rRow.nWord[0]),
      nCreationID(a_rRow.nWord[1]),
      nCreationAct(a_rRow.nWord[2]),
      nDestructionType(a_rRow.nWord[3]),
      nDestructionID(a_rRow.nWord[4]),
      nDestructionAct(a_rRow.nWord[5]),
      nLife(a_rRow.nWord[6]),
      nLifeRange(a_rRow.nWord[7]),
      nSpeed(a_rRow.nWord[8]),
      nSpeedRange(a_rRow.nWord[9]),
      fTimeStep(std::bit_cast<float>(a_rRow.nWord[10])),
      nTimeStepRange(a_rRow.nWord[11]),
      fBounce(std::bit_cast<float>(a_rRow.nWord[12])),
      nBounceRange(a_rRow.nWord[13]),
      nDistanceX(a_rRow.nWord[16]),
      nDistanceY(a_rRow.nWord[17]),
      nDistanceZ(a_rRow.nWord[18])
{}

// A spread of 0 passes. The check matters because QXParticleJitter returns 0 for a negative
// spread, so a bad row would otherwise go unnoticed.
void QXParticleInfo::CheckSpreads() const
{
    if (nDistanceX < 0)
        RaiseAssertionFailedException("pParticleInfo->nDistanceX >= 0", __FILE__, __LINE__);
    if (nDistanceY < 0)
        RaiseAssertionFailedException("pParticleInfo->nDistanceY >= 0", __FILE__, __LINE__);
    if (nDistanceZ < 0)
        RaiseAssertionFailedException("pParticleInfo->nDistanceZ >= 0", __FILE__, __LINE__);
}

ORVVector3 QXParticleInfo::DrawSpread() const
{
    ORVVector3 v(0, 0, 0);
    // Separate statements fix the x, y, z order of the draws; as arguments of one call their order
    // would be unspecified.
    v.x = static_cast<float>(QXParticleJitter(nDistanceX, nDistanceX > 0 ? Rand() : 0));
    v.y = static_cast<float>(QXParticleJitter(nDistanceY, nDistanceY > 0 ? Rand() : 0));
    v.z = static_cast<float>(QXParticleJitter(nDistanceZ, nDistanceZ > 0 ? Rand() : 0));
    return v;
}

namespace {

// k of a range: a draw is never negative, and only a range above 100 gives more than 0.
int32_t RangeFactor(int32_t a_nRange, int32_t a_nDraw)
{
    return (a_nDraw % a_nRange) / 100;
}

}  // namespace

// With base 40, range 300 and draw 250, k is 250 / 100 = 2 and the result 40 + 40 * 2 = 120; that
// range can only give 40, 80 or 120. From range 1 on the sum is taken in float, so a very large
// base may be rounded even when k is 0.
int32_t QXRandomizeInt(int32_t a_nBase, int32_t a_nRange, int32_t a_nDraw)
{
    if (a_nRange < 1)
        return a_nBase;
    const float fBase = static_cast<float>(a_nBase);
    const float fValue = fBase + fBase * static_cast<float>(RangeFactor(a_nRange, a_nDraw));
    // A value past the int range stays at its end.
    if (!(fValue < 2147483520.0f))
        return INT32_MAX;
    if (!(fValue > -2147483520.0f))
        return INT32_MIN;
    return static_cast<int32_t>(fValue);
}

float QXRandomizeFloat(float a_fBase, int32_t a_nRange, int32_t a_nDraw)
{
    if (a_nRange < 1)
        return a_fBase;
    return a_fBase + a_fBase * static_cast<float>(RangeFactor(a_nRange, a_nDraw));
}

// With spread 5 and draw 13, 13 % 10 = 3 and the result is 3 - 5 = -2.
int32_t QXParticleJitter(int32_t a_nSpread, int32_t a_nDraw)
{
    if (a_nSpread <= 0)
        return 0;
    // Twice a spread past half the int range is taken in 64 bits.
    const int64_t nTwice = 2 * static_cast<int64_t>(a_nSpread);
    return static_cast<int32_t>(a_nDraw % nTwice - a_nSpread);
}

QXBEffectBase::QXBEffectBase(QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXActorObj(a_pDealer, a_pParent, a_ID)
{}

QXBEffectBase::~QXBEffectBase() = default;

QXBEffect::QXBEffect(const QXParticleData& a_rRow, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXBEffectBase(a_pDealer, a_pParent, a_ID)
{
    const QXParticleInfo info(a_rRow);
    m_bAlive = 1;
    m_bAutoDelete = 0;
    // Drawn from the game's generator in this order, one draw for each field with a range.
    m_nSpeed = QXRandomizeInt(info.nSpeed, info.nSpeedRange, info.nSpeedRange >= 1 ? Rand() : 0);
    SetTimeStep(QXRandomizeFloat(info.fTimeStep, info.nTimeStepRange, info.nTimeStepRange >= 1 ? Rand() : 0));
    SetBounce(QXRandomizeFloat(info.fBounce, info.nBounceRange, info.nBounceRange >= 1 ? Rand() : 0));
    m_nLife = QXRandomizeInt(info.nLife, info.nLifeRange, info.nLifeRange >= 1 ? Rand() : 0);
    m_nTick = 0;
    m_nCreationType = info.nCreationType;
    m_nDestructionType = info.nDestructionType;

    QXVObject* pContainer = GetVObject();
    switch (m_nCreationType) {
    case 1:
        m_pCreationObj = new QXVObs3Obj(info.nCreationID, info.nCreationAct, pContainer, QXOID_VOBS3);
        break;
    case 0:
        // A sprite's act repeats until it is changed.
        m_pCreationObj = new QXVObs2Obj(info.nCreationID, info.nCreationAct, pContainer, QXOID_VOBS2OBJ);
        break;
    default:
        ErrorCritical("Unknown Particle Type [ %d ]\n", m_nCreationType);
    }
    ASSERT(m_pCreationObj != NULL);

    // An ID of -1 means no destruction look, and the destruction type is then not checked.
    if (info.nDestructionID != -1) {
        switch (m_nDestructionType) {
        case 1:
            m_pDestructionObj =
                new QXVObs3CountObj(info.nDestructionID, info.nDestructionAct, 1, pContainer, QXOID_VOBS3_COUNT);
            break;
        case 0:
            m_pDestructionObj = new QXVObs2PosObj(info.nDestructionID, info.nDestructionAct, 1, 0.0f, 0.0f, 0.0f,
                                                  pContainer, QXOID_VOBS2POSOBJ);
            break;
        default:
            ErrorCritical("Unknown Particle Type [ %d ]\n", m_nDestructionType);
        }
        ASSERT(m_pDestructionObj != NULL);
        // Held from the start so that its single play is not used up during the flight; Process
        // releases it.
        m_pDestructionObj->SetDisableTimeTree(-1);
    }
    m_nState = 1;
}

QXBEffect::~QXBEffect()
{
    ASSERT(m_pCreationObj != NULL);
    delete m_pCreationObj;
    delete m_pDestructionObj;
}

// The casts rely on m_nDestructionType still being the type the constructor chose the class by.
// Call it only when there is a destruction look.
int32_t QXBEffect::IsDestructionDone() const
{
    QXVObject* pObj = m_pDestructionObj;
    ASSERT(pObj != NULL);
    switch (m_nDestructionType) {
    case 1:
        return static_cast<QXVObs3CountObj*>(pObj)->IsDone();
    case 0:
        return static_cast<QXVObs2PosObj*>(pObj)->IsFinished();
    default:
        ErrorCritical("Unknown Particle Type [ %d ]\n", m_nDestructionType);
    }
}

// A paused particle neither moves nor ages. With a life of 3, the first three calls raise the tick
// to 3 and return, and the fourth starts the destruction; a life of 0 or less starts it on the
// first call. The actor's own step runs before the life check, so it goes on during the
// destruction too.
void QXBEffect::Process()
{
    if (IsPaused())
        return;
    QXActorObj::Process();
    if (m_nTick < m_nLife) {
        ++m_nTick;
        return;
    }
    // State 2 makes the swap happen once. Without a destruction look the flying look is left as it
    // is and the particle ends in this same call.
    if (m_nState == 1) {
        m_nState = 2;
        if (m_pDestructionObj != nullptr) {
            m_pDestructionObj->SetDisableTimeTree(0);
            m_pCreationObj->SetDisableTimeTree(-1);
        }
    }
    if (m_pDestructionObj != nullptr && IsDestructionDone() == 0)
        return;
    m_bAlive = 0;
    // Must stay the last step, as no member may be touched afterwards. Without the flag the dead
    // particle stays until its holder deletes it.
    if (m_bAutoDelete == 1)
        delete this;
}

void QXBEffect::Render()
{
    if (IsHidden())
        return;
    // The push and pop must stay paired, so that matrix changes made while drawing do not carry
    // over to whatever is drawn next.
    gOrvel->orvPushMatrix();
    QXRuleObject::Render();
    gOrvel->orvPopMatrix();
}

namespace {

// -v to v - 1 from the game's generator; nothing (and no draw) for a speed that is not above 0.
float ThrowDraw(int64_t a_nV)
{
    // Also keeps the modulo below from dividing by zero.
    if (a_nV < 1)
        return 0.0f;
    return static_cast<float>(-a_nV + Rand() % (2 * a_nV));
}

}  // namespace

// A count of 0 or less makes no particles, but the row must still exist and pass its checks. For
// each particle the draws run in the order place, the constructor's numbers, then velocity.
void QXEmitParticleBurst(int32_t a_nParticle, int32_t a_nCount, const ORVVector3& a_rAt, QXGameObj2* a_pDealer,
                         QXGameObj2* a_pLevel)
{
    ASSERT(g_pDM != NULL);
    const QXParticleData* pParticleInfo = g_pDM->FindParticle(a_nParticle);
    ASSERT(pParticleInfo != NULL);
    const QXParticleInfo info(*pParticleInfo);
    info.CheckSpreads();
    for (int32_t i = 0; i < a_nCount; ++i) {
        const ORVVector3 vPlace = a_rAt + info.DrawSpread();
        auto* pParticle = new QXBEffect(*pParticleInfo, a_pDealer, a_pLevel, QXOID_BEFFECT);
        if (pParticle == nullptr)
            RaiseAssertionFailedException("pParticle", __FILE__, __LINE__);
        // The burst keeps no pointer to the particle, so nothing here could delete it later.
        pParticle->SetAutoDelete(1);
        pParticle->SetLocation(vPlace.x, vPlace.y, vPlace.z);
        // Uses the speed drawn for this particle, not the row's base, and 64 bits because thirty
        // times a large speed can exceed 32. A speed of 2 gives v = 60, so each axis gets -60 to
        // 59 independently.
        const int64_t v = static_cast<int64_t>(pParticle->GetSpeed()) * 30;
        const float fX = ThrowDraw(v);
        const float fY = ThrowDraw(v);
        const float fZ = ThrowDraw(v);
        pParticle->SetVelocity(fX, fY, fZ);
    }
}

// The effect command of particle bursts: a number of particles of a particle row sent from a place
// along a direction between two places, waited for until the last has finished, then deleted.
#include <cstdint>
#include <memory>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Particles/QXBEffect.h"
#include "QXAlpha/Battle/Scripts/QXAffectDealerLink.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Transitions/QXWeakRef.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr float kPushFactor = 30.0f;
// Particles one burst makes at most: each is a whole actor, and a count read from a damaged script
// would otherwise have the game build objects until memory runs out.
constexpr int32_t kMaxBurst = 1000;

// The particles of a burst. They stand in the battle level, not under the script: a script that goes
// before its burst has finished takes its particles along, and the level may have taken them first.
struct ParticleBurst {
    explicit ParticleBurst(int32_t a_nCount) : nCount(a_nCount), pParticle(new QXWeakRef<QXBEffect>[a_nCount]) {}
    ~ParticleBurst()
    {
        for (int32_t i = 0; i < nCount; ++i)
            delete pParticle[i].Get();
    }
    ParticleBurst(const ParticleBurst&) = delete;
    ParticleBurst& operator=(const ParticleBurst&) = delete;

    int32_t nCount;
    std::unique_ptr<QXWeakRef<QXBEffect>[]> pParticle;
};

}  // namespace

void QXBtlAffect::EmitParticles(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    const int32_t* p = pObject->pParam;
    if (pObject->nTicks == 0) {
        int32_t nAmount = p[4];
        ASSERT(nAmount > 0);
        if (nAmount > kMaxBurst) {
            ErrorWarning("Too Many Particles [ %d ]\n", nAmount);
            nAmount = kMaxBurst;
        }
        ASSERT(g_pDM != NULL);
        const QXParticleData* pParticleInfo = g_pDM->FindParticle(p[0]);
        ASSERT(pParticleInfo != NULL);
        const QXAffectLocation* pLocation = FindLocation(p[1]);
        ASSERT(pLocation != NULL);
        const QXAffectLocation* pDirectionFrom = FindLocation(p[2]);
        ASSERT(pDirectionFrom != NULL);
        const QXAffectLocation* pDirectionTo = FindLocation(p[3]);
        ASSERT(pDirectionTo != NULL);
        QXBChr* pChr = LocationAnchor(*pLocation, "nChr == 1", "pChr != NULL");
        QXBChr* pChr2 = LocationAnchor(*pDirectionFrom, "nChr2 == 1", "pChr2 != NULL");
        QXBChr* pChr3 = LocationAnchor(*pDirectionTo, "nChr3 == 1", "pChr3 != NULL");
        const QXParticleInfo info(*pParticleInfo);
        info.CheckSpreads();

        auto* ppParticle = AddAlloc(QXAAT_PARTICLES, std::make_unique<ParticleBurst>(nAmount), 1);
        ASSERT(ppParticle != NULL);
        QXBLevel* pLevel = m_pBtlDealer->GetBattleLevel();
        for (int32_t i = 0; i < nAmount; ++i) {
            auto* pParticle = new QXWatched<QXBEffect>(*pParticleInfo, m_pOwner, pLevel, QXOID_BEFFECT);
            ppParticle->pParticle[i] = pParticle->GetWeakRef();
            const ORVVector3 vStart = CalcLocation(*pLocation, pChr) + info.DrawSpread();
            const ORVVector3 vFrom = CalcLocation(*pDirectionFrom, pChr2);
            // The end of the direction gets a spread of its own; its start none.
            const ORVVector3 vTo = CalcLocation(*pDirectionTo, pChr3) + info.DrawSpread();
            ORVVector3 vDirection = vTo - vFrom;
            vDirection.Normalize();
            pParticle->SetLocation(vStart.x, vStart.y, vStart.z);
            pParticle->AddImpulse(vDirection * (static_cast<float>(pParticle->GetSpeed()) * kPushFactor));
        }
        pObject->temp1.pObject = ppParticle;
        return;
    }
    auto* ppParticle = pObject->temp1.Get<ParticleBurst>();
    ASSERT(ppParticle != NULL);
    for (int32_t i = 0; i < ppParticle->nCount; ++i) {
        // clang-format off
        ASSERT(ppParticle->pParticle[ i ].Get() != NULL);
        // clang-format on
        if (ppParticle->pParticle[i].Get()->IsAlive() != 0)
            return;
    }
    // Freeing the burst deletes its particles.
    RemoveAlloc(ppParticle);
    pObject->temp1.pObject = nullptr;
    FreeObject(a_nIndex);
}

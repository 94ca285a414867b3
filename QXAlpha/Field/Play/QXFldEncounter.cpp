// The field dealer's random encounters: the step counter and countdown kept by the data manager,
// the encounter row that applies at a point, and the monster group and battle stage drawn.
#include <memory>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

// Game values: the rates of frequency classes 0 to 4, and the divisor of the countdown range.
constexpr int32_t kValueRate0 = 43;
constexpr int32_t kValueRateDefault = 46;
constexpr int32_t kValueDivisor = 48;
constexpr int32_t kClassNone = 5;

// One of the entries that are not -1, drawn at random; -1 when there is none.
int32_t PickListed(const int32_t (&a_List)[MAX_FLD_MONSTER_GROUP])
{
    int32_t nListed[MAX_FLD_MONSTER_GROUP];
    int32_t nCount = 0;
    for (const int32_t nEntry : a_List) {
        if (nEntry != -1)
            nListed[nCount++] = nEntry;
    }
    if (nCount == 0)
        return -1;
    return nListed[Rand() % nCount];
}

}  // namespace

int32_t QXFldDealer::EncounterRate()
{
    const int32_t nClass = m_FldInfo.EncounterFreq;
    if (nClass == kClassNone)
        return 0;
    int32_t nKey = kValueRate0 + nClass;
    if (nClass < 0 || nClass > 4) {
        ErrorWarning("Unknown Battle Encounter Frequency [ %d ]\n", nClass);
        nKey = kValueRateDefault;
    }
    const int32_t nRate = g_pDM->GetValue(nKey);
    ASSERT(nRate > 0 && "nRate > 0");
    return nRate;
}

bool QXFldDealer::CheckEncounter()
{
    const int32_t nRate = EncounterRate();
    if (nRate == 0)
        return false;
    if (g_pDM->m_nEncounterStep < 0)
        return false;
    if (g_pDM->m_nEncounterCnt > 0) {
        --g_pDM->m_nEncounterCnt;
        ASSERT(g_pDM->m_nEncounterCnt >= 0);
        return g_pDM->m_nEncounterCnt == 0;
    }
    ++g_pDM->m_nEncounterStep;
    if (static_cast<uint32_t>(g_pDM->m_nEncounterStep) % static_cast<uint32_t>(nRate) == 0) {
        // A divisor that leaves no range (0, negative or above the rate) gives a countdown of 1.
        const int32_t nDivisor = g_pDM->GetValue(kValueDivisor);
        const uint32_t nRange =
            nDivisor <= 0 || nDivisor > nRate ? 1u : static_cast<uint32_t>(nRate) / static_cast<uint32_t>(nDivisor);
        g_pDM->m_nEncounterCnt = static_cast<int32_t>(static_cast<uint32_t>(Rand()) % nRange + 1);
    }
    return false;
}

QXFldEncounter QXFldDealer::FindEncounterMap(const ORVVector3& a_vPoint)
{
    QXFldEncounter result = m_FldInfo.DefaultEncounter;
    for (const QXFldEncounter& rRow : m_FldInfo.Encounter) {
        for (const int32_t nRegionID : rRow.Region) {
            if (nRegionID == -1)
                continue;
            const QXFldRegion* pRegion = FindRegion(nRegionID);
            ASSERT(pRegion != NULL);
            bool bOutside = false;
            for (const QXPlane& rPlane : pRegion->Plane) {
                if (rPlane.Classify(a_vPoint) == QXPLANE_FRONT)
                    bOutside = true;
            }
            // The row applies where the point is outside one of its regions, as the field files
            // are made for.
            if (bOutside) {
                result = rRow;
                break;
            }
        }
    }
    return result;
}

int32_t QXFldDealer::PickMonsterGroup() const
{
    return PickListed(m_FldInfo.MonsterGroup);
}

int32_t QXFldDealer::PickBattleID() const
{
    return PickListed(m_FldInfo.BattleID);
}

void QXFldDealer::ProcessPlay()
{
    const bool bFirst = m_nModeTick == 0;
    ++m_nModeTick;
    if (!bFirst && m_nInteractTarget == -1 && CheckEncounter()) {
        ASSERT(m_pPlayActor != NULL);
        if (FindEncounterMap(m_pPlayActor->GetLocation()).MapID != -1) {
            SetMode(4);
            return;
        }
    }
    Interact();
    UpdateCompass();
}

void QXFldDealer::StartBattle()
{
    if (m_nModeTick == 0) {
        if (m_pMainWnd != nullptr)
            m_pMainWnd->SetMenuMode(QXFMM_NONE);
        ++m_nModeTick;
        return;
    }
    ASSERT(m_pPlayActor != NULL);
    const QXFldEncounter info = m_EncounterRow;
    ASSERT(info.MapID != -1);
    auto pPrm = std::make_unique<QXBattleParam>();
    pPrm->nType = QXBPT_FIELD;
    pPrm->MapID = info.MapID;
    pPrm->nFromField = m_FldInfo.FieldID;
    pPrm->vPosition = m_pPlayActor->GetLocation();
    pPrm->vDirection = m_pPlayActor->GetDirection();
    pPrm->nMonsterGroup = PickMonsterGroup();
    Exit();
    g_JobManager.SetNextJob(41, PickBattleID(), std::move(pPrm));
}

/*
 * Gives the battle commands checked access to the table rows of an ability, together with two
 * helpers for distance order and walking cost. QXFindAbilityRows goes from the ability id to its
 * row and from there to the targeting row, and the accessors then read single words of that pair.
 * They use the pointers without testing them, so the pair should come from that lookup.
 */
#include "QXAlpha/Battle/Commands/QXBtlAbilityRows.h"

#include <cmath>
#include <cstring>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Actors/QXBtlTables.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "platform/pivrel/Exception.h"

int32_t QXBtlAbilityRows::Shape() const
{
    return QXTargetWord(*pTarget, QX_TARGET_WORD_SHAPE);
}

int32_t QXBtlAbilityRows::Side() const
{
    return QXTargetWord(*pTarget, QX_TARGET_WORD_SIDE);
}

int32_t QXBtlAbilityRows::Size() const
{
    return QXTargetWord(*pTarget, QX_TARGET_WORD_SIZE);
}

int32_t QXBtlAbilityRows::Value() const
{
    return QXTargetWord(*pTarget, QX_TARGET_WORD_VALUE);
}

int32_t QXBtlAbilityRows::UseTP() const
{
    const int32_t nUseTP = QXTargetWord(*pTarget, QX_TARGET_WORD_USE_TP);
    if (nUseTP < 0 || nUseTP > MAX_ACTION_COUNT)
        RaiseAssertionFailedException("pTarget->UseTP >= 0 && pTarget->UseTP <= MAX_ACTION_COUNT", __FILE__, __LINE__);
    return nUseTP;
}

int32_t QXBtlAbilityRows::RangeKey() const
{
    return Side() == 1 ? 3 : 1;
}

int32_t QXBtlAbilityRows::Link(int32_t a_nLink) const
{
    if (a_nLink < 1 || a_nLink > MAX_ABILITY_LINK)
        RaiseAssertionFailedException("i >= 0 && i <= MAX_ABILITY_LINK", __FILE__, __LINE__);
    // The links are the three words after the targeting id.
    int32_t nLink = -1;
    // The links lie in a byte array, so the word is copied out instead of read through a cast
    // pointer, which could break alignment rules. Link 2 starts at byte 4.
    std::memcpy(&nLink, pAbt->byData + sizeof(int32_t) * static_cast<size_t>(a_nLink - 1), sizeof(nLink));
    return nLink;
}

void QXInsertByDistance(std::vector<QXBChr*>& a_rList, QXBChr* a_pChr, const ORVVector3& a_rPoint)
{
    const float fDist = (a_pChr->GetLocation() - a_rPoint).Length();
    auto it = a_rList.begin();
    // Distances are measured afresh from the present locations, so the list must already be sorted
    // for this same point.
    while (it != a_rList.end() && ((*it)->GetLocation() - a_rPoint).Length() <= fDist)
        ++it;
    a_rList.insert(it, a_pChr);
}

int32_t QXWalkCost(const QXBChr& a_rChr)
{
    const int32_t nMaxTP = a_rChr.GetMaxTP();
    const int32_t nWalked =
        QXBLevel::GetMoveTiles(a_rChr.GetSavedPosition(), a_rChr.GetLocation(), nMaxTP, a_rChr.GetDex());
    // A third of the max TP is one action's worth. With max TP 30 and 11 tiles walked, 11 / 10 =
    // 1.1 rounds up to 2 actions, or 20 TP.
    return static_cast<int32_t>(
        std::ceil(static_cast<double>(static_cast<float>(nWalked) / (static_cast<float>(nMaxTP) / 3.0f))) *
        QX_TP_PER_ACTION);
}

QXBtlAbilityRows QXFindAbilityRows(int32_t a_nAbility, const char* a_pAbtExpr, const char* a_pTargetExpr)
{
    const QXAbilityData* pAbt = g_pDM->FindAbility(a_nAbility);
    if (pAbt == nullptr)
        RaiseAssertionFailedException(a_pAbtExpr, __FILE__, __LINE__);
    const QXTargetData* pTarget = g_pDM->FindTarget(pAbt->nTarget);
    if (pTarget == nullptr)
        RaiseAssertionFailedException(a_pTargetExpr, __FILE__, __LINE__);
    return {pAbt, pTarget};
}

#include "QXAlpha/Data/QXGameRule.h"

#include <algorithm>

#include "QXAlpha/Data/QXChrStats.h"
#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXFrameData.h"
#include "platform/pivrel/Exception.h"

namespace {

// What the rows and files the record names say.
QXChrFault FindNamedFault(const QXChrParam& a_rPrm)
{
    for (const int32_t nAbility : a_rPrm.m_Ability) {
        if (nAbility == -1)
            continue;
        const QXAbilityData* pAbility = g_pDM->FindAbility(nAbility);
        if (pAbility == nullptr || g_pDM->FindTarget(pAbility->nTarget) == nullptr)
            return QXCHR_ABILITY;
    }
    for (const int32_t nItem : a_rPrm.m_Equip) {
        if (nItem != -1 && g_pDM->FindItem(nItem) == nullptr)
            return QXCHR_EQUIPMENT;
    }
    if (a_rPrm.m_Singi != -1 && g_pDM->FindSingi(a_rPrm.m_Singi) == nullptr)
        return QXCHR_SINGI;
    const int16_t nTalk = a_rPrm.m_TalkFace;
    if (nTalk != -1 &&
        !(g_pDM->HasDataFile(QX_FRAME_DATA_FILE, nTalk) && g_pDM->HasPreloadFile(QX_BGR_FILE_TYPE, nTalk)))
        return QXCHR_FACE;
    if (a_rPrm.m_TurnFace != -1 && !g_pDM->HasDataFile(QX_FRAME_DATA_FILE, a_rPrm.m_TurnFace))
        return QXCHR_FACE;
    for (int i = 0; i < 2; ++i) {
        const int16_t nWalk = a_rPrm.m_Word[QX_CHAR_WORD_WALK + i];
        if (nWalk != -1 && !g_pDM->HasDataFile(QX_WALK_FILE, nWalk))
            return QXCHR_FOOTSTEPS;
    }
    return QXCHR_USABLE;
}

// The least each stat and the max TP can come to in play (see QXFindChrFault).
struct Least {
    int64_t nMaxTP = 0;
    int64_t Stat[QXSTAT_COUNT] = {};
};

QXChrBases WithPiece(QXChrBases a_Bases, const QXItemData& a_rItem, int a_nSign)
{
    a_Bases.nHPBase += a_nSign * int64_t{a_rItem.nWord[ITEM_WORD_HP_BASE]};
    a_Bases.nStr += a_nSign * int64_t{a_rItem.nWord[ITEM_WORD_STR]};
    a_Bases.nAC += a_nSign * int64_t{a_rItem.nWord[ITEM_WORD_AC]};
    a_Bases.nInt += a_nSign * int64_t{a_rItem.nWord[ITEM_WORD_INT]};
    a_Bases.nDex += a_nSign * int64_t{a_rItem.nWord[ITEM_WORD_DEX]};
    return a_Bases;
}

Least LeastOf(const QXChrParam& a_rPrm)
{
    // No stones and no pieces first; then each piece that lowers a stat put back on for that stat.
    QXChrBases bare = QXChrBasesOf(a_rPrm);
    std::fill(std::begin(bare.nStones), std::end(bare.nStones), 0);
    int64_t nMaxTP = a_rPrm.m_MaxTP;
    std::vector<const QXItemData*> worn;
    for (const int32_t nItem : a_rPrm.m_Equip) {
        const QXItemData* pItem = nItem != -1 ? g_pDM->FindItem(nItem) : nullptr;
        if (pItem == nullptr)
            continue;
        worn.push_back(pItem);
        bare = WithPiece(bare, *pItem, -1);
        nMaxTP -= pItem->nWord[ITEM_WORD_TP];
    }
    Least least;
    least.nMaxTP = nMaxTP;
    for (int32_t nStat = 0; nStat < QXSTAT_COUNT; ++nStat)
        least.Stat[nStat] = QXChrStatOf(bare, static_cast<QXChrStat>(nStat));
    // The stats are sums of the bases: a piece lowers a stat by what it adds to it from bare.
    for (const QXItemData* pItem : worn) {
        least.nMaxTP += std::min<int64_t>(pItem->nWord[ITEM_WORD_TP], 0);
        const QXChrBases on = WithPiece(bare, *pItem, 1);
        for (int32_t nStat = 0; nStat < QXSTAT_COUNT; ++nStat) {
            const auto stat = static_cast<QXChrStat>(nStat);
            least.Stat[nStat] += std::min<int64_t>(QXChrStatOf(on, stat) - QXChrStatOf(bare, stat), 0);
        }
    }
    return least;
}

// Whether a record keeps the rule through a change; what is wrong with it when it does not.
bool RecordKeepsRule(const QXChrParam& a_rBefore, const QXChrParam& a_rAfter, const char** a_pszFault)
{
    if (!IsPartyCharacterId(a_rBefore.m_ID) || QXFindChrFault(a_rBefore) != QXCHR_USABLE)
        return true;
    const QXChrFault fault = QXFindChrFault(a_rAfter);
    if (fault == QXCHR_USABLE)
        return true;
    *a_pszFault = QXChrParam::GetFaultName(fault);
    return false;
}

bool PartyKeepsRule(const QXPartyData& a_rBefore, const QXPartyData& a_rAfter, const char** a_pszFault)
{
    if (g_pDM->CheckParty(a_rBefore) != QXPARTY_USABLE)
        return true;
    const QXPartyFault fault = g_pDM->CheckParty(a_rAfter);
    if (fault == QXPARTY_USABLE)
        return true;
    *a_pszFault = QXPartyData::GetFaultName(fault);
    return false;
}

}  // namespace

QXChrFault QXFindChrFault(const QXChrParam& a_rPrm)
{
    ASSERT(g_pDM != NULL);
    const QXChrFault fault = a_rPrm.FindFault();
    if (fault != QXCHR_USABLE)
        return fault;
    const QXChrFault named = FindNamedFault(a_rPrm);
    if (named != QXCHR_USABLE)
        return named;
    if (a_rPrm.m_ApocalypseGauge > 0 && a_rPrm.m_ApocalypseGauge > g_pDM->GetValue(QX_VALUE_FULL_GAUGE))
        return QXCHR_APOCALYPSE;
    // A battle character needs a turn's worth of TP and some HP to be struck and healed, however
    // low play takes them; the least is never above the record as it stands.
    const Least least = LeastOf(a_rPrm);
    if (least.nMaxTP < 1)
        return QXCHR_MAX_TP;
    if (least.Stat[QXSTAT_MAX_HP] < 1)
        return QXCHR_MAX_HP;
    for (const int64_t nStat : least.Stat) {
        if (nStat < 0)
            return QXCHR_BARE_STAT;
    }
    return QXCHR_USABLE;
}

QXChangeResult QXChangeGame(const std::vector<QXChrParam*>& a_Records, QXPartyData* a_pParty,
                            const std::function<bool(QXGameCopy&)>& a_Change, const char** a_pszFault)
{
    ASSERT(g_pDM != NULL);
    QXGameCopy copy;
    for (const QXChrParam* pPrm : a_Records) {
        ASSERT(pPrm != NULL);
        copy.Records.push_back(*pPrm);
    }
    if (a_pParty != nullptr)
        copy.Party = *a_pParty;
    if (!a_Change(copy))
        return QXCHANGE_CANNOT;
    const char* szFault = nullptr;
    size_t i = 0;
    for (const QXChrParam* pPrm : a_Records) {
        if (!RecordKeepsRule(*pPrm, copy.Records[i++], &szFault))
            break;
    }
    if (szFault == nullptr && a_pParty != nullptr)
        PartyKeepsRule(*a_pParty, copy.Party, &szFault);
    if (szFault != nullptr) {
        if (a_pszFault != nullptr)
            *a_pszFault = szFault;
        return QXCHANGE_REFUSED;
    }
    i = 0;
    for (QXChrParam* pPrm : a_Records)
        *pPrm = copy.Records[i++];
    if (a_pParty != nullptr)
        *a_pParty = copy.Party;
    return QXCHANGE_MADE;
}

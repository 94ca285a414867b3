/*
 * Decides whether a character record or a party block may stand in a game, and whether a change
 * may replace one by another. QXFindChrFault returns the first fault it meets: the record's own
 * fields, then the table rows and files it names, then its stats with stones and equipment taken
 * off. Both forms of QXChangeKeepsRule judge the old state first and the new one only if the old
 * was usable. Table lookups go through g_pDM, which must be set.
 */
#include "QXAlpha/Field/Files/QXGameRule.h"

#include "QXAlpha/Data/QXChrStats.h"
#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXFrameData.h"
#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Objects/QXBgrObj.h"
#include "QXAlpha/Field/Files/QXFldFile.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Files/CLoadManager.h"
#include "platform/pivrel/Exception.h"

namespace {

// The picture a talk box shows as the speaker's portrait.
bool TalkPictureExists(int32_t a_nFace)
{
    char szName[ORV_MAX_PATH] = {};
    CLoadManager::GetFileName(QX_BGR_FILE_TYPE, static_cast<uint32_t>(a_nFace), szName);
    return Cfexist(szName) != 0;
}

bool ScreenExists(int32_t a_nScreen)
{
    return QXDataFileExists(QX_FRAME_DATA_FILE, a_nScreen);
}

// What the rows and files the record names say.
QXChrFault FindNamedFault(const QXChrParam& a_rPrm)
{
    for (const int32_t nAbility : a_rPrm.m_Ability) {
        if (nAbility == -1)
            continue;
        const QXAbilityData* pAbility = g_pDM->FindAbility(nAbility);
        // The null test comes first, since the second lookup reads the ability's row.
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
    // One number names two files and both must exist; the turn face needs only the screen.
    if (nTalk != -1 && !(ScreenExists(nTalk) && TalkPictureExists(nTalk)))
        return QXCHR_FACE;
    if (a_rPrm.m_TurnFace != -1 && !ScreenExists(a_rPrm.m_TurnFace))
        return QXCHR_FACE;
    for (int i = 0; i < 2; ++i) {
        const int16_t nWalk = a_rPrm.m_Word[QX_CHAR_WORD_WALK + i];
        if (nWalk != -1 && !QXDataFileExists(QX_WALK_FILE, nWalk))
            return QXCHR_FOOTSTEPS;
    }
    return QXCHR_USABLE;
}

// The record's max TP and bases with the bonuses of every piece it wears taken off, and no stones.
struct Bare {
    int64_t nMaxTP;
    QXChrBases Bases;
};

Bare BareOf(const QXChrParam& a_rPrm)
{
    Bare bare{a_rPrm.m_MaxTP, QXChrBasesOf(a_rPrm)};
    for (int64_t& nStones : bare.Bases.nStones)
        nStones = 0;
    for (const int32_t nItem : a_rPrm.m_Equip) {
        const QXItemData* pItem = nItem != -1 ? g_pDM->FindItem(nItem) : nullptr;
        // An empty slot. From QXFindChrFault an item missing from the table does not get this far,
        // as FindNamedFault has refused it.
        if (pItem == nullptr)
            continue;
        // A bonus below 0 raises the bare value when it comes off, and the same item in two slots
        // comes off twice.
        bare.nMaxTP -= pItem->nWord[ITEM_WORD_TP];
        bare.Bases.nHPBase -= pItem->nWord[ITEM_WORD_HP_BASE];
        bare.Bases.nStr -= pItem->nWord[ITEM_WORD_STR];
        bare.Bases.nAC -= pItem->nWord[ITEM_WORD_AC];
        bare.Bases.nInt -= pItem->nWord[ITEM_WORD_INT];
        bare.Bases.nDex -= pItem->nWord[ITEM_WORD_DEX];
    }
    return bare;
}

}  // namespace

QXChrFault QXFindChrFault(const QXChrParam& a_rPrm)
{
    ASSERT(g_pDM != NULL);
    const QXChrFault fault = a_rPrm.FindFault();
    if (fault != QXCHR_USABLE)
        return fault;
    // A battle character needs a turn's worth of TP and some HP to be struck and healed.
    if (a_rPrm.m_MaxTP < 1)
        return QXCHR_MAX_TP;
    if (QXChrStatWide(a_rPrm, QXSTAT_MAX_HP) < 1)
        return QXCHR_MAX_HP;
    const QXChrFault named = FindNamedFault(a_rPrm);
    if (named != QXCHR_USABLE)
        return named;
    // A gauge of 0 or below passes whatever full value the table holds.
    if (a_rPrm.m_ApocalypseGauge > 0 && a_rPrm.m_ApocalypseGauge > g_pDM->GetValue(QX_VALUE_FULL_GAUGE))
        return QXCHR_APOCALYPSE;
    const Bare bare = BareOf(a_rPrm);
    // Checked again without equipment: a max TP of 30 with pieces worth 20 and 15 passes above but
    // is -5 bare.
    if (bare.nMaxTP < 1)
        return QXCHR_MAX_TP;
    if (QXChrStatOf(bare.Bases, QXSTAT_MAX_HP) < 1)
        return QXCHR_MAX_HP;
    for (int32_t nStat = 0; nStat < QXSTAT_COUNT; ++nStat) {
        // A stat of 0 is allowed here, while max HP had to reach 1 above.
        if (QXChrStatOf(bare.Bases, static_cast<QXChrStat>(nStat)) < 0)
            return QXCHR_BARE_STAT;
    }
    return QXCHR_USABLE;
}

bool QXChangeKeepsRule(const QXChrParam& a_rBefore, const QXChrParam& a_rAfter)
{
    // The id is taken from the old record. A record already at fault may change into another
    // faulty one; only the step from usable to faulty is refused.
    if (!IsPartyCharacterId(a_rBefore.m_ID) || QXFindChrFault(a_rBefore) != QXCHR_USABLE)
        return true;
    return QXFindChrFault(a_rAfter) == QXCHR_USABLE;
}

bool QXChangeKeepsRule(const QXPartyData& a_rBefore, const QXPartyData& a_rAfter)
{
    ASSERT(g_pDM != NULL);
    return g_pDM->CheckParty(a_rBefore) != QXPARTY_USABLE || g_pDM->CheckParty(a_rAfter) == QXPARTY_USABLE;
}

void QXPlayRefusedSound()
{
    // The pointer serves the assertion alone; nothing here stops or deletes the sound.
    auto* pSnd = new QXVSndOnceObj(QX_SOUND_REFUSED, 1, 0, g_pWindowSystem, QXOID_SND_ONCE);
    ASSERT(pSnd != NULL);
}

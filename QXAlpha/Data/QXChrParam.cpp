/*
 * Checks and changes a character's parameters: slots, stones, abilities and the effect of
 * equipment. EquipItem and UnequipItem mirror each other: both find the item row, test the 16-bit
 * element value before changing anything, then add or subtract the same words with wrapping, so
 * taking an item off undoes its bonuses. Unequipping also lowers current TP and HP to their new
 * limits and moves surplus stones to the party's pool. FindFault only reports; it repairs nothing.
 */
#include "QXAlpha/Data/QXChrParam.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "QXAlpha/Data/QXChrStats.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXPartyData.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

// Item bonuses come from a data file: sums wrap as 32-bit words instead of overflowing.
int32_t WrapAdd(int32_t a_nA, int32_t a_nB)
{
    // Unsigned addition is defined to wrap, where signed overflow is not: 2147483647 plus 1
    // becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a_nA) + static_cast<uint32_t>(a_nB));
}

int32_t WrapSub(int32_t a_nA, int32_t a_nB)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a_nA) - static_cast<uint32_t>(a_nB));
}

// The item's row; an id that is not in the item table (from a save file or a party slot) is a
// critical error rather than a read through a null row.
const QXItemData& FindEquipItem(int32_t a_nItem)
{
    ASSERT(g_pDM != NULL);
    const QXItemData* pItem = g_pDM->FindItem(a_nItem);
    // The reference below is formed without another test, so this relies on ErrorCritical not
    // returning.
    if (pItem == nullptr)
        ErrorCritical("%d item key find failure", a_nItem);
    return *pItem;
}

// The element slot an item word names (1 to 7), or -1 for none.
int ItemElementSlot(const QXItemData& a_Item)
{
    const int32_t nElement = a_Item.nWord[ITEM_WORD_ELEMENT];
    // Item words count elements from 1 and slots from 0, so 3 gives slot 2, while 0 or 8 gives -1.
    return nElement >= 1 && nElement <= MAX_RUNEL_ELEMENT ? nElement - 1 : -1;
}

// An element value with an item's element bonus added (a_nSign 1) or taken off (-1), into
// *a_pValue; false when it would leave the value's 16-bit word.
bool ElementWithBonus(int16_t a_nValue, const QXItemData& a_Item, int a_nSign, int32_t* a_pValue)
{
    *a_pValue = a_nValue + a_nSign * static_cast<int16_t>(a_Item.nWord[ITEM_WORD_ELEMENT_BONUS]);
    // The bonus is the low 16 bits of its word, read as signed. 32760 with a bonus of 10 makes
    // 32770, above 32767, so the result is false; *a_pValue is written even then.
    return *a_pValue >= INT16_MIN && *a_pValue <= INT16_MAX;
}

}  // namespace

bool IsPartyCharacterId(int32_t a_nID)
{
    // The cast turns a negative id into a huge number, so one comparison covers 0 to 6.
    return static_cast<uint32_t>(a_nID) <= 6 || a_nID == 20;
}

int32_t QXChrParam::GetRunelElement(int32_t a_nSlot) const
{
    ASSERT(a_nSlot >= 0 && a_nSlot < MAX_RUNEL_ELEMENT);
    return m_RunelElement[a_nSlot];
}

int32_t QXChrParam::GetRunelStone(int32_t a_nSlot) const
{
    ASSERT(a_nSlot >= 0 && a_nSlot < MAX_RUNEL_ELEMENT);
    const int32_t nRunel = m_RunelStone[a_nSlot];
    ASSERT(nRunel >= 0);
    return nRunel;
}

// The value has to fit 16 bits and be 0 or more, since GetRunelStone asserts on a negative stone.
void QXChrParam::SetRunelStone(int32_t a_nSlot, int32_t a_nValue)
{
    ASSERT(a_nSlot >= 0 && a_nSlot < MAX_RUNEL_ELEMENT);
    m_RunelStone[a_nSlot] = static_cast<int16_t>(a_nValue);
}

int32_t QXChrParam::GetAbilitySlot(int32_t a_nSlot) const
{
    ASSERT(a_nSlot >= 0 && a_nSlot < MAX_CHAR_ABILITY_SLOT);
    return m_Ability[a_nSlot];
}

int32_t QXChrParam::IsAbilitySlotEmpty(int32_t a_nSlot) const
{
    ASSERT(a_nSlot >= 0 && a_nSlot < MAX_CHAR_ABILITY_SLOT);
    // Only -1 marks an empty slot; ability 0 counts as filled.
    return m_Ability[a_nSlot] == -1 ? 1 : 0;
}

void QXChrParam::SetAbilitySlot(int32_t a_nSlot, int32_t a_nAbility)
{
    ASSERT(a_nSlot >= 0 && a_nSlot < MAX_CHAR_ABILITY_SLOT);
    m_Ability[a_nSlot] = a_nAbility;
}

// Takes the first empty slot and returns false when there is none. Duplicates are not looked for,
// so an ability added twice fills two slots.
bool QXChrParam::AddAbility(int32_t a_nAbility)
{
    for (int32_t& nSlot : m_Ability) {
        if (nSlot == -1) {
            nSlot = a_nAbility;
            return true;
        }
    }
    return false;
}

// Derives the stones from the element values. Other characters get half of each, rounded toward
// zero, so 7 gives 3. Party characters get about a third, and only for elements among their body
// types; an element of 10 gives 3 and the rest get 0.
void QXChrParam::InitRunelStones()
{
    if (!IsPartyCharacterId(m_ID)) {
        for (int i = 0; i < MAX_RUNEL_ELEMENT; ++i)
            m_RunelStone[i] = static_cast<int16_t>(m_RunelElement[i] / 2);
        return;
    }
    const std::array<int16_t, 5> types = GetBodyTypes();
    for (int i = 0; i < MAX_RUNEL_ELEMENT; ++i) {
        m_RunelStone[i] = 0;
        for (const int16_t nType : types) {
            // Body types count from 1, slots from 0.
            if (nType == i + 1) {
                // Single precision, as the stones of every saved game were computed.
                m_RunelStone[i] = static_cast<int16_t>(static_cast<float>(m_RunelElement[i]) * 0.33f);
                break;
            }
        }
    }
}

// Returns the first fault in the order of the tests, so a record with several faults shows only
// one.
QXChrFault QXChrParam::FindFault() const
{
    for (const int16_t nType : GetBodyTypes()) {
        if (!IsElementType(nType))
            return QXCHR_ELEMENT_TYPE;
    }
    if (m_WTP < 1 || m_WTP > QX_CHAR_WAIT_MAX)
        return QXCHR_WAIT_COUNT;
    const int16_t nHeight = m_Word[QX_CHAR_WORD_HEIGHT];
    if (nHeight < 0 || nHeight >= QX_CHAR_HEIGHT_CLASSES)
        return QXCHR_HEIGHT_CLASS;
    if (m_DropType >= QX_CHAR_DROP_TYPES)
        return QXCHR_DROP_TYPE;
    // The smallest stone decides: if it is not negative, none is.
    if (*std::min_element(std::begin(m_RunelStone), std::end(m_RunelStone)) < 0)
        return QXCHR_RUNEL_STONE;
    if (m_MaxTP < 0 || m_MaxTP > QX_CHAR_STAT_MAX)
        return QXCHR_MAX_TP;
    for (int32_t nStat = 0; nStat < QXSTAT_COUNT; ++nStat) {
        // Held in 64 bits, so a stat too large for 32 bits can be seen as out of range.
        const int64_t nValue = QXChrStatWide(*this, static_cast<QXChrStat>(nStat));
        if (nValue < 0 || nValue > QX_CHAR_STAT_MAX)
            return QXCHR_STAT;
    }
    if (m_ApocalypseGauge < 0)
        return QXCHR_APOCALYPSE;
    return QXCHR_USABLE;
}

// Also names codes that FindFault does not return, such as those for abilities and equipment. A
// value outside the cases falls through to the last text.
const char* QXChrParam::GetFaultName(QXChrFault a_Fault)
{
    switch (a_Fault) {
    case QXCHR_USABLE:
        return "No Error";
    case QXCHR_ELEMENT_TYPE:
        return "Element Type Error";
    case QXCHR_WAIT_COUNT:
        return "Wait Count Error";
    case QXCHR_HEIGHT_CLASS:
        return "Height Class Error";
    case QXCHR_DROP_TYPE:
        return "Drop Type Error";
    case QXCHR_RUNEL_STONE:
        return "Runel Stone Error";
    case QXCHR_MAX_TP:
        return "Max TP Error";
    case QXCHR_STAT:
        return "Stat Error";
    case QXCHR_APOCALYPSE:
        return "Apocalypse Gauge Error";
    case QXCHR_ABILITY:
        return "Ability Error";
    case QXCHR_EQUIPMENT:
        return "Equipment Error";
    case QXCHR_SINGI:
        return "Singi Error";
    case QXCHR_FACE:
        return "Face Error";
    case QXCHR_FOOTSTEPS:
        return "Footstep File Error";
    case QXCHR_MAX_HP:
        return "Max HP Error";
    case QXCHR_BARE_STAT:
        return "Bare Stat Error";
    }
    return "Unknown Error";
}

// Maps a model key to its model number by a scan from the front, so the first row wins if a key
// occurs twice. A missing key is a critical error, and no value is returned after it.
int32_t QXChrParam::FindModel(int32_t a_nKey) const
{
    ASSERT(m_pAdvModel != NULL);
    ASSERT(m_pAdvModel->pModel != NULL);
    for (int32_t i = 0; i < m_pAdvModel->nModel; ++i) {
        if (m_pAdvModel->pModel[i].nKey == a_nKey)
            return m_pAdvModel->pModel[i].nModel;
    }
    ErrorCritical("Not found Model %d\n", a_nKey);
}

bool QXChrParam::EquipItem(int32_t a_nItem)
{
    const QXItemData& item = FindEquipItem(a_nItem);
    const int nSlot = ItemElementSlot(item);
    int32_t nValue = 0;
    // Tested before the first stat changes, so a refused item leaves the character as it was.
    if (nSlot >= 0 && !ElementWithBonus(m_RunelElement[nSlot], item, 1, &nValue))
        return false;
    m_MaxTP = WrapAdd(m_MaxTP, item.nWord[ITEM_WORD_TP]);
    m_HPBase = WrapAdd(m_HPBase, item.nWord[ITEM_WORD_HP_BASE]);
    m_Str = WrapAdd(m_Str, item.nWord[ITEM_WORD_STR]);
    m_AC = WrapAdd(m_AC, item.nWord[ITEM_WORD_AC]);
    m_Int = WrapAdd(m_Int, item.nWord[ITEM_WORD_INT]);
    m_Dex = WrapAdd(m_Dex, item.nWord[ITEM_WORD_DEX]);
    if (nSlot >= 0)
        m_RunelElement[nSlot] = static_cast<int16_t>(nValue);
    return true;
}

bool QXChrParam::UnequipItem(int32_t a_nItem, QXPartyData* a_pParty)
{
    ASSERT(a_pParty != NULL);
    const QXItemData& item = FindEquipItem(a_nItem);
    const int nSlot = ItemElementSlot(item);
    int32_t nValue = 0;
    if (nSlot >= 0 && !ElementWithBonus(m_RunelElement[nSlot], item, -1, &nValue))
        return false;
    m_MaxTP = WrapSub(m_MaxTP, item.nWord[ITEM_WORD_TP]);
    // With TP at 120, a maximum falling from 130 to 100 brings it down to 100. EquipItem has no
    // counterpart: it raises the limit but not the current value.
    if (m_CurTP > m_MaxTP)
        m_CurTP = m_MaxTP;
    m_HPBase = WrapSub(m_HPBase, item.nWord[ITEM_WORD_HP_BASE]);
    if (m_CurHP > m_HPBase)
        m_CurHP = m_HPBase;
    m_Str = WrapSub(m_Str, item.nWord[ITEM_WORD_STR]);
    m_AC = WrapSub(m_AC, item.nWord[ITEM_WORD_AC]);
    m_Int = WrapSub(m_Int, item.nWord[ITEM_WORD_INT]);
    m_Dex = WrapSub(m_Dex, item.nWord[ITEM_WORD_DEX]);
    if (nSlot < 0)
        return true;
    // The stones the new value cannot hold go to the party's pool, as many as it has room for; a
    // value below 0 holds none.
    const int32_t nKeep = std::max(nValue, 0);
    // Example: an element value of 20 loses a bonus of 8 and keeps 12. With 15 stones, 3 are
    // surplus; if the pool has room for 2, those go over and 13 stay with the character.
    if (m_RunelStone[nSlot] > nKeep) {
        const int32_t nGiven =
            static_cast<int32_t>(std::min<int64_t>(m_RunelStone[nSlot] - nKeep, a_pParty->GetPoolRoom(nSlot)));
        a_pParty->AddRunelPool(nSlot, nGiven);
        m_RunelStone[nSlot] = static_cast<int16_t>(m_RunelStone[nSlot] - nGiven);
    }
    m_RunelElement[nSlot] = static_cast<int16_t>(nValue);
    return true;
}

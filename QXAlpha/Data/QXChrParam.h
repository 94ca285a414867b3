// The character record: one of the party's characters or an enemy, with its stats, element values,
// runel stones, abilities and equipment. The data manager owns the listed records; modes copy them
// by value, and a copy shares the model table of the record it came from without owning it.
#pragma once

#include <array>
#include <cstdint>

struct QXPartyData;

constexpr int MAX_RUNEL_ELEMENT = 7;
constexpr int MAX_CHAR_ABILITY_SLOT = 10;
constexpr int MAX_CHAR_EQUIP = 4;
constexpr int MAX_CHAR_WORD = 6;
constexpr int MAX_CHAR_BYTE = 6;
constexpr int QX_CHAR_NAME_SIZE = 100;  // bytes of text; the record keeps one more for the end
constexpr int QX_CHAR_WORD_HEIGHT = 0;  // the m_Word that holds the height class
constexpr int QX_CHAR_WORD_WALK = 2;    // the first of the two m_Word that name footstep files (-1 none)
constexpr int QX_CHAR_HEIGHT_CLASSES = 8;
// A record the game plays keeps within these. Every stat the game shows fits four figures, as the
// battle shows HP ("%4d / %4d"); a battle looks for the next turn round by round, so a character
// waits at most QX_CHAR_WAIT_MAX rounds; a defeated enemy leaves stones by one of the drop types.
constexpr int32_t QX_CHAR_STAT_MAX = 9999;
constexpr int32_t QX_CHAR_WAIT_MAX = 100;
constexpr int32_t QX_CHAR_DROP_TYPES = 6;

// What keeps a character record from being played; QXCHR_USABLE when nothing does.
enum QXChrFault : int32_t {
    QXCHR_USABLE = 0,
    QXCHR_ELEMENT_TYPE,  // a body part bound to something that is neither an element (1 to 7) nor none (0)
    QXCHR_WAIT_COUNT,    // a wait count outside 1 to QX_CHAR_WAIT_MAX
    QXCHR_HEIGHT_CLASS,  // a height class the field has no offset for
    QXCHR_DROP_TYPE,     // a drop type the battle does not know
    QXCHR_RUNEL_STONE,   // fewer runel stones than none
    QXCHR_MAX_TP,        // a max TP outside 0 to QX_CHAR_STAT_MAX; a party character's below 1 too
    QXCHR_STAT,          // a stat the status screen shows outside 0 to QX_CHAR_STAT_MAX
    QXCHR_APOCALYPSE,    // an Apocalypse gauge below empty, or above full
    // What only a party character is held to, with the data manager's tables and the files at hand
    // (the party characters' rule, which saves are loaded by and play keeps):
    QXCHR_ABILITY,    // an ability slot that is neither empty nor an ability with its targeting row
    QXCHR_EQUIPMENT,  // an equipment slot that is neither empty nor an item of the table
    QXCHR_SINGI,      // a Singi that is neither none nor a row of the table
    QXCHR_FACE,       // a talk or turn face that is neither none nor drawn by the files the game has
    QXCHR_FOOTSTEPS,  // a footstep file that is neither none nor a file the game has
    QXCHR_MAX_HP,     // a max HP below 1, as the record stands or bare
    QXCHR_BARE_STAT,  // a stat below 0 bare: with none of its stones and none of its equipment
};

// One key of a character's model table and the model number it stands for.
struct QXAdvModelPair {
    int32_t nKey;
    int32_t nModel;
};

static_assert(sizeof(QXAdvModelPair) == 8, "pairs are read as stored");

// A character's model table ("AmdData\%04d.amd"); pModel is null when nModel is below 1.
struct QXAdvModelData {
    int32_t nModel;
    QXAdvModelPair* pModel;
};

class QXChrParam {
public:
    int32_t GetMaxTP() const { return m_MaxTP; }
    int32_t GetCurTP() const { return m_CurTP; }
    int32_t GetHPBase() const { return m_HPBase; }
    int32_t GetCurHP() const { return m_CurHP; }
    int32_t GetApocalypseGauge() const { return m_ApocalypseGauge; }
    int32_t GetStr() const { return m_Str; }
    int32_t GetAC() const { return m_AC; }
    int32_t GetInt() const { return m_Int; }
    int32_t GetDex() const { return m_Dex; }
    int32_t GetStat9() const { return m_Stat9; }
    int32_t GetStat9B() const { return m_Stat9; }
    int32_t GetStat10() const { return m_Stat10; }
    int16_t GetWTP() const { return static_cast<int16_t>(m_WTP); }

    int32_t GetRunelElement(int32_t a_nSlot) const;
    int32_t GetRunelStone(int32_t a_nSlot) const;
    // Keeps the low 16 bits of the value.
    void SetRunelStone(int32_t a_nSlot, int32_t a_nValue);

    int32_t GetAbilitySlot(int32_t a_nSlot) const;
    int32_t IsAbilitySlotEmpty(int32_t a_nSlot) const;
    void SetAbilitySlot(int32_t a_nSlot, int32_t a_nAbility);
    // Into the first empty slot; with all ten filled nothing changes (false).
    bool AddAbility(int32_t a_nAbility);

    // The element bound to the head, breast, abdomen, arm and leg, in this order.
    std::array<int16_t, 5> GetBodyTypes() const
    {
        return {m_HeadType, m_BreastType, m_AbdomenType, m_ArmType, m_LegType};
    }
    // A new record's runel stones: a party character holds a third of the element value of each
    // element bound to its body, an enemy half of every element value.
    void InitRunelStones();

    // What keeps the record from being played, by its own fields: the body parts bound to elements
    // or none, the wait count, the height class and the drop type in their ranges, no runel stones
    // below none, an Apocalypse gauge not below empty, and the max TP and the stats the status
    // screen shows (QXChrStats.h) from 0 to QX_CHAR_STAT_MAX as the record stands: the battle
    // asserts on the stats, and shows its HP in four figures. Every stat is weighed in 64 bits,
    // before the 32-bit word it is kept in would cut it. What a party character is held to beyond
    // this, with the rows and files it names, is the party characters' rule (QXGameRule.h).
    QXChrFault FindFault() const;
    // The text that names a fault in an error.
    static const char* GetFaultName(QXChrFault a_Fault);

    // Every field of a_rOther but the model table: a record keeps the table it owns or shares.
    void TakeFields(const QXChrParam& a_rOther)
    {
        QXAdvModelData* const pAdvModel = m_pAdvModel;
        *this = a_rOther;
        m_pAdvModel = pAdvModel;
    }

    // The model number of the first pair with the key; a missing key is a critical error.
    int32_t FindModel(int32_t a_nKey) const;

    // Adds the bonuses of an item of the item table: TP, HP base, the four stats and the element
    // value. Current TP and HP and the runel stones stay as they are. False, and nothing changed,
    // when the element value could not take its bonus (it would leave its 16-bit word).
    bool EquipItem(int32_t a_nItem);
    // Takes the same bonuses off. Current TP and HP come down to the new maximum; the runel stones
    // above the new element value go to the party's pool as far as it has room for them, the rest
    // stay. Stones never go below 0. False, and nothing changed, when the element value would leave
    // its word.
    bool UnequipItem(int32_t a_nItem, QXPartyData* a_pParty);

    int32_t m_ID;
    char m_Name[QX_CHAR_NAME_SIZE + 1];
    uint8_t m_DropType;
    int16_t m_nAux;
    int32_t m_MaxTP;
    int32_t m_WTP;
    int32_t m_HPBase;
    int32_t m_ApocalypseGauge;
    int32_t m_Str;
    int32_t m_AC;
    int32_t m_Int;
    int32_t m_Dex;
    int32_t m_Stat8;
    int32_t m_Stat9;
    int32_t m_Stat10;
    int16_t m_nAdvModel;
    int16_t m_TalkFace;
    int16_t m_TurnFace;
    int16_t m_Word[MAX_CHAR_WORD];
    uint8_t m_Bytes[MAX_CHAR_BYTE];
    int16_t m_Word2;
    int16_t m_MaterialKey;
    int16_t m_NewMaterialKey;
    int16_t m_Word3;
    int16_t m_Word4;
    int16_t m_Singi;
    int16_t m_HeadType;
    int16_t m_BreastType;
    int16_t m_AbdomenType;
    int16_t m_ArmType;
    int16_t m_LegType;
    int16_t m_RunelElement[MAX_RUNEL_ELEMENT];
    int16_t m_RunelStone[MAX_RUNEL_ELEMENT];
    int32_t m_Ability[MAX_CHAR_ABILITY_SLOT];
    QXAdvModelData* m_pAdvModel;  // freed by the data manager with the listed record
    int32_t m_Equip[MAX_CHAR_EQUIP];
    int32_t m_CurTP;
    int32_t m_CurHP;
};

// A body-part type: an element 1 to 7, or 0 for none.
inline bool IsElementType(int32_t a_nType)
{
    return a_nType >= 0 && a_nType <= MAX_RUNEL_ELEMENT;
}

// Character ids of the party: 0 to 6 and 20.
bool IsPartyCharacterId(int32_t a_nID);

// The records of the data files exactly as stored: packed, little-endian. Loaders read a whole
// record into one of these and copy it field by field into the in-memory record.
#pragma once

#include <bit>
#include <cstdint>

#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Data/QXDataRows.h"
#include "QXAlpha/Data/QXPartyData.h"

static_assert(std::endian::native == std::endian::little, "data files are read as they are stored");

constexpr int QX_MONSTER_GROUP_SIZE = 8;
constexpr int QX_FRAME_NAME_SIZE = 128;
constexpr int QX_FRAME_DECO_COUNT = 15;
constexpr int QX_FRAME_DECO_WORDS = 10;
constexpr int QX_WINDI_ENTRY_COUNT = 8;

#pragma pack(push, 1)

// The two words in front of every table file: the row count and one that is ignored.
struct QXTableFileHeader {
    int32_t nRow;
    int32_t nUnused;
};

// The character fields that a character file row and a save record both hold, in file order.
struct QXChrFileHead {
    int32_t m_ID;
    char m_Name[QX_CHAR_NAME_SIZE];
    uint8_t m_DropType;
    int16_t m_nAux;
    int32_t m_Stat[11];  // m_MaxTP to m_Stat10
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
    int16_t m_BodyType[5];  // head, breast, abdomen, arm, leg
    int16_t m_RunelElement[MAX_RUNEL_ELEMENT];
    int32_t m_Ability[MAX_CHAR_ABILITY_SLOT];
};

// One row of "CharData\%04d.cha".
struct QXChrFileRow {
    QXChrFileHead Head;
    int32_t m_Equip[MAX_CHAR_EQUIP];
};

// One record of the character block of a save file: the runel stones come before the equipment.
struct QXChrSaveRecord {
    QXChrFileHead Head;
    int16_t m_RunelStone[MAX_RUNEL_ELEMENT];
    int32_t m_Equip[MAX_CHAR_EQUIP];
};

// The character ids of a save file's character block, in their order there.
constexpr int32_t QX_SAVE_CHARACTER_IDS[] = {0, 3, 2, 1, 4, 6, 5, 20};
constexpr int32_t QX_SAVE_CHARACTER_COUNT = 8;

// The character block of a save file: the count, then one record of each party character.
struct QXSaveCharacterBlock {
    int32_t nCount;
    QXChrSaveRecord Record[QX_SAVE_CHARACTER_COUNT];
};

// "Pat\%04d.pat".
struct QXPartyFile {
    int32_t nUnused[3];
    int32_t m_ActorID[MAX_PARTY_MEMBER];
    int32_t m_FldPlayActor;
    int32_t m_BtlActor[MAX_BATTLE_MEMBER];
    int32_t m_Reserved;
    int32_t nSkipped;
    int32_t m_RunelPool[MAX_RUNEL_ELEMENT];
};

// "Mon\%04d.mon".
struct QXMonsterGroupFile {
    int32_t nUnused[3];
    int32_t nMonster[QX_MONSTER_GROUP_SIZE];
};

struct QXTargetRow {
    int32_t nID;
    int32_t nWord[QX_TARGET_WORDS];
};

struct QXAbilityRow {
    int32_t nID;
    char szName[QX_ABILITY_NAME_SIZE];
    int32_t nTarget;
    uint8_t byData[QX_ABILITY_BYTES];
    int32_t ApocalypseAbility;
    char szText[QX_ABILITY_TEXT_SIZE];
};

struct QXItemRow {
    int32_t nID;
    char szName[QX_ITEM_TEXT_SIZE];
    int32_t nWord[QX_ITEM_WORDS];
    char szText[QX_ITEM_TEXT_SIZE];
};

struct QXValueRow {
    int32_t nKey;
    int32_t nValue;
};

struct QXSingiRow {
    int32_t nID;
    char szName[QX_ITEM_TEXT_SIZE];
    int32_t nWord[QX_SINGI_WORDS];
};

struct QXParticleRow {
    int32_t nID;
    int32_t nWord[QX_PARTICLE_WORDS];
};

// One decoration entry of a screen definition; the words are stored in the order
// 0, 1, 2, 5, 6, 7, 8, 3, 4, 9.
struct QXFrameDecoRow {
    uint8_t byUsed;
    uint8_t byData;
    int32_t nWord[QX_FRAME_DECO_WORDS];
};

// "FrameData\%04d.fdi".
struct QXFrameDataFile {
    int32_t nUnused[3];
    char szName[QX_FRAME_NAME_SIZE];
    uint8_t byData;
    int32_t Size[2];
    int32_t Size2[2];
    QXFrameDecoRow Deco[QX_FRAME_DECO_COUNT];
};

// "WinDiData\%04d.wdi": per entry a flag and a colour.
struct QXWinDiFile {
    int32_t nUnused[3];
    uint8_t Entry[QX_WINDI_ENTRY_COUNT][4];
};

#pragma pack(pop)

static_assert(sizeof(QXTableFileHeader) == 8);
static_assert(sizeof(QXChrFileRow) == 267 && sizeof(QXChrSaveRecord) == 281);
static_assert(sizeof(QXSaveCharacterBlock) == 4 + QX_SAVE_CHARACTER_COUNT * sizeof(QXChrSaveRecord));
static_assert(sizeof(QXPartyFile) == 96 && sizeof(QXMonsterGroupFile) == 44);
static_assert(sizeof(QXTargetRow) == 80 && sizeof(QXAbilityRow) == 344 && sizeof(QXItemRow) == 264 &&
              sizeof(QXValueRow) == 8 && sizeof(QXSingiRow) == 164 && sizeof(QXParticleRow) == 80);
static_assert(sizeof(QXFrameDecoRow) == 42 && sizeof(QXFrameDataFile) == 787 && sizeof(QXWinDiFile) == 44);

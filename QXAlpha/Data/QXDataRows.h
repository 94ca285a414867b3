// Rows of the read-only game tables as the data manager holds them. Each row starts with its id
// (the value table with its key); lookups scan from the first row and the first match wins.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int QX_TARGET_WORDS = 19;
constexpr int QX_ABILITY_NAME_SIZE = 64;
constexpr int QX_ABILITY_BYTES = 12;
constexpr int QX_ABILITY_TEXT_SIZE = 256;
constexpr int QX_ITEM_TEXT_SIZE = 100;  // bytes in the file; the row keeps one more for the end
constexpr int QX_ITEM_WORDS = 15;
constexpr int QX_SINGI_WORDS = 15;
constexpr int QX_PARTICLE_WORDS = 19;

// Item words with a meaning here (the field menu and the battle read the rest).
enum {
    ITEM_WORD_TP = 3,
    ITEM_WORD_HP_BASE = 4,
    ITEM_WORD_STR = 5,
    ITEM_WORD_AC = 6,
    ITEM_WORD_INT = 7,
    ITEM_WORD_DEX = 8,
    ITEM_WORD_ELEMENT = 12,  // 0 = none, else 1 to 7
    ITEM_WORD_ELEMENT_BONUS = 13,
};

// Singi words with a meaning for the field event that applies a Singi.
enum {
    SINGI_WORD_MATERIAL_KEY = 0,
    SINGI_WORD_CHILD_RUNEL1 = 3,  // the ids of the two rows it can become, -1 none
    SINGI_WORD_CHILD_RUNEL2 = 4,
    SINGI_WORD_ABILITY = 5,  // 5, 6 and 7
    SINGI_WORD_HP_BASE = 8,  // 8 to 12: HP base, attack, defence, intellect, agility
    SINGI_WORD_SOKSUNG = 13,
    SINGI_WORD_ELEMENT_BONUS = 14,
};

struct QXTargetData {
    int32_t nID;
    int32_t nWord[QX_TARGET_WORDS];  // the battle reads word 3 (target type), 6 and 7
};

// The name and the text are not terminated when they fill their field: bound them by its width.
struct QXAbilityData {
    int32_t nID;
    char szName[QX_ABILITY_NAME_SIZE];
    int32_t nTarget;  // a targeting id
    uint8_t byData[QX_ABILITY_BYTES];
    int32_t ApocalypseAbility;  // -1 = none
    char szText[QX_ABILITY_TEXT_SIZE];
};

struct QXItemData {
    int32_t nID;
    char szName[QX_ITEM_TEXT_SIZE + 1];
    int32_t nWord[QX_ITEM_WORDS];
    char szText[QX_ITEM_TEXT_SIZE + 1];
};

struct QXValueData {
    int32_t nKey;
    int32_t nValue;
};

struct QXSingiData {
    int32_t nID;
    char szName[QX_ITEM_TEXT_SIZE + 1];
    int32_t nWord[QX_SINGI_WORDS];
};

// Particle settings of one battle effect object.
struct QXParticleData {
    int32_t nID;
    int32_t nWord[QX_PARTICLE_WORDS];
};

static_assert(sizeof(QXTargetData) == 80 && sizeof(QXAbilityData) == 344 && sizeof(QXItemData) == 272 &&
              sizeof(QXValueData) == 8 && sizeof(QXSingiData) == 168 && sizeof(QXParticleData) == 80);
static_assert(offsetof(QXAbilityData, ApocalypseAbility) == 84 && offsetof(QXItemData, nWord) == 108 &&
              offsetof(QXItemData, szText) == 168);

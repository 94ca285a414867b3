// The words of the targeting rows that battle characters read, numbered from the row's start (the
// id is word 0), and the value-table keys of their rules.
#pragma once

#include <cstdint>

#include "QXAlpha/Data/QXDataRows.h"

enum : int32_t {
    QX_TARGET_WORD_TYPE = 3,   // 0 physical, 1 and 2 scaled, 3 fixed recovery
    QX_TARGET_WORD_VALUE = 6,  // a percentage or a fixed amount
    QX_TARGET_WORD_VALUE2 = 7,
    QX_TARGET_WORD_SCRIPT = 8,  // the effect script the ability plays
    QX_TARGET_WORD_USE_TP = 9,  // actions of TP, 0 to 3
};

// Value-table keys.
enum : int32_t {
    QXV_MIN_DAMAGE = 38,
    QXV_DROP_TWO = 49,
    QXV_DROP_ONE = 50,
    QXV_DROP_RARE = 51,
    QXV_DROP_RANDOM = 52,
    QXV_DROP_FIVE = 53,
};

inline int32_t QXTargetWord(const QXTargetData& a_rRow, int32_t a_nWord)
{
    return a_rRow.nWord[a_nWord - 1];
}

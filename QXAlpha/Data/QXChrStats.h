// The stats a character's record gives, shown on the status screen and fought with in the battle:
// each base stat with the runel stones of the element bound to its body part. The stones are what
// the player moves on the runel panel; the element values only bound them. The record's fields come
// from data files, so a result wraps as a 32-bit word instead of overflowing.
#pragma once

#include <cstdint>

class QXChrParam;

// The stones of the element a body part is bound to; a part bound to none (0) holds none.
int32_t QXBodyStones(const QXChrParam& a_rPrm, int16_t a_nType);

// (HP base + stones of the breast) x 5.
int32_t QXChrMaxHP(const QXChrParam& a_rPrm);
// (Str + stones of the arm) + 2 x (Int + stones of the head).
int32_t QXChrMagicPower(const QXChrParam& a_rPrm);
// (Str + stones of the arm) x 3.
int32_t QXChrStrength(const QXChrParam& a_rPrm);
// (AC + stones of the abdomen) x 2.
int32_t QXChrArmour(const QXChrParam& a_rPrm);
// Dex + stones of the leg.
int32_t QXChrDexterity(const QXChrParam& a_rPrm);

// The same five stats in 64 bits, before the 32-bit word cuts them: what the check of a record
// weighs.
enum QXChrStat : int32_t {
    QXSTAT_MAX_HP,
    QXSTAT_MAGIC_POWER,
    QXSTAT_STRENGTH,
    QXSTAT_ARMOUR,
    QXSTAT_DEXTERITY,
    QXSTAT_COUNT,
};
int64_t QXChrStatWide(const QXChrParam& a_rPrm, QXChrStat a_Stat);

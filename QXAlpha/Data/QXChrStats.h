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

// What a stat is made of, in 64 bits: the base stats and the stones of the elements bound to the
// head, breast, abdomen, arm and leg. The record's own (QXChrBasesOf), or other bases and stones
// for a record the character could come to.
struct QXChrBases {
    int64_t nHPBase = 0;
    int64_t nStr = 0;
    int64_t nAC = 0;
    int64_t nInt = 0;
    int64_t nDex = 0;
    int64_t nStones[5] = {};  // head, breast, abdomen, arm, leg
};
QXChrBases QXChrBasesOf(const QXChrParam& a_rPrm);
int64_t QXChrStatOf(const QXChrBases& a_rBases, QXChrStat a_Stat);

/*
 * Computes the five shown stats in two steps: QXChrBasesOf gathers bases and bound stones from a
 * record, and QXChrStatOf applies the formula. The 32-bit functions and the 64-bit QXChrStatWide
 * share that path, so what is checked and what is played cannot drift apart.
 */
#include "QXAlpha/Data/QXChrStats.h"

#include <cstddef>

#include "QXAlpha/Data/QXChrParam.h"

namespace {

// Sums and products in 64 bits, cut to the 32-bit word the stat is kept in.
int32_t Word(int64_t a_nValue)
{
    // Keeps the low 32 bits: an HP base of 429496730 without stones gives 2147483650, which
    // becomes -2147483646.
    return static_cast<int32_t>(static_cast<uint32_t>(a_nValue));
}

}  // namespace

int32_t QXBodyStones(const QXChrParam& a_rPrm, int16_t a_nType)
{
    // Types count from 1 and stone slots from 0, so type 7 reads slot 6. Types outside 1 to 7 give
    // 0 rather than an index out of range.
    if (a_nType < 1 || a_nType > MAX_RUNEL_ELEMENT)
        return 0;
    return a_rPrm.GetRunelStone(a_nType - 1);
}

QXChrBases QXChrBasesOf(const QXChrParam& a_rPrm)
{
    QXChrBases bases;
    bases.nHPBase = a_rPrm.GetHPBase();
    bases.nStr = a_rPrm.GetStr();
    bases.nAC = a_rPrm.GetAC();
    bases.nInt = a_rPrm.GetInt();
    bases.nDex = a_rPrm.GetDex();
    const std::array<int16_t, 5> types = a_rPrm.GetBodyTypes();
    for (std::size_t i = 0; i < types.size(); ++i)
        bases.nStones[i] = QXBodyStones(a_rPrm, types[i]);
    return bases;
}

int64_t QXChrStatOf(const QXChrBases& a_rBases, QXChrStat a_Stat)
{
    // These indexes must follow the order of GetBodyTypes, by which nStones is filled.
    enum { kHead, kBreast, kAbdomen, kArm, kLeg };
    const int64_t* s = a_rBases.nStones;
    switch (a_Stat) {
    case QXSTAT_MAX_HP:
        // HP base 100 with 20 breast stones gives 600.
        return (a_rBases.nHPBase + s[kBreast]) * 5;
    case QXSTAT_MAGIC_POWER:
        return (a_rBases.nStr + s[kArm]) + 2 * (a_rBases.nInt + s[kHead]);
    case QXSTAT_STRENGTH:
        return (a_rBases.nStr + s[kArm]) * 3;
    case QXSTAT_ARMOUR:
        return (a_rBases.nAC + s[kAbdomen]) * 2;
    case QXSTAT_DEXTERITY:
    default:
        return a_rBases.nDex + s[kLeg];
    }
}

int64_t QXChrStatWide(const QXChrParam& a_rPrm, QXChrStat a_Stat)
{
    return QXChrStatOf(QXChrBasesOf(a_rPrm), a_Stat);
}

int32_t QXChrMaxHP(const QXChrParam& a_rPrm)
{
    return Word(QXChrStatWide(a_rPrm, QXSTAT_MAX_HP));
}

int32_t QXChrMagicPower(const QXChrParam& a_rPrm)
{
    return Word(QXChrStatWide(a_rPrm, QXSTAT_MAGIC_POWER));
}

int32_t QXChrStrength(const QXChrParam& a_rPrm)
{
    return Word(QXChrStatWide(a_rPrm, QXSTAT_STRENGTH));
}

int32_t QXChrArmour(const QXChrParam& a_rPrm)
{
    return Word(QXChrStatWide(a_rPrm, QXSTAT_ARMOUR));
}

int32_t QXChrDexterity(const QXChrParam& a_rPrm)
{
    return Word(QXChrStatWide(a_rPrm, QXSTAT_DEXTERITY));
}

#include "QXAlpha/Data/QXChrStats.h"

#include "QXAlpha/Data/QXChrParam.h"

namespace {

// Sums and products in 64 bits, cut to the 32-bit word the stat is kept in.
int32_t Word(int64_t a_nValue)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a_nValue));
}

int64_t WithStones(int32_t a_nBase, const QXChrParam& a_rPrm, int16_t a_nType)
{
    return static_cast<int64_t>(a_nBase) + QXBodyStones(a_rPrm, a_nType);
}

}  // namespace

int32_t QXBodyStones(const QXChrParam& a_rPrm, int16_t a_nType)
{
    if (a_nType < 1 || a_nType > MAX_RUNEL_ELEMENT)
        return 0;
    return a_rPrm.GetRunelStone(a_nType - 1);
}

int64_t QXChrStatWide(const QXChrParam& a_rPrm, QXChrStat a_Stat)
{
    switch (a_Stat) {
    case QXSTAT_MAX_HP:
        return WithStones(a_rPrm.GetHPBase(), a_rPrm, a_rPrm.m_BreastType) * 5;
    case QXSTAT_MAGIC_POWER:
        return WithStones(a_rPrm.GetStr(), a_rPrm, a_rPrm.m_ArmType) +
               2 * WithStones(a_rPrm.GetInt(), a_rPrm, a_rPrm.m_HeadType);
    case QXSTAT_STRENGTH:
        return WithStones(a_rPrm.GetStr(), a_rPrm, a_rPrm.m_ArmType) * 3;
    case QXSTAT_ARMOUR:
        return WithStones(a_rPrm.GetAC(), a_rPrm, a_rPrm.m_AbdomenType) * 2;
    case QXSTAT_DEXTERITY:
    default:
        return WithStones(a_rPrm.GetDex(), a_rPrm, a_rPrm.m_LegType);
    }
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

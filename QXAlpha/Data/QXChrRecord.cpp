/*
 * Converts a character between its in-memory record and the packed head, and reports a record that
 * cannot be played. QXCopyChrHead and QXStoreChrHead mirror each other, so a stored field added to
 * one has to be added to the other, in the same slot. QXSavedChr lays a save over a listed record
 * by means of the first. QXCheckChrRecord changes nothing: it turns the result of FindFault into
 * the text of a critical error.
 */
#include "QXAlpha/Data/QXChrRecord.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "QXAlpha/Kernel/System/QXError.h"

namespace {

// m_MaxTP to m_Stat10, in their stored order.
constexpr int32_t QXChrParam::*kStats[] = {
    &QXChrParam::m_MaxTP, &QXChrParam::m_WTP,   &QXChrParam::m_HPBase, &QXChrParam::m_ApocalypseGauge,
    &QXChrParam::m_Str,   &QXChrParam::m_AC,    &QXChrParam::m_Int,    &QXChrParam::m_Dex,
    &QXChrParam::m_Stat8, &QXChrParam::m_Stat9, &QXChrParam::m_Stat10,
};
// Both copies loop over kStats and index m_Stat with the same number, so a differing length would
// leave stats uncopied or run past the packed array. The order of the entries is not checked here.
static_assert(std::size(kStats) == std::size(QXChrFileHead{}.m_Stat));

}  // namespace

// The id stays untouched so that a save can be laid over a listed record; a loader that makes a
// new record sets m_ID itself.
void QXCopyChrHead(QXChrParam& a_Prm, const QXChrFileHead& a_Head)
{
    // The packed name may fill all 100 bytes without a terminator, so the size comes from the
    // packed side and byte 100 of the record must already hold the end, or be set by the caller.
    std::memcpy(a_Prm.m_Name, a_Head.m_Name, sizeof(a_Head.m_Name));
    a_Prm.m_DropType = a_Head.m_DropType;
    a_Prm.m_nAux = a_Head.m_nAux;
    for (size_t i = 0; i < std::size(kStats); ++i)
        a_Prm.*kStats[i] = a_Head.m_Stat[i];
    a_Prm.m_nAdvModel = a_Head.m_nAdvModel;
    a_Prm.m_TalkFace = a_Head.m_TalkFace;
    a_Prm.m_TurnFace = a_Head.m_TurnFace;
    std::memcpy(a_Prm.m_Word, a_Head.m_Word, sizeof(a_Prm.m_Word));
    std::memcpy(a_Prm.m_Bytes, a_Head.m_Bytes, sizeof(a_Prm.m_Bytes));
    a_Prm.m_Word2 = a_Head.m_Word2;
    a_Prm.m_MaterialKey = a_Head.m_MaterialKey;
    a_Prm.m_NewMaterialKey = a_Head.m_NewMaterialKey;
    a_Prm.m_Word3 = a_Head.m_Word3;
    a_Prm.m_Word4 = a_Head.m_Word4;
    a_Prm.m_Singi = a_Head.m_Singi;
    // The packed array is ordered head, breast, abdomen, arm, leg, the order in which GetBodyTypes
    // hands the types back for storing.
    a_Prm.m_HeadType = a_Head.m_BodyType[0];
    a_Prm.m_BreastType = a_Head.m_BodyType[1];
    a_Prm.m_AbdomenType = a_Head.m_BodyType[2];
    a_Prm.m_ArmType = a_Head.m_BodyType[3];
    a_Prm.m_LegType = a_Head.m_BodyType[4];
    std::memcpy(a_Prm.m_RunelElement, a_Head.m_RunelElement, sizeof(a_Prm.m_RunelElement));
    std::memcpy(a_Prm.m_Ability, a_Head.m_Ability, sizeof(a_Prm.m_Ability));
}

void QXStoreChrHead(QXChrFileHead& a_Head, const QXChrParam& a_Prm)
{
    a_Head.m_ID = a_Prm.m_ID;
    std::memcpy(a_Head.m_Name, a_Prm.m_Name, sizeof(a_Head.m_Name));
    a_Head.m_DropType = a_Prm.m_DropType;
    a_Head.m_nAux = a_Prm.m_nAux;
    for (size_t i = 0; i < std::size(kStats); ++i)
        a_Head.m_Stat[i] = a_Prm.*kStats[i];
    a_Head.m_nAdvModel = a_Prm.m_nAdvModel;
    a_Head.m_TalkFace = a_Prm.m_TalkFace;
    a_Head.m_TurnFace = a_Prm.m_TurnFace;
    std::memcpy(a_Head.m_Word, a_Prm.m_Word, sizeof(a_Prm.m_Word));
    std::memcpy(a_Head.m_Bytes, a_Prm.m_Bytes, sizeof(a_Prm.m_Bytes));
    a_Head.m_Word2 = a_Prm.m_Word2;
    a_Head.m_MaterialKey = a_Prm.m_MaterialKey;
    a_Head.m_NewMaterialKey = a_Prm.m_NewMaterialKey;
    a_Head.m_Word3 = a_Prm.m_Word3;
    a_Head.m_Word4 = a_Prm.m_Word4;
    a_Head.m_Singi = a_Prm.m_Singi;
    const std::array<int16_t, 5> types = a_Prm.GetBodyTypes();
    for (size_t i = 0; i < types.size(); ++i)
        a_Head.m_BodyType[i] = types[i];
    std::memcpy(a_Head.m_RunelElement, a_Prm.m_RunelElement, sizeof(a_Prm.m_RunelElement));
    std::memcpy(a_Head.m_Ability, a_Prm.m_Ability, sizeof(a_Prm.m_Ability));
}

QXChrParam QXSavedChr(const QXChrParam& a_rListed, const QXChrSaveRecord& a_rRecord)
{
    // Starting from the listed record supplies what the save's head does not give: the id, the
    // name's last byte and the shared model table.
    QXChrParam prm = a_rListed;
    QXCopyChrHead(prm, a_rRecord.Head);
    std::memcpy(prm.m_RunelStone, a_rRecord.m_RunelStone, sizeof(prm.m_RunelStone));
    std::memcpy(prm.m_Equip, a_rRecord.m_Equip, sizeof(prm.m_Equip));
    // Current values are not in the save record, so they are filled from the maxima just copied;
    // done before QXCopyChrHead they would take the listed record's maxima instead.
    prm.m_CurTP = prm.m_MaxTP;
    prm.m_CurHP = prm.m_HPBase;
    return prm;
}

void QXCheckChrRecord(const QXChrParam& a_rPrm, const CFILE* a_pFile)
{
    const QXChrFault fault = a_rPrm.FindFault();
    if (fault == QXCHR_USABLE)
        return;
    // The fault's name, and the values it was found in.
    char szValues[160] = "";
    // Only faults with a plain number to show add values; the others leave szValues empty and are
    // reported by name alone. A wait count of 101 adds " (101)".
    switch (fault) {
    case QXCHR_WAIT_COUNT:
        std::snprintf(szValues, sizeof(szValues), " (%d)", a_rPrm.m_WTP);
        break;
    case QXCHR_HEIGHT_CLASS:
        std::snprintf(szValues, sizeof(szValues), " (%d)", a_rPrm.m_Word[QX_CHAR_WORD_HEIGHT]);
        break;
    case QXCHR_DROP_TYPE:
        std::snprintf(szValues, sizeof(szValues), " (%d)", a_rPrm.m_DropType);
        break;
    case QXCHR_MAX_TP:
        std::snprintf(szValues, sizeof(szValues), " (%d)", a_rPrm.m_MaxTP);
        break;
    case QXCHR_APOCALYPSE:
        std::snprintf(szValues, sizeof(szValues), " (%d)", a_rPrm.m_ApocalypseGauge);
        break;
    case QXCHR_STAT:
        // The shown stats are computed from these five bases, so the bases are printed rather than
        // the results. With five numbers of up to 11 characters the text takes 89 characters at
        // most, which fits the buffer.
        std::snprintf(szValues, sizeof(szValues), " (HP base %d, Str %d, AC %d, Int %d, Dex %d)", a_rPrm.m_HPBase,
                      a_rPrm.m_Str, a_rPrm.m_AC, a_rPrm.m_Int, a_rPrm.m_Dex);
        break;
    default:
        break;
    }
    ErrorCritical("[%s] Character %d %s%s", a_pFile->szName, a_rPrm.m_ID, QXChrParam::GetFaultName(fault), szValues);
}

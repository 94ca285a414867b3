#include "QXAlpha/Data/QXChrRecord.h"

#include <cstring>
#include <iterator>
#include <type_traits>

#include "QXAlpha/Kernel/System/QXError.h"

namespace {

// m_MaxTP to m_Stat10, in their stored order.
constexpr int32_t QXChrParam::*kStats[] = {
    &QXChrParam::m_MaxTP, &QXChrParam::m_WTP,   &QXChrParam::m_HPBase, &QXChrParam::m_ApocalypseGauge,
    &QXChrParam::m_Str,   &QXChrParam::m_AC,    &QXChrParam::m_Int,    &QXChrParam::m_Dex,
    &QXChrParam::m_Stat8, &QXChrParam::m_Stat9, &QXChrParam::m_Stat10,
};
static_assert(std::size(kStats) == std::size(QXChrFileHead{}.m_Stat));
constexpr size_t kWTP = 1;
static_assert(kStats[kWTP] == &QXChrParam::m_WTP);

}  // namespace

void QXCopyChrHead(QXChrParam& a_Prm, const QXChrFileHead& a_Head)
{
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

void QXCheckChrHead(const QXChrFileHead& a_Head, const CFILE* a_pFile)
{
    // By index: the packed record's fields cannot be bound to references.
    for (size_t i = 0; i < std::extent_v<decltype(QXChrFileHead::m_BodyType)>; ++i) {
        if (!IsElementType(a_Head.m_BodyType[i]))
            ErrorCritical("[%s] Character %d Element Type Error", a_pFile->szName, a_Head.m_ID);
    }
    if (a_Head.m_Stat[kWTP] <= 0)
        ErrorCritical("[%s] Character %d Wait Count Error (%d)", a_pFile->szName, a_Head.m_ID, a_Head.m_Stat[kWTP]);
    const int16_t nHeight = a_Head.m_Word[QX_CHAR_WORD_HEIGHT];
    if (nHeight < 0 || nHeight >= QX_CHAR_HEIGHT_CLASSES)
        ErrorCritical("[%s] Character %d Height Class Error (%d)", a_pFile->szName, a_Head.m_ID, nHeight);
}

/*
 * Loads the fonts of both sets and the two colour tables at construction, then measures, colours
 * and draws text from them. Calls that name a set reach it through GetFontSet, which asserts the
 * index, and DrawText takes the current set the same way. The colour is kept in the set, so it is
 * chosen before drawing and holds for later texts of that set until it is replaced.
 */
#include "QXAlpha/Engine/Text/QXFontSystem.h"

#include <cstdio>
#include <string>

#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kColorTableNumber[2] = {3, 4};

std::string FontPath(const char* a_szFormat, int a_nSet)
{
    char szPath[ORV_MAX_PATH];
    std::snprintf(szPath, sizeof(szPath), a_szFormat, a_nSet);
    return szPath;
}

}  // namespace

QXFontSystem::QXFontSystem() : m_nCurrentSet(0)
{
    for (int n = 0; n < NUM_FONT_SET; ++n) {
        QXFontSet& set = m_FontSet[n];
        set.LoadEngFont(FontPath("Font\\Eng%d.dat", n).c_str());
        set.LoadKorFont(FontPath("Font\\Kor%d.dat", n).c_str());
        set.LoadChiFont(FontPath("Font\\Chi%d.dat", n).c_str());
        // Has to follow the three loads, because the height is taken from the cell sizes of the
        // fonts present.
        set.UpdateLineHeight();
        set.SetColor(255, 255, 255);
    }
    for (int n = 0; n < 2; ++n)
        m_ColorTable[n].Load(kColorTableNumber[n]);
}

QXFontSystem::~QXFontSystem() = default;

QXFontSet* QXFontSystem::GetFontSet(int32_t a_nFontSet)
{
    ASSERT(a_nFontSet >= 0 && a_nFontSet < NUM_FONT_SET);
    return &m_FontSet[a_nFontSet];
}

void QXFontSystem::SetColorIndexOf(int32_t a_nFontSet, int32_t a_nIndex)
{
    // Index 18 gives table 1, entry 2. Index -1 would give table 0 and entry -1, since C++
    // division truncates toward zero, so the sign needs its own test below.
    const int32_t nTable = a_nIndex / 16;
    const int32_t nEntry = a_nIndex % 16;
    if (a_nIndex < 0 || nTable >= 2 || nEntry >= QX_WINDI_ENTRIES)
        return;
    const uint8_t* pColor = m_ColorTable[nTable].GetEntry(nEntry);
    GetFontSet(a_nFontSet)->SetColor(pColor[0], pColor[1], pColor[2]);
}

void QXFontSystem::SetColorOf(int32_t a_nFontSet, int32_t a_nRed, int32_t a_nGreen, int32_t a_nBlue)
{
    GetFontSet(a_nFontSet)->SetColor(a_nRed, a_nGreen, a_nBlue);
}

QXSize QXFontSystem::GetTextSizeOf(int32_t a_nFontSet, const char* a_szString)
{
    const QXFontSet* pData = GetFontSet(a_nFontSet);
    ASSERT(pData != NULL);
    return QXSize(pData->GetTextWidth(a_szString), pData->GetLineHeight());
}

QXSize QXFontSystem::GetTextSizeFixedOf(int32_t a_nFontSet, const char* a_szString)
{
    const QXFontSet* pData = GetFontSet(a_nFontSet);
    ASSERT(pData != NULL);
    return QXSize(pData->GetTextWidthFixed(a_szString), pData->GetLineHeight());
}

int QXFontSystem::DrawText(const char* a_szString, uint32_t* a_pBuffer, int32_t a_nPitch)
{
    return GetCurrentSet()->DrawText(a_szString, a_pBuffer, a_nPitch);
}

int QXFontSystem::GetCharLength(const char* a_pChar)
{
    return QXFontSet::IsLeadByte(static_cast<uint8_t>(a_pChar[0])) && a_pChar[1] != '\0' ? 2 : 1;
}

// The bitmap font system: two font sets, each an English, a Korean and a Chinese font, and two
// colour tables a text colour can be chosen from by number. The object manager owns the one
// instance; all text the game shows is measured and drawn through it.
#pragma once

#include <cstdint>

#include "QXAlpha/Data/QXWinDiData.h"
#include "QXAlpha/Engine/Text/QXFontSet.h"
#include "QXAlpha/Kernel/Base/QXSize.h"

constexpr int NUM_FONT_SET = 2;

class QXFontSystem {
public:
    // Reads "Font\Eng%d.dat", "Font\Kor%d.dat" and "Font\Chi%d.dat" for both sets (set 1 too,
    // though nothing selects it), with white text; colour tables 3 and 4; set 0 current.
    QXFontSystem();
    virtual ~QXFontSystem();
    QXFontSystem(const QXFontSystem&) = delete;
    QXFontSystem& operator=(const QXFontSystem&) = delete;

    // Not checked here: the sets are reached through GetFontSet, which is.
    void SetFontSet(int32_t a_nFontSet) { m_nCurrentSet = a_nFontSet; }
    QXFontSet* GetCurrentSet() { return GetFontSet(m_nCurrentSet); }
    QXFontSet* GetFontSet(int32_t a_nFontSet);

    // Colour index i is entry i mod 16 of table i div 16; an index naming no entry (outside 0 to 7
    // and 16 to 23) leaves the colour as it is.
    void SetColorIndexOf(int32_t a_nFontSet, int32_t a_nIndex);
    void SetColorIndex(int32_t a_nIndex) { SetColorIndexOf(m_nCurrentSet, a_nIndex); }
    void SetColorOf(int32_t a_nFontSet, int32_t a_nRed, int32_t a_nGreen, int32_t a_nBlue);
    void SetColor(int32_t a_nRed, int32_t a_nGreen, int32_t a_nBlue)
    {
        SetColorOf(m_nCurrentSet, a_nRed, a_nGreen, a_nBlue);
    }

    // (proportional width, line height) and (fixed width, line height).
    QXSize GetTextSizeOf(int32_t a_nFontSet, const char* a_szString);
    QXSize GetTextSize(const char* a_szString) { return GetTextSizeOf(m_nCurrentSet, a_szString); }
    QXSize GetTextSizeFixedOf(int32_t a_nFontSet, const char* a_szString);
    QXSize GetTextSizeFixed(const char* a_szString) { return GetTextSizeFixedOf(m_nCurrentSet, a_szString); }
    // Into a buffer of a_nPitch x line height pixels with the current set; returns 1.
    int DrawText(const char* a_szString, uint32_t* a_pBuffer, int32_t a_nPitch);

    // 2 for a lead byte (0xA4 and above) followed by a byte, else 1: a lead byte that ends the
    // string is one byte, so a walk never steps over the terminator.
    static int GetCharLength(const char* a_pChar);

private:
    int32_t m_nCurrentSet;
    QXFontSet m_FontSet[NUM_FONT_SET];
    QXWinDiData m_ColorTable[2];
};

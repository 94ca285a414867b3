// The sprite frames' palette and run-length code.
#include "QXAlpha/Engine/Objects/QXObs2Obj.h"

#include <cstring>

// Palette entries are three bytes each: bytes 10, 20, 30 become 0xFF1E140A, or 0x001E140A at the
// key index, which keeps its colour and loses only its alpha.
void BuildPalette32(uint32_t* a_pOut, const uint8_t* a_pPalette, uint8_t a_nKey)
{
    if (a_pPalette == nullptr)
        return;
    for (int i = 0; i < 256; ++i) {
        const uint8_t* p = a_pPalette + 3 * i;
        const uint32_t nAlpha = i == a_nKey ? 0u : 255u;
        a_pOut[i] = nAlpha << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    }
}

std::unique_ptr<uint32_t[]> DecodeRleSprite(const uint8_t* a_pData, uint32_t a_nSize, int32_t a_nWidth,
                                            int32_t a_nHeight, int32_t a_nPitch, int16_t a_nRun, uint8_t /*a_nKey*/,
                                            const uint32_t* a_pPalette)
{
    if (a_nWidth <= 0 || a_nHeight <= 0)
        return nullptr;
    const uint32_t nPixels = static_cast<uint32_t>(a_nWidth) * static_cast<uint32_t>(a_nHeight);
    auto pOut = std::make_unique<uint32_t[]>(nPixels);  // zero: transparent black
    // With width 4 and pitch 10 the gap is 6: a skip of 9 from column 2 reaches the row end after
    // two steps, drops to 3, and its third step ends at column 1 of the next row.
    const auto nGap = static_cast<uint16_t>(a_nPitch - a_nWidth);
    const auto nWidth = static_cast<uint32_t>(a_nWidth);
    uint32_t i = 0;
    uint32_t j = 0;
    bool bWrap = false;
    for (int32_t r = 0; r < a_nRun; ++r) {
        // The order matters: the subtraction is unsigned and would wrap if j were past the end.
        if (j > a_nSize || a_nSize - j < 4)
            return nullptr;
        uint16_t nSkip = static_cast<uint16_t>(a_pData[j] | a_pData[j + 1] << 8);
        const uint32_t nGroups = a_pData[j + 2];
        const uint32_t nSingles = a_pData[j + 3];
        j += 4;
        // The skip counts the gap at the end of every row of the cutting surface; a run that
        // ended at a row end left that gap to this skip.
        for (uint16_t n = 0; n < nSkip; ++n) {
            if (bWrap) {
                nSkip = static_cast<uint16_t>(nSkip - nGap);
                bWrap = false;
                // Here n is 0, so a skip of exactly the gap leaves i at the start of the new row,
                // and a longer one makes its first step.
                if (n != nSkip)
                    ++i;
            } else {
                ++i;
                if (i % nWidth == 0)
                    nSkip = static_cast<uint16_t>(nSkip - nGap);
            }
            // Equality is allowed, as a skip may end just behind the last pixel.
            if (i > nPixels)
                return nullptr;
        }
        const uint32_t nCount = 4 * nGroups + nSingles;
        // Neither difference can wrap, because i and j were checked above; 2 groups and 3 singles
        // make 11 pixels, one coded byte each.
        if (nCount > nPixels - i || nCount > a_nSize - j)
            return nullptr;
        for (uint32_t k = 0; k < nCount; ++k)
            pOut[i++] = a_pPalette[a_pData[j++]];
        if (nCount != 0 && i % nWidth == 0)
            bWrap = true;
    }
    return pOut;
}

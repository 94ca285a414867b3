/*
 * Stores the colour table of a picture, with the range check on each access made here so that
 * callers may pass an unchecked index.
 */
#include "platform/cimage/CImagePalette.h"

#include <algorithm>

// The size is clamped to 0..256 before the cast, so a negative one gives an empty palette.
CImagePalette::CImagePalette(int a_nSize) : m_Entries(static_cast<size_t>(std::clamp(a_nSize, 0, 256)), Entry{0, 0, 0})
{}

bool CImagePalette::GetRGB(int a_nIndex, uint8_t* a_pRed, uint8_t* a_pGreen, uint8_t* a_pBlue) const
{
    if (a_nIndex < 0 || a_nIndex >= GetSize())
        return false;
    const Entry& entry = m_Entries[static_cast<size_t>(a_nIndex)];
    *a_pRed = entry.r;
    *a_pGreen = entry.g;
    *a_pBlue = entry.b;
    return true;
}

bool CImagePalette::SetRGB(int a_nIndex, uint8_t a_nRed, uint8_t a_nGreen, uint8_t a_nBlue)
{
    if (a_nIndex < 0 || a_nIndex >= GetSize())
        return false;
    m_Entries[static_cast<size_t>(a_nIndex)] = Entry{a_nRed, a_nGreen, a_nBlue};
    return true;
}

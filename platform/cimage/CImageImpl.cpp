/*
 * Holds a picture's pixels, palette and colour masks, and does the size arithmetic for them.
 * Create is the gate: it clears the old picture, checks the size through RowBytes, then allocates
 * zeroed rows and a palette where the depth needs one. TakeOver moves a finished picture between
 * objects, and GetPixelRGB turns any supported depth into 8-bit colour. The pixel vector being
 * non-empty is what marks a picture as present.
 */
#include "platform/cimage/CImageImpl.h"

#include <utility>

CImageImpl::~CImageImpl() = default;

int CImageImpl::ReadFile(CFILE*)
{
    return 0;
}
int CImageImpl::SaveFile(CFILE*)
{
    return 0;
}
int CImageImpl::ReadFile(const char*)
{
    return 0;
}
int CImageImpl::SaveFile(const char*)
{
    return 0;
}

uint64_t CImageImpl::RowBytes(int64_t a_nWidth, int a_nDepth)
{
    switch (a_nDepth) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return 0;
    }
    if (a_nWidth <= 0 || a_nWidth > CIMAGE_MAX_SIDE)
        return 0;
    // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes.
    return (static_cast<uint64_t>(a_nWidth) * static_cast<uint64_t>(a_nDepth) + 31) / 32 * 4;
}

bool CImageImpl::Create(int32_t a_nWidth, int32_t a_nHeight, int a_nDepth)
{
    // Clearing before the checks means a refused size also loses the old picture.
    Clear();
    const uint64_t nRow = RowBytes(a_nWidth, a_nDepth);
    // The side limits alone are not enough: 16384x16384 at 32 bits passes them but needs 1 GiB.
    // They do keep the 64-bit product from overflowing.
    if (nRow == 0 || a_nHeight <= 0 || a_nHeight > CIMAGE_MAX_SIDE ||
        nRow * static_cast<uint64_t>(a_nHeight) > CIMAGE_MAX_BYTES)
        return false;
    m_nWidth = a_nWidth;
    m_nHeight = a_nHeight;
    m_nDepth = a_nDepth;
    m_nEffWidth = static_cast<uint32_t>(nRow);
    m_Pixels.assign(static_cast<size_t>(nRow * static_cast<uint64_t>(a_nHeight)), 0);
    if (a_nDepth <= 8)
        m_pPalette = std::make_unique<CImagePalette>(1 << a_nDepth);
    return true;
}

void CImageImpl::Clear()
{
    m_nWidth = m_nHeight = 0;
    m_nDepth = 0;
    m_nEffWidth = 0;
    m_Pixels.clear();
    // clear() keeps the capacity, so this asks for the memory back too.
    m_Pixels.shrink_to_fit();
    m_pPalette.reset();
    m_bMasks = false;
}

// The type and the last message are not moved; each object keeps its own.
void CImageImpl::TakeOver(CImageImpl& a_Other)
{
    m_nWidth = std::exchange(a_Other.m_nWidth, 0);
    m_nHeight = std::exchange(a_Other.m_nHeight, 0);
    m_nDepth = std::exchange(a_Other.m_nDepth, 0);
    m_nEffWidth = std::exchange(a_Other.m_nEffWidth, 0);
    m_Pixels = std::move(a_Other.m_Pixels);
    // A moved-from vector has no promised content, and HasImage of the other object depends on it
    // being empty.
    a_Other.m_Pixels.clear();
    m_pPalette = std::move(a_Other.m_pPalette);
    for (int i = 0; i < 3; ++i)
        m_Masks[i] = a_Other.m_Masks[i];
    m_bMasks = std::exchange(a_Other.m_bMasks, false);
}

void CImageImpl::SetMasks(const uint32_t a_Masks[3])
{
    for (int i = 0; i < 3; ++i)
        m_Masks[i] = a_Masks[i];
    m_bMasks = true;
}

namespace {

// A masked field scaled to 8 bits.
uint8_t Field(uint32_t a_nValue, uint32_t a_nMask)
{
    // A zero mask has no set bit, so the shift loop below would never end properly.
    if (a_nMask == 0)
        return 0;
    int nShift = 0;
    while (((a_nMask >> nShift) & 1u) == 0)
        ++nShift;
    const uint32_t nMax = a_nMask >> nShift;
    // With mask 0x7C00 and value 0x4000 the field is 16 of 31, giving 16 * 255 / 31 = 131. The
    // 64-bit product keeps wide masks from overflowing.
    return static_cast<uint8_t>(static_cast<uint64_t>((a_nValue & a_nMask) >> nShift) * 255u / nMax);
}

}  // namespace

bool CImageImpl::GetPixelRGB(int32_t a_nX, int32_t a_nY, uint8_t* a_pRed, uint8_t* a_pGreen, uint8_t* a_pBlue) const
{
    if (!HasImage() || a_nX < 0 || a_nX >= m_nWidth || a_nY < 0 || a_nY >= m_nHeight)
        return false;
    const uint8_t* pRow = GetRow(a_nY);
    const size_t x = static_cast<size_t>(a_nX);
    if (m_nDepth <= 8) {
        const int nPerByte = 8 / m_nDepth;
        // The leftmost pixel sits in the highest bits: at depth 4, x = 0 shifts by 4 and x = 1 by
        // 0.
        const int nShift = 8 - m_nDepth * (1 + static_cast<int>(x % static_cast<size_t>(nPerByte)));
        const int nIndex = (pRow[x / static_cast<size_t>(nPerByte)] >> nShift) & ((1 << m_nDepth) - 1);
        return m_pPalette != nullptr && m_pPalette->GetRGB(nIndex, a_pRed, a_pGreen, a_pBlue);
    }
    if (m_nDepth == 16) {
        // Assembled byte by byte, low byte first, so the result does not depend on the machine's
        // byte order.
        const uint32_t nValue = pRow[x * 2] | (pRow[x * 2 + 1] << 8);
        const uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
        const uint32_t* pMasks = m_bMasks ? m_Masks : masks;
        *a_pRed = Field(nValue, pMasks[0]);
        *a_pGreen = Field(nValue, pMasks[1]);
        *a_pBlue = Field(nValue, pMasks[2]);
        return true;
    }
    const size_t nBytes = static_cast<size_t>(m_nDepth / 8);
    *a_pBlue = pRow[x * nBytes];
    *a_pGreen = pRow[x * nBytes + 1];
    *a_pRed = pRow[x * nBytes + 2];
    return true;
}

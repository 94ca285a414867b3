/*
 * Picks the side of the square texture for a picture and scales the picture's pixels to a
 * requested size. GetTextureSize is plain arithmetic on the dimensions, while ResampleImage reads
 * the stored rows of a CImage and writes packed rows into the caller's buffer. That buffer must
 * hold width x height x bytes per pixel, since nothing here checks its length.
 */
#include "orvel/Tables/ORVTextureSize.h"

#include <algorithm>
#include <cstring>

#include "orvel/Pictures/CImage.h"

uint32_t GetTextureSize(uint32_t a_nWidth, uint32_t a_nHeight, uint32_t a_nQuality)
{
    // Only one halving is made: 1024x128 becomes 512x128 and gives side 512 at level 0, 256 at
    // level 1.
    if (a_nWidth >= 2 * a_nHeight)
        a_nWidth /= 2;
    else if (a_nHeight >= 2 * a_nWidth)
        a_nHeight /= 2;
    const uint32_t nSide = std::max(a_nWidth, a_nHeight);
    return std::min(nSide, ORV_TEXTURE_QUALITY[std::min<uint32_t>(a_nQuality, 2)]);
}

void ResampleImage(uint8_t* a_pDest, uint32_t a_nWidth, uint32_t a_nHeight, const CImage* a_pImage)
{
    const uint32_t nSrcWidth = static_cast<uint32_t>(a_pImage->GetWidth());
    const uint32_t nSrcHeight = static_cast<uint32_t>(a_pImage->GetHeight());
    const int nDepth = a_pImage->GetDepth();
    // The destination is left untouched here, so a caller cannot tell this case from the result.
    if (nDepth != 8 && nDepth != 24 && nDepth != 32)
        return;
    const size_t nBytes = static_cast<size_t>(nDepth / 8);
    const size_t nStride = a_pImage->GetEffWidth();
    const uint8_t* pSrc = a_pImage->GetRawImage();
    const size_t nRow = a_nWidth * nBytes;

    // Stored rows are padded to 4 bytes: copy them one by one.
    if (a_nWidth == nSrcWidth && a_nHeight == nSrcHeight) {
        for (uint32_t y = 0; y < a_nHeight; ++y)
            std::memcpy(a_pDest + y * nRow, pSrc + y * nStride, nRow);
        return;
    }
    const float fStepY = static_cast<float>(nSrcHeight) / static_cast<float>(a_nHeight);
    const float fStepX = static_cast<float>(nSrcWidth) / static_cast<float>(a_nWidth);
    // Starting half a step in hits pixel centres: 4 columns into 2 gives step 2 and samples
    // columns 1 and 3.
    float fY = fStepY / 2;
    for (uint32_t y = 0; y < a_nHeight; ++y, fY += fStepY) {
        // The steps are summed in floating point, so rounding could carry the last sample past the
        // edge without this limit.
        const size_t nSrcY = std::min(static_cast<size_t>(fY), static_cast<size_t>(nSrcHeight - 1));
        const uint8_t* pSrcRow = pSrc + nSrcY * nStride;
        uint8_t* pOut = a_pDest + y * nRow;
        float fX = fStepX / 2;
        for (uint32_t x = 0; x < a_nWidth; ++x, fX += fStepX, pOut += nBytes) {
            const size_t nSrcX = std::min(static_cast<size_t>(fX), static_cast<size_t>(nSrcWidth - 1));
            std::memcpy(pOut, pSrcRow + nSrcX * nBytes, nBytes);
        }
    }
}

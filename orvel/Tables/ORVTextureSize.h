// The texture side and the resampling of a picture into it (internal to texture loading).
#pragma once

#include <cstdint>

class CImage;

// Largest texture side by texture-detail level 0, 1, 2.
constexpr uint32_t ORV_TEXTURE_QUALITY[3] = {512, 256, 128};

// The side before the renderer's limits: a picture at least twice as long as it is high (or the
// other way round) loses half of its long side, then the larger side is taken, at most the
// level's entry (levels above 2 count as 2).
uint32_t GetTextureSize(uint32_t a_nWidth, uint32_t a_nHeight, uint32_t a_nQuality);

// Fills a_pDest with the picture at a_nWidth x a_nHeight pixels of the picture's own bytes per
// pixel, rows packed with no gap, in the picture's stored row order: a copy at the same size, else
// the nearest sample at the centre of each destination pixel. Only 8, 24 and 32 bits per pixel.
void ResampleImage(uint8_t* a_pDest, uint32_t a_nWidth, uint32_t a_nHeight, const CImage* a_pImage);

/*
 * Stores float RGB cells in layers and turns a layer into map bytes. BakeLayer runs each texel
 * through Filter, then ToByte, and leaves the grid itself unchanged. Init has to come before cells
 * are set or filtered.
 */
#include "QXAlpha/Engine/LightMaps/QXTexelGrid.h"

#include <algorithm>
#include <cstring>

void QXTexelGrid::Init(int a_nWidth, int a_nHeight, int a_nDepth)
{
    Free();
    m_nWidth = std::max(a_nWidth, 0);
    m_nHeight = std::max(a_nHeight, 0);
    m_nDepth = std::max(a_nDepth, 0);
    // The first cast makes the whole product size_t, so large dimensions do not overflow int.
    const size_t nCells = static_cast<size_t>(m_nWidth) * m_nHeight * m_nDepth;
    m_pCells = new float[3 * nCells]();
}

void QXTexelGrid::Free()
{
    delete[] m_pCells;
    m_pCells = nullptr;
}

void QXTexelGrid::Set(int a_x, int a_y, int a_z, float a_fRed, float a_fGreen, float a_fBlue)
{
    float* pCell = Get(a_x, a_y, a_z);
    pCell[0] = a_fRed;
    pCell[1] = a_fGreen;
    pCell[2] = a_fBlue;
}

int QXTexelGrid::Contains(int a_x, int a_y, int a_z) const
{
    return a_x >= 0 && a_x < m_nWidth && a_y >= 0 && a_y < m_nHeight && a_z >= 0 && a_z < m_nDepth ? 1 : 0;
}

void QXTexelGrid::Filter(int a_x, int a_y, int a_z, float a_Out[3]) const
{
    float fSum[3] = {0, 0, 0};
    int n = 0;
    for (int y = a_y - 1; y <= a_y + 1; ++y)
        for (int x = a_x - 1; x <= a_x + 1; ++x) {
            // Skipped neighbours are not counted in n, so borders do not darken: a corner averages
            // 4 cells, an edge 6, the interior 9. Neighbours come from the same layer, so entries
            // do not bleed into each other.
            if (Contains(x, y, a_z) == 0)
                continue;
            const float* pCell = Get(x, y, a_z);
            for (int c = 0; c < 3; ++c)
                fSum[c] += pCell[c];
            ++n;
        }
    // An index outside the grid has no centre either; it filters to black.
    for (int c = 0; c < 3; ++c)
        a_Out[c] = n > 0 ? fSum[c] / static_cast<float>(n) : 0.0f;
}

void QXTexelGrid::BakeLayer(int a_z, uint8_t* a_pMap) const
{
    // Loops over the fixed map side, not the grid's own width and height.
    for (int y = 0; y < QXLIGHTMAP_SIDE; ++y)
        for (int x = 0; x < QXLIGHTMAP_SIDE; ++x) {
            float rgb[3];
            Filter(x, y, a_z, rgb);
            uint8_t* pTexel = a_pMap + 3 * x + QXLIGHTMAP_ROW_BYTES * y;
            for (int c = 0; c < 3; ++c)
                pTexel[c] = ToByte(1.0f, rgb[c]);
        }
}

uint8_t ToByte(float a_fMax, float a_fValue)
{
    // Catches everything from full light upward, so the casts below stay under 255. With a maximum
    // of 1, 0.5 scales to 127.5 and is cut to 127. a_fMax must be positive.
    if (a_fValue >= a_fMax)
        return 255;
    const float fScaled = 255.0f * a_fValue / a_fMax;
    // Negative light and a NaN both give black.
    if (!(fScaled > 0.0f))
        return 0;
    return static_cast<uint8_t>(static_cast<int32_t>(fScaled));
}

// Addresses a map with one byte per texel, unlike the three that BakeLayer writes; positions off
// the map are ignored.
void SetMapByte(uint8_t* a_pMap, int a_x, int a_y, float a_fValue, float a_fMax)
{
    if (a_x >= 0 && a_x < QXLIGHTMAP_SIDE && a_y >= 0 && a_y < QXLIGHTMAP_SIDE)
        a_pMap[a_x + QXLIGHTMAP_SIDE * a_y] = ToByte(a_fMax, a_fValue);
}

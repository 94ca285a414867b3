// The float grid in which a lighting pass gathers light-map colours, one layer per 14 x 14 map,
// and its conversion into the maps' RGB bytes: every texel is the average of its 3 x 3
// neighbourhood within the layer, each channel scaled from 0..1 to a byte.
#pragma once

#include <cstddef>
#include <cstdint>

// Side of every light map in texels, and the bytes of one map (rows from row 0 down, red, green,
// blue a texel).
constexpr int QXLIGHTMAP_SIDE = 14;
constexpr int QXLIGHTMAP_ROW_BYTES = QXLIGHTMAP_SIDE * 3;
constexpr int QXLIGHTMAP_BYTES = QXLIGHTMAP_SIDE * QXLIGHTMAP_ROW_BYTES;

class QXTexelGrid {
public:
    QXTexelGrid() = default;
    ~QXTexelGrid() { Free(); }
    QXTexelGrid(const QXTexelGrid&) = delete;
    QXTexelGrid& operator=(const QXTexelGrid&) = delete;

    // Zeroed cells; a grid made before is freed first. Sizes below 0 count as 0.
    void Init(int a_nWidth, int a_nHeight, int a_nDepth);
    void Free();

    // Neither checks its indices.
    void Set(int a_x, int a_y, int a_z, float a_fRed, float a_fGreen, float a_fBlue);
    float* Get(int a_x, int a_y, int a_z) const { return &m_pCells[Index(a_x, a_y, a_z)]; }
    // 1 inside the grid, else 0.
    int Contains(int a_x, int a_y, int a_z) const;

    // The mean of the cells around (x, y) in layer z that lie in the grid, the centre included.
    void Filter(int a_x, int a_y, int a_z, float a_Out[3]) const;
    // Layer a_z filtered into one 14 x 14 map of QXLIGHTMAP_BYTES bytes.
    void BakeLayer(int a_z, uint8_t* a_pMap) const;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int Depth() const { return m_nDepth; }
    bool IsAllocated() const { return m_pCells != nullptr; }

private:
    size_t Index(int a_x, int a_y, int a_z) const
    {
        return 3 * (static_cast<size_t>(a_x) + static_cast<size_t>(a_y) * m_nWidth +
                    static_cast<size_t>(a_z) * m_nWidth * m_nHeight);
    }

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nDepth = 0;
    float* m_pCells = nullptr;
};

// A light value as a byte against the maximum a_fMax: 255 at or above it, 0 at or below 0 (a
// value below 0 would otherwise wrap round to a bright byte), else trunc(255 v / m).
uint8_t ToByte(float a_fMax, float a_fValue);
// Byte x + 14 y of a 196-byte single-channel map becomes ToByte(a_fMax, a_fValue) when (x, y)
// lies on the map; otherwise nothing happens.
void SetMapByte(uint8_t* a_pMap, int a_x, int a_y, float a_fValue, float a_fMax);

// A per-face light map set: N entries, each a 14 x 14 RGB map and the (u, v) of its face's three
// corners in the map, with the float grid a lighting pass fills (one layer per entry).
//
// File (the caller names it): 256-byte header area, int32 entry count N, then N entries of six
// floats (u and v of the first, second and third corner) followed by the 588-byte map. A file is
// untrusted: N must fit in it, and a bad file throws SystemError naming it.
#pragma once

#include "QXAlpha/Engine/LightMaps/QXTexelGrid.h"

#include <cstdint>

struct QXLightMapEntry {
    uint8_t* pMap;  // QXLIGHTMAP_BYTES bytes
    float fUV[6];
};

class QXLightMap {
public:
    QXLightMap() = default;
    // Reads the named file.
    explicit QXLightMap(const char* a_szName);
    ~QXLightMap();

    QXLightMap(const QXLightMap&) = delete;
    QXLightMap& operator=(const QXLightMap&) = delete;

    // a_nCount zeroed entries, a zeroed header and a zeroed grid of one layer per entry.
    void Init(int a_nCount);

    int GetCount() const { return m_nCount; }
    // No range check.
    QXLightMapEntry& GetEntry(int a_nIndex) const { return m_pEntries[a_nIndex]; }
    const uint8_t* GetHeader() const { return m_Header; }
    QXTexelGrid& GetGrid() { return m_Grid; }

    // These ignore an entry index outside 0 .. count - 1 (and texels off the map).
    void SetEntryUV(int a_nIndex, float a_fU0, float a_fV0, float a_fU1, float a_fV1, float a_fU2, float a_fV2);
    // Colour packed as red in bits 0-7, green 8-15, blue 16-23.
    void SetTexel(int a_nIndex, int a_x, int a_y, uint32_t a_nColor);
    // Red, green and blue of a map texel; black for an index outside the entries or the map.
    void GetTexel(int a_nIndex, int a_x, int a_y, uint8_t a_Out[3]) const;

    void Filter(int a_x, int a_y, int a_nLayer, float a_Out[3]) const { m_Grid.Filter(a_x, a_y, a_nLayer, a_Out); }
    // Every layer of the grid filtered into its entry's map.
    void Bake();

    // Bakes, then writes the file; only for an object made by Init (it needs the grid).
    void Write(const char* a_szName);
    // Replaces the entries with those of the file.
    void Read(const char* a_szName);

private:
    void FreeEntries();
    bool IsEntry(int a_nIndex) const { return a_nIndex >= 0 && a_nIndex < m_nCount; }
    bool IsTexel(int a_x, int a_y) const
    {
        return a_x >= 0 && a_x < QXLIGHTMAP_SIDE && a_y >= 0 && a_y < QXLIGHTMAP_SIDE;
    }

    QXTexelGrid m_Grid;
    uint8_t m_Header[256] = {};
    int32_t m_nCount = 0;
    QXLightMapEntry* m_pEntries = nullptr;
};

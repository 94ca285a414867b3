/*
 * Holds a light-map set in two stages: a float grid that takes the computed light and the byte
 * maps made from it. Init creates both, the caller fills the grid through GetGrid, and Write bakes
 * the grid into the maps and saves them. Read restores only header, corners and maps and drops the
 * grid, so Bake and Write need a new Init after it.
 */
#include "QXAlpha/Engine/LightMaps/QXLightMap.h"

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/LightMaps/QXLightMapFile.h"
#include "platform/pivrel/Exception.h"

#include <cstring>

namespace {

// Six 4-byte floats and the 588-byte map make 612 bytes, the size against which Read has the entry
// count checked.
constexpr uint32_t kEntryBytes = 24 + QXLIGHTMAP_BYTES;

}  // namespace

QXLightMap::QXLightMap(const char* a_szName)
{
    try {
        Read(a_szName);
    } catch (...) {
        // No destructor runs for a constructor that throws.
        FreeEntries();
        throw;
    }
}

QXLightMap::~QXLightMap()
{
    FreeEntries();
}

void QXLightMap::FreeEntries()
{
    // Also handles a half-built set: entries start zeroed, and delete[] on a null map does
    // nothing.
    for (int i = 0; i < m_nCount; ++i)
        delete[] m_pEntries[i].pMap;
    delete[] m_pEntries;
    m_pEntries = nullptr;
    m_nCount = 0;
}

void QXLightMap::Init(int a_nCount)
{
    ASSERT(a_nCount >= 0);
    FreeEntries();
    m_pEntries = new QXLightMapEntry[a_nCount]();
    m_nCount = a_nCount;
    for (int i = 0; i < a_nCount; ++i)
        m_pEntries[i].pMap = new uint8_t[QXLIGHTMAP_BYTES]();
    std::memset(m_Header, 0, sizeof m_Header);
    m_Grid.Init(QXLIGHTMAP_SIDE, QXLIGHTMAP_SIDE, a_nCount);
}

void QXLightMap::SetEntryUV(int a_nIndex, float a_fU0, float a_fV0, float a_fU1, float a_fV1, float a_fU2, float a_fV2)
{
    if (!IsEntry(a_nIndex))
        return;
    const float fUV[6] = {a_fU0, a_fV0, a_fU1, a_fV1, a_fU2, a_fV2};
    std::memcpy(m_pEntries[a_nIndex].fUV, fUV, sizeof fUV);
}

void QXLightMap::SetTexel(int a_nIndex, int a_x, int a_y, uint32_t a_nColor)
{
    if (!IsEntry(a_nIndex) || !IsTexel(a_x, a_y))
        return;
    uint8_t* pTexel = m_pEntries[a_nIndex].pMap + 3 * a_x + QXLIGHTMAP_ROW_BYTES * a_y;
    // Bits 24-31 are dropped: 0x00FF8040 stores 0x40, 0x80, 0xFF.
    pTexel[0] = static_cast<uint8_t>(a_nColor);
    pTexel[1] = static_cast<uint8_t>(a_nColor >> 8);
    pTexel[2] = static_cast<uint8_t>(a_nColor >> 16);
}

void QXLightMap::GetTexel(int a_nIndex, int a_x, int a_y, uint8_t a_Out[3]) const
{
    if (!IsEntry(a_nIndex) || !IsTexel(a_x, a_y)) {
        a_Out[0] = a_Out[1] = a_Out[2] = 0;
        return;
    }
    std::memcpy(a_Out, m_pEntries[a_nIndex].pMap + 3 * a_x + QXLIGHTMAP_ROW_BYTES * a_y, 3);
}

void QXLightMap::Bake()
{
    ASSERT(m_Grid.IsAllocated());
    for (int i = 0; i < m_nCount; ++i)
        m_Grid.BakeLayer(i, m_pEntries[i].pMap);
}

void QXLightMap::Write(const char* a_szName)
{
    // Replaces every map from the grid, so colours put in by SetTexel do not reach the file.
    Bake();
    QXLightMapFile file(a_szName, "wb");
    file.Put(m_Header, sizeof m_Header);
    file.PutInt(m_nCount);
    for (int i = 0; i < m_nCount; ++i) {
        file.Put(m_pEntries[i].fUV, sizeof m_pEntries[i].fUV);
        file.Put(m_pEntries[i].pMap, QXLIGHTMAP_BYTES);
    }
}

void QXLightMap::Read(const char* a_szName)
{
    // The old contents go before the file is opened, so a failed open leaves the set empty.
    FreeEntries();
    m_Grid.Free();
    QXLightMapFile file(a_szName, "rb");
    QXGidReader reader(file.Get(), "Light Map File Error");
    reader.Bytes(m_Header, sizeof m_Header);
    const int32_t nCount = reader.Count(kEntryBytes, "The entry count does not fit in the file.");
    m_pEntries = new QXLightMapEntry[nCount]();
    // Set before the maps are allocated, so that FreeEntries can release those already made if a
    // later read throws.
    m_nCount = nCount;
    for (int i = 0; i < nCount; ++i) {
        QXLightMapEntry& rEntry = m_pEntries[i];
        for (float& fUV : rEntry.fUV)
            fUV = reader.Float();
        rEntry.pMap = new uint8_t[QXLIGHTMAP_BYTES]();
        reader.Bytes(rEntry.pMap, QXLIGHTMAP_BYTES);
    }
}

// Packing the patches into atlas pages: each 14 x 14 map goes into a 16 x 16 cell with a
// one-texel border that repeats its edge (so that filtering at a face's edge never reads the
// neighbouring cell), cells laid row by row on square pages of at most 16 x 16 cells.
#include "QXAlpha/Engine/LightMaps/LightMapSet.h"

#include "platform/pivrel/Exception.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kCell = 16;           // cell side in texels
constexpr int kFullPageCells = 16;  // cells a row on a full page
constexpr int kFullPagePatches = kFullPageCells * kFullPageCells;

}  // namespace

// Packed pages are separate allocations held by pointer, unlike the single array of pages read
// from a file, so FreeLightMapPages cannot free them.
void QXLightMapSet::FreePackedPages()
{
    for (QXLightMapPage* pPage : m_PackedPages) {
        delete[] pPage->pFaces;
        FreePageTexels(pPage->pTexels);
        delete pPage;
    }
    m_PackedPages.clear();
}

// Shrinks the coordinates from the 14-texel map to its place inside the 16-texel cell: 14 / 16 =
// 0.875 and the border is 1 / 16 = 0.0625, so 0 becomes 0.0625 and 1 becomes 0.9375. The faces are
// rewritten in place and must still be in the patch's own 0..1 space.
void QXLightMapSet::ScaleMapUV()
{
    for (int i = 0; i < m_nPatchCount; ++i) {
        QXLightMapPatch& rPatch = m_pPatches[i];
        for (int f = 0; f < rPatch.nFaceCount; ++f)
            for (float& fUV : rPatch.pFaces[f].fUV)
                fUV = fUV * 0.875f + 0.0625f;
    }
}

// Needs m_Taken sized to the patch count. A key gathered before finds its patches taken and adds
// no group, so Pack can call this once per patch: keys 5, 7, 5 give group 5 with patches 0 and 2,
// then group 7 with patch 1.
void QXLightMapSet::GatherGroup(int a_nKey)
{
    QXPatchGroup group{a_nKey, {}};
    for (int i = 0; i < m_nPatchCount; ++i)
        if (m_Taken[i] == 0 && m_pPatches[i].nKey == a_nKey) {
            group.Patches.push_back(i);
            m_Taken[i] = 1;
        }
    if (!group.Patches.empty())
        m_Groups.push_back(std::move(group));
}

// The smallest power of two whose square holds a_n cells: for 5 the root truncates to 2, is raised
// to 3, and gives 4. Zero or less gives 1; a root above 32 is returned as it is.
int QXLightMapSet::CellsPerRow(int a_n)
{
    int a = static_cast<int>(std::sqrt(static_cast<double>(a_n > 0 ? a_n : 0)));
    if (a * a < a_n)
        ++a;
    for (int nPower : {1, 2, 4, 8, 16, 32})
        if (nPower >= a)
            return nPower;
    return a;
}

// The trailing parentheses zero the texels, so cells left without a map stay black.
uint8_t* QXLightMapSet::AllocPageTexels(int a_nCellsPerRow)
{
    const size_t nSide = static_cast<size_t>(kCell) * a_nCellsPerRow;
    return new uint8_t[nSide * nSide * 3]();
}

void QXLightMapSet::FreePageTexels(uint8_t* a_pTexels)
{
    delete[] a_pTexels;
}

uint8_t* QXLightMapSet::PadMap(const uint8_t* a_pMap)
{
    auto* pPadded = new uint8_t[kCell * kCell * 3];
    for (int y = 0; y < kCell; ++y) {
        // Rows 0 and 1 both read map row 0, row 2 reads row 1, and rows 14 and 15 both read row
        // 13. Columns work the same way, which also fills the corners.
        const int nMapY = y == 0 ? 0 : y == kCell - 1 ? QXLIGHTMAP_SIDE - 1 : y - 1;
        for (int x = 0; x < kCell; ++x) {
            const int nMapX = x == 0 ? 0 : x == kCell - 1 ? QXLIGHTMAP_SIDE - 1 : x - 1;
            std::memcpy(pPadded + 3 * (x + kCell * y), a_pMap + 3 * nMapX + QXLIGHTMAP_ROW_BYTES * nMapY, 3);
        }
    }
    return pPadded;
}

void QXLightMapSet::CopyCell(uint8_t* a_pPage, const uint8_t* a_pMap, int a_nCellsPerRow, int a_nColumn, int a_nRow)
{
    uint8_t* pPadded = PadMap(a_pMap);
    const size_t nPageRow = static_cast<size_t>(kCell) * a_nCellsPerRow * 3;
    // With 4 cells a row a page row is 192 bytes, so the cell at column 1, row 2 starts at 192 x
    // 32 + 48 = byte 6192.
    for (int y = 0; y < kCell; ++y)
        std::memcpy(a_pPage + nPageRow * (kCell * a_nRow + y) + 3 * kCell * a_nColumn, pPadded + 3 * kCell * y,
                    3 * kCell);
    delete[] pPadded;
}

// Moves cell coordinates into page space, after ScaleMapUV has made room for the border. With 4
// cells a row, column 1 and row 2, the point (0.5, 0.5) becomes (0.375, 0.625).
void QXLightMapSet::PlaceMapUV(int a_nPatch, int a_nCellsPerRow, int a_nColumn, int a_nRow)
{
    const float fInverse = 1.0f / static_cast<float>(a_nCellsPerRow);
    QXLightMapPatch& rPatch = m_pPatches[a_nPatch];
    for (int f = 0; f < rPatch.nFaceCount; ++f) {
        float* pUV = rPatch.pFaces[f].fUV;
        for (int c = 0; c < 3; ++c) {
            pUV[2 * c] = pUV[2 * c] * fInverse + static_cast<float>(a_nColumn) * fInverse;
            pUV[2 * c + 1] = pUV[2 * c + 1] * fInverse + static_cast<float>(a_nRow) * fInverse;
        }
    }
}

void QXLightMapSet::PadMapsInPlace()
{
    // The maps would have to be held at 16 x 16 texels; every constructor of the set makes them
    // 14 x 14, and writing a border around them would run past each map's end.
    ASSERT(!"the set's maps are held at 14 x 14 texels, not 16 x 16");
}

void QXLightMapSet::PackPage(const QXPatchGroup& a_rGroup, size_t a_nFirst, int a_nCount, int a_nCellsPerRow)
{
    auto* pPage = new QXLightMapPage{a_rGroup.nKey, 0, kCell * a_nCellsPerRow, nullptr, nullptr};
    pPage->pTexels = AllocPageTexels(a_nCellsPerRow);
    // Listed before the face array is made, so that FreePackedPages can reach the page if that
    // allocation throws.
    m_PackedPages.push_back(pPage);
    int nFaces = 0;
    for (int m = 0; m < a_nCount; ++m) {
        const int nPatch = a_rGroup.Patches[a_nFirst + m];
        const int nColumn = m % a_nCellsPerRow;
        const int nRow = m / a_nCellsPerRow;
        CopyCell(pPage->pTexels, m_pPatches[nPatch].pMap, a_nCellsPerRow, nColumn, nRow);
        PlaceMapUV(nPatch, a_nCellsPerRow, nColumn, nRow);
        nFaces += m_pPatches[nPatch].nFaceCount;
    }
    pPage->nFaceCount = nFaces;
    pPage->pFaces = nFaces > 0 ? new QXLightMapFace[nFaces] : nullptr;
    QXLightMapFace* pOut = pPage->pFaces;
    // A second pass, because the array's size is known only after the first; it copies coordinates
    // that PlaceMapUV has already moved into page space.
    for (int m = 0; m < a_nCount; ++m) {
        const QXLightMapPatch& rPatch = m_pPatches[a_rGroup.Patches[a_nFirst + m]];
        for (int f = 0; f < rPatch.nFaceCount; ++f, ++pOut) {
            pOut->nKey = rPatch.pFaces[f].nKey;
            std::memcpy(pOut->fUV, rPatch.pFaces[f].fUV, sizeof pOut->fUV);
        }
    }
}

void QXLightMapSet::Pack()
{
    FreePackedPages();
    m_Groups.clear();
    m_Taken.assign(static_cast<size_t>(m_nPatchCount), 0);
    ScaleMapUV();
    for (int i = 0; i < m_nPatchCount; ++i)
        GatherGroup(m_pPatches[i].nKey);
    for (const QXPatchGroup& rGroup : m_Groups) {
        const size_t n = rGroup.Patches.size();
        size_t nFirst = 0;
        // Full pages come first, then one smaller page for the rest: 300 patches give a page of
        // 256 and one of 44, which takes 8 cells a row and is 128 texels wide.
        for (; n - nFirst >= kFullPagePatches; nFirst += kFullPagePatches)
            PackPage(rGroup, nFirst, kFullPagePatches, kFullPageCells);
        const int nRest = static_cast<int>(n - nFirst);
        if (nRest > 0)
            PackPage(rGroup, nFirst, nRest, CellsPerRow(nRest));
    }
    m_Taken.clear();
    m_Taken.shrink_to_fit();
}

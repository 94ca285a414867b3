// The water section of a field file: each surface's grid size, its vertex and mask grids row by
// row, its placement, colour and wave class.
#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Field/Files/QXFldFile.h"
#include "QXAlpha/Field/Files/QXFldInfo.h"
#include "QXAlpha/Field/Files/QXFldSections.h"

namespace {

constexpr uint32_t kVertexBytes = 32;
constexpr uint32_t kCellBytes = kVertexBytes + 4;   // a vertex and its mask word
constexpr uint32_t kTailBytes = 64 + 16 + 4 + 108;  // placement, colour, wave class, reserved
// Three words, a 2 x 2 grid and the tail: the engine draws no smaller surface.
constexpr uint32_t kWaterLeast = 12 + 4 * kCellBytes + kTailBytes;

// The free-wave strength of a wave class; class 5 has no free waves.
float WaveStrength(int32_t a_nClass)
{
    switch (a_nClass) {
    case 0:
        return 0.1f;
    case 1:
        return 0.15f;
    case 2:
        return 0.25f;
    case 3:
        return 0.4f;
    case 4:
        return 0.6f;
    case 5:
        return 0.0f;
    default:
        return 0.2f;
    }
}

void ReadWater(QXGidReader& a_rReader, ORVWaterPlane& a_rPlane, QXFldWaterGrid& a_rGrid)
{
    a_rPlane.m_nTextureNumber = a_rReader.Int();
    const int32_t nCols = a_rReader.Int();
    const int32_t nRows = a_rReader.Int();
    if (nCols < 2 || nRows < 2)
        a_rReader.Fail("A water surface has fewer than 2 x 2 vertices.");
    // Checked one factor at a time, so that the product cannot overflow.
    const uint64_t nLeft = a_rReader.Left();
    if (nLeft < kTailBytes || static_cast<uint64_t>(nCols) > nLeft || static_cast<uint64_t>(nRows) > nLeft ||
        static_cast<uint64_t>(nCols) * static_cast<uint64_t>(nRows) > (nLeft - kTailBytes) / kCellBytes)
        a_rReader.Fail("A water surface's grids do not fit the file.");
    const size_t nCells = static_cast<size_t>(nCols) * static_cast<size_t>(nRows);

    a_rGrid.pVertex = std::make_unique<ORVWaterVertex[]>(nCells);
    a_rGrid.pMask = std::make_unique<int32_t[]>(nCells);
    a_rGrid.ppVertexRow = std::make_unique<ORVWaterVertex*[]>(static_cast<size_t>(nRows));
    a_rGrid.ppMaskRow = std::make_unique<int32_t*[]>(static_cast<size_t>(nRows));
    for (int32_t r = 0; r < nRows; ++r) {
        a_rGrid.ppVertexRow[r] = &a_rGrid.pVertex[static_cast<size_t>(r) * nCols];
        a_rGrid.ppMaskRow[r] = &a_rGrid.pMask[static_cast<size_t>(r) * nCols];
    }
    for (size_t i = 0; i < nCells; ++i) {
        ORVWaterVertex& v = a_rGrid.pVertex[i];
        for (float* pValue : {&v.x, &v.y, &v.z, &v.nx, &v.ny, &v.nz, &v.u, &v.v})
            *pValue = a_rReader.Float();
    }
    for (size_t i = 0; i < nCells; ++i)
        a_rGrid.pMask[i] = a_rReader.Int();
    for (float& fValue : a_rPlane.m_Matrix.m)
        fValue = a_rReader.Float();
    for (float& fValue : a_rPlane.m_Color)
        fValue = a_rReader.Float();
    a_rPlane.m_fFreeWave = WaveStrength(a_rReader.Int());
    a_rReader.Skip(108);

    a_rPlane.m_nCols = nCols;
    a_rPlane.m_nRows = nRows;
    a_rPlane.m_ppVertex = a_rGrid.ppVertexRow.get();
    a_rPlane.m_ppMask = a_rGrid.ppMaskRow.get();
}

}  // namespace

void QXReadFldWaterPlanes(QXGidReader& a_rReader, QXFldInfo& a_rInfo, int32_t a_nCount)
{
    if (a_nCount < 1)
        return;
    if (static_cast<uint64_t>(a_nCount) * kWaterLeast > a_rReader.Left())
        a_rReader.Fail("The water surface count does not fit the file.");
    auto pPlane = std::make_unique<ORVWaterPlane[]>(static_cast<size_t>(a_nCount));
    auto pGrid = std::make_unique<QXFldWaterGrid[]>(static_cast<size_t>(a_nCount));
    for (int32_t i = 0; i < a_nCount; ++i)
        ReadWater(a_rReader, pPlane[i], pGrid[i]);
    a_rInfo.pWaterPlane = std::move(pPlane);
    a_rInfo.pWaterGrid = std::move(pGrid);
    a_rInfo.nWaterPlane = a_nCount;
}

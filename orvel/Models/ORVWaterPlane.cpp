/*
 * Simulates a water height field and turns it into triangles. Initialize checks the creator's grid
 * and allocates the working buffers; until it succeeds the grid size stays 0, which makes the
 * other operations return at once. Splashes add to velocities, and ProcessTime turns heights into
 * forces, forces into velocities and velocities into new heights, then refreshes the normals.
 * Render copies the creator's vertices into a triangle list and queues it.
 */
#include "orvel/Models/ORVWaterPlane.h"

#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr float kRestPull = 0.02f;
// Distance to a diagonal neighbour in grid steps, the square root of 2; it weakens the diagonal
// springs.
constexpr float kDiagonal = 1.4142135f;
constexpr float kForceScale = 0.007f;
// Each tick a height loses one eightieth of itself: 8 becomes 7.9.
constexpr float kDamping = 80.0f;
constexpr unsigned int kWaterPriority = 2;

[[noreturn]] void RefuseGrid(const char* a_szWhat, int a_nRows, int a_nCols)
{
    SystemError error;
    error.PushMessagef("Water plane of %d x %d vertices: %s", a_nRows, a_nCols, a_szWhat);
    throw error;
}

ORVVector3 Position(const ORVWaterVertex& a_rV)
{
    return {a_rV.x, a_rV.y, a_rV.z};
}

// The grid index a plane coordinate falls on, rounded to the nearest vertex, or -1 when it lies
// off the grid (or the spacing gives no number).
int GridIndex(float a_fCoordinate, float a_fOrigin, float a_fSpacing, int a_nCount)
{
    if (a_fSpacing == 0.0f)
        return -1;
    // Adding a half before truncation rounds to the nearest vertex: origin 0, spacing 2 and
    // coordinate 5 give 3, while 4.9 gives 2. Negative spacing works too, as offset and spacing
    // change sign together.
    const float fIndex = (a_fCoordinate - a_fOrigin) / a_fSpacing + 0.5f;
    // Truncation toward zero: values just below 0 still name index 0.
    if (!(fIndex > -1.0f && fIndex < static_cast<float>(a_nCount)))
        return -1;
    return static_cast<int>(fIndex);
}

}  // namespace

ORVWaterPlane::ORVWaterPlane()
    : m_nTexture(-1),
      m_fFreeWave(0.0f),
      m_fBaseHeight(0.0f),
      m_nTriangleVertex(0),
      m_ppVertex(nullptr),
      m_ppMask(nullptr),
      m_nTextureNumber(-1),
      m_nCols(0),
      m_nRows(0),
      m_Color{1.0f, 1.0f, 1.0f, 1.0f},
      m_pOrvel(nullptr),
      m_pfnRand(std::rand),
      m_nGridRows(0),
      m_nGridCols(0)
{
    m_Matrix.SetIdentity();
}

void ORVWaterPlane::Initialize()
{
    // The old state goes first, so that a refused second Initialize leaves an inert plane rather
    // than buffers of the former size.
    m_Force.reset();
    m_Velocity.reset();
    m_Triangles.reset();
    m_nGridRows = 0;
    m_nGridCols = 0;
    m_nTriangleVertex = 0;

    if (m_nRows < 2 || m_nCols < 2)
        RefuseGrid("at least 2 rows and 2 columns are needed", m_nRows, m_nCols);
    // The count has to fit the int it is stored in, so it is formed in a wider type. A grid of 100
    // x 100 vertices needs 99 x 99 x 6 = 58806.
    const int64_t nTriangleVertex = int64_t{m_nRows - 1} * (m_nCols - 1) * 6;
    if (nTriangleVertex > INT32_MAX)
        RefuseGrid("too many vertices", m_nRows, m_nCols);
    if (m_ppVertex == nullptr || m_ppMask == nullptr)
        RefuseGrid("no vertices or no mask", m_nRows, m_nCols);
    for (int i = 0; i < m_nRows; ++i) {
        if (m_ppVertex[i] == nullptr || m_ppMask[i] == nullptr)
            RefuseGrid("a row without vertices or mask", m_nRows, m_nCols);
    }

    const size_t nCells = static_cast<size_t>(m_nRows) * static_cast<size_t>(m_nCols);
    m_Force = std::make_unique<float[]>(nCells);
    m_Velocity = std::make_unique<float[]>(nCells);
    m_Triangles = std::make_unique<ORVWaterVertex[]>(static_cast<size_t>(nTriangleVertex));
    m_nTriangleVertex = static_cast<int>(nTriangleVertex);
    // Set only after the allocations have succeeded; if one throws, the size is still 0 and the
    // plane stays inert.
    m_nGridRows = m_nRows;
    m_nGridCols = m_nCols;
}

// The spring between a vertex and a neighbour, whose share it gets whatever its own mask.
void ORVWaterPlane::AddPull(int a_nRow, int a_nCol, int a_nOtherRow, int a_nOtherCol, float a_fDistance)
{
    // Heights 3 and 1 at distance 1 give the first vertex -2 and the other +2. Two active interior
    // neighbours each make this call for the other, so the spring between them counts twice, but
    // only once toward a border or masked-out vertex.
    const float d = (Height(a_nRow, a_nCol) - Height(a_nOtherRow, a_nOtherCol)) / a_fDistance;
    Force(a_nRow, a_nCol) -= d;
    Force(a_nOtherRow, a_nOtherCol) += d;
}

void ORVWaterPlane::ProcessTime()
{
    if (m_nGridRows == 0)
        return;
    const int nRows = m_nGridRows;
    const int nCols = m_nGridCols;

    if (m_fFreeWave != 0.0f) {
        // Two separate statements fix the order of the draws, row first and column second; as call
        // arguments their order would be unspecified and a seeded replay could differ.
        const int a = m_pfnRand();
        const int b = m_pfnRand();
        SplashGrid(b % nCols, a % nRows, m_fFreeWave);
    }

    // AddPull only accumulates, so the last tick's forces must be cleared.
    std::fill(m_Force.get(), m_Force.get() + static_cast<size_t>(nRows) * nCols, 0.0f);

    // All forces are gathered before a height moves, so the result does not depend on the scan
    // order. The interior bounds keep the eight neighbours inside the grid.
    for (int i = 1; i < nRows - 1; ++i) {
        for (int j = 1; j < nCols - 1; ++j) {
            if (m_ppMask[i][j] == 0)
                continue;
            Force(i, j) -= (Height(i, j) - m_fBaseHeight) * kRestPull;
            AddPull(i, j, i, j - 1, 1.0f);
            AddPull(i, j, i, j + 1, 1.0f);
            AddPull(i, j, i - 1, j, 1.0f);
            AddPull(i, j, i + 1, j, 1.0f);
            AddPull(i, j, i - 1, j - 1, kDiagonal);
            AddPull(i, j, i + 1, j - 1, kDiagonal);
            AddPull(i, j, i - 1, j + 1, kDiagonal);
            AddPull(i, j, i + 1, j + 1, kDiagonal);
        }
    }

    // Rows 0 and rows - 1 stay; the damping pulls toward height 0, not toward the rest height.
    for (int i = 1; i < nRows - 1; ++i) {
        // Columns 0 and columns - 1 are included, as are masked-out vertices: they start no pulls,
        // yet the shares AddPull gave them move them here.
        for (int j = 0; j < nCols; ++j) {
            // Velocity is updated before the height that uses it. The damping acts on the height
            // alone; the velocity changes only through forces and splashes.
            Velocity(i, j) += Force(i, j) * kForceScale;
            float& h = Height(i, j);
            h += Velocity(i, j);
            h -= h / kDamping;
        }
    }

    MakeNormalVector();
}

void ORVWaterPlane::MakeNormalVector()
{
    if (m_nGridRows == 0)
        return;
    const int nRows = m_nGridRows;
    const int nCols = m_nGridCols;
    for (int i = 0; i < nRows - 1; ++i) {
        ORVWaterVertex* pRow = m_ppVertex[i];
        for (int j = 0; j < nCols - 1; ++j) {
            if (m_ppMask[i][j] == 0)
                continue;
            const ORVVector3 p = Position(pRow[j]);
            const ORVVector3 right = Position(pRow[j + 1]) - p;
            const ORVVector3 down = Position(m_ppVertex[i + 1][j]) - p;
            // For a flat grid, right (1, 0, 0) and down (0, 1, 0) give (0, 0, 1), pointing up.
            // Masked-out vertices keep the normal they had.
            ORVVector3 n = right.Cross(down);
            n.Normalize();
            pRow[j].nx = n.x;
            pRow[j].ny = n.y;
            pRow[j].nz = n.z;
        }
        // The last column has no right neighbour and borrows the normal beside it.
        pRow[nCols - 1].nx = pRow[nCols - 2].nx;
        pRow[nCols - 1].ny = pRow[nCols - 2].ny;
        pRow[nCols - 1].nz = pRow[nCols - 2].nz;
    }
    // Comes after the column copies, so that the corner vertex also receives a finished normal.
    for (int j = 0; j < nCols; ++j) {
        ORVWaterVertex& last = m_ppVertex[nRows - 1][j];
        const ORVWaterVertex& above = m_ppVertex[nRows - 2][j];
        last.nx = above.nx;
        last.ny = above.ny;
        last.nz = above.nz;
    }
}

void ORVWaterPlane::Render()
{
    if (m_nGridRows == 0)
        return;
    ORVWaterVertex* pOut = m_Triangles.get();
    for (int i = 0; i < m_nGridRows - 1; ++i) {
        const ORVWaterVertex* pRow = m_ppVertex[i];
        const ORVWaterVertex* pNext = m_ppVertex[i + 1];
        // Each cell becomes two triangles of the same winding that share the diagonal from its
        // right upper to its left lower vertex. The mask is not consulted, so masked-out cells are
        // drawn too.
        for (int j = 0; j < m_nGridCols - 1; ++j) {
            *pOut++ = pRow[j];
            *pOut++ = pRow[j + 1];
            *pOut++ = pNext[j];
            *pOut++ = pRow[j + 1];
            *pOut++ = pNext[j + 1];
            *pOut++ = pNext[j];
        }
    }
    ORVRegColor4fv(m_Color);
    ORVRegRender(ORVFVF_XYZ | ORVFVF_NORMAL, GL_TRIANGLES, m_Triangles.get(), 0,
                 static_cast<unsigned int>(m_nTriangleVertex), -1, m_nTexture, 0, ORV_BLEND_SPHEREMAP, 0, 0, 0,
                 m_Matrix, kWaterPriority);
    // Puts the colour back to white so that the water's tint does not carry over to later draws.
    ORVRegColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void ORVWaterPlane::SplashWorld(ORVVector3 a_vPoint, float a_fStrength)
{
    if (m_nGridRows == 0)
        return;
    // The inverse placement brings the world point into plane space, where the grid and the rest
    // height are defined.
    const ORVVector3 q = (~m_Matrix) * a_vPoint;
    if (q.z > m_fBaseHeight)
        return;
    // Origin and spacing come from the first vertices alone, so the grid must be evenly spaced and
    // aligned with the plane's axes.
    const ORVWaterVertex& origin = m_ppVertex[0][0];
    const int nColumn = GridIndex(q.x, origin.x, m_ppVertex[0][1].x - origin.x, m_nGridCols);
    const int nRow = GridIndex(q.y, origin.y, m_ppVertex[1][0].y - origin.y, m_nGridRows);
    if (nColumn < 0 || nRow < 0)
        return;
    SplashGrid(nColumn, nRow, a_fStrength);
}

void ORVWaterPlane::SplashGrid(int a_nColumn, int a_nRow, float a_fStrength)
{
    if (m_nGridRows == 0)
        return;
    if (a_nColumn < 0 || a_nColumn >= m_nGridCols || a_nRow < 0 || a_nRow >= m_nGridRows)
        return;
    // Border vertices never move by themselves: the splash goes to the nearest interior one.
    if (a_nColumn == 0)
        a_nColumn = 1;
    if (a_nRow == 0)
        a_nRow = 1;
    if (a_nColumn == m_nGridCols - 1)
        a_nColumn = m_nGridCols - 2;
    if (a_nRow == m_nGridRows - 1)
        a_nRow = m_nGridRows - 2;
    // Only the velocity changes; the surface moves at the integration in ProcessTime, upward for a
    // positive strength.
    Velocity(a_nRow, a_nColumn) += a_fStrength;
}

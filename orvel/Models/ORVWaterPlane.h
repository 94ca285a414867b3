// The water surface: a grid of vertices animated as a height field. Per tick springs pull each
// height toward the rest height and toward its eight neighbours, velocities and heights are
// integrated with damping, optional random free waves disturb it, and splashes can be added at
// world points. It is drawn as translucent sphere-mapped triangles (the queue's blend 100) under
// its placement matrix, at priority 2.
//
// The creator fills the public members: rows, columns, the vertex grid, the mask, the placement,
// the colour and the free-wave strength before Initialize; the rest height, the renderer and the
// texture after it. The vertex grid and the mask stay the creator's; the plane owns its force and
// velocity grids and its triangle buffer, allocated once by Initialize. Main thread only.
#pragma once

#include "orvel/Math/ORVMatrix.h"
#include "orvel/Math/ORVVector.h"
#include "orvel/Renderer/ORVEL.h"

#include <cstdint>
#include <memory>

// One grid vertex and one triangle vertex: position (z is the height), normal, texture u, v.
struct ORVWaterVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(ORVWaterVertex) == 32);

class ORVWaterPlane {
public:
    ORVWaterPlane();
    ORVWaterPlane(const ORVWaterPlane&) = delete;
    ORVWaterPlane& operator=(const ORVWaterPlane&) = delete;
    ~ORVWaterPlane() = default;

    // Allocates the plane's own grids (zero) and triangle buffer for the creator's rows and
    // columns. A grid of fewer than 2 rows or columns, or without vertices or mask, is refused with
    // SystemError; a plane that was refused (or never initialised) ticks and draws nothing.
    void Initialize();
    void ProcessTime();
    void MakeNormalVector();
    void Render();
    // A splash at a world point at or below the rest height; one outside the grid, above the
    // surface or on a grid without spacing is ignored.
    void SplashWorld(ORVVector3 a_vPoint, float a_fStrength);
    // Border vertices are moved in to the nearest interior one; outside the grid nothing happens.
    void SplashGrid(int a_nColumn, int a_nRow, float a_fStrength);
    void SetFreeWave(float a_fStrength) { m_fFreeWave = a_fStrength; }

    int m_nTexture;               // engine texture handle, -1 for none
    float m_fFreeWave;            // 0: no free waves; else the strength of one random splash per tick
    float m_fBaseHeight;          // the rest height the springs pull toward
    int m_nTriangleVertex;        // (rows - 1) x (columns - 1) x 6, 0 before Initialize
    ORVWaterVertex** m_ppVertex;  // one array per row; the creator's
    int32_t** m_ppMask;           // one array per row, non-zero: the vertex takes part; the creator's
    int m_nTextureNumber;         // texture resource number, -1 for none
    int m_nCols;                  // vertices per row, along plane x
    int m_nRows;                  // rows, along plane y
    ORVMatrix m_Matrix;           // plane space to world space
    float m_Color[4];
    ORVEL* m_pOrvel;
    // The generator of the free waves, 0 to 32767 per draw: the C library's unless the creator
    // gives the game's own, so that a seeded game replays its waves.
    int (*m_pfnRand)();

    // The plane's own state, for its creator's tools: velocity of vertex (row, column), and the
    // triangles of the last draw.
    float GetVelocity(int a_nRow, int a_nCol) const { return m_Velocity[Cell(a_nRow, a_nCol)]; }
    const ORVWaterVertex* GetTriangles() const { return m_Triangles.get(); }

private:
    size_t Cell(int a_nRow, int a_nCol) const { return static_cast<size_t>(a_nRow) * m_nGridCols + a_nCol; }
    float& Force(int a_nRow, int a_nCol) { return m_Force[Cell(a_nRow, a_nCol)]; }
    float& Velocity(int a_nRow, int a_nCol) { return m_Velocity[Cell(a_nRow, a_nCol)]; }
    float& Height(int a_nRow, int a_nCol) { return m_ppVertex[a_nRow][a_nCol].z; }
    void AddPull(int a_nRow, int a_nCol, int a_nOtherRow, int a_nOtherCol, float a_fDistance);

    // The grid size taken by Initialize: later changes of the public counts cannot overrun.
    int m_nGridRows;
    int m_nGridCols;
    std::unique_ptr<float[]> m_Force;  // rows x columns, row after row
    std::unique_ptr<float[]> m_Velocity;
    std::unique_ptr<ORVWaterVertex[]> m_Triangles;  // six vertices per cell
};

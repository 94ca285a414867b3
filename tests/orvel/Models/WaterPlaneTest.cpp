// The water surface: springs, integration, splashes, normals, free waves from the game's
// generator, and what it queues.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "orvel/Models/ORVWaterPlane.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/QueuedDraws.h"

namespace {

// A plane of 6 columns and 5 rows (so that rows and columns cannot be swapped unnoticed), x from
// 10 by 2 per column, y from -4 by 3 per row, every vertex at height z and in the mask.
class WaterPlaneTest : public ::testing::Test {
protected:
    static constexpr int kCols = 6;
    static constexpr int kRows = 5;

    // Builds the row-pointer tables over fixed arrays, so a height a test writes to m_Vertices is
    // what the plane reads. Initialize is left to the tests, which may first change the size, the
    // spacing, the mask or the free wave.
    void SetUp() override
    {
        // Tests compare the number of queued draws exactly, so none may be left over from an
        // earlier test.
        ResetRenderQueue();
        for (int i = 0; i < kRows; ++i) {
            for (int j = 0; j < kCols; ++j) {
                // The normals start at zero, which lets the flat-grid test tell a normal that was
                // never computed from one that was. The last column lies at x = 20 and the last
                // row at y = 8.
                m_Vertices[i][j] = {10.0f + 2.0f * j, -4.0f + 3.0f * i, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f * j, 0.1f * i};
                m_Mask[i][j] = 1;
            }
            m_Rows[i] = m_Vertices[i];
            m_MaskRows[i] = m_Mask[i];
        }
        m_Water.m_nRows = kRows;
        m_Water.m_nCols = kCols;
        m_Water.m_ppVertex = m_Rows;
        m_Water.m_ppMask = m_MaskRows;
        // The plane draws from the same generator that the free-wave tests seed and count.
        m_Water.m_pfnRand = Rand;
    }
    void TearDown() override { ORVClearRender(); }

    // Puts the plane in a known state: no velocities and a rest height of 0. Loops call it again
    // for each case, since ExpectOnlyVelocity would otherwise find the splash of the case before.
    void Start()
    {
        m_Water.Initialize();
        // Assigned after Initialize, so it replaces whatever rest height Initialize leaves behind.
        m_Water.m_fBaseHeight = 0.0f;
    }

    // Every velocity but the one at (row, column), which must be a_fValue.
    void ExpectOnlyVelocity(int a_nRow, int a_nCol, float a_fValue)
    {
        for (int i = 0; i < kRows; ++i) {
            for (int j = 0; j < kCols; ++j) {
                // Row and column -1 match no vertex, so that pair checks that the whole grid is at
                // zero and a_fValue plays no part.
                const float fExpected = i == a_nRow && j == a_nCol ? a_fValue : 0.0f;
                EXPECT_EQ(m_Water.GetVelocity(i, j), fExpected) << "row " << i << " column " << j;
            }
        }
    }

    ORVWaterVertex m_Vertices[kRows][kCols];
    int32_t m_Mask[kRows][kCols];
    ORVWaterVertex* m_Rows[kRows];
    int32_t* m_MaskRows[kRows];
    ORVWaterPlane m_Water;
};

}  // namespace

TEST_F(WaterPlaneTest, SplashGridMovesBorderSplashesInwardAndIgnoresOutsideOnes)
{
    struct Case {
        int nColumn, nRow;
        int nHitRow, nHitColumn;  // -1: nothing changes
    };
    // The splash is given column first and the expected vertex row first. The far corner, column 5
    // and row 4, must land on row 3, column 4. A position on one border only moves on that axis:
    // column 0, row 2 becomes row 2, column 1. Column 6 and row 5 are one past the end.
    const Case cases[] = {
        {0, 0, 1, 1},       {kCols - 1, kRows - 1, kRows - 2, kCols - 2},
        {2, 3, 3, 2},       {0, 2, 2, 1},
        {kCols, 0, -1, -1}, {-1, 0, -1, -1},
        {0, kRows, -1, -1}, {0, -1, -1, -1},
    };
    for (const Case& c : cases) {
        Start();
        m_Water.SplashGrid(c.nColumn, c.nRow, 0.75f);
        SCOPED_TRACE(testing::Message() << "splash at column " << c.nColumn << " row " << c.nRow);
        ExpectOnlyVelocity(c.nHitRow, c.nHitColumn, c.nHitRow < 0 ? 0.0f : 0.75f);
    }
}

TEST_F(WaterPlaneTest, SplashWorldFindsTheNearestVertexThroughThePlacement)
{
    // The plane turned a quarter about z and moved: plane (x, y, z) is world (5 - y, 7 + x, 2 + z).
    ORVMatrix turn, move;
    turn.SetRotateZ(static_cast<float>(M_PI / 2));
    move.SetTranslate(5.0f, 7.0f, 2.0f);
    // The product applies the turn first and the move second. In the other order the move would be
    // turned as well, and the world position given above would no longer hold.
    m_Water.m_Matrix = move * turn;
    struct Case {
        const char* szWhat;
        float fColumn, fRow;  // in grid steps from vertex (0, 0)
        float fZ;             // plane height, rest height 0
        int nHitRow, nHitColumn;
    };
    const float fAbove = 0.001f;  // survives the round trip through the placement
    // The expected vertices agree with adding a half and cutting toward zero. Column -0.7 gives
    // -0.2, so 0, and then moves inward to 1, while -1.6 gives -1.1, so -1, which is outside. Row
    // 4.6 gives 5, one past the last. The values of 1e30 do not fit an int, so they have to be
    // turned away before any conversion. A point exactly at the rest height still counts as a hit.
    const Case cases[] = {
        {"rounded down", 2.4f, 1.2f, -1.0f, 1, 2},
        {"rounded up", 2.6f, 2.7f, -1.0f, 3, 3},
        {"at the rest height", 3.0f, 2.0f, 0.0f, 2, 3},
        {"just above it", 3.0f, 2.0f, fAbove, -1, -1},
        {"just before the first column", -0.7f, 2.0f, -1.0f, 2, 1},
        {"a column before the grid", -1.6f, 2.0f, -1.0f, -1, -1},
        {"past the last row", 2.0f, 4.6f, -1.0f, -1, -1},
        {"far away", 1e30f, 2.0f, -1.0f, -1, -1},
        {"far behind", 2.0f, -1e30f, -1.0f, -1, -1},
    };
    for (const Case& c : cases) {
        Start();
        // Turns grid steps into plane coordinates. Column 2.4, row 1.2 is (14.8, -0.4, -1), which
        // the placement takes to world (5.4, 21.8, 1).
        const ORVVector3 plane(10.0f + 2.0f * c.fColumn, -4.0f + 3.0f * c.fRow, c.fZ);
        m_Water.SplashWorld(m_Water.m_Matrix * plane, 0.5f);
        SCOPED_TRACE(c.szWhat);
        ExpectOnlyVelocity(c.nHitRow, c.nHitColumn, c.nHitRow < 0 ? 0.0f : 0.5f);
    }
}

TEST_F(WaterPlaneTest, AGridWithoutSpacingIgnoresWorldSplashes)
{
    // Removes the distance between the first two columns in every row, so there is no column step
    // by which to divide a position.
    for (int i = 0; i < kRows; ++i)
        m_Vertices[i][1].x = m_Vertices[i][0].x;  // columns 0 and 1 at the same x
    Start();
    // In plane coordinates this is the usual place of column 1, row 2, below the rest height,
    // which leaves the missing spacing as the case under test.
    m_Water.SplashWorld(ORVVector3(12.0f, 2.0f, -1.0f), 0.5f);
    ExpectOnlyVelocity(-1, -1, 0.0f);
}

TEST_F(WaterPlaneTest, OneTickOfTheSpringsAroundARaisedVertex)
{
    Start();
    // Raised after Start, so the tick begins with one displaced vertex and no velocity anywhere.
    m_Vertices[2][2].z = 1.0f;
    m_Water.ProcessTime();
    // The raised vertex pulls on its eight neighbours and they on it, each pair twice (once in
    // each vertex's own pass): force -(0.02 + 8 + 8 / sqrt 2) on it, 2 on an edge neighbour,
    // 2 / sqrt 2 on a diagonal one; v = 0.007 f, h = (h + v) * 79 / 80.
    struct Case {
        int nRow, nCol;
        float fHeight;
    };
    // For the raised vertex the force is -13.67685, so v = -0.095738 and h = 0.904262 * 79 / 80 =
    // 0.892959. An edge neighbour gets 0.014 * 79 / 80 = 0.013825. The last three vertices lie two
    // steps away and must stay at zero: forces come from the heights before the tick, so a
    // movement travels one vertex per tick.
    const Case cases[] = {
        {2, 2, 0.89295876f}, {2, 1, 0.013825f}, {1, 2, 0.013825f}, {3, 3, 0.0097757f},
        {1, 1, 0.0097757f},  {2, 4, 0.0f},      {0, 2, 0.0f},      {4, 2, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(m_Vertices[c.nRow][c.nCol].z, c.fHeight, 1e-6f) << "row " << c.nRow << " column " << c.nCol;
}

TEST_F(WaterPlaneTest, BorderColumnsMoveWithTheirNeighboursButBorderRowsNever)
{
    Start();
    m_Vertices[2][1].z = 1.0f;  // next to column 0
    m_Vertices[1][3].z = 1.0f;  // next to row 0
    m_Water.ProcessTime();
    // Column 0 receives only the push from its neighbour's pass, a force of 1 instead of 2: v =
    // 0.007, then the damping.
    EXPECT_NEAR(m_Vertices[2][0].z, 0.007f * 79.0f / 80.0f, 1e-6f);
    // Both vertices touch the raised one in row 1, straight and diagonally, yet must not move at
    // all, hence the exact comparison.
    EXPECT_EQ(m_Vertices[0][3].z, 0.0f);
    EXPECT_EQ(m_Vertices[0][2].z, 0.0f);
}

TEST_F(WaterPlaneTest, AnUnmaskedVertexNextToAHigherOneIsPushedUp)
{
    Start();
    // Cleared after Start, so the expected half push is reached only if the tick reads the mask as
    // it is now.
    m_Mask[2][3] = 0;
    m_Vertices[2][2].z = 1.0f;
    m_Water.ProcessTime();
    // Only the raised vertex's pass reaches it: half what a masked edge neighbour gets.
    EXPECT_NEAR(m_Vertices[2][3].z, 0.007f * 79.0f / 80.0f, 1e-6f);
}

TEST_F(WaterPlaneTest, DampingPullsTowardZeroNotTowardTheRestHeight)
{
    for (auto& row : m_Vertices) {
        for (ORVWaterVertex& v : row)
            v.z = 1.0f;
    }
    // Start is not used because it would set the rest height to 0 and add a spring force. With
    // every height at the rest height of 1 there is no force, so the change seen is the damping
    // alone: 1 * 79 / 80 = 0.9875, below the rest height.
    m_Water.Initialize();
    m_Water.m_fBaseHeight = 1.0f;
    m_Water.ProcessTime();
    EXPECT_NEAR(m_Vertices[2][2].z, 1.0f - 1.0f / 80.0f, 1e-6f);
    // The first and last rows are skipped by the damping too, so they keep their height exactly.
    EXPECT_EQ(m_Vertices[0][2].z, 1.0f);
    EXPECT_EQ(m_Vertices[kRows - 1][2].z, 1.0f);
}

TEST_F(WaterPlaneTest, AFlatGridStaysFlatWithUpwardNormals)
{
    m_Mask[1][1] = 0;
    Start();
    // Several ticks, because a small leftover force or rounding error would build up in the
    // velocities and fail the exact comparisons with zero.
    for (int tick = 0; tick < 5; ++tick)
        m_Water.ProcessTime();
    for (int i = 0; i < kRows; ++i) {
        for (int j = 0; j < kCols; ++j) {
            const ORVWaterVertex& v = m_Vertices[i][j];
            EXPECT_EQ(v.z, 0.0f);
            EXPECT_EQ(m_Water.GetVelocity(i, j), 0.0f);
            if (m_Mask[i][j] == 0)
                continue;
            EXPECT_NEAR(v.nx, 0.0f, 1e-6f) << i << "," << j;
            EXPECT_NEAR(v.ny, 0.0f, 1e-6f) << i << "," << j;
            EXPECT_NEAR(v.nz, 1.0f, 1e-6f) << i << "," << j;
        }
    }
    // An unmasked vertex gets no computed normal.
    EXPECT_EQ(m_Vertices[1][1].nz, 0.0f);
}

TEST_F(WaterPlaneTest, ASlopeTiltsTheNormalsAndTheLastRowAndColumnCopyTheirNeighbours)
{
    Start();
    // The slope is set after Start and the normals are computed directly. A tick in between would
    // let the springs and the damping bend the slope.
    for (auto& row : m_Vertices) {
        for (ORVWaterVertex& v : row)
            v.z = 0.5f * v.x;  // rises along +x: normal (-0.5, 0, 1) normalised
    }
    m_Water.MakeNormalVector();
    // Length of (-0.5, 0, 1), about 1.118, so nx is about -0.447 and nz about 0.894.
    const float fLength = std::sqrt(1.25f);
    for (int i = 0; i < kRows; ++i) {
        for (int j = 0; j < kCols; ++j) {
            // On an even slope a copied normal equals a computed one, so the same values hold for
            // the last row and column, which have no further neighbour to measure against.
            EXPECT_NEAR(m_Vertices[i][j].nx, -0.5f / fLength, 1e-6f) << i << "," << j;
            EXPECT_NEAR(m_Vertices[i][j].nz, 1.0f / fLength, 1e-6f) << i << "," << j;
        }
    }
}

TEST_F(WaterPlaneTest, FreeWavesSplashWhereTheGamesGeneratorSays)
{
    // Set before Start, so the strength has to survive Initialize.
    m_Water.SetFreeWave(0.25f);
    Start();
    SeedRand(77);
    // Looks ahead at the two numbers the tick will draw. Seeding again afterwards makes the tick
    // receive the same two, and the count of 2 below covers the tick alone.
    const int a = Rand();
    const int b = Rand();
    SeedRand(77);
    m_Water.ProcessTime();
    EXPECT_EQ(GetRandCount(), 2u);
    // The first number picks the row and the second the column, and a border position moves inward
    // as in SplashGrid. A first number ending in row 4 gives row 3, and a second one giving column
    // 0 becomes column 1.
    int nRow = a % kRows, nCol = b % kCols;
    nRow = nRow == 0 ? 1 : nRow == kRows - 1 ? kRows - 2 : nRow;
    nCol = nCol == 0 ? 1 : nCol == kCols - 1 ? kCols - 2 : nCol;
    // A flat grid gives no forces: the splash's velocity stands alone.
    ExpectOnlyVelocity(nRow, nCol, 0.25f);
}

TEST_F(WaterPlaneTest, WithoutFreeWavesNoRandomNumberIsDrawn)
{
    Start();
    SeedRand(77);
    m_Water.ProcessTime();
    // A needless draw would shift the sequence for whatever else uses the generator.
    EXPECT_EQ(GetRandCount(), 0u);
}

TEST_F(WaterPlaneTest, RenderQueuesSixVerticesPerCellSphereMappedAtPriorityTwo)
{
    Start();
    m_Water.m_nTexture = 7;
    const float colour[4] = {0.2f, 0.4f, 0.6f, 0.5f};
    std::copy(colour, colour + 4, m_Water.m_Color);
    m_Water.m_Matrix.SetTranslate(1.0f, 2.0f, 3.0f);
    m_Water.Render();
    ORVMatrix identity;
    identity.SetIdentity();
    float marker[3] = {};
    // This draw is queued only to look at the state Render leaves behind. The call takes no
    // colour, so the one recorded with it shows what was current.
    ORVRegRender(ORVFVF_XYZ, GL_POINTS, marker, 0, 1, -1, -1, 0, 2, 0, 0, 0, identity, 0);

    const std::vector<RENDERINFO> draws = QueuedDraws(true);
    ASSERT_EQ(draws.size(), 2u);
    const RENDERINFO& water = draws[0];
    EXPECT_EQ(water.vertexformat, 0x012u);
    EXPECT_EQ(water.primitive, static_cast<unsigned int>(GL_TRIANGLES));
    EXPECT_EQ(water.start, 0u);
    // 4 x 5 cells of six vertices make 120. The triangles carry no index list, so corners shared
    // by cells are repeated.
    EXPECT_EQ(water.count, static_cast<unsigned int>((kRows - 1) * (kCols - 1) * 6));
    EXPECT_EQ(m_Water.m_nTriangleVertex, (kRows - 1) * (kCols - 1) * 6);
    EXPECT_EQ(water.material, -1);
    EXPECT_EQ(water.texture, 7);
    EXPECT_EQ(water.texture2, 0u);
    EXPECT_EQ(water.blend, 100u);
    EXPECT_EQ(water.priority, 2u);
    // Elements 12 and 14 hold the x and z of the translation set above.
    EXPECT_EQ(water.matrix.m[12], 1.0f);
    EXPECT_EQ(water.matrix.m[14], 3.0f);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(water.color[c], colour[c]);
        EXPECT_EQ(draws[1].color[c], 1.0f);  // white again for whatever follows
    }

    // Cell (row, column) gives (r, c), (r, c+1), (r+1, c), (r, c+1), (r+1, c+1), (r+1, c).
    const auto* pTriangles = static_cast<const ORVWaterVertex*>(water.vertices);
    const int offsets[6][2] = {{0, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}, {1, 0}};
    const int cells[][2] = {{0, 0}, {2, 3}, {kRows - 2, kCols - 2}};
    for (const auto& cell : cells) {
        // A row holds kCols - 1 cells, not kCols. Cell (2, 3) starts at 6 * (2 * 5 + 3) = 78, and
        // the last cell, (3, 4), starts at 114 and fills the list to its end at 119.
        const int nFirst = 6 * (cell[0] * (kCols - 1) + cell[1]);
        for (int k = 0; k < 6; ++k) {
            const ORVWaterVertex& expected = m_Vertices[cell[0] + offsets[k][0]][cell[1] + offsets[k][1]];
            EXPECT_EQ(pTriangles[nFirst + k].x, expected.x) << cell[0] << "," << cell[1] << " #" << k;
            EXPECT_EQ(pTriangles[nFirst + k].y, expected.y) << cell[0] << "," << cell[1] << " #" << k;
            EXPECT_EQ(pTriangles[nFirst + k].u, expected.u) << cell[0] << "," << cell[1] << " #" << k;
        }
    }
}

TEST_F(WaterPlaneTest, GridsTooSmallOrMissingAreRefusedAndThePlaneStaysIdle)
{
    struct Case {
        const char* szWhat;
        int nRows, nCols;
        bool bVertices;
    };
    const Case cases[] = {
        {"one row", 1, kCols, true},   {"one column", kRows, 1, true},          {"no rows", 0, 0, true},
        {"negative", -3, kCols, true}, {"no vertex grid", kRows, kCols, false},
    };
    for (const Case& c : cases) {
        // A new plane for each case, so nothing from a successful Initialize can hide a failure.
        // It gets no generator either, so ProcessTime has to return before the free wave would
        // draw a number.
        ORVWaterPlane water;
        water.m_nRows = c.nRows;
        water.m_nCols = c.nCols;
        water.m_ppVertex = c.bVertices ? m_Rows : nullptr;
        water.m_ppMask = m_MaskRows;
        EXPECT_THROW(water.Initialize(), SystemError) << c.szWhat;
        // A caller may catch the error and keep the plane, so each later call must do nothing
        // instead of walking the grid that was refused.
        water.SetFreeWave(1.0f);
        water.ProcessTime();
        water.SplashGrid(1, 1, 1.0f);
        water.SplashWorld(ORVVector3(12.0f, -1.0f, -1.0f), 1.0f);
        water.Render();
        EXPECT_EQ(water.m_nTriangleVertex, 0) << c.szWhat;
    }
    EXPECT_EQ(QueuedDraws(true).size(), 0u);
}

TEST_F(WaterPlaneTest, ATwoByTwoGridIsTheSmallestThatWorks)
{
    // The size must change before Start, since Initialize works from it.
    m_Water.m_nRows = 2;
    m_Water.m_nCols = 2;
    Start();
    // In a grid of this size every vertex is on a border and there is no inner one to move to. The
    // test asks only that the calls get through and that the single cell is queued.
    m_Water.SplashGrid(1, 1, 0.5f);
    m_Water.ProcessTime();
    m_Water.Render();
    EXPECT_EQ(m_Water.m_nTriangleVertex, 6);
    EXPECT_EQ(QueuedDraws(true).size(), 1u);
}

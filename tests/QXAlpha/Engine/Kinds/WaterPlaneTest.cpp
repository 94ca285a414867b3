// The water kind over an engine water surface: its texture, its placement, its waves and splashes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Kinds/QXVWaterPlane.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "orvel/Models/ORVWaterPlane.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/Objects/ObjectsTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tests/support/QueuedDraws.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

namespace {

// A surface of 6 columns and 5 rows, x from 10 by 2, y from -4 by 3, every vertex at the rest
// height 0.25 and in the mask.
class WaterKindTest : public ObjectsTest {
protected:
    static constexpr int kCols = 6;
    static constexpr int kRows = 5;
    static constexpr float kRest = 0.25f;

    void SetUp() override
    {
        ObjectsTest::SetUp();
        // The render queue is shared state, so it is emptied before and after each test; draws
        // left by one test would otherwise be counted in the next.
        ResetRenderQueue();
        for (int i = 0; i < kRows; ++i) {
            for (int j = 0; j < kCols; ++j) {
                // Row i and column j give the place: row 2, column 2 lies at x = 10 + 4 = 14, y =
                // -4 + 6 = 2, which is where the splash test aims.
                m_Vertices[i][j] = {10.0f + 2.0f * j, -4.0f + 3.0f * i, kRest, 0, 0, 0, 0.1f * j, 0.1f * i};
                m_Mask[i][j] = 1;
            }
            // The surface reaches its vertices and mask through row pointers into the fixture's
            // arrays, so waves it makes can be read straight from m_Vertices.
            m_Rows[i] = m_Vertices[i];
            m_MaskRows[i] = m_Mask[i];
        }
        m_Water.m_nRows = kRows;
        m_Water.m_nCols = kCols;
        m_Water.m_ppVertex = m_Rows;
        m_Water.m_ppMask = m_MaskRows;
        // The surface's own placement, 3 below its plane. Drawing and splashes both take it into
        // account.
        m_Water.m_Matrix.SetTranslate(0, 0, -3);
        ORVMatrix mView;
        mView.SetTranslate(1, 2, -40);
        m_Camera.SetViewMatrix(mView);
        g_pCamera = &m_Camera;
        m_pRoot = std::make_unique<QXVObject>(nullptr, 1);
    }
    void TearDown() override
    {
        // The tree goes first, while the surface, the camera and the renderer that its objects
        // refer to still exist.
        m_pRoot.reset();
        g_pCamera = nullptr;
        ResetRenderQueue();
        ObjectsTest::TearDown();
    }
    // The surface must be attached before Initialize, which asserts that there is one. The object
    // is left under m_pRoot; a test deletes it itself when it wants to see what the destructor
    // frees.
    QXVWaterPlane* MakeWater()
    {
        auto* pObj = new QXVWaterPlane(m_pRoot.get(), QXOID_WATER);
        pObj->m_pWaterObj = &m_Water;
        pObj->Initialize();
        return pObj;
    }
    // Every vertex at a_fHeight.
    void Flatten(float a_fHeight)
    {
        for (auto& row : m_Vertices)
            for (ORVWaterVertex& v : row)
                v.z = a_fHeight;
    }
    // Compares with exactly 0, so it is meaningful only after Flatten(0.0f): the fixture's normal
    // rest height of 0.25 would count as movement. Velocities are checked too, since a disturbed
    // vertex may pass through height 0.
    bool IsStill() const
    {
        for (int i = 0; i < kRows; ++i)
            for (int j = 0; j < kCols; ++j)
                if (m_Vertices[i][j].z != 0.0f || m_Water.GetVelocity(i, j) != 0.0f)
                    return false;
        return true;
    }
    // Runs one drawing pass from an identity matrix and returns what was queued, the opaque draws
    // first and the blended ones after them, so a test need not know which queue the water uses.
    std::vector<RENDERINFO> RenderPass()
    {
        ResetRenderQueue();
        m_Orvel.orvMatrixMode(GL_MODELVIEW);
        m_Orvel.orvLoadIdentity();
        m_pRoot->TransformTree();
        m_pRoot->RenderTree();
        std::vector<RENDERINFO> draws = QueuedDraws(false);
        const std::vector<RENDERINFO> blended = QueuedDraws(true);
        draws.insert(draws.end(), blended.begin(), blended.end());
        return draws;
    }

    ORVWaterVertex m_Vertices[kRows][kCols];
    int32_t m_Mask[kRows][kCols];
    ORVWaterVertex* m_Rows[kRows];
    int32_t* m_MaskRows[kRows];
    ORVWaterPlane m_Water;
    QXCamera m_Camera{nullptr};
    std::unique_ptr<QXVObject> m_pRoot;
};

TEST_F(WaterKindTest, InitializeTakesTheRestHeightAndTheRenderer)
{
    // A deliberately different value: the 0.25 expected below can then come only from the
    // vertices.
    m_Water.m_fBaseHeight = 9.0f;
    MakeWater();
    EXPECT_EQ(m_Water.m_fBaseHeight, kRest);
    EXPECT_EQ(m_Water.m_pOrvel, &m_Orvel);
    EXPECT_GT(m_Water.m_nTriangleVertex, 0);
}

TEST_F(WaterKindTest, SurfaceWithoutTextureNumberLoadsAndFreesNothing)
{
    QXVWaterPlane* pObj = MakeWater();
    EXPECT_EQ(m_Water.m_nTexture, -1);
    delete pObj;
    EXPECT_EQ(m_Orvel.CountOf("orvGenTextures"), 0u);
    EXPECT_EQ(m_Orvel.CountOf("orvDeleteTextures"), 0u);
}

TEST_F(WaterKindTest, SurfaceTextureIsLoadedAndFreedWithTheObjectButTheSurfaceStays)
{
    WriteTexture(12, 16, 16);
    m_Water.m_nTextureNumber = 12;
    QXVWaterPlane* pObj = MakeWater();
    // Checked first because a texture that failed to load would make the count after the delete 0
    // for the wrong reason.
    ASSERT_GE(m_Water.m_nTexture, 0);
    EXPECT_EQ(m_Orvel.LiveTextures(), 1u);
    delete pObj;
    EXPECT_EQ(m_Orvel.LiveTextures(), 0u);
    EXPECT_EQ(m_Water.m_nTextureNumber, 12) << "the surface is the level's, untouched";
}

TEST_F(WaterKindTest, UnreadableTexturePictureLeavesNothingToFree)
{
    // Four bytes are no usable picture. The texture stays at -1, the same mark as for a surface
    // without a number, and the destructor must then make no delete call.
    WriteLoose(Work(), "Txrs/0013.txr", datagen::WriteTxr(0, {1, 2, 3, 4}));
    m_Water.m_nTextureNumber = 13;
    QXVWaterPlane* pObj = MakeWater();
    EXPECT_EQ(m_Water.m_nTexture, -1);
    delete pObj;
    EXPECT_EQ(m_Orvel.CountOf("orvDeleteTextures"), 0u);
}

TEST_F(WaterKindTest, SurfaceIsDrawnUnderTheCameraWhereverTheObjectAndItsParentStand)
{
    QXVWaterPlane* pObj = MakeWater();
    // Forgets the renderer calls made while the object was set up, so the matrix loads counted
    // below belong to the drawing pass.
    m_Orvel.ClearCalls();
    const std::vector<RENDERINFO> still = RenderPass();
    ASSERT_EQ(still.size(), 1u);
    // Queued under the camera's view alone, with the surface's own placement.
    const std::vector<std::string> loads = m_Orvel.CallsOf("orvLoadMatrixf");
    ASSERT_EQ(loads.size(), 1u);
    // The end of the matrix is its translation followed by 1, here the camera's (1, 2, -40) with
    // nothing of the object or its parent mixed in.
    EXPECT_NE(loads[0].find(" 1 2 -40 1"), std::string::npos) << loads[0];
    EXPECT_FLOAT_EQ(still[0].matrix.m[14], -3.0f);
    EXPECT_EQ(m_Orvel.Top(GL_MODELVIEW), MatIdentity()) << "popped again";

    // Parent position, own position, scale and hiding are all changed at once, and the queued
    // matrix must still equal the first one in each of its 16 elements.
    m_pRoot->SetPosition(5, 5, 5);
    pObj->SetPosition(30, -7, 2);
    pObj->SetScale(3, 3, 3);
    pObj->SetHideTime(-1);
    const std::vector<RENDERINFO> moved = RenderPass();
    ASSERT_EQ(moved.size(), 1u) << "hiding has no effect on the water";
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(moved[0].matrix.m[i], still[0].matrix.m[i]) << i;
}

// A splash is given in world space and compared with the rest height on the surface's own plane.
// World z -2.5 is plane z 0.5, above the rest height 0, and is ignored; world z -3.5 is plane z
// -0.5, below it, and makes waves.
TEST_F(WaterKindTest, SplashAboveTheRestHeightLeavesTheWaterStill)
{
    // A surface at rest at height 0 stays still while nothing splashes it.
    Flatten(0.0f);
    QXVWaterPlane* pObj = MakeWater();
    // The surface lies 3 below its own plane: world z = plane z - 3.
    pObj->SplashWorld(14, 2, -3 + 0.5f, 2.0f);
    for (int i = 0; i < 3; ++i)
        m_pRoot->ProcessTree();
    EXPECT_TRUE(IsStill());

    pObj->SplashWorld(14, 2, -3 - 0.5f, 2.0f);
    m_pRoot->ProcessTree();
    EXPECT_FALSE(IsStill()) << "a splash below the surface moves it";
}

TEST_F(WaterKindTest, FreeWavesDrawFromTheGamesSeededGenerator)
{
    // Two seeded runs make the same waves, and every splash takes two draws of the game's own.
    std::vector<float> heights[2];
    for (std::vector<float>& run : heights) {
        Flatten(0.0f);
        QXVWaterPlane* pObj = MakeWater();
        m_Water.SetFreeWave(1.0f);
        // Seeding also restarts the draw count, which is why the second run reads 10 again and not
        // 20. Five passes at wave setting 1.0 make one splash each, 5 * 2 = 10 draws.
        SeedRand(4242);
        for (int i = 0; i < 5; ++i)
            m_pRoot->ProcessTree();
        EXPECT_EQ(GetRandCount(), 10u);
        for (const auto& row : m_Vertices)
            for (const ORVWaterVertex& v : row)
                run.push_back(v.z);
        // The object must go before the next run, or two of them would move the same surface in
        // each pass.
        delete pObj;
    }
    EXPECT_EQ(heights[0], heights[1]);
    // Guards the comparison above, which two flat surfaces would also satisfy.
    EXPECT_FALSE(IsStill());
}

TEST_F(WaterKindTest, WaterRunsNoCountdowns)
{
    QXVWaterPlane* pObj = MakeWater();
    // A running countdown would leave 3 after one pass.
    pObj->SetPauseTime(4);
    m_pRoot->ProcessTree();
    EXPECT_EQ(pObj->GetPauseTime(), 4);
}

TEST_F(WaterKindTest, ObjectWithoutSurfaceFails)
{
    // Built directly and not through MakeWater, so no surface is attached.
    QXVWaterPlane water(m_pRoot.get(), QXOID_WATER);
    EXPECT_EQ(FailedAssertion([&] { water.Process(); }), "m_pWaterObj != NULL");
    EXPECT_EQ(FailedAssertion([&] { water.Render(); }), "m_pWaterObj != NULL");
    EXPECT_EQ(FailedAssertion([&] { water.Initialize(); }), "m_pWaterObj != NULL");
}

}  // namespace

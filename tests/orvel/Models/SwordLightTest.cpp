// The weapon trail: its history of blade poses, the ribbon's positions and taper, the fading
// colours and what it queues.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "orvel/Models/ORVSwordLightColor.h"
#include "tests/support/QueuedDraws.h"

namespace {

const ORVVector3 kPoint1(0.0f, 1.0f, 0.0f);  // hilt end
const ORVVector3 kPoint2(0.0f, 4.0f, 0.5f);  // tip

// Blade pose n: turned about z by 0.1 n radians and moved along x by 0.25 n.
float Angle(float a_fN)
{
    return 0.1f * a_fN;
}
ORVMatrix Pose(float a_fN)
{
    ORVMatrix rotation, translation;
    rotation.SetRotateZ(Angle(a_fN));
    translation.SetTranslate(0.25f * a_fN, 0.0f, 0.0f);
    return translation * rotation;
}

ORVVector3 Vertex(const ORVSwordLight& a_rTrail, int a_nIndex)
{
    // Even indices lie on the edge of the first point and odd ones on that of the second; pair i
    // is vertices 2i and 2i + 1.
    const float* p = a_rTrail.m_Vertex[a_nIndex].position;
    return {p[0], p[1], p[2]};
}

void ExpectNear(const ORVVector3& a_rActual, const ORVVector3& a_rExpected, const char* a_szWhat, int a_nIndex)
{
    EXPECT_NEAR(a_rActual.x, a_rExpected.x, 1e-4f) << a_szWhat << " " << a_nIndex;
    EXPECT_NEAR(a_rActual.y, a_rExpected.y, 1e-4f) << a_szWhat << " " << a_nIndex;
    EXPECT_NEAR(a_rActual.z, a_rExpected.z, 1e-4f) << a_szWhat << " " << a_nIndex;
}

// The trail keeps a pointer to m_Blade, so a test moves the blade by assigning the matrix and then
// calling Render, which takes one pose into the history per call.
class SwordLightTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRenderQueue();
        m_Blade = Pose(0);
    }
    // Queued entries point into m_Trail's vertex array instead of copying it, so none may be left
    // in use when the fixture goes.
    void TearDown() override { ORVClearRender(); }

    // Draws once at each of the poses first .. last.
    void DrawPoses(int a_nFirst, int a_nLast)
    {
        for (int n = a_nFirst; n <= a_nLast; ++n) {
            m_Blade = Pose(static_cast<float>(n));
            m_Trail.Render();
        }
    }

    ORVMatrix m_Blade;
    unsigned char m_Red[3] = {255, 128, 64};
    unsigned char m_Blue[3] = {10, 20, 250};
    // Stays below the matrix and the colours: members are built in the order declared, and this
    // one takes their addresses.
    ORVSwordLightColor m_Trail{nullptr, 1, &m_Blade, kPoint1, kPoint2, m_Red, m_Blue, 0.5f};
};

}  // namespace

TEST_F(SwordLightTest, TheFirstDrawAfterResetLiesOnThePresentBladeAndCoversNoArea)
{
    // These 25 draws fill the whole history of 20, so a pose that survived Reset would show up
    // away from pose 40.
    DrawPoses(0, 24);
    m_Trail.Reset();
    m_Blade = Pose(40);
    m_Trail.Render();
    const ORVVector3 hilt = m_Blade * kPoint1;
    const ORVVector3 tip = m_Blade * kPoint2;
    const ORVVector3 blade = tip - hilt;
    for (int i = 0; i < ORV_SWORD_VERTICES; ++i) {
        const ORVVector3 v = Vertex(m_Trail, i);
        // On the segment: no distance from the blade's line, and between its ends.
        EXPECT_LT((v - hilt).Cross(blade).Length(), 1e-3f) << i;
        const float t = (v - hilt).Dot(blade) / blade.Dot(blade);
        EXPECT_GE(t, -1e-4f) << i;
        EXPECT_LE(t, 1.0f + 1e-4f) << i;
        if (i % 2 == 0)
            ExpectNear(v, hilt, "first edge", i);
    }
}

TEST_F(SwordLightTest, TheHistoryHoldsOnePosePerDrawNewestFirst)
{
    DrawPoses(0, 29);  // 30 draws: the 20 newest poses are 29 down to 10
    // A sample takes three pairs, its own and two interpolated ones, hence the step of 6 vertices.
    // The 20 samples give 19 x 3 + 1 = 58 pairs, or 116 vertices, and the oldest sample is pair
    // 57.
    for (int j = 0; j < ORV_SWORD_HISTORY; ++j) {
        const ORVMatrix pose = Pose(static_cast<float>(29 - j));
        ExpectNear(Vertex(m_Trail, 6 * j), pose * kPoint1, "sample", j);
    }
    // Pair 0 keeps its width; pair 57 has 1/58 of it, toward the tip under the oldest pose.
    ExpectNear(Vertex(m_Trail, 1), Pose(29) * kPoint2, "newest tip", 1);
    const ORVVector3 oldHilt = Pose(10) * kPoint1;
    const ORVVector3 oldTip = Pose(10) * kPoint2;
    ExpectNear(Vertex(m_Trail, 115), oldHilt + (oldTip - oldHilt) * (1.0f / 58.0f), "oldest tip", 115);
}

TEST_F(SwordLightTest, InterpolatedPairsLieAThirdAndTwoThirdsTowardTheOlderSample)
{
    DrawPoses(0, 29);
    // Stops one short, since the oldest sample has no older one to blend with.
    for (int j = 0; j < ORV_SWORD_HISTORY - 1; ++j) {
        const float n = static_cast<float>(29 - j);
        for (int k = 1; k <= 2; ++k) {
            // Rotation and translation both a k-th third of the way from sample j to sample j + 1.
            const float between = n - k / 3.0f;
            // The poses all turn about the same axis, so a blend of rotations comes to a blend of
            // angles. For j = 0 and k = 1 that is pose 28.67, found at vertex 2.
            ORVMatrix rotation;
            rotation.SetRotateZ(Angle(between));
            const ORVVector3 expected = rotation * kPoint1 + ORVVector3(0.25f * between, 0, 0);
            ExpectNear(Vertex(m_Trail, 2 * (3 * j + k)), expected, "pair", 3 * j + k);
        }
    }
}

TEST_F(SwordLightTest, ATrailRestartedGrowsOneSampleADrawFromItsFirstPose)
{
    DrawPoses(0, 29);
    m_Trail.Reset();
    DrawPoses(100, 102);  // three draws of the new trail
    for (int j = 0; j < ORV_SWORD_HISTORY; ++j) {
        // Filling the rest of the history with pose 100 keeps the ribbon from stretching back to
        // the poses drawn before Reset.
        const float n = j < 3 ? static_cast<float>(102 - j) : 100.0f;  // older samples repeat the first
        ExpectNear(Vertex(m_Trail, 6 * j), Pose(n) * kPoint1, "sample", j);
    }
}

TEST_F(SwordLightTest, EveryPairIsThePairBeforeFadedByTheFactor)
{
    // No Render is needed, as the constructor already fills the colours. Each alpha is half the
    // one before, cut to a whole number: 25 gives 12, 3 gives 1 and 1 gives 0, so the ribbon has
    // faded out by pair 8.
    const uint8_t alphas[] = {200, 100, 50, 25, 12, 6, 3, 1, 0};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(m_Trail.m_Vertex[2 * k].color[3], alphas[k]) << "pair " << k;
        EXPECT_EQ(m_Trail.m_Vertex[2 * k + 1].color[3], alphas[k]) << "pair " << k;
    }
    const uint8_t first[] = {127, 64, 32};
    const uint8_t second[] = {5, 10, 125};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(m_Trail.m_Vertex[0].color[c], m_Red[c]);
        EXPECT_EQ(m_Trail.m_Vertex[1].color[c], m_Blue[c]);
        EXPECT_EQ(m_Trail.m_Vertex[2].color[c], first[c]);
        EXPECT_EQ(m_Trail.m_Vertex[3].color[c], second[c]);
    }
}

TEST_F(SwordLightTest, FactorsOutsideZeroToOneStayWithinAByte)
{
    struct Case {
        float fFactor;
        uint8_t pair1[4];  // red of the first colour (255, 128, 64) and alpha
        uint8_t pair2Alpha;
    };
    // Doubling takes 255, 128 and the alpha of 200 past what a byte can hold, while 64 becomes
    // 128. NaN fails every ordered comparison, so the clamp has to be written in a way that ends
    // at 0 for it.
    const Case cases[] = {
        {2.0f, {255, 255, 128, 255}, 255},  // saturates instead of wrapping
        {1.0f, {255, 128, 64, 200}, 200},
        {-1.0f, {0, 0, 0, 0}, 0},
        {std::numeric_limits<float>::quiet_NaN(), {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        m_Trail.SetColor(1, kPoint1, kPoint2, m_Red, m_Blue, c.fFactor);
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(m_Trail.m_Vertex[2].color[b], c.pair1[b]) << c.fFactor << " byte " << b;
        EXPECT_EQ(m_Trail.m_Vertex[4].color[3], c.pair2Alpha) << c.fFactor;
    }
}

TEST_F(SwordLightTest, TheModeChoosesTheBlendAndIsKeptWithinZeroToSix)
{
    struct Case {
        int nMode;
        int nKept;
        unsigned int nBlend;
    };
    // The blend is not the mode plus one constant: 0 gives 2, while 1, 3 and 6 give the mode plus
    // 3. Modes outside the range take the nearest end, so 7 and 1000 act as 6 and -5 acts as 0.
    const Case cases[] = {{0, 0, 2}, {1, 1, 4}, {3, 3, 6}, {6, 6, 9}, {7, 6, 9}, {1000, 6, 9}, {-5, 0, 2}};
    for (const Case& c : cases) {
        // Emptied for each case, so that draws[0] is this case's strip.
        ResetRenderQueue();
        m_Trail.SetColor(c.nMode, kPoint1, kPoint2, m_Red, m_Blue, 0.5f);
        EXPECT_EQ(m_Trail.m_nMode, c.nKept) << c.nMode;
        m_Trail.Render();
        const std::vector<RENDERINFO> draws = QueuedDraws(true);
        ASSERT_EQ(draws.size(), 1u) << c.nMode;
        EXPECT_EQ(draws[0].blend, c.nBlend) << c.nMode;
    }
}

TEST_F(SwordLightTest, TheStripIsQueuedUnculledInRawFormAndCullingIsRecordedOnAfter)
{
    m_Trail.Render();
    ORVMatrix identity;
    identity.SetIdentity();
    float marker[4] = {};
    // This entry exists only to record the culling state in force once the trail has been queued,
    // which draws[1] then shows.
    ORVRegRender(ORVFVF_XYZ, GL_POINTS, marker, 0, 1, -1, -1, 0, 2, 0, 0, 0, identity, 0);

    const std::vector<RENDERINFO> draws = QueuedDraws(true);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(QueuedDraws(false).size(), 0u);
    const RENDERINFO& strip = draws[0];
    EXPECT_EQ(strip.vertexformat, 0x042u);
    EXPECT_EQ(strip.primitive, static_cast<unsigned int>(GL_TRIANGLE_STRIP));
    EXPECT_EQ(strip.vertices, static_cast<void*>(m_Trail.m_Vertex));
    EXPECT_EQ(strip.start, 0u);
    EXPECT_EQ(strip.count, 116u);
    EXPECT_EQ(strip.material, -1);
    EXPECT_EQ(strip.texture, -1);
    EXPECT_EQ(strip.texture2, 0u);
    EXPECT_EQ(strip.blend, 4u);
    EXPECT_EQ(strip.alphapercent, 0u);
    EXPECT_EQ(strip.effect, 0u);
    EXPECT_EQ(strip.effectpercent, 0u);
    EXPECT_EQ(strip.priority, 3u);
    // The vertices already have the blade's matrix applied, so a matrix other than the identity
    // would move them a second time.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(strip.matrix.m[i], identity.m[i]) << i;
    EXPECT_EQ(strip.cullface, 0);
    EXPECT_EQ(draws[1].cullface, 1);
}

TEST_F(SwordLightTest, ATrailWithoutColoursDrawsNothingVisible)
{
    // This constructor is given no colours. The strip is still queued, but with alpha 0 at its
    // vertices.
    ORVSwordLightColor plain(nullptr, &m_Blade);
    plain.Render();
    for (const ORVSwordLightVertex& v : plain.m_Vertex)
        EXPECT_EQ(v.color[3], 0);
    EXPECT_EQ(QueuedDraws(true).size(), 1u);
}

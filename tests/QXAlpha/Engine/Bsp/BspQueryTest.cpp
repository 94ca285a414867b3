#include "tests/QXAlpha/Engine/Bsp/BspTestSupport.h"

using namespace datagen;

namespace {

using BspQueryTest = BspTest;

GidDesc SingleLeaf(int32_t a_nSolid)
{
    GidDesc fixture;
    fixture.pHead = GidLeaf(a_nSolid);
    return fixture;
}

TEST_F(BspQueryTest, ASingleSolidLeafIsSolidEverywhereWithoutHitNode)
{
    QXBSPTree& tree = Load(SingleLeaf(1));
    EXPECT_EQ(tree.TestPoint(0, 0, 0), 1);
    EXPECT_EQ(tree.TestPoint(-1e6f, 3, 1e6f), 1);
    EXPECT_EQ(tree.TestSegment(1, 2, 3, 4, 5, 6), 1);
    EXPECT_EQ(tree.GetHitNode(), nullptr);
}

TEST_F(BspQueryTest, ASingleEmptyLeafIsNeverSolid)
{
    QXBSPTree& tree = Load(SingleLeaf(0));
    EXPECT_EQ(tree.TestPoint(0, 0, 0), 0);
    EXPECT_EQ(tree.TestSegment(-100, 0, 0, 100, 0, 0), 0);
    EXPECT_EQ(tree.GetHitNode(), nullptr);
}

TEST_F(BspQueryTest, PointsOnOrWithinTheToleranceOfAPlaneAreTestedOnTheFront)
{
    QXBSPTree& tree = Load(FloorDesc());
    struct Case {
        float z;
        int nSolid;
    };
    const Case cases[] = {{1, 0}, {0, 0}, {-0.0009f, 0}, {-0.001f, 0}, {-0.0011f, 1}, {-1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(tree.TestPoint(2, 3, c.z), c.nSolid) << "z = " << c.z;
}

TEST_F(BspQueryTest, SegmentsMeetSolidSpaceWithTheirWholeLength)
{
    QXBSPTree& tree = Load(FloorDesc());
    struct Case {
        ORVVector3 a, b;
        int nHit;
    };
    const Case cases[] = {
        {{1, 1, 5}, {1, 1, -5}, 1},        // front to back
        {{1, 1, -5}, {1, 1, 5}, 1},        // back to front
        {{1, 1, 5}, {9, 9, 1}, 0},         // front only
        {{1, 1, 5}, {1, 1, -0.0005f}, 0},  // ends on the plane
        {{0, 0, 0}, {20, 20, 0}, 0},       // lies in the plane: front as a whole
        {{1, 1, 0}, {1, 1, -0.5f}, 1},     // from the plane into the back
        {{5, 5, -1}, {50, -3, -2}, 1},     // back only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tree.TestSegment(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z), c.nHit) << c.a.z << " " << c.b.z;
        EXPECT_EQ(tree.GetHitNode(), c.nHit ? tree.m_pHead.get() : nullptr);
        EXPECT_EQ(tree.m_QueryPoint[0], c.a);
        EXPECT_EQ(tree.m_QueryPoint[1], c.b);
    }
}

// The floor z = 0; above it a wall x = 5 (solid for x < 5), below it a wall y = 5 (solid for
// y < 5).
GidDesc TwoWalls()
{
    GidDesc fixture = FloorSubLevelOnly();
    fixture.nNodeCounter = 7;
    fixture.pHead =
        GidInner(Poly(0, 1, 2), Plane(0, 0, 1, 0), GidInner(Poly(0, 1, 2), Plane(1, 0, 0, -5), GidLeaf(0), GidLeaf(1)),
                 GidInner(Poly(0, 1, 2), Plane(0, 1, 0, -5), GidLeaf(0), GidLeaf(1)));
    return fixture;
}

TEST_F(BspQueryTest, ASplitSegmentReportsThePlaneWhereItFirstEntersSolidSpace)
{
    QXBSPTree& tree = Load(TwoWalls());
    QXNode* pFloor = tree.m_pHead.get();
    QXNode* pFrontWall = tree.m_pHead->m_pFront.get();
    QXNode* pBackWall = tree.m_pHead->m_pBack.get();
    struct Case {
        ORVVector3 a, b;
        int nHit;
        QXNode* pNode;
    };
    const Case cases[] = {
        // Down through the floor into the solid below it: the floor, not the wall beside the piece.
        {{8, 1, 5}, {8, 1, -5}, 1, pFloor},
        // Starting inside solid space: the node above the solid leaf.
        {{8, 1, -5}, {8, 1, 5}, 1, pBackWall},
        {{1, 8, 5}, {1, 8, -5}, 1, pFrontWall},
        {{1, 1, 5}, {1, 1, -5}, 1, pFrontWall},
        // Across the wall x = 5 above the floor, then down through the floor beyond: the wall is met first.
        {{8, 1, 5}, {1, 1, -1}, 1, pFrontWall},
        // Along the floor's front into the wall x = 5: the wall, though the piece was cut by the floor.
        {{8, 8, 5}, {2, 8, -1}, 1, pFrontWall},
        {{8, 8, 5}, {8, 8, -5}, 0, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tree.TestSegment(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z), c.nHit);
        EXPECT_EQ(tree.GetHitNode(), c.pNode) << c.a.x << ", " << c.a.y << ", " << c.a.z;
    }
    EXPECT_EQ(tree.TestPoint(1, 1, 1), 1);
    EXPECT_EQ(tree.GetHitNode(), nullptr);  // a point test clears it
}

TEST_F(BspQueryTest, FindSplitNodeStopsAtTheFirstPlaneBetweenTheQueryPoints)
{
    QXBSPTree& tree = Load(TwoWalls());
    const ORVVector3 across[2] = {{8, 1, 5}, {2, 1, 5}};
    tree.SetQueryPoints(across, 2);
    tree.ClearHitNode();
    EXPECT_EQ(tree.m_pHead->FindSplitNode(), 1);
    EXPECT_EQ(tree.GetHitNode(), tree.m_pHead->m_pFront.get());
    const ORVVector3 together[2] = {{8, 1, 5}, {9, 1, 6}};
    tree.SetQueryPoints(together, 2);
    tree.ClearHitNode();
    EXPECT_EQ(tree.m_pHead->FindSplitNode(), 0);
    EXPECT_EQ(tree.GetHitNode(), nullptr);
}

TEST_F(BspQueryTest, PolygonsReadTheirVerticesThroughTheirSubLevel)
{
    QXBSPTree& tree = Load(FloorDesc());
    const QXPoly& poly = tree.m_pHead->m_Poly;
    ORVVector3 p[3];
    poly.GetPositions(p);
    EXPECT_EQ(p[1], ORVVector3(10, 0, 0));
    EXPECT_EQ(p[2], ORVVector3(0, 10, 0));
    ORVVector3 uv;
    poly.GetTexCoord(&uv, 2);
    EXPECT_EQ(uv, ORVVector3(0, 1, 0));
    ORVVector3 normal;
    poly.GetNormal(&normal, 0);
    EXPECT_EQ(normal, ORVVector3(0, 0, 1));
    float strided[24] = {};
    poly.GetPositionsStrided(strided);
    EXPECT_EQ(strided[8], 10);
    EXPECT_EQ(strided[17], 10);
}

}  // namespace

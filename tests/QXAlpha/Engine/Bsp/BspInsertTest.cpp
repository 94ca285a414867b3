/*
 * Checks how a tree grows by inserted polygons and in which order it hands them back. Stack
 * supplies vertices and a head that is one empty leaf, and Tri makes a polygon from three
 * consecutive vertices. Insert sends a polygon down by its side of each splitter until a leaf
 * takes it; that leaf becomes a node, empty in front and solid behind. CollectBackToFront then
 * walks the same nodes by the side the eye is on.
 */
#include "tests/QXAlpha/Engine/Bsp/BspTestSupport.h"

using namespace datagen;

namespace {

using BspInsertTest = BspTest;

// Key 0: a floor triangle at z = 0 (0-2), one at z = -2 (3-5), one at z = 3 (6-8), and one that
// spans z = 0 (9-11). All face +z.
GidDesc Stack()
{
    GidDesc fixture;
    GidSubLevel sub;
    for (float z : {0.0f, -2.0f, 3.0f})
        for (ORVVector3 p : {ORVVector3(0, 0, z), ORVVector3(10, 0, z), ORVVector3(0, 10, z)})
            sub.vertices.push_back(GidVertex{p.x, p.y, p.z, 0, 0, 1, 0, 0});
    sub.vertices.push_back(GidVertex{0, 0, -1});
    sub.vertices.push_back(GidVertex{10, 0, 1});
    sub.vertices.push_back(GidVertex{0, 10, 1});
    fixture.subLevels.push_back(sub);
    fixture.pHead = GidLeaf(0);
    return fixture;
}

// The polygon holds indices only and reads its positions through the given tree, so that tree must
// outlive its use.
QXPoly Tri(QXBSPTree& a_rTree, uint16_t a_nFirst)
{
    QXPoly poly(&a_rTree);
    poly.m_nNumVertices = 3;
    poly.m_nIndex[0] = a_nFirst;
    poly.m_nIndex[1] = static_cast<uint16_t>(a_nFirst + 1);
    poly.m_nIndex[2] = static_cast<uint16_t>(a_nFirst + 2);
    return poly;
}

TEST_F(BspInsertTest, InsertingSplitsTheLeafThePolygonReaches)
{
    QXBSPTree& tree = Load(Stack());
    tree.Insert(Tri(tree, 0));
    EXPECT_EQ(tree.TestPoint(1, 1, -1), 1);
    EXPECT_EQ(tree.TestPoint(1, 1, 1), 0);
    tree.Insert(Tri(tree, 6));  // above: into the empty front, solid below z = 3
    EXPECT_EQ(tree.TestPoint(1, 1, 1), 1);
    EXPECT_EQ(tree.TestPoint(1, 1, 4), 0);
    tree.Insert(Tri(tree, 3));  // below: into the solid back, whose new front is empty
    // The point at -1 was solid a moment ago. It is behind z = 0 but in front of the new splitter
    // at z = -2, so it is empty now.
    EXPECT_EQ(tree.TestPoint(1, 1, -1), 0);
    EXPECT_EQ(tree.TestPoint(1, 1, -3), 1);
    ASSERT_FALSE(tree.m_pHead->IsLeaf());
    EXPECT_EQ(tree.m_pHead->m_Poly.m_nIndex[0], 0);
    EXPECT_EQ(tree.m_pHead->m_pFront->m_Poly.m_nIndex[0], 6);
    EXPECT_EQ(tree.m_pHead->m_pBack->m_Poly.m_nIndex[0], 3);
}

TEST_F(BspInsertTest, SpanningAndCoplanarPolygonsStopWithoutEffect)
{
    QXBSPTree& tree = Load(Stack());
    tree.Insert(Tri(tree, 0));
    // Its vertices lie at z = -1, 1 and 1, on both sides of the head's plane, so it goes to
    // neither child.
    tree.Insert(Tri(tree, 9));
    tree.Insert(Tri(tree, 0));
    EXPECT_TRUE(tree.m_pHead->m_pFront->IsLeaf());
    EXPECT_TRUE(tree.m_pHead->m_pBack->IsLeaf());
}

TEST_F(BspInsertTest, AnEmptyTreeGetsAHeadSplitByThePolygon)
{
    QXBSPTree& loaded = Load(Stack());
    QXBSPTree tree(&m_Renderer);
    EXPECT_EQ(tree.m_pHead, nullptr);
    // The polygons read their vertices through the loaded tree's sub-level.
    tree.Insert(Tri(loaded, 0));
    ASSERT_NE(tree.m_pHead, nullptr);
    EXPECT_EQ(tree.TestPoint(1, 1, -1), 1);
    EXPECT_EQ(tree.TestPoint(1, 1, 1), 0);
    std::vector<QXPoly*> none;
    QXBSPTree empty(&m_Renderer);
    // With no head there is nothing to walk, and the list stays empty.
    empty.CollectBackToFront(none, {0, 0, 0});
    EXPECT_TRUE(none.empty());
}

TEST_F(BspInsertTest, CollectBackToFrontOrdersByTheEyesSide)
{
    QXBSPTree& tree = Load(Stack());
    tree.Insert(Tri(tree, 0));
    tree.Insert(Tri(tree, 6));
    tree.Insert(Tri(tree, 3));
    // This copy has the same first index as the head's splitter, so the lambda tells it apart by
    // address and adds 100.
    tree.m_pHead->m_Coplanar.push_back(Tri(tree, 0));
    auto order = [&](float a_fEyeZ) {
        std::vector<QXPoly*> list;
        tree.CollectBackToFront(list, {1, 1, a_fEyeZ});
        std::vector<int> first;
        for (QXPoly* pPoly : list)
            first.push_back(pPoly->m_nIndex[0] + (pPoly == &tree.m_pHead->m_Coplanar[0] ? 100 : 0));
        return first;
    };
    EXPECT_EQ(order(10), (std::vector<int>{3, 0, 100, 6}));  // above everything: lowest first
    EXPECT_EQ(order(-10), (std::vector<int>{6, 0, 100, 3}));
    // From z = 1 the eye is behind the splitter at 3, but that subtree holds one polygon, so the
    // order matches the view from above.
    EXPECT_EQ(order(1), (std::vector<int>{3, 0, 100, 6}));
    // With the eye on the plane neither side is nearer: the front child comes first, then the
    // back, then the head's own polygons.
    EXPECT_EQ(order(0), (std::vector<int>{6, 3, 0, 100}));  // on the head plane: its own last
}

}  // namespace

/*
 * Drives the splitting steps of the tree builder directly, on sub-levels filled by hand instead of
 * read from a scene. It follows a polygon cut by a plane, the vertices added for its pieces, the
 * face counts kept by the nodes, the choice of the splitting polygon and the halving of outlines.
 * Polygons hold only indices and a sub-level key, so a sub-level must be filled before any polygon
 * on it is read.
 */
#include "tests/QXAlpha/Engine/Builders/BuildTestSupport.h"

#include "platform/pivrel/Exception.h"

#include <cmath>

namespace {

using BspSplitTest = BuildTest;

QXBSPVertex Vertex(float x, float y, float z, float u = 0, float v = 0, float nx = 0, float ny = 0, float nz = 1)
{
    return QXBSPVertex{x, y, z, nx, ny, nz, u, v};
}

// Sub-level 0 of the tree holding the vertices, with one brush.
QXSubLevel& FillSubLevel(QXBSPTree& a_rTree, const std::vector<QXBSPVertex>& a_Vertices)
{
    // AddSubLevel already counts the given vertices as present, so they are copied straight into
    // place and later AddVertex calls append behind them.
    QXSubLevel* pSub = a_rTree.AddSubLevel(0, static_cast<int32_t>(a_Vertices.size()));
    std::copy(a_Vertices.begin(), a_Vertices.end(), pSub->pVertex);
    // Each three vertices stand for one face. The sub-level and its brush must start from the same
    // count, because splitting adds to both.
    pSub->nFaceCount = static_cast<int32_t>(a_Vertices.size() / 3);
    pSub->nBrushCount = 1;
    pSub->pBrush = new QXBSPBrush[1];
    pSub->pBrush[0].nFaceCount = pSub->nFaceCount;
    return *pSub;
}

QXPoly Triangle(QXBSPTree& a_rTree, uint16_t a, uint16_t b, uint16_t c)
{
    // The key stays as the constructor sets it; the tests rely on that being sub-level 0.
    QXPoly poly(&a_rTree);
    poly.m_nNumVertices = 3;
    poly.m_nIndex[0] = a;
    poly.m_nIndex[1] = b;
    poly.m_nIndex[2] = c;
    poly.m_nBrush = 0;
    return poly;
}

ORVVector3 Position(const QXPoly& a_rPoly, int i)
{
    ORVVector3 p;
    a_rPoly.GetPosition(&p, i);
    return p;
}

void ExpectAt(const ORVVector3& a_rP, float x, float y, float z, const char* a_szWhat)
{
    // Cut points are interpolated, so they are compared with a small margin and not bit by bit.
    EXPECT_NEAR(a_rP.x, x, 1e-5f) << a_szWhat;
    EXPECT_NEAR(a_rP.y, y, 1e-5f) << a_szWhat;
    EXPECT_NEAR(a_rP.z, z, 1e-5f) << a_szWhat;
}

const QXPlane kFloorPlane(nullptr, ORVVector3(0, 0, 0), ORVVector3(1, 0, 0), ORVVector3(0, 1, 0));

TEST_F(BspSplitTest, OneVertexInFrontAndTwoBehindGiveThreeTrianglesOfNewVertices)
{
    QXBSPTree& tree = NewTree();
    // The three corners have different normals and texture pairs, so that each value in a cut
    // vertex can be traced to the corner it came from. Heights of 5 and -5 put both cuts halfway
    // along their edges.
    QXSubLevel& sub = FillSubLevel(
        tree, {Vertex(0, 0, 5, 0, 0, 1, 0, 0), Vertex(10, 0, -5, 1, 0, 0, 1, 0), Vertex(0, 10, -5, 0, 1, 0, 0, 1)});
    QXPoly poly = Triangle(tree, 0, 1, 2);
    poly.m_nKey = 0;
    poly.m_nBrush = 0;
    std::vector<QXPoly> front, back;
    EXPECT_EQ(kFloorPlane.SplitPoly(poly, &front, &back), 1);

    ASSERT_EQ(front.size(), 1u);
    ASSERT_EQ(back.size(), 2u);
    // Pieces share no vertices with each other or with the original: three triangles add nine
    // vertices to the first three.
    EXPECT_EQ(sub.nVertexCount, 12);
    // Front: the cut on edge 2-0, vertex 0, the cut on edge 0-1.
    ExpectAt(Position(front[0], 0), 0, 5, 0, "cut 2-0");
    ExpectAt(Position(front[0], 1), 0, 0, 5, "vertex 0");
    ExpectAt(Position(front[0], 2), 5, 0, 0, "cut 0-1");
    // Back: the quad 2, cut 2-0, cut 0-1, 1 halved into (2, c20, c01) and (c01, 1, 2).
    ExpectAt(Position(back[0], 0), 0, 10, -5, "back 0");
    ExpectAt(Position(back[0], 2), 5, 0, 0, "back 0");
    ExpectAt(Position(back[1], 1), 10, 0, -5, "back 1");
    ExpectAt(Position(back[1], 2), 0, 10, -5, "back 1");

    // A cut takes the texture pair along the edge and the normal of the edge's first vertex.
    QXBSPVertex cut;
    // This cut runs from vertex 2 to vertex 0, so v goes halfway from 1 to 0 and the normal is
    // that of vertex 2, (0, 0, 1).
    front[0].GetVertex(&cut, 0);
    EXPECT_FLOAT_EQ(cut.u, 0.0f);
    EXPECT_FLOAT_EQ(cut.v, 0.5f);
    EXPECT_EQ(cut.nz, 1.0f);
    // This one runs from vertex 0 to vertex 1, so u is halfway between 0 and 1 and the normal is
    // that of vertex 0, (1, 0, 0).
    front[0].GetVertex(&cut, 2);
    EXPECT_FLOAT_EQ(cut.u, 0.5f);
    EXPECT_EQ(cut.nx, 1.0f);

    const ORVVector3 facing = QXPlane(&tree, poly).GetNormal();
    std::vector<uint16_t> indices;
    for (const std::vector<QXPoly>* pList : {&front, &back})
        for (const QXPoly& piece : *pList) {
            EXPECT_EQ(piece.m_nKey, 0);
            EXPECT_EQ(piece.m_nBrush, 0);
            EXPECT_EQ(piece.m_nNumVertices, 3);
            const ORVVector3 normal = QXPlane(&tree, piece).GetNormal();
            EXPECT_NEAR(normal.Dot(facing), 1.0f, 1e-5f);  // pieces keep the face's turn
            indices.insert(indices.end(), piece.m_nIndex, piece.m_nIndex + 3);
        }
    // The new indices run on without a gap, the front piece first and then the two back pieces,
    // and none of the original indices 0 to 2 is used again.
    EXPECT_EQ(indices, (std::vector<uint16_t>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(BspSplitTest, AVertexOnThePlaneGivesOneTriangleEachSide)
{
    QXBSPTree& tree = NewTree();
    QXSubLevel& sub = FillSubLevel(tree, {Vertex(0, 0, 0), Vertex(10, 0, 5), Vertex(0, 10, -5)});
    std::vector<QXPoly> front, back;
    kFloorPlane.SplitPoly(Triangle(tree, 0, 1, 2), &front, &back);
    ASSERT_EQ(front.size(), 1u);
    ASSERT_EQ(back.size(), 1u);
    // Only edge 1-2 crosses the plane, at (5, 5, 0). The corner on the plane and the cut go into
    // both triangles as separate copies, so two pieces add six vertices to three.
    EXPECT_EQ(sub.nVertexCount, 9);
    ExpectAt(Position(front[0], 0), 0, 0, 0, "on the plane");
    ExpectAt(Position(back[0], 1), 0, 0, 0, "on the plane");
    ExpectAt(Position(back[0], 2), 5, 5, 0, "cut");
}

TEST_F(BspSplitTest, ANodeCountsEveryPieceButTheFirstAsANewFace)
{
    QXBSPTree& tree = NewTree();
    // A floor and a triangle whose planes cut each other: equal costs, so the floor (first) splits.
    QXSubLevel& sub = FillSubLevel(tree, {Vertex(0, 0, 0), Vertex(20, 0, 0), Vertex(0, 20, 0), Vertex(0, 0, 5),
                                          Vertex(10, 0, -5), Vertex(0, 10, -5)});
    // The second triangle lies in x + y + z = 5, which cuts the floor just as z = 0 cuts the
    // triangle. With one cut either way, the order in this list decides.
    std::vector<QXPoly> polys{Triangle(tree, 0, 1, 2), Triangle(tree, 3, 4, 5)};
    tree.BuildTree(polys);

    const QXNode& head = *tree.m_pHead;
    EXPECT_EQ(head.m_Poly.m_nIndex[0], 0);
    // The triangle falls into three pieces. The first takes the place of the old face and the
    // other two are counted as new, so 2 faces become 4 and 6 vertices become 15.
    EXPECT_EQ(sub.nFaceCount, 4);
    EXPECT_EQ(sub.pBrush[0].nFaceCount, 4);
    EXPECT_EQ(sub.nVertexCount, 15);
    ASSERT_FALSE(head.m_pFront->IsLeaf());
    ASSERT_FALSE(head.m_pBack->IsLeaf());
    EXPECT_TRUE(head.m_pFront->m_Coplanar.empty());
    EXPECT_EQ(head.m_pBack->m_Coplanar.size(), 1u);  // the two back halves share a plane and a normal
    // Three inner nodes and four leaves: the head, one node in front for the single piece, and one
    // behind that holds both back halves.
    EXPECT_EQ(tree.m_nNodeCounter, 7);
    // Pre-order numbering: head, the front subtree, then the back subtree.
    EXPECT_EQ(head.m_pFront->m_nIndex, 1);
    // The front node and its two leaves take 1 to 3, so the back node gets 4.
    EXPECT_EQ(head.m_pBack->m_nIndex, 4);
}

TEST_F(BspSplitTest, TheSplitterSampleStepFollowsThePercentage)
{
    // Ten polygons: 1 and 4 lie far off and cut nothing; every other one stands on the z axis at
    // its own angle, so their planes cut each other.
    QXBSPTree& tree = NewTree();
    std::vector<QXBSPVertex> vertices;
    for (int k = 0; k < 10; ++k) {
        if (k == 1 || k == 4) {
            const float x = k == 1 ? 1000.0f : 2000.0f;
            vertices.insert(vertices.end(), {Vertex(x, 0, 0), Vertex(x, 10, 0), Vertex(x, 0, 10)});
            continue;
        }
        // Steps of 18 degrees over half a turn keep any two of these planes from coinciding.
        const double fAngle = k * 3.14159265358979 / 10;
        const float c = static_cast<float>(10 * std::cos(fAngle)), s = static_cast<float>(10 * std::sin(fAngle));
        vertices.insert(vertices.end(), {Vertex(-c, -s, 0), Vertex(c, s, 0), Vertex(0, 0, 10)});
    }
    FillSubLevel(tree, vertices);
    std::vector<QXPoly> polys;
    for (uint16_t k = 0; k < 10; ++k)
        polys.push_back(Triangle(tree, 3 * k, 3 * k + 1, 3 * k + 2));
    // ChooseSplitter reads the polygons and the tree's percentage, so a bare node without children
    // is enough to call it.
    const QXNode node(&tree, nullptr, 0);

    struct Case {
        float fPercent;
        int nChosen;  // step 1 finds 1 first; step 2 samples 0, 2, 4, ...; step 3 only crossing ones
    };
    // For ten polygons 10 percent is step 1, and 5 percent cannot go below it. Step 2 passes over
    // 1 and first meets a polygon without cuts at 4. Step 3 sees only 0, 3, 6 and 9, which all cut
    // others, and 1000 percent leaves only the first.
    for (const Case& c : {Case{10.0f, 1}, Case{5.0f, 1}, Case{25.0f, 4}, Case{30.0f, 0}, Case{1000.0f, 0}}) {
        tree.m_fSplitterPercent = c.fPercent;
        EXPECT_EQ(node.ChooseSplitter(polys), c.nChosen) << c.fPercent;
    }
    tree.m_fSplitterPercent = 10.0f;
    // A list of one leaves no choice; the result is the position in the list, not the polygon's
    // former number 7.
    EXPECT_EQ(node.ChooseSplitter({polys[7]}), 0);
}

TEST_F(BspSplitTest, HalvingAnOutlineKeepsTheFirstHalfAndHandsOutTheRest)
{
    struct Case {
        int nCount;
        std::vector<float> first, second;  // x of the vertices
    };
    // The cut joins vertex 0 and vertex n / 2, and both halves contain these two. For 7 vertices
    // the first half keeps 0 to 3 and the second gets 3 to 6 and then 0, which makes 4 + 5 = 9.
    const Case cases[] = {
        {4, {0, 1, 2}, {2, 3, 0}},
        {7, {0, 1, 2, 3}, {3, 4, 5, 6, 0}},
        {16, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {8, 9, 10, 11, 12, 13, 14, 15, 0}},
    };
    for (const Case& c : cases) {
        QXBSPVertex outline[QXBSP_MAX_OUTLINE], out[QXBSP_MAX_OUTLINE];
        for (int i = 0; i < c.nCount; ++i)
            outline[i] = Vertex(static_cast<float>(i), 0, 0);
        int nCount = c.nCount, nOut = 0;
        // The outline and its count are changed in place to the first half, so both are set up
        // anew for each case.
        QXBSPTree::SplitPolygon(outline, nCount, out, nOut);
        std::vector<float> first, second;
        for (int i = 0; i < nCount; ++i)
            first.push_back(outline[i].x);
        for (int i = 0; i < nOut; ++i)
            second.push_back(out[i].x);
        EXPECT_EQ(first, c.first) << c.nCount;
        EXPECT_EQ(second, c.second) << c.nCount;
    }
    // The arrays have one place more than the limit, so the too-large count still describes real
    // memory.
    QXBSPVertex outline[QXBSP_MAX_OUTLINE + 1] = {}, out[QXBSP_MAX_OUTLINE + 1];
    // Three is refused because a triangle cannot be halved into two polygons; four is the smallest
    // count that can.
    for (int nBad : {3, QXBSP_MAX_OUTLINE + 1}) {
        int nCount = nBad, nOut = 0;
        EXPECT_THROW(QXBSPTree::SplitPolygon(outline, nCount, out, nOut), AssertionFailedException) << nBad;
    }
    int nCount = 4, nOut = 0;
    EXPECT_THROW(QXBSPTree::SplitPolygon(outline, nCount, nullptr, nOut), AssertionFailedException);
}

TEST_F(BspSplitTest, SubLevelsStartWithALittleRoomAndGrowByHalf)
{
    QXBSPTree& tree = NewTree();
    QXSubLevel* pSub = tree.AddSubLevel(3, 150);
    // The 150 vertices leave one spare place, and even an empty sub-level gets room for one.
    EXPECT_EQ(pSub->nCapacity, 151);
    EXPECT_EQ(pSub->nVertexCount, 150);
    EXPECT_EQ(tree.AddSubLevel(4, 0)->nCapacity, 1);

    QXPoly poly(&tree);
    poly.m_nKey = 3;
    pSub->pVertex[7] = Vertex(7, 7, 7);
    EXPECT_EQ(tree.AddVertex(poly, Vertex(1, 2, 3)), 150);
    // The first append fills the spare place without growing. The second finds 151 of 151 used and
    // grows by half, 151 + 75 = 226.
    EXPECT_EQ(pSub->nCapacity, 151);
    EXPECT_EQ(tree.AddVertex(poly, Vertex(4, 5, 6)), 151);
    EXPECT_EQ(pSub->nCapacity, 226);
    // Growing moves to new storage, so an old vertex and the one added just before must both have
    // come along.
    EXPECT_EQ(pSub->pVertex[7].y, 7.0f);
    EXPECT_EQ(pSub->pVertex[150].z, 3.0f);
    EXPECT_EQ(pSub->pVertex[151].x, 4.0f);
    // One buffer for each of the two sub-levels: the one outgrown was given back.
    EXPECT_EQ(m_Renderer.LiveVertexBuffers(), 2u);

    // Appending one at a time makes a new buffer only now and then.
    m_Renderer.ClearCalls();
    for (int i = 0; i < 20000; ++i)
        tree.AddVertex(poly, Vertex(static_cast<float>(i), 0, 0));
    EXPECT_EQ(pSub->nVertexCount, 20152);
    EXPECT_EQ(pSub->pVertex[20151].x, 19999.0f);
    // Growing by half from 226 passes 20152 after 12 steps, while growth by a fixed amount would
    // make far more buffers.
    EXPECT_LT(m_Renderer.CountOf("orvGenVertexBuffer"), 20u);
    EXPECT_EQ(m_Renderer.LiveVertexBuffers(), 2u);
}

TEST_F(BspSplitTest, TheLastSixteenBitIndexIsTheLastVertexASubLevelTakes)
{
    QXBSPTree& tree = NewTree();
    // One place short of the limit, so the next vertex gets 65535, the highest index sixteen bits
    // can hold.
    QXSubLevel* pSub = tree.AddSubLevel(0, QXBSP_MAX_VERTICES - 1);
    QXPoly poly(&tree);
    EXPECT_EQ(tree.AddVertex(poly, Vertex(1, 1, 1)), 65535);
    EXPECT_THROW(tree.AddVertex(poly, Vertex(2, 2, 2)), SystemError);
    // The refused vertex must not be counted, or the count would run past the vertices that can be
    // named.
    EXPECT_EQ(pSub->nVertexCount, QXBSP_MAX_VERTICES);
    QXPoly stray(&tree);
    // No sub-level has key 9. This is a caller's mistake and fails as an assertion, whereas a full
    // sub-level can come from the input and is a SystemError.
    stray.m_nKey = 9;
    EXPECT_THROW(tree.AddVertex(stray, Vertex(0, 0, 0)), AssertionFailedException);
}

}  // namespace

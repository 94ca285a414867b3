// The collision tree of a map, loaded from "Gid%04d.gid": solid space as a tree of triangles'
// planes. The field and battle modes ask it every tick whether a point or a segment meets solid
// space, and which plane a blocked segment met.
//
// Loading checks what the queries rely on: every polygon names a sub-level of the file and
// indexes its vertices, every count fits in the file, the tree is at most QXBSP_MAX_DEPTH levels
// deep, and the file holds every field it promises. A bad file throws SystemError naming it; the
// buffers made so far are given back.
#pragma once

#include "QXAlpha/Engine/Bsp/QXNode.h"
#include "orvel/Math/ORVVector.h"

#include <cstdint>
#include <memory>
#include <vector>

class ORVEL;
struct MAXMesh;
struct MAXScene;
struct CFILE;

// Deepest node the loader accepts, the head being depth 0.
constexpr int QXBSP_MAX_DEPTH = 1024;
// Polygons index their sub-level's vertices with 16 bits.
constexpr int32_t QXBSP_MAX_VERTICES = 65536;
// Most vertices of an outline being cut into triangles.
constexpr int QXBSP_MAX_OUTLINE = 16;

// A vertex of the renderer format position | normal | one texture pair (0x112).
struct QXBSPVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(QXBSPVertex) == 32);

// A material batch of a sub-level; only building makes them.
struct QXBSPBrush {
    int32_t nMaterial = -1;
    int32_t nFaceCount = 0;
    uint32_t IndexBufferID[2] = {0, 0};
    int32_t nCapacity[2] = {0, 0};
    int32_t nIndexCount[2] = {0, 0};
    uint16_t* pIndex[2] = {nullptr, nullptr};
};

// The vertices of one mesh of the source scene, in a renderer buffer locked for its whole life.
struct QXSubLevel {
    int32_t nKey = 0;
    int32_t nFaceCount = 0;
    uint32_t VertexBufferID = 0;  // 0: none
    int32_t nCapacity = 0;
    int32_t nVertexCount = 0;
    QXBSPVertex* pVertex = nullptr;
    int32_t nMaterial = 0;
    int32_t* pFaceBrush = nullptr;  // owned; null after loading
    int32_t nBrushCount = 0;
    QXBSPBrush* pBrush = nullptr;  // owned array of nBrushCount; null after loading
};

class QXBSPTree {
public:
    // An empty tree.
    explicit QXBSPTree(ORVEL* a_pRenderer);
    // Loads "Gid\%04d.gid".
    QXBSPTree(ORVEL* a_pRenderer, int a_nGuide);
    QXBSPTree(ORVEL* a_pRenderer, const char* a_szFileName);
    // Deletes the nodes. The sub-levels' buffers are given back by Release, which comes first.
    ~QXBSPTree();

    QXBSPTree(const QXBSPTree&) = delete;
    QXBSPTree& operator=(const QXBSPTree&) = delete;

    void Release() { ReleaseSubLevels(); }

    void Load(const char* a_szPath);
    void LoadTree(QXGidReader& a_rReader);
    void Save(const char* a_szPath) const;
    void SaveTree(CFILE* a_pFile) const;

    int TestPoint(float a_fX, float a_fY, float a_fZ);
    int TestSegment(float a_fX1, float a_fY1, float a_fZ1, float a_fX2, float a_fY2, float a_fZ2);
    QXNode* GetHitNode() const { return m_pHitNode; }
    void ClearHitNode() { m_pHitNode = nullptr; }
    void SetHitNode(QXNode* a_pNode) { m_pHitNode = a_pNode; }
    void SetQueryPoints(const ORVVector3* a_pPoints, int a_n);
    int TestSegmentRaw(const ORVVector3& a_rA, const ORVVector3& a_rB);

    QXSubLevel* FindSubLevel(int32_t a_nKey) const;
    void ReleaseSubLevels();
    void CreateBrushIndexBuffers();

    void Insert(const QXPoly& a_rPoly);
    void CollectBackToFront(std::vector<QXPoly*>& a_rList, const ORVVector3& a_rEye);

    // Building (offline): every mesh of a text scene becomes a sub-level, every face a triangle,
    // and the triangles are partitioned into the node tree. Runs once on an empty tree; a scene
    // the tree cannot hold (more vertices than 16-bit indices reach, a tree deeper than the loader
    // accepts) throws SystemError naming the scene and leaves the tree empty.
    void BuildFromScene(const char* a_szPath);
    // Makes the head node from the polygons; the tree must have none yet.
    void BuildTree(std::vector<QXPoly>& a_rPolyList);
    // A sub-level of a_nCount vertices (zeroed) with a little room to grow.
    QXSubLevel* AddSubLevel(int32_t a_nKey, int32_t a_nCount);
    // Gives the sub-level a larger buffer; a_nCapacity is its current capacity.
    void GrowSubLevel(int32_t a_nKey, int32_t a_nCapacity);
    // Appends the vertex to the polygon's sub-level and returns its index.
    uint16_t AddVertex(const QXPoly& a_rPoly, const QXBSPVertex& a_rVertex);
    QXSubLevel* FindSubLevel(const QXPoly* a_pPoly) const;
    // One face more for the polygon's sub-level and brush.
    void CountBrushFace(const QXPoly& a_rPoly);
    // Halves an outline of 4 to 16 vertices: the first keeps vertices 0 to count / 2 in place,
    // the second gets count / 2 to the last and vertex 0.
    static void SplitPolygon(QXBSPVertex* a_pVertex, int& a_rCount, QXBSPVertex* a_pOutVertex, int& a_rOutCount);

    int32_t m_nNodeCounter = 0;
    QXNode* m_pHitNode = nullptr;
    ORVVector3 m_QueryPoint[2]{{0, 0, 0}, {0, 0, 0}};
    std::unique_ptr<QXNode> m_pHead;
    std::vector<QXSubLevel*> m_SubLevels;  // owned; freed by ReleaseSubLevels
    float m_fSplitterPercent = 10.0f;      // share of the polygons the splitter choice samples
    ORVEL* m_pRenderer;

private:
    void LoadSubLevel(QXGidReader& a_rReader);
    void AddMesh(const MAXMesh& a_rMesh, const MAXScene& a_rScene, int32_t a_nKey, std::vector<QXPoly>& a_rPolyList);
};

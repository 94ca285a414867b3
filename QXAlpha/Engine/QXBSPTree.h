// The collision tree of a map, loaded from "Gid%04d.gid": solid space as a tree of triangles'
// planes. The field and battle modes ask it every tick whether a point or a segment meets solid
// space, and which plane a blocked segment met.
//
// Loading checks what the queries rely on: every polygon names a sub-level of the file and
// indexes its vertices, every count fits in the file, the tree is at most QXBSP_MAX_DEPTH levels
// deep, and the file holds every field it promises. A bad file throws SystemError naming it; the
// buffers made so far are given back.
#pragma once

#include "QXAlpha/Engine/QXNode.h"
#include "orvel/ORVVector.h"

#include <cstdint>
#include <memory>
#include <vector>

class ORVEL;
struct CFILE;

// Deepest node the loader accepts, the head being depth 0.
constexpr int QXBSP_MAX_DEPTH = 1024;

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

    int32_t m_nNodeCounter = 0;
    QXNode* m_pHitNode = nullptr;
    ORVVector3 m_QueryPoint[2]{{0, 0, 0}, {0, 0, 0}};
    std::unique_ptr<QXNode> m_pHead;
    std::vector<QXSubLevel*> m_SubLevels;  // owned; freed by ReleaseSubLevels
    ORVEL* m_pRenderer;

private:
    void LoadSubLevel(QXGidReader& a_rReader);
};

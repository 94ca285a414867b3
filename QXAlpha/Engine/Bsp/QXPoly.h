// A triangle of the collision tree: three indices into the vertices of the sub-level its key names.
#pragma once

#include "orvel/Math/ORVVector.h"

#include <cstdint>

class QXBSPTree;
class QXGidReader;
struct CFILE;
struct QXBSPVertex;

class QXPoly {
public:
    explicit QXPoly(QXBSPTree* a_pTree = nullptr);
    // Reads a polygon record; its key must name a sub-level of the tree and its indices must lie
    // below that sub-level's vertex count.
    QXPoly(QXBSPTree* a_pTree, QXGidReader& a_rReader);

    void Save(CFILE* a_pFile) const;

    // i runs from 0 to 2.
    void GetVertex(QXBSPVertex* a_pOut, int a_i) const;
    void GetPosition(ORVVector3* a_pOut, int a_i) const;
    void GetNormal(ORVVector3* a_pOut, int a_i) const;
    void GetTexCoord(ORVVector3* a_pOut, int a_i) const;  // u, v and z = 0
    void GetPositions(ORVVector3* a_pOut) const;          // three positions packed
    void GetPositionsStrided(float* a_pOut) const;        // three positions 32 bytes apart
    // The sub-level vertex with that raw index.
    QXBSPVertex* GetVertexPtr(int a_nIndex) const;

    QXBSPTree* m_pTree;
    int32_t m_nNumVertices = 0;
    uint16_t m_nIndex[3] = {0, 0, 0};
    int32_t m_nKey = 0;
    int32_t m_nBrush = -1;

private:
    const QXBSPVertex& Vertex(int a_i) const;
};

/*
 * Reads, writes and resolves triangles that hold indices instead of coordinates. Each vertex
 * access looks up the sub-level by key through the tree, so a polygon stays valid when its
 * sub-level moves to a larger buffer, but it needs a tree that holds that sub-level.
 */
#include "QXAlpha/Engine/Bsp/QXPoly.h"

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/Bsp/QXBSPTree.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"

#include <cstring>

QXPoly::QXPoly(QXBSPTree* a_pTree) : m_pTree(a_pTree) {}

QXPoly::QXPoly(QXBSPTree* a_pTree, QXGidReader& a_rReader) : m_pTree(a_pTree)
{
    ASSERT(m_pTree != NULL);
    m_nNumVertices = a_rReader.Int();
    for (uint16_t& nIndex : m_nIndex) {
        uint8_t b[2];
        a_rReader.Bytes(b, 2);
        // The low byte comes first: the bytes 0x34, 0x12 give 0x1234.
        nIndex = static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    m_nKey = a_rReader.Int();
    m_nBrush = a_rReader.Int();
    m_nNumVertices = a_rReader.Int();  // the second copy of the count wins
    const QXSubLevel* pSubLevel = m_pTree->FindSubLevel(m_nKey);
    if (pSubLevel == NULL)
        a_rReader.Fail("A polygon names a sub-level the file does not hold.");
    for (uint16_t nIndex : m_nIndex)
        if (nIndex >= pSubLevel->nVertexCount)
            a_rReader.Fail("A polygon's vertex index lies outside its sub-level.");
}

// The vertex count is written twice because the reading constructor takes it at both places; the
// record is 22 bytes.
void QXPoly::Save(CFILE* a_pFile) const
{
    Cfwrite(&m_nNumVertices, 4, 1, a_pFile);
    Cfwrite(m_nIndex, 2, 3, a_pFile);
    Cfwrite(&m_nKey, 4, 1, a_pFile);
    Cfwrite(&m_nBrush, 4, 1, a_pFile);
    Cfwrite(&m_nNumVertices, 4, 1, a_pFile);
}

// The pointer goes stale once GrowSubLevel replaces the buffer, so do not keep it while vertices
// are being added.
QXBSPVertex* QXPoly::GetVertexPtr(int a_nIndex) const
{
    ASSERT(m_pTree != NULL);
    QXSubLevel* pBuffer = m_pTree->FindSubLevel(m_nKey);
    ASSERT(pBuffer != NULL);
    ASSERT(a_nIndex >= 0 && a_nIndex < pBuffer->nVertexCount);
    return pBuffer->pVertex + a_nIndex;
}

const QXBSPVertex& QXPoly::Vertex(int a_i) const
{
    ASSERT(a_i >= 0 && a_i <= 2);
    return *GetVertexPtr(m_nIndex[a_i]);
}

void QXPoly::GetVertex(QXBSPVertex* a_pOut, int a_i) const
{
    *a_pOut = Vertex(a_i);
}

void QXPoly::GetPosition(ORVVector3* a_pOut, int a_i) const
{
    const QXBSPVertex& v = Vertex(a_i);
    *a_pOut = ORVVector3(v.x, v.y, v.z);
}

void QXPoly::GetNormal(ORVVector3* a_pOut, int a_i) const
{
    const QXBSPVertex& v = Vertex(a_i);
    *a_pOut = ORVVector3(v.nx, v.ny, v.nz);
}

void QXPoly::GetTexCoord(ORVVector3* a_pOut, int a_i) const
{
    const QXBSPVertex& v = Vertex(a_i);
    *a_pOut = ORVVector3(v.u, v.v, 0);
}

void QXPoly::GetPositions(ORVVector3* a_pOut) const
{
    for (int i = 0; i < 3; ++i)
        GetPosition(a_pOut + i, i);
}

// The stride is 8 floats, so the output needs room for 2 * 8 + 3 = 19 floats; the five between two
// positions are left untouched.
void QXPoly::GetPositionsStrided(float* a_pOut) const
{
    for (int i = 0; i < 3; ++i)
        std::memcpy(a_pOut + i * 8, &Vertex(i).x, 3 * sizeof(float));
}

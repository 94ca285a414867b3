// Building a collision tree from a text scene: the meshes' vertices into sub-levels, the faces
// into the polygon list the node tree is partitioned from.
#include "QXAlpha/Engine/Bsp/QXBSPTree.h"

#include "orvel/Renderer/ORVEL.h"
#include "orvel/Scene/MAXSceneObjects.h"
#include "platform/pivrel/Exception.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr ORVuint kVertexFormat = 0x112;  // position | normal | one texture pair

// A little room beyond the count, at least one vertex.
int32_t RoomFor(int32_t a_nCount)
{
    // 0 gives 1, 50 gives 51 and 1000 gives 1010, so even an empty mesh gets a buffer.
    return a_nCount + std::max<int32_t>(1, a_nCount / 100);
}

// Positions are not compared, because both corners come from the same scene vertex.
bool SameCorner(const QXBSPVertex& a_rA, const QXBSPVertex& a_rB)
{
    return a_rA.nx == a_rB.nx && a_rA.ny == a_rB.ny && a_rA.nz == a_rB.nz && a_rA.u == a_rB.u && a_rA.v == a_rB.v;
}

[[noreturn]] void FailTooManyVertices()
{
    SystemError error;
    error.PushMessagef("A sub-level holds more than %d vertices, which 16-bit indices cannot reach.",
                       QXBSP_MAX_VERTICES);
    throw error;
}

}  // namespace

void QXBSPTree::BuildFromScene(const char* a_szPath)
{
    if (m_pHead || !m_SubLevels.empty())
        RaiseAssertionFailedException("FALSE", __FILE__, __LINE__);
    std::unique_ptr<MAXScene> pScene = LoadMAXScene(a_szPath);
    ASSERT(pScene != NULL);
    try {
        std::vector<QXPoly> polyList;
        // A mesh's key is its place in meshnames; its polygons carry the same key.
        int32_t nKey = 0;
        for (const std::string& strName : pScene->meshnames) {
            const MAXMesh* pMesh = static_cast<const MAXMesh*>(pScene->GetNode(strName));
            ASSERT(pMesh != NULL);
            AddMesh(*pMesh, *pScene, nKey, polyList);
            ++nKey;
        }
        // Comes after the last mesh, since one tree is partitioned from the polygons of all of
        // them.
        BuildTree(polyList);
    } catch (SystemError& error) {
        // The tree goes back to empty, so that its owner's Release finds nothing half-built.
        m_pHead.reset();
        // Node numbers start from 0 again if another build follows.
        m_nNodeCounter = 0;
        ReleaseSubLevels();
        error.PushMessagef("The scene \"%s\" cannot be built into a collision tree.", a_szPath);
        throw;
    } catch (...) {
        m_pHead.reset();
        m_nNodeCounter = 0;
        ReleaseSubLevels();
        throw;
    }
}

// The scene keeps normals and texture pairs per face corner, while a sub-level vertex holds one of
// each. The first corner to use a scene vertex fills its slot, equal corners share it, and a
// differing corner gets a new vertex behind the scene's. New vertices are not compared with each
// other: corners with values P, Q, Q at one vertex take the slot and two new vertices.
void QXBSPTree::AddMesh(const MAXMesh& a_rMesh, const MAXScene& a_rScene, int32_t a_nKey,
                        std::vector<QXPoly>& a_rPolyList)
{
    const int32_t nFaces = a_rMesh.numfaces;
    // Every corner can need a vertex of its own besides the scene's, so this is the most there
    // can be.
    std::vector<QXBSPVertex> vertices(static_cast<size_t>(a_rMesh.numvertex) + 3 * static_cast<size_t>(nFaces));
    std::vector<uint8_t> used(static_cast<size_t>(a_rMesh.numvertex), 0);
    for (int32_t v = 0; v < a_rMesh.numvertex; ++v) {
        const ORVVector3& p = a_rMesh.vertexlist[v];
        vertices[v] = QXBSPVertex{p.x, p.y, p.z, 0, 0, 0, 0, 0};
    }
    // A copy, because corners that get a new vertex have their index rewritten.
    std::vector<MAXFace> faces(a_rMesh.facelist.get(), a_rMesh.facelist.get() + nFaces);
    int32_t nNext = a_rMesh.numvertex;
    for (int32_t f = 0; f < nFaces; ++f) {
        for (int c = 0; c < 3; ++c) {
            const int32_t v = faces[f].v[c];
            QXBSPVertex corner = vertices[v];  // the scene's position
            if (a_rMesh.normals) {
                const ORVVector3& n = a_rMesh.normals[3 * f + c];
                corner.nx = n.x;
                corner.ny = n.y;
                corner.nz = n.z;
            }
            // A face without texture coordinates keeps the pair already in the slot: zero, or what
            // an earlier corner stored there.
            if (f < a_rMesh.numtvfaces) {
                const MAXTexVertex& t = a_rMesh.tvertlist[a_rMesh.tfacelist[f].v[c]];
                corner.u = t.u;
                corner.v = t.v;
            }
            if (!used[v]) {
                vertices[v] = corner;
                used[v] = 1;
            } else if (!SameCorner(vertices[v], corner)) {
                vertices[nNext] = corner;
                faces[f].v[c] = nNext++;
            }
        }
    }
    // Must come before the indices are cast to 16 bits below. Exactly 65536 vertices still fit,
    // the last index being 65535.
    if (nNext > QXBSP_MAX_VERTICES)
        FailTooManyVertices();

    // The tree owns the sub-level from here on, so if a later step throws, BuildFromScene's
    // cleanup frees it.
    QXSubLevel* pSubLevel = AddSubLevel(a_nKey, nNext);
    ASSERT(pSubLevel);
    pSubLevel->nFaceCount = nFaces;
    if (nNext > 0)
        std::memcpy(pSubLevel->pVertex, vertices.data(), static_cast<size_t>(nNext) * sizeof(QXBSPVertex));

    int32_t nSubCount = 0;
    if (a_rMesh.materialref >= 0 && a_rMesh.materialref < a_rScene.materialrefcount) {
        pSubLevel->nMaterial = a_rScene.submaterialstart[a_rMesh.materialref];
        nSubCount = a_rScene.submaterialcount[a_rMesh.materialref];
    }
    if (nFaces > 0) {
        // Zeroed, so that without material ids every face has id 0.
        pSubLevel->pFaceBrush = new int32_t[static_cast<size_t>(nFaces)]();
        if (a_rMesh.mtlids)
            std::copy(a_rMesh.mtlids.get(), a_rMesh.mtlids.get() + nFaces, pSubLevel->pFaceBrush);
    }
    // At least one brush, so that brush 0 exists for the faces whose id is out of range.
    pSubLevel->nBrushCount = nSubCount > 0 ? nSubCount : 1;
    pSubLevel->pBrush = new QXBSPBrush[static_cast<size_t>(pSubLevel->nBrushCount)];
    ASSERT(pSubLevel->pBrush != NULL);

    for (int32_t f = 0; f < nFaces; ++f) {
        // With three sub-materials, ids 0 to 2 stay and an id of 5 becomes 0. pFaceBrush keeps the
        // id as the scene gave it; the polygon carries the corrected one.
        int32_t nSub = pSubLevel->pFaceBrush[f];
        if (nSub < 0 || nSub >= nSubCount)
            nSub = 0;
        ++pSubLevel->pBrush[nSub].nFaceCount;
        QXPoly poly(this);
        poly.m_nNumVertices = 3;
        poly.m_nKey = a_nKey;
        poly.m_nBrush = nSub;
        for (int c = 0; c < 3; ++c)
            poly.m_nIndex[c] = static_cast<uint16_t>(faces[f].v[c]);
        a_rPolyList.push_back(poly);
    }
}

void QXBSPTree::BuildTree(std::vector<QXPoly>& a_rPolyList)
{
    if (m_pHead)
        RaiseAssertionFailedException("FALSE", __FILE__, __LINE__);
    m_pHead = std::make_unique<QXNode>(this, nullptr, a_rPolyList);
}

QXSubLevel* QXBSPTree::AddSubLevel(int32_t a_nKey, int32_t a_nCount)
{
    ASSERT(a_nCount >= 0 && a_nCount <= QXBSP_MAX_VERTICES);
    auto pInfo = std::make_unique<QXSubLevel>();
    pInfo->nKey = a_nKey;
    pInfo->nVertexCount = a_nCount;
    pInfo->nCapacity = RoomFor(a_nCount);
    pInfo->VertexBufferID = m_pRenderer->orvGenVertexBuffer(pInfo->nCapacity, kVertexFormat);
    ASSERT(pInfo->VertexBufferID != 0);
    // The list takes the pointer before the unique_ptr lets go of it, so a throwing push_back does
    // not leak the structure.
    m_SubLevels.push_back(pInfo.get());  // from here on ReleaseSubLevels frees it
    QXSubLevel* p = pInfo.release();
    p->pVertex = static_cast<QXBSPVertex*>(m_pRenderer->orvLockVertexBuffer(p->VertexBufferID, 0, p->nCapacity));
    ASSERT(p->pVertex != NULL);
    std::memset(p->pVertex, 0, static_cast<size_t>(p->nCapacity) * sizeof(QXBSPVertex));
    return p;
}

// The new buffer is made, locked and filled before the old one is deleted, so a failure leaves the
// sub-level as it was. Pointers into the old vertices are invalid afterwards, while the QXSubLevel
// itself stays in place.
void QXBSPTree::GrowSubLevel(int32_t a_nKey, int32_t a_nCapacity)
{
    QXSubLevel* pSubLevel = FindSubLevel(a_nKey);
    ASSERT(pSubLevel != NULL);
    // Half as much again, so that appending one vertex at a time copies each only a few times.
    const int32_t nCapacity = a_nCapacity + std::max<int32_t>(1, a_nCapacity / 2);
    const ORVuint nBuffer = m_pRenderer->orvGenVertexBuffer(nCapacity, kVertexFormat);
    ASSERT(nBuffer != 0);
    auto* pVertex = static_cast<QXBSPVertex*>(m_pRenderer->orvLockVertexBuffer(nBuffer, 0, nCapacity));
    if (pVertex == nullptr) {
        // Given back here because no sub-level refers to it yet, so ReleaseSubLevels would not
        // find it.
        m_pRenderer->orvDelVertexBuffer(nBuffer);
        ASSERT(pVertex != NULL);
    }
    std::memset(pVertex, 0, static_cast<size_t>(nCapacity) * sizeof(QXBSPVertex));
    // Keeps the copy within the new buffer even if the caller passes a capacity below the real
    // one.
    const int32_t nKeep = std::min(pSubLevel->nVertexCount, nCapacity);
    std::memcpy(pVertex, pSubLevel->pVertex, static_cast<size_t>(nKeep) * sizeof(QXBSPVertex));
    m_pRenderer->orvUnlockVertexBuffer(pSubLevel->VertexBufferID);
    m_pRenderer->orvDelVertexBuffer(pSubLevel->VertexBufferID);
    pSubLevel->VertexBufferID = nBuffer;
    pSubLevel->pVertex = pVertex;
    pSubLevel->nCapacity = nCapacity;
}

// a_rVertex must not refer to a vertex of the same sub-level: growing deletes the old buffer
// before the vertex is copied.
uint16_t QXBSPTree::AddVertex(const QXPoly& a_rPoly, const QXBSPVertex& a_rVertex)
{
    QXSubLevel* pInfo = FindSubLevel(&a_rPoly);
    ASSERT(pInfo != NULL);
    if (pInfo->nVertexCount >= QXBSP_MAX_VERTICES)
        FailTooManyVertices();
    // With 51 vertices in a capacity of 51, the buffer grows to 76 and the new vertex gets index
    // 51. pInfo stays valid, but pVertex must be read after this step.
    if (pInfo->nVertexCount >= pInfo->nCapacity)
        GrowSubLevel(pInfo->nKey, pInfo->nCapacity);
    const int32_t nIndex = pInfo->nVertexCount++;
    pInfo->pVertex[nIndex] = a_rVertex;
    return static_cast<uint16_t>(nIndex);
}

QXSubLevel* QXBSPTree::FindSubLevel(const QXPoly* a_pPoly) const
{
    ASSERT(a_pPoly != NULL);
    return FindSubLevel(a_pPoly->m_nKey);
}

// AddMesh counts the scene's own faces directly, so calling this for them as well would count them
// twice.
void QXBSPTree::CountBrushFace(const QXPoly& a_rPoly)
{
    QXSubLevel* pSubLevel = FindSubLevel(&a_rPoly);
    ASSERT(pSubLevel);
    ASSERT(a_rPoly.m_nBrush >= 0 && a_rPoly.m_nBrush < pSubLevel->nBrushCount);
    QXBSPBrush* pBrush = pSubLevel->pBrush + a_rPoly.m_nBrush;
    ASSERT(pBrush);
    ++pSubLevel->nFaceCount;
    ++pBrush->nFaceCount;
}

// The halves share the edge between vertex count / 2 and vertex 0. Four vertices become 0, 1, 2
// and 2, 3, 0; five become 0, 1, 2 and 2, 3, 4, 0. The output needs room for up to 9 vertices,
// which is what an outline of 16 gives. With fewer than 4, the first half would not be a polygon.
void QXBSPTree::SplitPolygon(QXBSPVertex* a_pVertex, int& a_rCount, QXBSPVertex* a_pOutVertex, int& a_rOutCount)
{
    ASSERT(a_pOutVertex);
    ASSERT(a_rCount >= 4 && a_rCount <= QXBSP_MAX_OUTLINE);
    const int h = a_rCount / 2;
    a_rOutCount = 0;
    for (int i = h; i < a_rCount; ++i)
        a_pOutVertex[a_rOutCount++] = a_pVertex[i];
    a_pOutVertex[a_rOutCount++] = a_pVertex[0];
    // Lowered last, since the loop above still needs the full count; the vertices past it stay in
    // the array but no longer belong to the outline.
    a_rCount = h + 1;
}

/*
 * Loads, saves, queries and releases a BSP tree together with its sub-levels. The file holds a
 * header, the sub-levels with their vertices, then the node counter and the nodes; Load and Save
 * must keep to the same order. Vertices are read straight into locked vertex buffers, and Save
 * reads them back through the same pointers. Queries and insertions are handed to the head node,
 * so a query needs a tree that was loaded or has received a polygon.
 */
#include "QXAlpha/Engine/Bsp/QXBSPTree.h"

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Renderer/ORVEL.h"
#include "orvel/Tables/ORVMesh.h"
#include "platform/pivrel/Exception.h"

#include <cstdio>

namespace {

constexpr uint32_t kHeaderBytes = 1024;
// Key, face count and vertex count at 4 bytes each: the size of a sub-level without vertices, and
// so the least that Count may assume for one.
constexpr uint32_t kSubLevelHeadBytes = 12;
constexpr ORVuint kVertexFormat = 0x112;  // position | normal | one texture pair
constexpr ORVenum kIndex16 = 0x1403;      // GL_UNSIGNED_SHORT

// Closes the file however the reading ends.
struct FileCloser {
    CFILE* pFile;
    ~FileCloser() { Cfclose(pFile); }
};

}  // namespace

QXBSPTree::QXBSPTree(ORVEL* a_pRenderer) : m_pRenderer(a_pRenderer) {}

QXBSPTree::QXBSPTree(ORVEL* a_pRenderer, int a_nGuide) : m_pRenderer(a_pRenderer)
{
    char szName[32];
    // Guide 7 loads Gid\0007.gid.
    std::snprintf(szName, sizeof szName, "Gid\\%04d.gid", a_nGuide);
    Load(szName);
}

QXBSPTree::QXBSPTree(ORVEL* a_pRenderer, const char* a_szFileName) : m_pRenderer(a_pRenderer)
{
    Load(a_szFileName);
}

QXBSPTree::~QXBSPTree() = default;

void QXBSPTree::Load(const char* a_szPath)
{
    CFILE* pFile = Cfopen(a_szPath, "rb");
    FileCloser closer{pFile};
    QXGidReader reader(pFile);
    try {
        reader.Skip(kHeaderBytes);
        const int32_t nSubLevels = reader.Count(kSubLevelHeadBytes, "The sub-level count exceeds the file.");
        for (int32_t i = 0; i < nSubLevels; ++i)
            LoadSubLevel(reader);
        LoadTree(reader);
    } catch (...) {
        // A constructor that throws leaves no tree for its owner to release.
        m_pHead.reset();
        // The list holds raw pointers, so clearing it alone would free neither the records nor
        // their buffers.
        ReleaseSubLevels();
        throw;
    }
}

void QXBSPTree::LoadSubLevel(QXGidReader& a_rReader)
{
    // The unique_ptr frees the record if one of the reads below throws before the list has it.
    auto pSubLevel = std::make_unique<QXSubLevel>();
    pSubLevel->nKey = a_rReader.Int();
    pSubLevel->nFaceCount = a_rReader.Int();
    const int32_t nVertices = a_rReader.Count(sizeof(QXBSPVertex), "A sub-level's vertex count exceeds the file.");
    if (nVertices > 0) {
        pSubLevel->VertexBufferID = m_pRenderer->orvGenVertexBuffer(nVertices, kVertexFormat);
        if (pSubLevel->VertexBufferID == 0)
            a_rReader.Fail("A vertex buffer cannot be made.");
        m_SubLevels.push_back(pSubLevel.get());  // from here on ReleaseSubLevels frees it
        // Released only after push_back has succeeded, so the record has an owner throughout.
        QXSubLevel* p = pSubLevel.release();
        p->pVertex = static_cast<QXBSPVertex*>(m_pRenderer->orvLockVertexBuffer(p->VertexBufferID, 0, nVertices));
        if (p->pVertex == nullptr)
            a_rReader.Fail("A vertex buffer cannot be locked.");
        p->nCapacity = nVertices;
        a_rReader.Bytes(p->pVertex, static_cast<uint32_t>(nVertices) * sizeof(QXBSPVertex));
        // Set only once the vertices are in, so the count does not cover unread data if Bytes
        // throws.
        p->nVertexCount = nVertices;
        return;
    }
    // A sub-level without vertices is kept as well, so FindSubLevel still finds its key.
    m_SubLevels.push_back(pSubLevel.release());
}

void QXBSPTree::LoadTree(QXGidReader& a_rReader)
{
    ASSERT(a_rReader.File() != NULL);
    m_nNodeCounter = a_rReader.Int();
    m_pHead = std::make_unique<QXNode>(this, nullptr, a_rReader, 0);
    ASSERT(m_pHead != NULL);
}

void QXBSPTree::Save(const char* a_szPath) const
{
    CFILE* pFile = Cfopen(a_szPath, "wb");
    FileCloser closer{pFile};
    // Load skips these bytes without looking at them; they only keep the layout.
    const uint8_t header[kHeaderBytes] = {};
    Cfwrite(header, 1, kHeaderBytes, pFile);
    const int32_t nSubLevels = static_cast<int32_t>(m_SubLevels.size());
    Cfwrite(&nSubLevels, 4, 1, pFile);
    for (const QXSubLevel* pSubLevel : m_SubLevels) {
        ASSERT(pSubLevel != NULL);
        Cfwrite(&pSubLevel->nKey, 4, 1, pFile);
        Cfwrite(&pSubLevel->nFaceCount, 4, 1, pFile);
        Cfwrite(&pSubLevel->nVertexCount, 4, 1, pFile);
        if (pSubLevel->nVertexCount > 0)
            Cfwrite(pSubLevel->pVertex, sizeof(QXBSPVertex), static_cast<uint32_t>(pSubLevel->nVertexCount), pFile);
    }
    SaveTree(pFile);
}

void QXBSPTree::SaveTree(CFILE* a_pFile) const
{
    ASSERT(a_pFile != NULL);
    ASSERT(m_pHead);
    Cfwrite(&m_nNodeCounter, 4, 1, a_pFile);
    m_pHead->Save(a_pFile);
}

void QXBSPTree::SetQueryPoints(const ORVVector3* a_pPoints, int a_n)
{
    // With one point the second entry keeps its earlier value.
    ASSERT(a_n >= 0 && a_n <= 2);
    for (int i = 0; i < a_n; ++i)
        m_QueryPoint[i] = a_pPoints[i];
}

int QXBSPTree::TestPoint(float a_fX, float a_fY, float a_fZ)
{
    ASSERT(m_pHead);
    ClearHitNode();
    const ORVVector3 point(a_fX, a_fY, a_fZ);
    SetQueryPoints(&point, 1);
    return m_pHead->TestPoint(m_QueryPoint[0]);
}

int QXBSPTree::TestSegment(float a_fX1, float a_fY1, float a_fZ1, float a_fX2, float a_fY2, float a_fZ2)
{
    ASSERT(m_pHead);
    ClearHitNode();
    const ORVVector3 points[2] = {{a_fX1, a_fY1, a_fZ1}, {a_fX2, a_fY2, a_fZ2}};
    SetQueryPoints(points, 2);
    return m_pHead->TestSegment(m_QueryPoint[0], m_QueryPoint[1]);
}

int QXBSPTree::TestSegmentRaw(const ORVVector3& a_rA, const ORVVector3& a_rB)
{
    // Unlike TestSegment, this neither clears the hit node nor stores the query points before it
    // descends.
    ASSERT(m_pHead);
    return m_pHead->TestSegment(a_rA, a_rB);
}

QXSubLevel* QXBSPTree::FindSubLevel(int32_t a_nKey) const
{
    // If two sub-levels share a key, the first one loaded wins.
    for (QXSubLevel* pSubLevel : m_SubLevels)
        if (pSubLevel->nKey == a_nKey)
            return pSubLevel;
    return nullptr;
}

// Buffers and materials go before the brush array, which holds their ids. A material of -1 and a
// buffer id of 0 mean there is none. The list ends up empty, so a second call does nothing.
void QXBSPTree::ReleaseSubLevels()
{
    for (QXSubLevel* pSubLevel : m_SubLevels) {
        ASSERT(pSubLevel != NULL);
        for (int32_t b = 0; b < pSubLevel->nBrushCount; ++b) {
            QXBSPBrush& brush = pSubLevel->pBrush[b];
            if (brush.nMaterial != -1)
                ReleaseORVMaterial(brush.nMaterial);
            for (int i = 0; i < 2; ++i) {
                if (brush.IndexBufferID[i] == 0)
                    continue;
                m_pRenderer->orvUnlockIndexBuffer(brush.IndexBufferID[i]);
                m_pRenderer->orvDelIndexBuffer(brush.IndexBufferID[i]);
            }
        }
        delete[] pSubLevel->pBrush;
        if (pSubLevel->VertexBufferID != 0) {
            // A failed lock in LoadSubLevel leaves a buffer with a null pVertex: it has to be
            // deleted but not unlocked.
            if (pSubLevel->pVertex != nullptr)
                m_pRenderer->orvUnlockVertexBuffer(pSubLevel->VertexBufferID);
            m_pRenderer->orvDelVertexBuffer(pSubLevel->VertexBufferID);
        }
        delete[] pSubLevel->pFaceBrush;
        delete pSubLevel;
    }
    m_SubLevels.clear();
}

// Gives each brush two index buffers, left locked and empty, each with room for all its faces: 10
// faces need 30 indices. The ids are overwritten, so the brushes must not own index buffers yet.
void QXBSPTree::CreateBrushIndexBuffers()
{
    for (QXSubLevel* pSubLevel : m_SubLevels) {
        ASSERT(pSubLevel != NULL);
        for (int32_t b = 0; b < pSubLevel->nBrushCount; ++b) {
            QXBSPBrush& brush = pSubLevel->pBrush[b];
            for (int i = 0; i < 2; ++i) {
                brush.nCapacity[i] = brush.nFaceCount * 3;
                brush.nIndexCount[i] = 0;
                brush.IndexBufferID[i] = m_pRenderer->orvGenIndexBuffer(brush.nCapacity[i], kIndex16);
                brush.pIndex[i] = static_cast<uint16_t*>(
                    m_pRenderer->orvLockIndexBuffer(brush.IndexBufferID[i], 0, brush.nCapacity[i]));
            }
        }
    }
}

void QXBSPTree::Insert(const QXPoly& a_rPoly)
{
    // The first polygon becomes the head node; later ones are passed down from it.
    if (!m_pHead) {
        m_pHead = std::make_unique<QXNode>(this, nullptr, a_rPoly);
        return;
    }
    m_pHead->Insert(a_rPoly);
}

void QXBSPTree::CollectBackToFront(std::vector<QXPoly*>& a_rList, const ORVVector3& a_rEye)
{
    // An empty tree leaves the list as it was, whereas the point and segment tests assert a head.
    if (m_pHead)
        m_pHead->CollectBackToFront(a_rList, a_rEye);
}

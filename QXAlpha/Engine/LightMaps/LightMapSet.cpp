/*
 * Reads an atlas block into an array of pages, answers face and key searches over that array, and
 * writes atlas files. Two page stores are kept apart: searches use the pages that were read, while
 * writing uses the pages that Pack built. Both files and embedded blocks go through Load, which
 * hands the work to ReadBlock and ReadPage. The set owns its pages until TakePages gives the array
 * away.
 */
#include "QXAlpha/Engine/LightMaps/LightMapSet.h"

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/LightMaps/QXLightMapFile.h"
#include "orvel/Files/ORVFile.h"

#include <cstring>
#include <memory>

namespace {

constexpr const char* kReadError = "Light Map File Error";

}  // namespace

// a_nCount must be the array's own length, because the buffers hang off the single pages and the
// array delete does not reach them.
void FreeLightMapPages(QXLightMapPage* a_pPages, int a_nCount)
{
    if (a_pPages == nullptr)
        return;
    for (int i = 0; i < a_nCount; ++i) {
        delete[] a_pPages[i].pFaces;
        delete[] a_pPages[i].pTexels;
    }
    delete[] a_pPages;
}

void FreeLightMapFaceTable(QXLightMapFaceTable* a_pTable)
{
    if (a_pTable == nullptr)
        return;
    delete[] a_pTable->pPages;
    delete[] a_pTable->pUVs;
    delete a_pTable;
}

QXLightMapSet::QXLightMapSet() = default;

QXLightMapSet::~QXLightMapSet()
{
    FreePages();
    FreePackedPages();
    // FreePatches walks m_pPatches, so it has to run before that array is deleted.
    FreePatches();
    delete[] m_pPatches;
    delete[] m_pLookup;
}

void QXLightMapSet::FreePages()
{
    FreeLightMapPages(m_pPages, m_nPageCount);
    m_pPages = nullptr;
    m_nPageCount = 0;
}

// The count drops to 0 here as well, so a caller that needs it for FreeLightMapPages must read
// GetPageCount first.
QXLightMapPage* QXLightMapSet::TakePages()
{
    QXLightMapPage* pPages = m_pPages;
    m_pPages = nullptr;
    m_nPageCount = 0;
    return pPages;
}

QXLightMapSet* QXLightMapSet::Load(CFILE* a_pFile)
{
    m_pFile = a_pFile;
    QXGidReader reader(a_pFile, kReadError);
    ReadBlock(reader);
    return this;
}

void QXLightMapSet::ReadAtlasFile(const char* a_szName)
{
    QXLightMapFile file(a_szName, "rb");
    Load(file.Get());
    // The handle came from the local file object, so the set must not hold on to it after this
    // function.
    m_pFile = nullptr;
}

// Pages are built in a local array and handed to the set after the last one is read, so a failure
// leaves the set with no pages. The header and, once the counts are accepted, the face-key count
// already hold the new file's values by then.
void QXLightMapSet::ReadBlock(QXGidReader& a_rReader)
{
    FreePages();
    a_rReader.Bytes(m_Header, QXLIGHTMAP_HEADER_BYTES);
    const int32_t nFaceKeys = a_rReader.Int();
    if (nFaceKeys < 0 || nFaceKeys > QXLIGHTMAP_MAX_FACE_KEYS)
        a_rReader.Fail("The face-key count is out of range.");
    // A page takes at least its three counts.
    const int32_t nPages = a_rReader.Count(12, "The page count does not fit in the file.");
    m_nFaceKeyCount = nFaceKeys;
    std::unique_ptr<QXLightMapPage[]> pPages(new QXLightMapPage[nPages]());
    int nRead = 0;
    try {
        for (; nRead < nPages; ++nRead)
            ReadPage(a_rReader, pPages[nRead]);
    } catch (...) {
        // The page being read holds only what it finished; its buffers are freed with the rest.
        FreeLightMapPages(pPages.release(), nRead + 1);
        throw;
    }
    m_nPageCount = nPages;
    m_pPages = pPages.release();
}

void QXLightMapSet::ReadPage(QXGidReader& a_rReader, QXLightMapPage& a_rPage)
{
    a_rPage.nKey = a_rReader.Int();
    const int32_t nSide = a_rReader.Int();
    // The texel size is worked out in 64 bits and must fit in 32: side 37837 gives 4294915707
    // bytes and passes, 37838 is refused.
    if (nSide < 0 || static_cast<uint64_t>(nSide) * static_cast<uint64_t>(nSide) * 3 > UINT32_MAX)
        a_rReader.Fail("A page side is out of range.");
    const int32_t nFaces = a_rReader.Count(sizeof(QXLightMapFace), "A page's face count does not fit in the file.");
    if (nFaces > 0) {
        a_rPage.pFaces = new QXLightMapFace[nFaces]();
        a_rPage.nFaceCount = nFaces;
        for (int32_t i = 0; i < nFaces; ++i) {
            QXLightMapFace& rFace = a_rPage.pFaces[i];
            rFace.nKey = a_rReader.Int();
            for (float& fUV : rFace.fUV)
                fUV = a_rReader.Float();
        }
    }
    const uint32_t nTexelBytes = static_cast<uint32_t>(nSide) * static_cast<uint32_t>(nSide) * 3;
    // Checked before the buffer is made, so that a large side never allocates what the file lacks.
    if (nTexelBytes > a_rReader.Left())
        a_rReader.Fail("A page's texels do not fit in the file.");
    // A side of 0 makes no buffer, leaving pTexels null and nSide 0, the pair WriteAtlasFile
    // relies on when it skips the texels.
    if (nTexelBytes > 0) {
        a_rPage.pTexels = new uint8_t[nTexelBytes]();
        a_rPage.nSide = nSide;
        a_rReader.Bytes(a_rPage.pTexels, nTexelBytes);
    }
}

// Writes what Pack produced. Pages that were merely read are not included, so a set that has not
// been packed writes a page count of 0.
void QXLightMapSet::WriteAtlasFile(const char* a_szName)
{
    QXLightMapFile file(a_szName, "wb");
    file.Put(m_Header, QXLIGHTMAP_HEADER_BYTES);
    file.PutInt(m_nFaceKeyCount);
    file.PutInt(static_cast<int32_t>(m_PackedPages.size()));
    for (const QXLightMapPage* pPage : m_PackedPages) {
        file.PutInt(pPage->nKey);
        file.PutInt(pPage->nSide);
        file.PutInt(pPage->nFaceCount);
        // The 28-byte records go out as they lie in memory, in the order ReadPage takes them: the
        // key, then six floats.
        if (pPage->nFaceCount > 0)
            file.Put(pPage->pFaces, static_cast<uint32_t>(pPage->nFaceCount) * sizeof(QXLightMapFace));
        if (pPage->nSide > 0)
            file.Put(pPage->pTexels, static_cast<uint32_t>(pPage->nSide) * static_cast<uint32_t>(pPage->nSide) * 3);
    }
}

int QXLightMapSet::CountByKey(int a_nKey) const
{
    int n = 0;
    for (int i = 0; i < m_nPageCount; ++i)
        if (m_pPages[i].nKey == a_nKey)
            ++n;
    return n;
}

int QXLightMapSet::FindByKey(int a_nKey) const
{
    for (int i = 0; i < m_nPageCount; ++i)
        if (m_pPages[i].nKey == a_nKey)
            return i;
    return -1;
}

// Searches the pages face by face; for many keys BuildFaceTable does the work in one pass. The
// coordinates are copied, so the result outlives the pages.
QXLightMapFaceRef QXLightMapSet::FindFace(int a_nFaceKey) const
{
    for (int i = 0; i < m_nPageCount; ++i) {
        const QXLightMapPage& rPage = m_pPages[i];
        for (int f = 0; f < rPage.nFaceCount; ++f)
            if (rPage.pFaces[f].nKey == a_nFaceKey) {
                QXLightMapFaceRef ref{i, {}};
                std::memcpy(ref.UV.fUV, rPage.pFaces[f].fUV, sizeof ref.UV.fUV);
                return ref;
            }
    }
    return QXLightMapFaceRef{-1, {}};
}

QXLightMapFaceTable* QXLightMapSet::BuildFaceTable() const
{
    const size_t nKeys = static_cast<size_t>(m_nFaceKeyCount);
    // The coordinates start zeroed but the page indices do not, so the loop below must set them to
    // -1 for keys that no page holds.
    auto* pTable = new QXLightMapFaceTable{new int32_t[nKeys], new QXLightMapUV[nKeys]()};
    for (size_t k = 0; k < nKeys; ++k)
        pTable->pPages[k] = -1;
    // One pass in reverse order, so that the first page and face holding a key are written last
    // and win, as FindFace would choose them, without searching every page for every key.
    for (int i = m_nPageCount - 1; i >= 0; --i) {
        const QXLightMapPage& rPage = m_pPages[i];
        for (int f = rPage.nFaceCount - 1; f >= 0; --f) {
            const QXLightMapFace& rFace = rPage.pFaces[f];
            // Keys outside 0 .. K-1 have no entry and would write past the arrays; FindFace can
            // still find them.
            if (rFace.nKey < 0 || rFace.nKey >= m_nFaceKeyCount)
                continue;
            pTable->pPages[rFace.nKey] = i;
            std::memcpy(pTable->pUVs[rFace.nKey].fUV, rFace.fUV, sizeof rFace.fUV);
        }
    }
    return pTable;
}

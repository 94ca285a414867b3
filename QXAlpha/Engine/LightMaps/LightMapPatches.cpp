// The atlas builder's patches: construction, the patch file (".lmp") and the accessors.
//
// Patch file: 256-byte header area, int32 face-key count, int32 patch count N, then N patches:
// int32 id, int32 group key, 16 floats (matrix), int32 face count F, F x 64-byte faces, the
// 588-byte map.
#include "QXAlpha/Engine/LightMaps/LightMapSet.h"

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/LightMaps/QXLightMapFile.h"
#include "platform/pivrel/Exception.h"

#include <cstring>

namespace {

constexpr const char* kReadError = "Light Map Patch File Error";
// Id, key, matrix, face count and map: a patch without faces.
constexpr uint32_t kPatchFixedBytes = 4 + 4 + 64 + 4 + QXLIGHTMAP_BYTES;

// The "not found" record: -1 in the key field, since 0 is a valid patch index.
QXPatchFace NoPatchFace()
{
    QXPatchFace none{};
    none.nKey = -1;
    return none;
}

}  // namespace

QXLightMapSet::QXLightMapSet(int a_nPatchCount, int a_nFaceKeyCount)
{
    ASSERT(a_nPatchCount >= 0 && a_nFaceKeyCount >= 0 && a_nFaceKeyCount <= QXLIGHTMAP_MAX_FACE_KEYS);
    m_nFaceKeyCount = a_nFaceKeyCount;
    AllocPatches(a_nPatchCount);
    m_Grid.Init(QXLIGHTMAP_SIDE, QXLIGHTMAP_SIDE, a_nPatchCount);
    AllocLookup();
    // AllocLookup leaves zeroed records, which would read as patch 0, so they are overwritten with
    // the "not found" record.
    for (int k = 0; k < m_nFaceKeyCount; ++k)
        m_pLookup[k] = NoPatchFace();
}

QXLightMapSet::QXLightMapSet(const char* a_szPatchFile)
{
    try {
        ReadPatchFile(a_szPatchFile);
    } catch (...) {
        // No destructor runs for a constructor that throws.
        FreePatches();
        // The patch array goes after FreePatches, which walks it to free the maps and faces.
        delete[] m_pPatches;
        delete[] m_pLookup;
        throw;
    }
}

// The old patches are freed while m_nPatchCount still describes them. The new count is set before
// the maps are made, so if a map allocation throws, FreePatches can still walk the array; maps not
// yet made are null.
void QXLightMapSet::AllocPatches(int a_nCount)
{
    FreePatches();
    delete[] m_pPatches;
    m_pPatches = new QXLightMapPatch[a_nCount]();
    m_nPatchCount = a_nCount;
    for (int i = 0; i < a_nCount; ++i)
        m_pPatches[i].pMap = new uint8_t[QXLIGHTMAP_BYTES]();
}

// Sized from m_nFaceKeyCount, which must be set first. The records come out zeroed, so the caller
// has to fill them before a lookup.
void QXLightMapSet::AllocLookup()
{
    delete[] m_pLookup;
    m_pLookup = new QXPatchFace[m_nFaceKeyCount]();
}

// Frees the buffers but keeps the patch array and its count. The pointers are nulled, so the
// destructor may run this again after an earlier call. The patches have no maps afterwards, so
// texel access must wait for AllocPatches.
void QXLightMapSet::FreePatches()
{
    for (int i = 0; i < m_nPatchCount; ++i) {
        QXLightMapPatch& rPatch = m_pPatches[i];
        delete[] rPatch.pMap;
        delete[] rPatch.pFaces;
        rPatch.pMap = nullptr;
        rPatch.pFaces = nullptr;
        rPatch.nFaceCount = 0;
    }
}

void QXLightMapSet::WritePatchFile(const char* a_szName)
{
    // The maps are refreshed from the grid before writing, so the grid must be allocated, and
    // texels put straight into a map by SetMapTexel are replaced.
    Bake();
    QXLightMapFile file(a_szName, "wb");
    file.Put(m_Header, QXLIGHTMAP_HEADER_BYTES);
    file.PutInt(m_nFaceKeyCount);
    file.PutInt(m_nPatchCount);
    for (int i = 0; i < m_nPatchCount; ++i) {
        const QXLightMapPatch& rPatch = m_pPatches[i];
        file.PutInt(rPatch.nId);
        file.PutInt(rPatch.nKey);
        file.Put(rPatch.fMatrix, sizeof rPatch.fMatrix);
        file.PutInt(rPatch.nFaceCount);
        if (rPatch.nFaceCount > 0)
            file.Put(rPatch.pFaces, static_cast<uint32_t>(rPatch.nFaceCount) * sizeof(QXPatchFace));
        file.Put(rPatch.pMap, QXLIGHTMAP_BYTES);
    }
}

void QXLightMapSet::ReadPatchFile(const char* a_szName)
{
    QXLightMapFile file(a_szName, "rb");
    QXGidReader reader(file.Get(), kReadError);
    reader.Bytes(m_Header, QXLIGHTMAP_HEADER_BYTES);
    const int32_t nFaceKeys = reader.Int();
    if (nFaceKeys < 0 || nFaceKeys > QXLIGHTMAP_MAX_FACE_KEYS)
        reader.Fail("The face-key count is out of range.");
    // A patch without faces takes 4 + 4 + 64 + 4 + 588 = 664 bytes, the least that each counted
    // patch must find in the file.
    const int32_t nPatches = reader.Count(kPatchFixedBytes, "The patch count does not fit in the file.");
    m_nFaceKeyCount = nFaceKeys;
    // The old grid has layers for the previous patches. Without one, SetTexel does nothing and
    // Bake asserts.
    m_Grid.Free();
    // Zeroed patches first, so that a file that ends early leaves nothing the destructor cannot free.
    AllocPatches(nPatches);
    for (int i = 0; i < nPatches; ++i) {
        QXLightMapPatch& rPatch = m_pPatches[i];
        rPatch.nId = reader.Int();
        rPatch.nKey = reader.Int();
        for (float& f : rPatch.fMatrix)
            f = reader.Float();
        const int32_t nFaces = reader.Count(sizeof(QXPatchFace), "A patch's face count does not fit in the file.");
        // A patch without faces keeps the null array and zero count it got from AllocPatches.
        if (nFaces > 0) {
            rPatch.pFaces = new QXPatchFace[nFaces]();
            rPatch.nFaceCount = nFaces;
            for (int f = 0; f < nFaces; ++f) {
                QXPatchFace& rFace = rPatch.pFaces[f];
                rFace.nKey = reader.Int();
                for (float& fValue : rFace.fPosition)
                    fValue = reader.Float();
                for (float& fValue : rFace.fUV)
                    fValue = reader.Float();
            }
        }
        reader.Bytes(rPatch.pMap, QXLIGHTMAP_BYTES);
    }
    // The lookup comes last, since BuildLookup walks the finished patches and their faces.
    AllocLookup();
    BuildLookup();
}

void QXLightMapSet::SetPatchKeys(int a_nIndex, int a_nId, int a_nKey)
{
    if (!IsPatch(a_nIndex))
        return;
    m_pPatches[a_nIndex].nId = a_nId;
    m_pPatches[a_nIndex].nKey = a_nKey;
}

// With an index out of range the array is not taken over and stays with the caller.
void QXLightMapSet::SetPatchFaces(int a_nIndex, QXPatchFace* a_pFaces, int a_nCount)
{
    if (!IsPatch(a_nIndex))
        return;
    QXLightMapPatch& rPatch = m_pPatches[a_nIndex];
    // Passing the array already held changes just the count; freeing it here would leave the patch
    // pointing at released memory.
    if (rPatch.pFaces != a_pFaces)
        delete[] rPatch.pFaces;
    rPatch.pFaces = a_pFaces;
    // A null array or a count of zero or less gives no faces, so loops over the patch do not touch
    // the pointer.
    rPatch.nFaceCount = a_pFaces != nullptr && a_nCount > 0 ? a_nCount : 0;
}

void QXLightMapSet::SetPatchMatrix(int a_nIndex, const float a_fMatrix[16])
{
    if (IsPatch(a_nIndex))
        std::memcpy(m_pPatches[a_nIndex].fMatrix, a_fMatrix, sizeof m_pPatches[a_nIndex].fMatrix);
}

void QXLightMapSet::SetTexel(int a_nPatch, int a_x, int a_y, float a_fRed, float a_fGreen, float a_fBlue)
{
    // The grid's own bounds too: a set read from a patch file has no grid.
    if (IsPatch(a_nPatch) && m_Grid.IsAllocated() && m_Grid.Contains(a_x, a_y, a_nPatch))
        m_Grid.Set(a_x, a_y, a_nPatch, a_fRed, a_fGreen, a_fBlue);
}

void QXLightMapSet::SetMapTexel(int a_nPatch, int a_x, int a_y, uint32_t a_nColor)
{
    if (!IsPatch(a_nPatch) || a_x < 0 || a_x >= QXLIGHTMAP_SIDE || a_y < 0 || a_y >= QXLIGHTMAP_SIDE)
        return;
    uint8_t* pTexel = m_pPatches[a_nPatch].pMap + 3 * a_x + QXLIGHTMAP_ROW_BYTES * a_y;
    // Colour 0x332211 stores red 0x11, green 0x22 and blue 0x33; the casts drop the higher bits.
    pTexel[0] = static_cast<uint8_t>(a_nColor);
    pTexel[1] = static_cast<uint8_t>(a_nColor >> 8);
    pTexel[2] = static_cast<uint8_t>(a_nColor >> 16);
}

// Neither the patch index nor the texel position is checked. The pointer leads into the patch's
// own map and is valid until the patches are freed or reallocated.
const uint8_t* QXLightMapSet::GetMapTexel(int a_nPatch, int a_x, int a_y) const
{
    return m_pPatches[a_nPatch].pMap + 3 * a_x + QXLIGHTMAP_ROW_BYTES * a_y;
}

// Scans the faces of the patches in order. In the result nKey holds the patch index, not the face
// key asked for, and the positions stay zero.
QXPatchFace QXLightMapSet::FindPatchFace(int a_nFaceKey) const
{
    for (int i = 0; i < m_nPatchCount; ++i) {
        const QXLightMapPatch& rPatch = m_pPatches[i];
        for (int f = 0; f < rPatch.nFaceCount; ++f)
            if (rPatch.pFaces[f].nKey == a_nFaceKey) {
                QXPatchFace found{};
                found.nKey = i;
                std::memcpy(found.fUV, rPatch.pFaces[f].fUV, sizeof found.fUV);
                return found;
            }
    }
    return NoPatchFace();
}

// The records are copies: coordinates changed later, as by ScaleMapUV or PlaceMapUV, do not reach
// them until this runs again.
void QXLightMapSet::BuildLookup()
{
    for (int k = 0; k < m_nFaceKeyCount; ++k)
        m_pLookup[k] = NoPatchFace();
    // Last patch and face first, so that the first holder of a key is written last, as
    // FindPatchFace chooses it, in one pass over the faces.
    for (int i = m_nPatchCount - 1; i >= 0; --i) {
        const QXLightMapPatch& rPatch = m_pPatches[i];
        for (int f = rPatch.nFaceCount - 1; f >= 0; --f) {
            const QXPatchFace& rFace = rPatch.pFaces[f];
            // A key outside the table gets no record, though FindPatchFace can still find it by
            // its scan.
            if (rFace.nKey < 0 || rFace.nKey >= m_nFaceKeyCount)
                continue;
            QXPatchFace& rLookup = m_pLookup[rFace.nKey];
            rLookup = QXPatchFace{};
            rLookup.nKey = i;
            std::memcpy(rLookup.fUV, rFace.fUV, sizeof rLookup.fUV);
        }
    }
}

// Grid layer i belongs to patch i, so the grid must have been made for the current patches. What
// the maps held before is overwritten.
void QXLightMapSet::Bake()
{
    ASSERT(m_Grid.IsAllocated());
    for (int i = 0; i < m_nPatchCount; ++i)
        m_Grid.BakeLayer(i, m_pPatches[i].pMap);
}

// Light-map atlas sets. Static world geometry is lit by precomputed light maps stored as atlas
// pages: square RGB images holding the maps of many faces, with each face's page and the texture
// coordinates of its three corners there. A set is read from the light-map block at the head of a
// world file or from a stand-alone atlas file (".lmc", the same layout):
//
//   256-byte header area (carried through, never interpreted), int32 face-key count K,
//   int32 page count P, then P pages: int32 key, int32 side S, int32 face count F,
//   F x 28-byte faces (int32 face key, three (u, v) float pairs), S x S x 3 texel bytes (rows from
//   row 0 down, red, green, blue).
//
// The same class carries the atlas builder: 14 x 14 light-map patches (read from and written to
// ".lmp" patch files, their light gathered in a float texel grid), packed group by group into
// pages and written as an atlas file.
//
// Files are untrusted: every count and side must fit in what is left of the file and K may not
// exceed QXLIGHTMAP_MAX_FACE_KEYS; a bad file throws SystemError naming it, and the set keeps no
// half-read pages.
#pragma once

#include "QXAlpha/Engine/LightMaps/QXTexelGrid.h"
#include "QXAlpha/Kernel/Base/QXObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct CFILE;
class QXGidReader;

// Most face keys a set or patch file may declare; per-key tables are allocated at this size.
constexpr int32_t QXLIGHTMAP_MAX_FACE_KEYS = 1 << 20;
// Bytes of the header area and of the head (header area and the two counts).
constexpr int QXLIGHTMAP_HEADER_BYTES = 256;
constexpr int QXLIGHTMAP_HEAD_BYTES = 264;

// A face on an atlas page: its key and the (u, v) of its three corners in the page's 0..1 range
// (u along a row, v down the rows).
struct QXLightMapFace {
    int32_t nKey;
    float fUV[6];
};
static_assert(sizeof(QXLightMapFace) == 28);

// One atlas page. The face records and texels belong to the set that read or packed the page,
// until TakePages hands them over.
struct QXLightMapPage {
    int32_t nKey;
    int32_t nFaceCount;
    int32_t nSide;
    QXLightMapFace* pFaces;  // null when nFaceCount is 0
    uint8_t* pTexels;        // nSide x nSide x 3 bytes; null when nSide is 0
};

struct QXLightMapUV {
    float fUV[6];
};
static_assert(sizeof(QXLightMapUV) == 24);

// Where a face key lies: the page index (-1 when no page holds it, with zero coordinates).
struct QXLightMapFaceRef {
    int32_t nPage;
    QXLightMapUV UV;
};
static_assert(sizeof(QXLightMapFaceRef) == 28);

// Per face key 0 .. K-1: its page index and corner coordinates. Freed with FreeLightMapFaceTable.
struct QXLightMapFaceTable {
    int32_t* pPages;
    QXLightMapUV* pUVs;
};

// A face of a patch: its key, the corners' positions and their (u, v) in the patch's 0..1 space.
// The builder's per-face-key lookup records have the same layout, with the patch index (-1 for a
// key no patch holds) in place of the key and zero positions.
struct QXPatchFace {
    int32_t nKey;
    float fPosition[9];
    float fUV[6];
};
static_assert(sizeof(QXPatchFace) == 64);

// A 14 x 14 light map covering one or more faces of a mesh group. The id and matrix are carried
// from the patch file and back and not read otherwise.
struct QXLightMapPatch {
    int32_t nId;
    int32_t nKey;  // group key: patches of one key share pages, and it becomes the page key
    float fMatrix[16];
    int32_t nFaceCount;
    QXPatchFace* pFaces;
    uint8_t* pMap;  // QXLIGHTMAP_BYTES bytes
};

// The patches of one group key, in increasing index order.
struct QXPatchGroup {
    int32_t nKey;
    std::vector<int32_t> Patches;
};

// Frees the face records and texels of a_nCount pages, then the page array.
void FreeLightMapPages(QXLightMapPage* a_pPages, int a_nCount);
void FreeLightMapFaceTable(QXLightMapFaceTable* a_pTable);

class QXLightMapSet : public QXObject {
public:
    // An empty set.
    QXLightMapSet();
    // A builder for a_nPatchCount patches over a_nFaceKeyCount face keys: zeroed patches with
    // zeroed maps, a zeroed grid of one layer per patch, zeroed lookup records.
    QXLightMapSet(int a_nPatchCount, int a_nFaceKeyCount);
    // A builder holding the patches of a patch file, without a grid.
    explicit QXLightMapSet(const char* a_szPatchFile);
    // Frees the pages it still holds, the packed pages and the builder state.
    ~QXLightMapSet() override;

    QXLightMapSet(const QXLightMapSet&) = delete;
    QXLightMapSet& operator=(const QXLightMapSet&) = delete;

    // Reads one block from the file's current position and leaves the file right after the last
    // page (the caller keeps reading and closes it). Pages read before are freed first.
    QXLightMapSet* Load(CFILE* a_pFile);
    void ReadAtlasFile(const char* a_szName);
    // Writes the packed pages as a block: the header area, the face-key count, the number of
    // packed pages, then each page.
    void WriteAtlasFile(const char* a_szName);

    QXLightMapPage* GetPages() const { return m_pPages; }
    // No range check.
    QXLightMapPage* GetPage(int a_nIndex) const { return &m_pPages[a_nIndex]; }
    int GetPageCount() const { return m_nPageCount; }
    int GetFaceKeyCount() const { return m_nFaceKeyCount; }
    const uint8_t* GetHeader() const { return m_Header; }
    // Hands the page array over to the caller (FreeLightMapPages frees it); the set holds none after.
    QXLightMapPage* TakePages();

    // Pages whose key is a_nKey; the first of them in file order (-1 when none).
    int CountByKey(int a_nKey) const;
    int FindByKey(int a_nKey) const;
    // The first page in file order holding a face of that key, and the face's coordinates.
    QXLightMapFaceRef FindFace(int a_nFaceKey) const;
    // Entry k for every face key k below the face-key count, as FindFace gives it.
    QXLightMapFaceTable* BuildFaceTable() const;

    // Patch files.
    void WritePatchFile(const char* a_szName);
    void ReadPatchFile(const char* a_szName);
    void FreePatches();

    // Patch accessors. "Checked" ones ignore an index outside 0 .. patch count - 1.
    int GetPatchCount() const { return m_nPatchCount; }
    QXLightMapPatch* GetPatch(int a_nIndex) const { return &m_pPatches[a_nIndex]; }
    void SetPatchKeys(int a_nIndex, int a_nId, int a_nKey);  // checked
    // The set owns a_pFaces from then on (an array of new[]); a face array set before is freed.
    void SetPatchFaces(int a_nIndex, QXPatchFace* a_pFaces, int a_nCount);                       // checked
    void SetPatchMatrix(int a_nIndex, const float a_fMatrix[16]);                                // checked
    void SetTexel(int a_nPatch, int a_x, int a_y, float a_fRed, float a_fGreen, float a_fBlue);  // checked
    const float* GetTexel(int a_nPatch, int a_x, int a_y) const { return m_Grid.Get(a_x, a_y, a_nPatch); }
    // Colour packed as red in bits 0-7, green 8-15, blue 16-23.
    void SetMapTexel(int a_nPatch, int a_x, int a_y, uint32_t a_nColor);  // checked
    const uint8_t* GetMapTexel(int a_nPatch, int a_x, int a_y) const;
    const QXPatchFace& GetLookup(int a_nFaceKey) const { return m_pLookup[a_nFaceKey]; }
    // The first patch in index order, first face in order, with that key; patch index -1 and zero
    // coordinates when none.
    QXPatchFace FindPatchFace(int a_nFaceKey) const;
    void BuildLookup();
    // The grid's layers filtered and converted into the patches' maps.
    void Bake();
    const QXTexelGrid& GetGrid() const { return m_Grid; }

    // Packing.
    void Pack();
    const std::vector<QXLightMapPage*>& GetPackedPages() const { return m_PackedPages; }
    const std::vector<QXPatchGroup>& GetGroups() const { return m_Groups; }
    void ScaleMapUV();
    void GatherGroup(int a_nKey);
    static int CellsPerRow(int a_n);
    static uint8_t* AllocPageTexels(int a_nCellsPerRow);
    static void FreePageTexels(uint8_t* a_pTexels);
    // A 16 x 16 copy of a 14 x 14 map with each border texel copying its nearest map texel.
    static uint8_t* PadMap(const uint8_t* a_pMap);
    static void CopyCell(uint8_t* a_pPage, const uint8_t* a_pMap, int a_nCellsPerRow, int a_nColumn, int a_nRow);
    void PlaceMapUV(int a_nPatch, int a_nCellsPerRow, int a_nColumn, int a_nRow);
    // For maps held at 16 x 16 texels; the set's maps are 14 x 14, so it refuses (assertion).
    void PadMapsInPlace();

private:
    void ReadBlock(QXGidReader& a_rReader);
    void ReadPage(QXGidReader& a_rReader, QXLightMapPage& a_rPage);
    void FreePages();
    void FreePackedPages();
    bool IsPatch(int a_nIndex) const { return a_nIndex >= 0 && a_nIndex < m_nPatchCount; }
    void AllocPatches(int a_nCount);
    void AllocLookup();
    void PackPage(const QXPatchGroup& a_rGroup, size_t a_nFirst, int a_nCount, int a_nCellsPerRow);

    int32_t m_nFaceKeyCount = 0;
    int32_t m_nPageCount = 0;
    QXTexelGrid m_Grid;
    std::vector<QXLightMapPage*> m_PackedPages;
    std::vector<QXPatchGroup> m_Groups;
    std::vector<uint8_t> m_Taken;  // one flag per patch while packing
    uint8_t m_Header[QXLIGHTMAP_HEADER_BYTES] = {};
    QXLightMapPage* m_pPages = nullptr;
    CFILE* m_pFile = nullptr;
    int32_t m_nPatchCount = 0;
    QXLightMapPatch* m_pPatches = nullptr;
    QXPatchFace* m_pLookup = nullptr;
};

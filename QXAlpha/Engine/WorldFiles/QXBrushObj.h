// The world-map record of the object manager (kind 8): one field map's drawable world read from
// "Map\%04d.wrd". The file opens with a light-map block (LightMapSet.h); then 256 bytes that are
// skipped, the static mesh groups (each a light-mapped static mesh and its bone animation), the
// pairs that hand groups over to model objects, a list of 64-byte records, a vector and the number
// of the map's collision tree "Gid\%04d.gid".
//
// The world is shared: copies of the record point to the same QXBrushWorld, which gives its
// textures, buffers and arrays back when the last holder lets go. A file whose counts, indices or
// sizes do not fit is refused with SystemError naming it; nothing half-read is kept.
#pragma once

#include "orvel/Math/ORVMatrix.h"
#include "orvel/Renderer/ORVEL.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QXLightMapSet;
struct QXLightMapPage;
struct ORVStaticMesh;
struct ORVBoneAnim;

// One static mesh group: drawn while bDraw is set (a model object that takes the group over
// clears it). The mesh and animation are engine records (handles into the engine's tables).
struct QXBrushGroup {
    int32_t bDraw = 1;
    std::vector<ORVMatrix> Pose;  // one per bone, the pose of the last draw
    int nMesh = -1;
    int nAnim = -1;
    ORVStaticMesh* pMesh = nullptr;
    ORVBoneAnim* pAnim = nullptr;
};

struct QXBrushWorld {
    QXBrushWorld() = default;
    // Gives back the page textures, the groups' engine records and the light-map pages.
    ~QXBrushWorld();
    QXBrushWorld(const QXBrushWorld&) = delete;
    QXBrushWorld& operator=(const QXBrushWorld&) = delete;

    ORVEL* pOrvel = nullptr;
    std::unique_ptr<QXLightMapSet> pLightMaps;
    QXLightMapPage* pPages = nullptr;  // the set's pages
    int32_t nPageCount = 0;
    std::vector<ORVuint> PageTextures;  // renderer texture of page i, in page order
    std::vector<QXBrushGroup> Groups;
    std::vector<int32_t> PairModels;  // model number of pair i
    std::vector<int32_t> PairGroups;  // group index of pair i
    std::vector<std::array<uint8_t, 64>> Records;

    // Light-map page n (0 ..) of a face key, as an index into the page array; -1 when the key has
    // fewer pages.
    int PageOfKey(int a_nKey, int a_nIndex) const;
};

struct QXBrushObj {
    int32_t nKey = 0;  // the map number
    std::shared_ptr<QXBrushWorld> pWorld;
    float Vector[3] = {};
    float fScale = 1.0f;
    int32_t nGuide = 0;  // the collision tree "Gid\%04d.gid"
};

// The file name of map a_nID.
std::string QXBrushFileName(int32_t a_nID);

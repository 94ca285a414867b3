// The light-map merge: a skinned mesh takes the geometry of the same object exported with
// light-map coordinates as a static mesh.
#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "orvel/MeshBuild/ORVMeshBuildSupport.h"
#include "orvel/MeshBuild/ORVSkinning.h"
#include "orvel/Tables/ORVHandleHolder.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr unsigned int kNoBuffer = 0xFFFFFFFFu;
constexpr uint32_t kLightMapFormat = ORVFVF_XYZ | ORVFVF_TEX2;

// The light-mapped vertex layout: position, texture and light-map coordinates.
struct LightMapVertex {
    float position[3];
    float uv[2];
    float lightmap[2];
};
static_assert(sizeof(LightMapVertex) == 28);

template <class T>
T* CopyOf(const T* a_pSource, size_t a_nCount)
{
    T* pCopy = ORVMeshArray<T>(a_nCount);
    if (a_nCount != 0)
        std::memcpy(pCopy, a_pSource, sizeof(T) * a_nCount);
    return pCopy;
}

// A record of the mesh's own, for a caller that shares the mesh: arrays, index buffers, and a
// reference on every material and texture.
int PrivateCopy(ORVEL* a_pOrvel, int a_nMesh)
{
    const ORVPhyMesh& rFrom = *GetORVPhyMesh(a_nMesh);
    ORVPhyMeshHolder copy(a_pOrvel, CreateORVPhyMesh(ORV_PRIVATE_MESH_ID));
    ORVPhyMesh& rTo = *GetORVPhyMesh(copy.get());
    rTo.vertexcount = rFrom.vertexcount;
    rTo.vertexformat = rFrom.vertexformat;
    rTo.vertices = CopyOf(rFrom.vertices, rFrom.vertexcount);
    rTo.bone1 = CopyOf(rFrom.bone1, rFrom.vertexcount);
    rTo.bone2 = CopyOf(rFrom.bone2, rFrom.vertexcount);
    rTo.weight1 = CopyOf(rFrom.weight1, rFrom.vertexcount);
    rTo.weight2 = CopyOf(rFrom.weight2, rFrom.vertexcount);
    rTo.firstmaterial = rFrom.firstmaterial;
    rTo.bonecount = rFrom.bonecount;
    rTo.boneoffsets = CopyOf(rFrom.boneoffsets, static_cast<size_t>(rFrom.bonecount));
    rTo.submeshes = ORVMeshArray<ORVPhySubMesh>(rFrom.submeshcount);
    for (uint32_t k = 0; k < rFrom.submeshcount; ++k) {
        const ORVPhySubMesh& rSubFrom = rFrom.submeshes[k];
        ORVPhySubMesh& rSub = rTo.submeshes[k];
        rSub.material = rSubFrom.material;
        AddRefORVMaterial(rSub.material);
        rSub.texture = rSubFrom.texture;
        if (rSub.texture != -1)
            AddRefORVTexture(rSub.texture);
        rTo.submeshcount = k + 1;
        if (rSubFrom.facecount == 0)
            continue;
        rSub.facecount = rSubFrom.facecount;
        rSub.indexdata = CopyOf(rSubFrom.indexdata, 3 * static_cast<size_t>(rSubFrom.facecount));
        if (rSubFrom.lightmapfaces != nullptr)
            rSub.lightmapfaces = CopyOf(rSubFrom.lightmapfaces,
                                        static_cast<size_t>(std::max(0, GetORVMaterial(rSub.material)->lightmapcount)));
        rSub.indexbuffer = ORVMakeIndexBuffer(a_pOrvel, rSub.indexdata, 3 * rSub.facecount, "(light-map merge)");
    }
    return copy.release();
}

// Floats equal as numbers (0 and -0 alike) have one key; NaN equals nothing and gets none.
bool KeyOf(const float* a_pPosition, uint64_t* a_pKey)
{
    if (a_pPosition[0] != a_pPosition[0] || a_pPosition[1] != a_pPosition[1])
        return false;
    const uint32_t x = std::bit_cast<uint32_t>(a_pPosition[0] + 0.0f);
    const uint32_t y = std::bit_cast<uint32_t>(a_pPosition[1] + 0.0f);
    *a_pKey = (static_cast<uint64_t>(x) << 32) | y;
    return true;
}

template <class T>
void Grow(T*& a_rpArray, size_t a_nOld, size_t a_nNew)
{
    T* pNew = ORVMeshArray<T>(a_nNew);
    if (a_nOld != 0)
        std::memcpy(pNew, a_rpArray, sizeof(T) * a_nOld);
    std::free(a_rpArray);
    a_rpArray = pNew;
}

// The skin of the added vertices: that of the first old vertex at the same x and y (both with a
// z other than 0); one without such a vertex follows bone 0 alone from the static position.
void SkinAddedVertices(ORVPhyMesh& a_rS, const LightMapVertex* a_pStatic, uint32_t a_nNew)
{
    const uint32_t nOld = a_rS.vertexcount;
    Grow(a_rS.vertices, nOld, a_nNew);
    Grow(a_rS.bone1, nOld, a_nNew);
    Grow(a_rS.bone2, nOld, a_nNew);
    Grow(a_rS.weight1, nOld, a_nNew);
    Grow(a_rS.weight2, nOld, a_nNew);
    std::unordered_map<uint64_t, uint32_t> firstAt;
    for (uint32_t j = 0; j < nOld; ++j) {
        uint64_t nKey = 0;
        if (a_pStatic[j].position[2] != 0.0f && KeyOf(a_pStatic[j].position, &nKey))
            firstAt.emplace(nKey, j);
    }
    for (uint32_t i = nOld; i < a_nNew; ++i) {
        uint64_t nKey = 0;
        const auto it = a_pStatic[i].position[2] != 0.0f && KeyOf(a_pStatic[i].position, &nKey) ? firstAt.find(nKey)
                                                                                                : firstAt.end();
        if (it != firstAt.end()) {
            const uint32_t j = it->second;
            a_rS.vertices[i] = a_rS.vertices[j];
            a_rS.bone1[i] = a_rS.bone1[j];
            a_rS.bone2[i] = a_rS.bone2[j];
            a_rS.weight1[i] = a_rS.weight1[j];
            a_rS.weight2[i] = a_rS.weight2[j];
        } else {
            std::memcpy(a_rS.vertices[i].position, a_pStatic[i].position, sizeof(a_pStatic[i].position));
            a_rS.bone2[i] = 0xFFFF;
            a_rS.weight1[i] = 1.0f;
        }
    }
}

// Submesh k becomes the static node's submesh k: material (with a reference), triangles, index
// buffer and light-map page counts. Its texture stays.
void TakeSubmesh(ORVEL* a_pOrvel, ORVPhySubMesh& a_rSub, const ORVSubMesh& a_rFrom)
{
    ReleaseORVMaterial(a_rSub.material);
    a_rSub.material = a_rFrom.material;
    AddRefORVMaterial(a_rSub.material);
    if (a_rSub.facecount != 0) {
        a_pOrvel->orvDelIndexBuffer(a_rSub.indexbuffer);
        std::free(a_rSub.indexdata);
        std::free(a_rSub.lightmapfaces);
    }
    a_rSub.facecount = 0;
    a_rSub.indexdata = nullptr;
    a_rSub.indexbuffer = 0;
    a_rSub.lightmapfaces = nullptr;
    if (a_rFrom.facecount == 0)
        return;
    const uint32_t nIndices = 3 * a_rFrom.facecount;
    const auto* pIndices = static_cast<const uint16_t*>(
        a_pOrvel->orvLockIndexBuffer(a_rFrom.indexbuffer, 0, static_cast<ORVint>(nIndices)));
    if (pIndices == nullptr)
        ORVMeshBuildError("(light-map merge)", "the renderer could not lock an index buffer of %u indices", nIndices);
    uint16_t* pData = CopyOf(pIndices, nIndices);
    a_pOrvel->orvUnlockIndexBuffer(a_rFrom.indexbuffer);
    a_rSub.indexdata = pData;
    a_rSub.facecount = a_rFrom.facecount;
    a_rSub.lightmapfaces =
        a_rFrom.lightmapfaces != nullptr
            ? CopyOf(a_rFrom.lightmapfaces,
                     static_cast<size_t>(std::max(0, GetORVMaterial(a_rFrom.material)->lightmapcount)))
            : nullptr;
    a_rSub.indexbuffer = ORVMakeIndexBuffer(a_pOrvel, pData, nIndices, "(light-map merge)");
}

}  // namespace

void ORVMergeLightMap(ORVEL* a_pOrvel, int& a_rnMesh, ORVStaticMesh* a_pStatic, unsigned int& a_rnVertexBuffer)
{
    ASSERT(a_pStatic->nodecount != 0);
    const ORVMeshNode& rNode = a_pStatic->meshnodes[0];
    const ORVPhyMesh* pOld = GetORVPhyMesh(a_rnMesh);
    if (!(rNode.vertexformat & ORVFVF_TEX2))
        RaiseAssertionFailedException("mesh->vertexformat & ORVFVF_TEX2", __FILE__, __LINE__);
    if (!(pOld->vertexcount <= rNode.vertexcount))
        RaiseAssertionFailedException("pmesh->vertexcount<=mesh->vertexcount", __FILE__, __LINE__);
    if (!(pOld->submeshcount == rNode.submeshcount))
        RaiseAssertionFailedException("pmesh->submeshcount==mesh->submeshcount", __FILE__, __LINE__);

    // Others holding the mesh keep it as it is; the caller's reference moves to a copy. A mesh
    // the caller holds alone is changed in place and leaves its number, so that a later load of
    // the number builds the plain mesh again.
    if (GetORVPhyMesh(a_rnMesh)->refcount > 1) {
        const int nCopy = PrivateCopy(a_pOrvel, a_rnMesh);
        DeletePhyMesh(a_pOrvel, a_rnMesh);
        a_rnMesh = nCopy;
    }
    ORVPhyMesh& rS = *GetORVPhyMesh(a_rnMesh);
    rS.id = ORV_PRIVATE_MESH_ID;

    const auto* pStatic = static_cast<const LightMapVertex*>(
        a_pOrvel->orvLockVertexBuffer(rNode.vertexbuffer, 0, static_cast<ORVint>(rNode.vertexcount)));
    if (pStatic == nullptr && rNode.vertexcount != 0)
        ORVMeshBuildError("(light-map merge)", "the renderer could not lock a vertex buffer of %u vertices",
                          rNode.vertexcount);
    if (a_rnVertexBuffer != kNoBuffer)
        a_pOrvel->orvDelVertexBuffer(a_rnVertexBuffer);
    a_rnVertexBuffer = kNoBuffer;
    const ORVuint nBuffer = ORVMakeVertexBuffer(a_pOrvel, rNode.vertexcount, kLightMapFormat, pStatic,
                                                sizeof(LightMapVertex) * rNode.vertexcount, "(light-map merge)");
    SkinAddedVertices(rS, pStatic, rNode.vertexcount);
    a_pOrvel->orvUnlockVertexBuffer(rNode.vertexbuffer);
    a_rnVertexBuffer = nBuffer;

    for (uint32_t k = 0; k < rS.submeshcount; ++k)
        TakeSubmesh(a_pOrvel, rS.submeshes[k], rNode.submeshes[k]);
    rS.vertexformat = kLightMapFormat;
    rS.vertexcount = rNode.vertexcount;
}

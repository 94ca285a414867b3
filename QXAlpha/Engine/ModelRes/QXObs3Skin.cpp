/*
 * Reads a skinned body from a model file into a record of separately allocated arrays, and gives
 * that record back. Reading follows file order: vertices, bone links and weights, then submeshes
 * with material and triangles, then bone offsets. The half-built record sits in a holder that
 * calls the freeing function, so a read that throws midway gets the same clean-up as a finished
 * body. The order in which counts and pointers are stored therefore matters.
 */
#include "QXAlpha/Engine/ModelRes/QXObs3Skin.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Resources.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Tables/ORVHandleHolder.h"
#include "orvel/Tables/ORVTextureLoad.h"
#include "platform/pivrel/Cmalloc.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr uint32_t kSkinFormat = 274;
constexpr uint16_t kNoBone = 0xFFFF;

template <class T>
T* ZeroArray(size_t a_nCount)
{
    // A count of zero still allocates one element, so an empty array has a real pointer and the
    // assert cannot mistake it for a failed allocation. The arrays go back through std::free.
    const size_t nBytes = sizeof(T) * (a_nCount != 0 ? a_nCount : 1);
    void* p = Cmalloc(nBytes);
    ASSERT(p != NULL);
    std::memset(p, 0, nBytes);
    return static_cast<T*>(p);
}

struct SkinFree {
    void operator()(ORVPhyMesh* a_pMesh) const { QXFreeObs3Skin(a_pMesh); }
};

}  // namespace

void QXReadObs3Material(QXGidReader& a_rIn, int32_t& a_rMaterial, int32_t& a_rTexture, QXObs3Resources& a_rRes)
{
    // The block is 80 bytes: 3 ambient floats, the mode word, 12 colour floats, shininess and
    // three more words, 12 + 4 + 48 + 4 + 12. The mode comes early in the block and is kept aside
    // for the blend field.
    ORVMaterial material{};
    for (int i = 0; i < 3; ++i)
        material.ambient[i] = a_rIn.Float();
    const int32_t nMode = a_rIn.Int();
    for (float* p : {material.diffuse, material.specular, material.emission}) {
        for (int i = 0; i < 4; ++i)
            p[i] = a_rIn.Float();
    }
    material.shininess = a_rIn.Float();
    const int32_t nTexture = a_rIn.Int();
    material.texture = static_cast<uint32_t>(nTexture);
    material.lightmapcount = a_rIn.Int();
    material.lightmapbase = static_cast<uint32_t>(a_rIn.Int());
    material.blend = static_cast<uint32_t>(nMode);
    // The holder keeps the loaded texture until the material exists; if making the material
    // throws, the texture is given back and neither output is touched.
    ORVTextureHolder texture;
    if (nTexture >= 0) {
        const uint32_t nQuality = static_cast<uint32_t>(a_rRes.GetTextureQuality());
        texture = ORVTextureHolder(
            gOrvel, nMode == 1 ? AddORVTexture(gOrvel, static_cast<uint32_t>(nTexture), 0, nQuality, nullptr, 1)
                               : AddORVTexture(gOrvel, static_cast<uint32_t>(nTexture), a_rRes.GetMipmap(), nQuality,
                                               nullptr, 8));
    }
    a_rMaterial = MakeORVMaterial(&material);
    a_rTexture = texture.release();
}

ORVPhyMesh* QXReadObs3Skin(QXGidReader& a_rIn, QXObs3Resources& a_rRes)
{
    std::unique_ptr<ORVPhyMesh, SkinFree> pMesh(new ORVPhyMesh{});
    // One vertex takes 44 bytes: 8 floats, two 16-bit bone links and two float weights. Bounding
    // the count by the file also bounds the allocations below.
    const int32_t nVertices = a_rIn.Count(32 + 2 + 2 + 4 + 4, "The vertex count is larger than the file.");
    a_rIn.Int();  // the format is always 274
    pMesh->firstmaterial = a_rIn.Int();
    const auto nV = static_cast<uint32_t>(nVertices);
    pMesh->vertexformat = kSkinFormat;
    pMesh->vertices = ZeroArray<ORVPhyVertex>(nV);
    pMesh->bone1 = ZeroArray<uint16_t>(nV);
    pMesh->bone2 = ZeroArray<uint16_t>(nV);
    pMesh->weight1 = ZeroArray<float>(nV);
    pMesh->weight2 = ZeroArray<float>(nV);
    pMesh->vertexcount = nV;
    for (uint32_t i = 0; i < nV; ++i) {
        // Eight consecutive floats are written from position[0], so the vertex record must keep
        // its fields in file order without gaps.
        float* p = &pMesh->vertices[i].position[0];
        for (int k = 0; k < 8; ++k)
            p[k] = a_rIn.Float();
    }
    a_rIn.Bytes(pMesh->bone1, 2 * nV);
    a_rIn.Bytes(pMesh->bone2, 2 * nV);
    a_rIn.Bytes(pMesh->weight1, 4 * nV);
    a_rIn.Bytes(pMesh->weight2, 4 * nV);

    const int32_t nSubs = a_rIn.Count(84, "The submesh count is larger than the file.");
    pMesh->submeshes = ZeroArray<ORVPhySubMesh>(static_cast<size_t>(nSubs));
    for (int32_t s = 0; s < nSubs; ++s) {
        ORVPhySubMesh& rSub = pMesh->submeshes[s];
        rSub.indexbuffer = static_cast<uint32_t>(-1);
        // Until this returns the submesh is not counted; its zeroed texture and material would
        // otherwise be released as handle 0.
        QXReadObs3Material(a_rIn, rSub.material, rSub.texture, a_rRes);
        pMesh->submeshcount = static_cast<uint32_t>(s + 1);  // from here the clean-up gives it back
        const int32_t nFaces = a_rIn.Count(6, "A submesh has more triangles than the file.");
        rSub.indexdata = ZeroArray<uint16_t>(3 * static_cast<size_t>(nFaces));
        rSub.facecount = static_cast<uint32_t>(nFaces);
        a_rIn.Bytes(rSub.indexdata, 6 * static_cast<uint32_t>(nFaces));
        for (uint32_t i = 0; i < 3 * rSub.facecount; ++i) {
            if (rSub.indexdata[i] >= nV)
                a_rIn.Fail("A triangle names a vertex outside the mesh.");
        }
    }
    a_rIn.Int();  // stored word, not read by the game
    const int32_t nBones = a_rIn.Count(12, "The bone count is larger than the file.");
    pMesh->boneoffsets = ZeroArray<ORVVector3>(static_cast<size_t>(nBones));
    pMesh->bonecount = nBones;
    for (int32_t b = 0; b < nBones; ++b) {
        pMesh->boneoffsets[b].x = a_rIn.Float();
        pMesh->boneoffsets[b].y = a_rIn.Float();
        pMesh->boneoffsets[b].z = a_rIn.Float();
    }
    // The bone links index the model object's bone arrays, which have the body's bone count.
    for (uint32_t i = 0; i < nV; ++i) {
        // The first link has to name a bone; just the second may be 0xFFFF. With 20 bones, 19
        // passes and 20 fails.
        if (pMesh->bone1[i] >= static_cast<uint32_t>(nBones) ||
            (pMesh->bone2[i] != kNoBone && pMesh->bone2[i] >= static_cast<uint32_t>(nBones)))
            a_rIn.Fail("A vertex is linked to a bone outside the mesh.");
    }
    return pMesh.release();
}

void QXFreeObs3Skin(ORVPhyMesh* a_pMesh)
{
    if (a_pMesh == nullptr)
        return;
    // With a count of 0 the submesh array is not looked at, so a record given up before that array
    // exists can be freed too.
    for (uint32_t s = 0; s < a_pMesh->submeshcount; ++s) {
        ORVPhySubMesh& rSub = a_pMesh->submeshes[s];
        if (rSub.texture != -1)
            DeleteORVTexture(gOrvel, rSub.texture);
        ReleaseORVMaterial(rSub.material);
        std::free(rSub.indexdata);
    }
    std::free(a_pMesh->submeshes);
    std::free(a_pMesh->vertices);
    std::free(a_pMesh->bone1);
    std::free(a_pMesh->bone2);
    std::free(a_pMesh->weight1);
    std::free(a_pMesh->weight2);
    std::free(a_pMesh->boneoffsets);
    delete a_pMesh;
}

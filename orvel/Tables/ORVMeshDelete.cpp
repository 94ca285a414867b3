// The delete operations: the last holder of a texture, mesh or animation gives back the renderer
// objects and arrays the record holds before the record itself goes; any other holder only drops
// its reference.
#include <cstdlib>

#include "orvel/Tables/ORVMesh.h"

namespace {

// Gives back the texture and material references whether or not the submesh has faces. The index
// buffer and the page counts are touched only when facecount is not 0.
void DeleteStaticSubmesh(ORVEL* a_pOrvel, ORVSubMesh* a_pSubMesh)
{
    if (a_pSubMesh->texture != -1)
        DeleteORVTexture(a_pOrvel, a_pSubMesh->texture);
    ReleaseORVMaterial(a_pSubMesh->material);
    if (a_pSubMesh->facecount != 0) {
        a_pOrvel->orvDelIndexBuffer(a_pSubMesh->indexbuffer);
        std::free(a_pSubMesh->lightmapfaces);
    }
}

void DeletePhySubmesh(ORVEL* a_pOrvel, ORVPhySubMesh* a_pSubMesh)
{
    if (a_pSubMesh->texture != -1)
        DeleteORVTexture(a_pOrvel, a_pSubMesh->texture);
    ReleaseORVMaterial(a_pSubMesh->material);
    // A submesh without faces has neither the index array nor its renderer copy, so both go under
    // the same test.
    if (a_pSubMesh->facecount != 0) {
        std::free(a_pSubMesh->indexdata);
        a_pOrvel->orvDelIndexBuffer(a_pSubMesh->indexbuffer);
        std::free(a_pSubMesh->lightmapfaces);
    }
}

}  // namespace

void DeleteORVTexture(ORVEL* a_pOrvel, int a_nHandle)
{
    ORVTexture* pTexture = GetORVTexture(a_nHandle);
    // The renderer's name must go first, because the release below frees the record that holds it.
    // With a count of 2 this is skipped and the release just leaves 1.
    if (pTexture->refcount == 1)
        a_pOrvel->orvDeleteTextures(1, &pTexture->texname);
    ReleaseORVTexture(a_nHandle);
}

void DeleteORVStaticMesh(ORVEL* a_pOrvel, int a_nHandle)
{
    ORVStaticMesh* pMesh = GetORVStaticMesh(a_nHandle);
    if (pMesh->refcount == 1) {
        for (uint32_t nNode = 0; nNode < pMesh->nodecount; ++nNode) {
            ORVMeshNode& node = pMesh->meshnodes[nNode];
            // Such a node has no vertex buffer and no submesh array to give back.
            if (node.submeshcount == 0)
                continue;
            a_pOrvel->orvDelVertexBuffer(node.vertexbuffer);
            for (uint32_t nSub = 0; nSub < node.submeshcount; ++nSub)
                DeleteStaticSubmesh(a_pOrvel, &node.submeshes[nSub]);
            // The array goes after the loop, which still reads its entries.
            std::free(node.submeshes);
        }
        std::free(pMesh->meshnodes);
        std::free(pMesh->nodepos);
    }
    ReleaseORVStaticMesh(a_nHandle);
}

void DeletePhyMesh(ORVEL* a_pOrvel, int a_nHandle)
{
    ORVPhyMesh* pMesh = GetORVPhyMesh(a_nHandle);
    // Vertices, bones and weights are plain memory here; the renderer's share is the index buffers
    // and textures of the submeshes.
    if (pMesh->refcount == 1) {
        std::free(pMesh->vertices);
        std::free(pMesh->bone1);
        std::free(pMesh->bone2);
        std::free(pMesh->weight1);
        std::free(pMesh->weight2);
        for (uint32_t nSub = 0; nSub < pMesh->submeshcount; ++nSub)
            DeletePhySubmesh(a_pOrvel, &pMesh->submeshes[nSub]);
        std::free(pMesh->submeshes);
        std::free(pMesh->boneoffsets);
    }
    // Runs for every holder; the record itself goes only when this brings the count to 0.
    ReleaseORVPhyMesh(a_nHandle);
}

void DeleteBoneAnim(int a_nHandle)
{
    ORVBoneAnim* pAnim = GetORVBoneAnim(a_nHandle);
    if (pAnim->refcount == 1) {
        // The arrays of each bone go before the two tables through which they are reached.
        for (uint32_t nBone = 0; nBone < pAnim->bonecount; ++nBone) {
            std::free(pAnim->keys[nBone]);
            std::free(pAnim->bones[nBone].children);
        }
        std::free(pAnim->keys);
        std::free(pAnim->bones);
        // These two may be null, which free accepts.
        std::free(pAnim->firstinverse);
        std::free(pAnim->unitdet);
    }
    ReleaseORVBoneAnim(a_nHandle);
}

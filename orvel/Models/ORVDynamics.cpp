/*
 * Gives the solvers of secondary motion and cloth what they share: checks of their arrays, skinned
 * positions, and the way from solved positions to the owner's vertex buffer and the render queue.
 * Array checks tie polygon indices and neighbours to the records, mesh checks tie records and
 * indices to the owner's current skinned mesh. The other helpers index without looking, so both
 * checks have to come before skinning and writing. A failed check ends in a SystemError that names
 * the index and its limit.
 */
#include "orvel/Models/ORVDynamics.h"

#include "orvel/MeshBuild/ORVSkinning.h"
#include "orvel/Models/ORVDynamicsShared.h"
#include "orvel/Models/ORVObsPhysique.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

#include <cstdarg>
#include <cstring>

namespace {

// Stands in bone2 of a vertex that hangs on one bone only.
constexpr uint16_t kNoBone = 0xFFFF;
constexpr unsigned int kDynamicsPriority = 3;

[[noreturn]] __attribute__((format(printf, 1, 2))) void Refuse(const char* a_szFormat, ...)
{
    SystemError error;
    va_list args;
    va_start(args, a_szFormat);
    error.PushMessagev(a_szFormat, args);
    va_end(args);
    throw error;
}

// The range is half open, so with a count of 0 every value is outside.
bool Inside(int a_nValue, int a_nCount)
{
    return a_nValue >= 0 && a_nValue < a_nCount;
}

}  // namespace

ORVPhyMesh* ORVDynamics::GetPhyMesh(intptr_t a_nHandle)
{
    return GetORVPhyMesh(static_cast<int>(a_nHandle));
}

// Slots fill from the front and the search ends at the first negative one. With links 4, 7, -1,
// adding 7 stops at the second slot and adding 9 writes the third. The caller answers for
// a_nVertex, which is not checked.
void SetDynamicsIndex(DYN_VERTEX_STATICS2* a_pRecords, int a_nVertex, int a_nNeighbour)
{
    DYN_VERTEX_STATICS2& v = a_pRecords[a_nVertex];
    // A negative neighbour would read as an empty slot, and one above INT16_MAX would not survive
    // the cast below.
    if (v.fix != 0 || a_nNeighbour < 0 || a_nNeighbour > INT16_MAX)
        return;
    for (int slot = 0; slot < DYN_MAX_LINK; ++slot) {
        if (v.link[slot] >= 0) {
            if (v.link[slot] == a_nNeighbour)
                return;
            continue;
        }
        v.link[slot] = static_cast<int16_t>(a_nNeighbour);
        return;
    }
}

// Blends the matrices rather than two transformed points, so one product per vertex is enough. A
// vertex with one bone takes that bone's matrix whole and its weight1 is not read.
ORVMatrix ORVDynSkinMatrix(const ORVPhyMesh& a_rMesh, const ORVMatrix* a_pBones, int a_nVertex)
{
    const ORVMatrix& first = a_pBones[a_rMesh.bone1[a_nVertex]];
    if (a_rMesh.bone2[a_nVertex] == kNoBone)
        return first;
    return a_pBones[a_rMesh.bone2[a_nVertex]] * a_rMesh.weight2[a_nVertex] + first * a_rMesh.weight1[a_nVertex];
}

// Starts from the mesh's own vertices, not from the vertex buffer, so positions written by an
// earlier draw do not feed back into the result.
ORVVector3 ORVDynSkinnedPosition(const ORVPhyMesh& a_rMesh, const ORVMatrix* a_pBones, int a_nVertex)
{
    const float* p = a_rMesh.vertices[a_nVertex].position;
    return ORVDynSkinMatrix(a_rMesh, a_pBones, a_nVertex) * ORVVector3(p[0], p[1], p[2]);
}

// A null array passes as long as its count is 0. Neighbours are looked at only when a_bLinks is
// set, as secondary motion reads none.
void ORVDynCheckArrays(const DYN_VERTEX_STATICS2* a_pVertex, int a_nVertex, const DYN_POLYGON_INDEX2* a_pIndex,
                       int a_nIndex, bool a_bLinks)
{
    if (a_nVertex < 0 || (a_nVertex > 0 && a_pVertex == nullptr))
        Refuse("Dynamics: %d vertex records", a_nVertex);
    if (a_nIndex < 0 || (a_nIndex > 0 && a_pIndex == nullptr))
        Refuse("Dynamics: %d polygon indices", a_nIndex);
    for (int k = 0; k < a_nIndex; ++k) {
        if (!Inside(a_pIndex[k].vertex, a_nVertex))
            Refuse("Dynamics: polygon index %d names record %d of %d", k, a_pIndex[k].vertex, a_nVertex);
    }
    if (!a_bLinks)
        return;
    for (int i = 0; i < a_nVertex; ++i) {
        for (int16_t nLink : a_pVertex[i].link) {
            // Only the upper end is tested, because a negative link is an empty slot.
            if (nLink >= a_nVertex)
                Refuse("Dynamics: record %d has neighbour %d of %d", i, nLink, a_nVertex);
        }
    }
}

void ORVDynCheckMesh(const ORVDynamics& a_rDyn, const ORVPhyMesh* a_pMesh, const DYN_VERTEX_STATICS2* a_pVertex,
                     int a_nVertex, const DYN_POLYGON_INDEX2* a_pIndex, int a_nIndex, const int* a_pAnchor)
{
    if (a_pMesh == nullptr)
        Refuse("Dynamics of submesh %d: no skinned mesh", a_rDyn.m_nSubMesh);
    const int nVertices = static_cast<int>(a_pMesh->vertexcount);
    const int nSubMeshes = static_cast<int>(a_pMesh->submeshcount);
    // The submesh number indexes the mesh's submeshes as well as the owner's per-submesh blend and
    // effect arrays, so it must fit both counts.
    if (!Inside(a_rDyn.m_nSubMesh, nSubMeshes) || a_rDyn.m_nSubMesh >= a_rDyn.m_pOwner->m_nSubMesh)
        Refuse("Dynamics: submesh %d of a mesh of %d and an owner of %d", a_rDyn.m_nSubMesh, nSubMeshes,
               a_rDyn.m_pOwner->m_nSubMesh);
    for (int i = 0; i < a_nVertex; ++i) {
        if (!Inside(a_pVertex[i].index, nVertices))
            Refuse("Dynamics: record %d names mesh vertex %d of %d", i, a_pVertex[i].index, nVertices);
    }
    for (int k = 0; k < a_nIndex; ++k) {
        if (!Inside(a_pIndex[k].buffer, nVertices))
            Refuse("Dynamics: polygon index %d names buffer vertex %d of %d", k, a_pIndex[k].buffer, nVertices);
    }
    if (a_pAnchor != nullptr && !Inside(*a_pAnchor, nVertices))
        Refuse("Dynamics of submesh %d: anchor vertex %d of %d", a_rDyn.m_nSubMesh, *a_pAnchor, nVertices);
}

// Overwrites only the three position floats at the start of each fed vertex; normals and texture
// coordinates stay as they are. With a stride of 32, buffer vertex 10 is written at byte 320. When
// the lock gives null the writing is skipped, but the submesh is still queued.
void ORVDynWriteAndQueue(const ORVDynamics& a_rDyn, const ORVPhyMesh& a_rMesh, const DYN_VERTEX_STATICS2* a_pVertex,
                         const DYN_POLYGON_INDEX2* a_pIndex, int a_nIndex, const ORVMatrix* a_pTransform, int a_nGeff,
                         int a_nGeffLvl, int a_nCtn, int a_nCtnLvl)
{
    ORVObsPhysique& owner = *a_rDyn.m_pOwner;
    const int s = a_rDyn.m_nSubMesh;
    const ORVPhySubMesh& sub = a_rMesh.submeshes[s];
    // Vertices without a normal (a light-mapped mesh) are 28 bytes, not 32.
    const size_t nStride = ORVSkinStride(a_rMesh.vertexformat);
    auto* pBuffer = static_cast<unsigned char*>(
        a_rDyn.m_pOrvel->orvLockVertexBuffer(owner.m_nVertexBuffer, 0, static_cast<ORVint>(a_rMesh.vertexcount)));
    if (pBuffer != nullptr) {
        for (int k = 0; k < a_nIndex; ++k) {
            // Works on a copy, so the transform does not change the record and the solver goes on
            // in its own space.
            ORVVector3 p = a_pVertex[a_pIndex[k].vertex].pos;
            if (a_pTransform != nullptr)
                p = *a_pTransform * p;
            std::memcpy(pBuffer + static_cast<size_t>(a_pIndex[k].buffer) * nStride, &p, sizeof p);
        }
    }

    // A material blend of 1 or 2 is stored in the owner and stays there for later draws. It has to
    // be stored before the queueing below reads it.
    const unsigned int nBlend = GetORVMaterial(sub.material)->blend;
    if (nBlend == 1 || nBlend == 2)
        owner.m_pGeff[s] = static_cast<int>(nBlend);
    if (sub.facecount != 0) {
        // Value and level are chosen as a pair: with a_nGeff 0 the caller's level is ignored too.
        // If the material's blend is 2, a_nGeff 0 queues 2 with the owner's level, while a_nGeff 5
        // queues 5 with a_nGeffLvl.
        const bool bOwnBlend = a_nGeff == 0;
        const bool bOwnEffect = a_nCtn == 0;
        ORVRegRender(a_rMesh.vertexformat, GL_TRIANGLES, owner.m_nVertexBuffer, sub.indexbuffer, 0, 3 * sub.facecount,
                     sub.material, sub.texture, ~0u, static_cast<unsigned int>(bOwnBlend ? owner.m_pGeff[s] : a_nGeff),
                     static_cast<unsigned int>(bOwnBlend ? owner.m_pGeffLvl[s] : a_nGeffLvl),
                     static_cast<unsigned int>(bOwnEffect ? owner.m_pCtn[s] : a_nCtn),
                     static_cast<unsigned int>(bOwnEffect ? owner.m_pCtnLvl[s] : a_nCtnLvl), owner.m_WorldMat,
                     kDynamicsPriority);
    }
    a_rDyn.m_pOrvel->orvUnlockVertexBuffer(owner.m_nVertexBuffer);
}

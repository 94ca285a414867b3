// What both secondary-motion solvers share (internal to the engine): skinning one vertex with the
// owner's pose, the checks of their arrays, and writing and queueing their submesh.
#pragma once

#include "orvel/Models/ORVDynamics.h"
#include "orvel/Tables/ORVMesh.h"

#include "platform/pivrel/Cmalloc.h"

#include <cstdlib>
#include <cstring>

// The arrays the game hands over are blocks of Cmalloc (or malloc); they go back with free.
struct ORVFreeDeleter {
    void operator()(void* a_pBlock) const { std::free(a_pBlock); }
};

// A copy of count records in a block of the base library's allocator; null for no records or
// when memory is exhausted (the caller asserts).
template <class T>
T* ORVDynCopy(const T* a_pSource, int a_nCount)
{
    if (a_nCount <= 0 || a_pSource == nullptr)
        return nullptr;
    T* pCopy = static_cast<T*>(Cmalloc(sizeof(T) * static_cast<size_t>(a_nCount)));
    if (pCopy != nullptr)
        std::memcpy(pCopy, a_pSource, sizeof(T) * static_cast<size_t>(a_nCount));
    return pCopy;
}

// A free vertex moves; a pinned one, or one of mass 0 (which no force could move), follows.
inline bool ORVDynIsFree(const DYN_VERTEX_STATICS2& a_rV)
{
    return a_rV.fix == 0 && a_rV.mass != 0.0f;
}

// The skinning matrix of a skinned-mesh vertex under the owner's bone matrices.
ORVMatrix ORVDynSkinMatrix(const ORVPhyMesh& a_rMesh, const ORVMatrix* a_pBones, int a_nVertex);
ORVVector3 ORVDynSkinnedPosition(const ORVPhyMesh& a_rMesh, const ORVMatrix* a_pBones, int a_nVertex);

// Refuses (SystemError) a negative count, missing arrays, polygon entries naming no record, and
// with a_bLinks neighbour slots naming no record.
void ORVDynCheckArrays(const DYN_VERTEX_STATICS2* a_pVertex, int a_nVertex, const DYN_POLYGON_INDEX2* a_pIndex,
                       int a_nIndex, bool a_bLinks);

// Refuses (SystemError) records and polygon entries outside the skinned mesh, a submesh outside it
// or outside the owner's per-submesh arrays, and an anchor (when one is given) outside the mesh.
void ORVDynCheckMesh(const ORVDynamics& a_rDyn, const ORVPhyMesh* a_pMesh, const DYN_VERTEX_STATICS2* a_pVertex,
                     int a_nVertex, const DYN_POLYGON_INDEX2* a_pIndex, int a_nIndex, const int* a_pAnchor);

// Writes each polygon entry's record position (through a_pTransform when given) into the owner's
// vertex buffer at the buffer's own stride, then queues the submesh with the chosen pairs.
void ORVDynWriteAndQueue(const ORVDynamics& a_rDyn, const ORVPhyMesh& a_rMesh, const DYN_VERTEX_STATICS2* a_pVertex,
                         const DYN_POLYGON_INDEX2* a_pIndex, int a_nIndex, const ORVMatrix* a_pTransform, int a_nGeff,
                         int a_nGeffLvl, int a_nCtn, int a_nCtnLvl);

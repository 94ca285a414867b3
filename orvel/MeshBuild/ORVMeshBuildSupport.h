// Pieces the mesh builders share: their error, zeroed arrays, the engine material of a scene
// material, the sub-materials of a material reference and filled renderer buffers. A record whose
// build fails is given back by its holder (ORVHandleHolder.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "orvel/Renderer/ORVEL.h"
#include "orvel/Tables/ORVMesh.h"

struct MAXScene;
struct MAXMaterial;
struct MAXNode;
struct MAXNodeTree;

// Throws SystemError: "Scene Mesh Error : <object>", then the formatted detail.
[[noreturn]] void ORVMeshBuildError(const char* a_szObject, const char* a_szFormat, ...)
    __attribute__((format(printf, 2, 3)));

// a_nCount zeroed elements from the base library's allocator (given back with free), null for 0.
// Throws SystemError when memory is exhausted.
[[nodiscard]] void* ORVMeshAllocate(size_t a_nCount, size_t a_nSize);
template <class T>
[[nodiscard]] T* ORVMeshArray(size_t a_nCount)
{
    return static_cast<T*>(ORVMeshAllocate(a_nCount, sizeof(T)));
}

// The engine material of a scene material; the light-map fields and the blend stay 0.
ORVMaterial ORVMaterialOfScene(const MAXMaterial& a_rMaterial);

// The scene materials of a material reference: the first one's index and max(1, count).
struct ORVSubMaterials {
    int32_t nFirst;
    uint32_t nCount;
};
ORVSubMaterials ORVSubMaterialsOf(const MAXScene* a_pScene, int32_t a_nMaterialRef, const char* a_szObject);

// The scene node of each name of a tree, in tree order, and each one's matrix relative to its
// parent's (its own for a root). Throws SystemError for an empty tree, a name the scene lacks or a
// parent outside the tree.
struct ORVTreeNodes {
    std::vector<const MAXNode*> Nodes;
    std::vector<ORVMatrix> Rest;
};
ORVTreeNodes ORVNodesOfTree(const MAXScene* a_pScene, const MAXNodeTree* a_pTree);

// A renderer index buffer of 16-bit indices, or vertex buffer, holding a copy of the data.
[[nodiscard]] ORVuint ORVMakeIndexBuffer(ORVEL* a_pOrvel, const uint16_t* a_pIndices, uint32_t a_nCount,
                                         const char* a_szObject);
[[nodiscard]] ORVuint ORVMakeVertexBuffer(ORVEL* a_pOrvel, uint32_t a_nCount, uint32_t a_nFormat,
                                          const void* a_pVertices, size_t a_nBytes, const char* a_szObject);

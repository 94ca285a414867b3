/*
 * Gives the mesh builders a shared way to fail, allocate, convert materials, fill renderer buffers
 * and resolve a node tree. Failure is a thrown SystemError, so results carry no error code and
 * code after a failed check does not run. The allocator and the two buffer makers hand ownership
 * to the caller. The tree lookup returns borrowed node pointers and fixes the bone numbering:
 * entry i is bone i, and a parent comes before its children.
 */
#include "orvel/MeshBuild/ORVMeshBuildSupport.h"

#include <cstdarg>

#include "orvel/Math/ORVMatrix.h"
#include "orvel/Scene/MAXScene.h"
#include "platform/pivrel/Cmalloc.h"
#include "platform/pivrel/Exception.h"

void ORVMeshBuildError(const char* a_szObject, const char* a_szFormat, ...)
{
    SystemError error;
    error.PushMessagef("Scene Mesh Error : %s", a_szObject);
    va_list args;
    va_start(args, a_szFormat);
    error.PushMessagev(a_szFormat, args);
    va_end(args);
    throw error;
}

void* ORVMeshAllocate(size_t a_nCount, size_t a_nSize)
{
    if (a_nCount == 0)
        return nullptr;
    // The division finds a product that would wrap to a small number and yield a block shorter
    // than the array; a_nSize must not be 0.
    if (a_nCount > SIZE_MAX / a_nSize)
        throw SystemError("Out of memory for a mesh");
    void* pBlock = Cmalloc(a_nCount * a_nSize);
    if (pBlock == nullptr)
        throw SystemError("Out of memory for a mesh");
    std::memset(pBlock, 0, a_nCount * a_nSize);
    return pBlock;
}

ORVMaterial ORVMaterialOfScene(const MAXMaterial& a_rS)
{
    ORVMaterial material{};
    // Halves the opacity: transparency 0 gives alpha 0.5, 0.5 gives 0.25 and 1 gives 0.
    const float fAlpha = (1.0f - a_rS.transparency) / 2.0f;
    for (int i = 0; i < 3; ++i) {
        material.ambient[i] = a_rS.ambient[i];
        // Self-illumination moves diffuse colour into emission and keeps their sum: diffuse 0.8
        // with selfillum 0.25 gives 0.6 here and 0.2 in emission.
        material.diffuse[i] = (1.0f - a_rS.selfillum) * a_rS.diffuse[i];
        material.specular[i] = a_rS.shine * a_rS.specular[i];
        material.emission[i] = a_rS.selfillum * a_rS.diffuse[i];
    }
    material.ambient[3] = fAlpha;
    material.diffuse[3] = fAlpha;
    material.specular[3] = 1.0f;
    material.emission[3] = 1.0f;
    material.shininess = a_rS.shinestrength;
    material.texture = 0xFFFFFFFFu;
    return material;
}

ORVSubMaterials ORVSubMaterialsOf(const MAXScene* a_pScene, int32_t a_nMaterialRef, const char* a_szObject)
{
    if (a_nMaterialRef < 0 || a_nMaterialRef >= a_pScene->materialrefcount)
        ORVMeshBuildError(a_szObject, "material reference %d of %d", a_nMaterialRef, a_pScene->materialrefcount);
    const int32_t nFirst = a_pScene->submaterialstart[a_nMaterialRef];
    const int32_t nCount = a_pScene->submaterialcount[a_nMaterialRef];
    // A count of 0 or less stands for the one material at nFirst.
    const uint32_t nSubs = nCount > 0 ? static_cast<uint32_t>(nCount) : 1;
    // Added in 64 bits so that a large start cannot wrap past the test; start 4 with count 0 needs
    // at least 5 materials.
    if (nFirst < 0 || static_cast<int64_t>(nFirst) + nSubs > a_pScene->materialcount)
        ORVMeshBuildError(a_szObject, "materials %d to %lld of %d", nFirst, static_cast<long long>(nFirst) + nSubs - 1,
                          a_pScene->materialcount);
    return {nFirst, nSubs};
}

ORVuint ORVMakeIndexBuffer(ORVEL* a_pOrvel, const uint16_t* a_pIndices, uint32_t a_nCount, const char* a_szObject)
{
    const ORVuint nBuffer = a_pOrvel->orvGenIndexBuffer(static_cast<ORVint>(a_nCount), GL_UNSIGNED_SHORT);
    if (nBuffer == 0)
        ORVMeshBuildError(a_szObject, "the renderer gave no index buffer of %u indices", a_nCount);
    void* pData = a_pOrvel->orvLockIndexBuffer(nBuffer, 0, static_cast<ORVint>(a_nCount));
    if (pData == nullptr) {
        // The handle has not reached the caller yet, so it must be deleted before the throw or the
        // buffer would leak.
        a_pOrvel->orvDelIndexBuffer(nBuffer);
        ORVMeshBuildError(a_szObject, "the renderer could not lock an index buffer of %u indices", a_nCount);
    }
    std::memcpy(pData, a_pIndices, sizeof(uint16_t) * a_nCount);
    a_pOrvel->orvUnlockIndexBuffer(nBuffer);
    return nBuffer;
}

ORVuint ORVMakeVertexBuffer(ORVEL* a_pOrvel, uint32_t a_nCount, uint32_t a_nFormat, const void* a_pVertices,
                            size_t a_nBytes, const char* a_szObject)
{
    const ORVuint nBuffer = a_pOrvel->orvGenVertexBuffer(static_cast<ORVint>(a_nCount), a_nFormat);
    if (nBuffer == 0)
        ORVMeshBuildError(a_szObject, "the renderer gave no vertex buffer of %u vertices", a_nCount);
    void* pData = a_pOrvel->orvLockVertexBuffer(nBuffer, 0, static_cast<ORVint>(a_nCount));
    // An empty buffer may lock to null; only a null with bytes to copy is a failure.
    if (pData == nullptr && a_nBytes != 0) {
        a_pOrvel->orvDelVertexBuffer(nBuffer);
        ORVMeshBuildError(a_szObject, "the renderer could not lock a vertex buffer of %u vertices", a_nCount);
    }
    if (a_nBytes != 0)
        std::memcpy(pData, a_pVertices, a_nBytes);
    a_pOrvel->orvUnlockVertexBuffer(nBuffer);
    return nBuffer;
}

ORVTreeNodes ORVNodesOfTree(const MAXScene* a_pScene, const MAXNodeTree* a_pTree)
{
    ORVTreeNodes tree;
    if (a_pTree == nullptr || a_pTree->names.empty())
        ORVMeshBuildError("(node tree)", "the node tree is empty");
    // Bone indices are 16-bit with 0xFFFF reserved for none.
    if (a_pTree->names.size() >= 0xFFFF)
        ORVMeshBuildError(a_pTree->names[0].c_str(), "%zu bones are more than 16-bit indices reach",
                          a_pTree->names.size());
    tree.Nodes.reserve(a_pTree->names.size());
    tree.Rest.reserve(a_pTree->names.size());
    for (const std::string& strName : a_pTree->names) {
        const MAXNode* pNode = a_pScene->GetNode(strName);
        if (pNode == nullptr)
            ORVMeshBuildError(strName.c_str(), "the node tree names a node the scene lacks");
        if (pNode->parentname.empty()) {
            tree.Rest.push_back(pNode->tm);
        } else {
            const auto it = a_pTree->indices.find(pNode->parentname);
            // The parent's matrix is read from Nodes, so it must already be there. At the third
            // name Nodes holds 2 entries, and a parent index of 2 or more, the node itself
            // included, is refused.
            if (it == a_pTree->indices.end() || static_cast<size_t>(it->second) >= tree.Nodes.size())
                ORVMeshBuildError(strName.c_str(), "parent \"%s\" is not before it in the node tree",
                                  pNode->parentname.c_str());
            // Inverse of the parent's scene matrix times the node's own, so that parent times rest
            // gives the node's matrix again.
            tree.Rest.push_back(~tree.Nodes[static_cast<size_t>(it->second)]->tm * pNode->tm);
        }
        tree.Nodes.push_back(pNode);
    }
    return tree;
}

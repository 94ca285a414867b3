/*
 * Loads a skinned mesh with its bone animation from a scene and draws it at a given frame.
 * LoadFrom takes the animation, the mesh, a pose array and a vertex buffer, and Unload gives all
 * of them back, whether on reload, failure or destruction. Render fills the pose array, makes it
 * absolute, skins into the buffer and queues the submeshes. The mesh and animation are held by
 * handle, so SetMaterialTexture and GetLightMap change table entries that other holders of the
 * handle see as well.
 */
#include "orvel/Models/ORVPhysiqueObj.h"

#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "orvel/MeshBuild/ORVMeshBuildSupport.h"
#include "orvel/MeshBuild/ORVSkinning.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Scene/MAXSceneObjects.h"
#include "orvel/Tables/ORVTextureLoad.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr unsigned int kNoBuffer = 0xFFFFFFFFu;

// The bone tree of a skinned object: the tree of the first linked vertex's first bone.
MAXNodeTree* BoneTreeOf(const MAXScene* a_pScene, const MAXPhysiqueMesh* a_pMesh)
{
    // Without link counts the loop does not run and the error below is raised. No return follows
    // that call, so the function relies on ORVMeshBuildError throwing.
    for (int32_t v = 0; a_pMesh->linkcounts != nullptr && v < a_pMesh->numvertex; ++v) {
        if (a_pMesh->linkcounts[v] == 0)
            continue;
        const std::string& strBone = a_pMesh->linkbones[v][0];
        MAXNodeTree* pTree = a_pScene->GetNodeTree(strBone);
        if (pTree == nullptr)
            ORVMeshBuildError(a_pMesh->name.c_str(), "bone \"%s\" is not a node of the scene", strBone.c_str());
        return pTree;
    }
    ORVMeshBuildError(a_pMesh->name.c_str(), "no vertex is linked to a bone");
}

}  // namespace

ORVPhysiqueObj::ORVPhysiqueObj(ORVEL* a_pOrvel)
    : m_pOrvel(a_pOrvel),
      m_nMesh(-1),
      m_nBoneAnim(-1),
      m_pBoneMat(nullptr),
      m_nVertexBuffer(kNoBuffer),
      m_bAnimTranslate(1)
{
    m_WorldMat.SetIdentity();
}

ORVPhysiqueObj::~ORVPhysiqueObj()
{
    Unload();
}

// Resetting every field makes a second call harmless, which matters when the destructor runs after
// a failed load or a reload starts from an empty object.
void ORVPhysiqueObj::Unload()
{
    if (m_nMesh != -1)
        DeletePhyMesh(m_pOrvel, m_nMesh);
    if (m_nBoneAnim != -1)
        DeleteBoneAnim(m_nBoneAnim);
    delete[] m_pBoneMat;
    if (m_nVertexBuffer != kNoBuffer)
        m_pOrvel->orvDelVertexBuffer(m_nVertexBuffer);
    m_nMesh = -1;
    m_nBoneAnim = -1;
    m_pBoneMat = nullptr;
    m_nVertexBuffer = kNoBuffer;
}

void ORVPhysiqueObj::LoadFrom(unsigned int a_nId, MAXScene* a_pScene, MAXPhysiqueMesh* a_pMesh)
{
    Unload();
    MAXNodeTree* pTree = BoneTreeOf(a_pScene, a_pMesh);
    // Stays outside the try block: if it throws, the fields are still in the empty state Unload
    // left, so there is nothing to give back.
    m_nBoneAnim = LoadBoneAnim(a_nId, a_pScene, pTree);
    try {
        m_nMesh = LoadPhysiqueMesh(m_pOrvel, a_nId, a_pScene, a_pMesh, pTree);
        const ORVPhyMesh* pMesh = GetORVPhyMesh(m_nMesh);
        const ORVBoneAnim* pAnim = GetORVBoneAnim(m_nBoneAnim);
        // Mesh and animation are found by number: one made from another tree would not fit.
        if (pMesh->bonecount < 0 || static_cast<uint32_t>(pMesh->bonecount) != pAnim->bonecount)
            ORVMeshBuildError(a_pMesh->name.c_str(), "the mesh has %d bones and the animation %u", pMesh->bonecount,
                              pAnim->bonecount);
        // Only position, normal and one set of texture coordinates are accepted, and the check
        // comes before a buffer is made in the mesh's format.
        if (pMesh->vertexformat != (ORVFVF_XYZ | ORVFVF_NORMAL | ORVFVF_TEX1))
            ORVMeshBuildError(a_pMesh->name.c_str(), "the mesh of number %u carries light-map vertices", a_nId);
        // Sized once for this animation; SetBoneAnim does not reallocate it, hence its demand for
        // an equal bone count.
        m_pBoneMat = new ORVMatrix[pAnim->bonecount];
        m_nVertexBuffer = ORVMakeVertexBuffer(m_pOrvel, pMesh->vertexcount, pMesh->vertexformat, pMesh->vertices,
                                              sizeof(ORVPhyVertex) * pMesh->vertexcount, a_pMesh->name.c_str());
    } catch (...) {
        Unload();
        throw;
    }
}

void ORVPhysiqueObj::LoadFrom(unsigned int, const char*) {}

void ORVPhysiqueObj::SaveTo(const char*) {}

void ORVPhysiqueObj::Render(int a_nFrame)
{
    const ORVPhyMesh* pMesh = GetORVPhyMesh(m_nMesh);
    const ORVBoneAnim* pAnim = GetORVBoneAnim(m_nBoneAnim);
    // A null offset array leaves the animated translations in place.
    ORVPoseAtFrame(pAnim, static_cast<unsigned int>(a_nFrame), m_bAnimTranslate == 0 ? pMesh->boneoffsets : nullptr,
                   m_pBoneMat);
    MakeAbsoluteMatrix(pAnim->bones, 0, m_pBoneMat, nullptr, pAnim->bonecount);
    void* pVertices = m_pOrvel->orvLockVertexBuffer(m_nVertexBuffer, 0, static_cast<ORVint>(pMesh->vertexcount));
    if (pVertices != nullptr) {
        ORVSkinVertices(pMesh, m_pBoneMat, pVertices);
        m_pOrvel->orvUnlockVertexBuffer(m_nVertexBuffer);
    }
    // kNoBuffer is passed in the argument where a light-mapped draw names its light-map texture,
    // meaning there is none.
    for (uint32_t k = 0; k < pMesh->submeshcount; ++k) {
        const ORVPhySubMesh& rSub = pMesh->submeshes[k];
        if (rSub.facecount == 0)
            continue;
        ORVRegRender(pMesh->vertexformat, GL_TRIANGLES, m_nVertexBuffer, rSub.indexbuffer, 0, 3 * rSub.facecount,
                     rSub.material, rSub.texture, kNoBuffer, GetORVMaterial(rSub.material)->blend, 0, 0, 0, m_WorldMat,
                     0);
    }
}

void ORVPhysiqueObj::SetMaterialTexture(int a_nIndex, unsigned int a_nTexture, char* a_szPath)
{
    ORVPhyMesh* pMesh = GetORVPhyMesh(m_nMesh);
    // The unsigned cast lets one comparison reject both sides. With first material 10 and 3
    // submeshes, index 12 gives 2, while index 9 wraps to 4294967295 and is refused.
    const uint32_t k = static_cast<uint32_t>(a_nIndex - pMesh->firstmaterial);
    if (k >= pMesh->submeshcount)
        return;  // not a material of this mesh
    ORVPhySubMesh& rSub = pMesh->submeshes[k];
    ORVMaterial* pMaterial = GetORVMaterial(rSub.material);
    if (pMaterial->texture == a_nTexture)
        return;
    if (rSub.texture != -1)
        DeleteORVTexture(m_pOrvel, rSub.texture);
    pMaterial->texture = a_nTexture;
    rSub.texture = -1;  // a load that throws must not leave the released handle behind
    rSub.texture = AddORVTexture(m_pOrvel, a_nTexture, 1, 1, a_szPath, 8);
}

void ORVPhysiqueObj::SetBoneAnim(int a_nHandle)
{
    const ORVBoneAnim* pNew = GetORVBoneAnim(a_nHandle);
    if (m_nBoneAnim != -1)
        ASSERT(pNew->bonecount == GetORVBoneAnim(m_nBoneAnim)->bonecount);
    // The new reference is taken first so that passing the current handle does not release its
    // last reference before it is used again.
    AddRefORVBoneAnim(a_nHandle);
    if (m_nBoneAnim != -1)
        DeleteBoneAnim(m_nBoneAnim);
    m_nBoneAnim = a_nHandle;
}

void ORVPhysiqueObj::GetLightMap(ORVStaticMesh* a_pMesh, ORVBoneAnim* a_pAnim)
{
    ORVMergeLightMap(m_pOrvel, m_nMesh, a_pMesh, m_nVertexBuffer);
    // Replaces the whole world matrix, so an earlier placement is lost; a_pAnim needs at least one
    // bone with one key.
    m_WorldMat = a_pAnim->keys[0][0];
}

/*
 * Loads a node tree as a static mesh with its bone animation and draws every node rigidly with the
 * bone of the same index. LoadFrom takes both handles and a pose array, and Unload gives them back
 * on reload, failure or destruction. Render poses the bones at the frame, makes them absolute, and
 * hands each submesh with faces to QueueSubmesh, which splits light-mapped ones by page. Render
 * and SetMaterialTexture use the handles unchecked, so they need a loaded object.
 */
#include "orvel/Models/ORVStaticObj.h"

#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "orvel/MeshBuild/ORVMeshBuildSupport.h"
#include "orvel/MeshBuild/ORVSkinning.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Scene/MAXScene.h"
#include "orvel/Tables/ORVMesh.h"
#include "orvel/Tables/ORVTextureLoad.h"

namespace {

constexpr unsigned int kNoTexture = 0xFFFFFFFFu;

// One draw of a node's submesh, or one per light-map page with triangles of a light-mapped one.
void QueueSubmesh(const ORVMeshNode& a_rNode, const ORVSubMesh& a_rSub, const ORVMatrix& a_rWorld)
{
    const ORVMaterial* pMaterial = GetORVMaterial(a_rSub.material);
    if (!(a_rNode.vertexformat & ORVFVF_TEX2)) {
        ORVRegRender(a_rNode.vertexformat, GL_TRIANGLES, a_rNode.vertexbuffer, a_rSub.indexbuffer, 0,
                     3 * a_rSub.facecount, a_rSub.material, a_rSub.texture, kNoTexture, pMaterial->blend, 0, 0, 0,
                     a_rWorld, 0);
        return;
    }
    // The index buffer is read as runs of triangles in page order, so the start has to advance by
    // each run's length. Pages with 4, 0 and 2 faces give a draw of 12 indices from 0 and one of 6
    // indices from 12; the latter uses texture lightmapbase + 2, because the empty page still
    // counts in p.
    unsigned int nStart = 0;
    for (int32_t p = 0; p < pMaterial->lightmapcount; ++p) {
        const uint32_t nFaces = a_rSub.lightmapfaces[p];
        if (nFaces == 0)
            continue;
        ORVRegRender(a_rNode.vertexformat, GL_TRIANGLES, a_rNode.vertexbuffer, a_rSub.indexbuffer, nStart, 3 * nFaces,
                     a_rSub.material, a_rSub.texture, pMaterial->lightmapbase + static_cast<uint32_t>(p),
                     pMaterial->blend, 0, 0, 0, a_rWorld, 0);
        nStart += 3 * nFaces;
    }
}

}  // namespace

ORVStaticObj::ORVStaticObj(ORVEL* a_pOrvel)
    : m_pOrvel(a_pOrvel), m_nMesh(-1), m_nBoneAnim(-1), m_pBoneMat(nullptr), m_bAnimTranslate(1)
{
    m_WorldMat.SetIdentity();
}

ORVStaticObj::~ORVStaticObj()
{
    Unload();
}

// Also runs on a partly loaded object: handles still at -1 are skipped, and deleting a null pose
// array does nothing. The reset keeps a second call from releasing anything twice.
void ORVStaticObj::Unload()
{
    if (m_nMesh >= 0)
        DeleteORVStaticMesh(m_pOrvel, m_nMesh);
    if (m_nBoneAnim >= 0)
        DeleteBoneAnim(m_nBoneAnim);
    delete[] m_pBoneMat;
    m_nMesh = -1;
    m_nBoneAnim = -1;
    m_pBoneMat = nullptr;
}

void ORVStaticObj::LoadFrom(unsigned int a_nId, MAXScene* a_pScene, MAXNodeTree* a_pTree)
{
    Unload();
    // Outside the try block because a throw here leaves the object as empty as Unload made it;
    // from the next step on, the mesh handle has to be given back.
    m_nMesh = LoadMesh(m_pOrvel, a_nId, a_pScene, a_pTree);
    try {
        m_nBoneAnim = LoadBoneAnim(a_nId, a_pScene, a_pTree);
        const ORVStaticMesh* pMesh = GetORVStaticMesh(m_nMesh);
        const ORVBoneAnim* pAnim = GetORVBoneAnim(m_nBoneAnim);
        // Node k moves with bone k; mesh and animation are found by number, so one made from
        // another tree would not fit.
        if (pMesh->nodecount != pAnim->bonecount)
            ORVMeshBuildError(a_pTree->names.empty() ? "(node tree)" : a_pTree->names[0].c_str(),
                              "the mesh has %u nodes and the animation %u bones", pMesh->nodecount, pAnim->bonecount);
        // Render writes one matrix per animation bone here and reads one per node, which the equal
        // counts checked above make the same range.
        m_pBoneMat = new ORVMatrix[pAnim->bonecount];
    } catch (...) {
        Unload();
        throw;
    }
}

void ORVStaticObj::LoadFrom(unsigned int, const char*) {}

void ORVStaticObj::SaveTo(const char*) {}

void ORVStaticObj::Render(int a_nFrame)
{
    const ORVStaticMesh* pMesh = GetORVStaticMesh(m_nMesh);
    const ORVBoneAnim* pAnim = GetORVBoneAnim(m_nBoneAnim);
    // Rest positions are passed only when animated translation is off; null keeps the translations
    // of the keys.
    ORVPoseAtFrame(pAnim, static_cast<unsigned int>(a_nFrame), m_bAnimTranslate == 0 ? pMesh->nodepos : nullptr,
                   m_pBoneMat);
    MakeAbsoluteMatrix(pAnim->bones, 0, m_pBoneMat, nullptr, pAnim->bonecount);
    for (uint32_t k = 0; k < pMesh->nodecount; ++k) {
        const ORVMeshNode& rNode = pMesh->meshnodes[k];
        if (rNode.submeshcount == 0)
            continue;
        // The bone matrix is already absolute here, so one product with the object's world matrix
        // places the node, and all its submeshes share the result.
        const ORVMatrix world = m_WorldMat * m_pBoneMat[k];
        for (uint32_t j = 0; j < rNode.submeshcount; ++j) {
            if (rNode.submeshes[j].facecount != 0)
                QueueSubmesh(rNode, rNode.submeshes[j], world);
        }
    }
}

void ORVStaticObj::SetMaterialTexture(int a_nMaterial, unsigned int a_nTexture, char* a_szPath)
{
    ORVStaticMesh* pMesh = GetORVStaticMesh(m_nMesh);
    for (uint32_t k = 0; k < pMesh->nodecount; ++k) {
        ORVMeshNode& rNode = pMesh->meshnodes[k];
        // Unsigned subtraction makes a material below the node's first one wrap to a huge value,
        // so the single upper bound rejects it too. With first material 4 and 2 submeshes,
        // material 5 gives 1 and material 3 gives 4294967295.
        const uint32_t j = static_cast<uint32_t>(a_nMaterial) - rNode.firstmaterial;
        if (rNode.submeshcount == 0 || j >= rNode.submeshcount)
            continue;
        ORVSubMesh& rSub = rNode.submeshes[j];
        // A submesh without faces is never drawn and borrows a material that is not its own.
        if (rSub.facecount == 0)
            continue;
        ORVMaterial* pMaterial = GetORVMaterial(rSub.material);
        // The material's texture number decides whether anything needs loading; a match keeps the
        // current handle and the search moves on to the next node.
        if (pMaterial->texture == a_nTexture)
            continue;
        if (rSub.texture != -1)
            DeleteORVTexture(m_pOrvel, rSub.texture);
        // Recorded before the load, so if AddORVTexture throws, the material already carries the
        // new number while the submesh has no texture.
        pMaterial->texture = a_nTexture;
        rSub.texture = -1;  // a load that throws must not leave the released handle behind
        rSub.texture = AddORVTexture(m_pOrvel, a_nTexture, 1, 1, a_szPath, 8);
    }
}

/*
 * Plays bone sequences on a mesh of rigid nodes. Render blends two keys linearly into animTM,
 * makes the matrices absolute, runs the sequence's commands and queues each node's submeshes under
 * the world matrix times its bone. Submeshes are addressed by one running place number across all
 * nodes, and Render and TextureSlot must count it the same way. Texture swaps change the mesh
 * behind m_nMesh and are undone when the sequence changes or the object is destroyed.
 */
#include "orvel/Models/ORVObsStatic.h"

#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "orvel/Models/ORVObsKeys.h"
#include "orvel/Models/ORVSwordLight.h"
#include "orvel/Tables/ORVMesh.h"

#include <algorithm>

namespace {

// Submeshes of every node of the mesh.
int SubMeshCount(const ORVStaticMesh& a_rMesh)
{
    int nCount = 0;
    for (uint32_t n = 0; n < a_rMesh.nodecount; ++n)
        nCount += static_cast<int>(a_rMesh.meshnodes[n].submeshcount);
    return nCount;
}

}  // namespace

ORVObsStatic::ORVObsStatic(ORVEL* a_pOrvel) : ORVObs(a_pOrvel), m_pSwordLight(nullptr)
{
    SetKindStatic();
}

ORVObsStatic::~ORVObsStatic()
{
    RestoreTextures();
}

void ORVObsStatic::SetSequence(unsigned int a_nId)
{
    ORVBoneAnimSeq* pSeq = FindSequence(a_nId);
    if (pSeq == nullptr)
        return;
    // Has to compare before m_pCurSeq is overwritten; selecting the same sequence again keeps the
    // swapped textures.
    if (pSeq != m_pCurSeq)
        RestoreTextures();
    m_nCurSeq = a_nId;
    m_pCurSeq = pSeq;
    m_bSwordLight = 0;
}

// Walks the nodes in order while counting submeshes. With nodes of 2, 0 and 3 submeshes, place 3
// is the second submesh of the third node. A negative place matches nothing and also gives null.
int* ORVObsStatic::TextureSlot(int a_nPlace) const
{
    ORVStaticMesh* pMesh = GetORVStaticMesh(static_cast<int>(m_nMesh));
    int nPlace = 0;
    for (uint32_t n = 0; n < pMesh->nodecount; ++n) {
        ORVMeshNode& node = pMesh->meshnodes[n];
        for (uint32_t j = 0; j < node.submeshcount; ++j, ++nPlace) {
            if (nPlace == a_nPlace)
                return &node.submeshes[j].texture;
        }
    }
    return nullptr;
}

void ORVObsStatic::ChangeTexture(OBS_SEQ_COMMAND* a_pCmd)
{
    m_TextureSwaps.Run(m_pOrvel, a_pCmd, TextureSlot(a_pCmd->m_Param[0]));
}

void ORVObsStatic::RestoreTextures()
{
    // Nothing swapped: the mesh field may not even be a handle of the engine's tables.
    if (!m_TextureSwaps.IsEmpty())
        m_TextureSwaps.Restore(m_pOrvel, [this](int a_nPlace) { return TextureSlot(a_nPlace); });
}

void ORVObsStatic::Render(int a_nFrame, ORVMatrix* a_pMatrix, int a_bSwordLight, int a_nGeff, int a_nGeffLvl,
                          int a_nCtn, int a_nCtnLvl)
{
    const ORVStaticMesh* pMesh = GetORVStaticMesh(static_cast<int>(m_nMesh));
    unsigned int nFrame = 0, nSample = 0, nSub = 0;
    if (!BeginRender(a_nFrame, a_pMatrix, a_nGeff, a_nGeffLvl, a_nCtn, a_nCtnLvl, SubMeshCount(*pMesh), nFrame, nSample,
                     nSub))
        return;
    ORVObsKeys keys;
    keys.Find(*m_pCurSeq, nSample);
    const ORVBoneAnim& anim = *keys.pAnim;

    // A linear blend of the two keys' matrices, without re-orthonormalising.
    const float fStep = static_cast<float>(m_pCurSeq->framepersample);
    for (uint32_t i = 0; i < anim.bonecount; ++i) {
        if (nSub == 0)
            animTM[i] = keys.A(i);
        else
            animTM[i] = (keys.A(i) * (fStep - static_cast<float>(nSub)) + keys.B(i) * static_cast<float>(nSub)) / fStep;
        // Puts the node's rest position in place of the animated translation; bone 0 keeps its
        // own, and the nodecount test keeps the index inside nodepos.
        if (m_bAnimTranslate == 0 && i != 0 && i < pMesh->nodecount) {
            animTM[i].m[12] = pMesh->nodepos[i].x;
            animTM[i].m[13] = pMesh->nodepos[i].y;
            animTM[i].m[14] = pMesh->nodepos[i].z;
        }
    }
    MakeAbsoluteMatrix(anim.bones, 0, animTM, nullptr, anim.bonecount);
    CommandProcess(static_cast<int>(nFrame), static_cast<int>(nSample), static_cast<int>(nSub));

    // Node n follows bone n; places count every submesh of every node.
    int nPlace = 0;
    for (uint32_t n = 0; n < pMesh->nodecount; ++n) {
        const ORVMeshNode& node = pMesh->meshnodes[n];
        // animTM is filled only up to the animation's bone count, so a node beyond it must not
        // read its entry and is not drawn.
        const bool bPosed = n < anim.bonecount;
        const ORVMatrix world = bPosed ? m_WorldMat * animTM[n] : m_WorldMat;
        // The place advances for skipped submeshes too; otherwise later ones would no longer match
        // the numbers TextureSlot uses.
        for (uint32_t j = 0; j < node.submeshcount; ++j, ++nPlace) {
            const ORVSubMesh& sub = node.submeshes[j];
            if (sub.facecount == 0 || !bPosed || nPlace >= m_nSubMesh)
                continue;
            QueueSubMesh({node.vertexformat, node.vertexbuffer, sub.indexbuffer, sub.facecount, sub.material,
                          sub.texture, sub.lightmapfaces},
                         nPlace, world);
        }
    }

    // The trail is rendered only on request; a Render without it resets the trail and clears
    // m_bSwordLight.
    if (m_pSwordLight != nullptr) {
        if (a_bSwordLight != 0) {
            m_pSwordLight->Render();
        } else {
            m_pSwordLight->Reset();
            m_bSwordLight = 0;
        }
    }
}

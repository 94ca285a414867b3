/*
 * Draws a model of rigid nodes, each moved by one matrix from the current act. The constructor
 * gathers the textures of all nodes' submeshes into one running list, so a texture change stays
 * with this object and leaves the mesh as it was. Render poses the nodes, makes them absolute and
 * queues submeshes from the buffers the mesh already has, without skinning or blending.
 */
#include "QXAlpha/Engine/Models/QXObs3Static.h"

#include <algorithm>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Models/ORVSwordLight.h"
#include "platform/pivrel/Exception.h"

QXObs3Static::QXObs3Static(QXObsListener* /*a_pOwner*/, QXObs3Obj* a_pObj) : ORVObsStatic(gOrvel)
{
    ASSERT(a_pObj != NULL && a_pObj->pStaticMesh != NULL);
    ORVStaticMesh* pMesh = a_pObj->pStaticMesh;
    m_nMesh = reinterpret_cast<intptr_t>(pMesh);
    if (pMesh->nodecount > 0) {
        ORVMatrix identity;
        identity.SetIdentity();
        // Matrix n belongs to node n, so the animation's bone numbers must match the mesh's node
        // numbers.
        m_AnimTM.assign(pMesh->nodecount, identity);
        animTM = m_AnimTM.data();
    }
    for (uint32_t n = 0; n < pMesh->nodecount; ++n) {
        const ORVMeshNode& node = pMesh->meshnodes[n];
        // The order is node by node, then submesh by submesh. SubMeshAt and Render count the same
        // way, and their texture indices depend on it.
        for (uint32_t j = 0; j < node.submeshcount; ++j)
            m_Textures.push_back(node.submeshes[j].texture);
    }
    m_nSubMesh = static_cast<int>(m_Textures.size());
    if (m_nSubMesh > 0) {
        const size_t nCount = static_cast<size_t>(m_nSubMesh);
        // Four equal blocks in one array: 5 submeshes take 20 ints, with blocks at 0, 5, 10 and
        // 15.
        m_Effects.assign(4 * nCount, 0);
        m_pGeff = m_Effects.data();
        m_pGeffLvl = m_pGeff + nCount;
        m_pCtn = m_pGeffLvl + nCount;
        m_pCtnLvl = m_pCtn + nCount;
    }
    SetKindStatic();
    m_Seqs.Build(a_pObj->pActs, a_pObj->nActs);
    m_nSeq = m_Seqs.Count();
    m_pSeq = m_Seqs.Table();
}

QXObs3Static::~QXObs3Static() = default;

// Turns a running submesh number into its node's submesh. A number outside the mesh gives null and
// leaves *a_ppTexture unchanged.
ORVSubMesh* QXObs3Static::SubMeshAt(int a_nIndex, int32_t** a_ppTexture)
{
    if (a_nIndex < 0)
        return nullptr;
    ORVStaticMesh* pMesh = Mesh();
    int nPlace = 0;
    for (uint32_t n = 0; n < pMesh->nodecount; ++n) {
        ORVMeshNode& node = pMesh->meshnodes[n];
        // nPlace is the number of submeshes in the nodes before this one. With nodes of 2 and 3
        // submeshes, index 3 passes node 0 and gives submesh 3 - 2 = 1 of node 1.
        if (a_nIndex < nPlace + static_cast<int>(node.submeshcount)) {
            if (a_ppTexture != nullptr)
                *a_ppTexture = &m_Textures[static_cast<size_t>(a_nIndex)];
            return &node.submeshes[a_nIndex - nPlace];
        }
        nPlace += static_cast<int>(node.submeshcount);
    }
    return nullptr;
}

void QXObs3Static::SetSequence(unsigned int a_nAct)
{
    // Of several acts with the same number the last is taken, where the skinned object takes the
    // first.
    ORVBoneAnimSeq* pSeq = m_Seqs.Find(a_nAct, true);
    if (pSeq == nullptr)
        return;
    m_nCurSeq = a_nAct;
    m_pCurSeq = pSeq;
    m_bSwordLight = 0;
}

void QXObs3Static::ChangeTexture(OBS_SEQ_COMMAND* a_pCmd)
{
    int32_t* pTexture = nullptr;
    // pTexture is set only when the submesh exists, so the test also guards the write.
    if (SubMeshAt(a_pCmd->m_Param[0], &pTexture) != nullptr)
        *pTexture = a_pCmd->m_Param[2];
}

void QXObs3Static::Render(int a_nFrame, ORVMatrix* a_pMatrix, int /*a_nUnused*/, int a_nGeff, int a_nGeffLvl,
                          int a_nCtn, int a_nCtnLvl)
{
    m_WorldMat = a_pMatrix != nullptr ? *a_pMatrix * m_LocalMat : m_LocalMat;
    m_nGeff = a_nGeff;
    m_nGeffLvl = a_nGeffLvl;
    m_nCtn = a_nCtn;
    m_nCtnLvl = a_nCtnLvl;
    const QXObs3Act* pAct = CurrentAct();
    QXObs3Frame frame;
    // Without a usable act neither the submeshes nor the sword light are handled.
    if (pAct == nullptr || !frame.Find(*pAct, a_nFrame))
        return;
    const ORVStaticMesh& mesh = *Mesh();
    const uint32_t nCount = std::min(static_cast<uint32_t>(m_AnimTM.size()), frame.pAnim->bonecount);
    const float fSteps = static_cast<float>(pAct->framepersample);
    const float fPhase = static_cast<float>(frame.nPhase);
    for (uint32_t b = 0; b < nCount; ++b) {
        if (frame.nPhase == 0)
            m_AnimTM[b] = frame.A(b);
        else
            m_AnimTM[b] = (frame.A(b) * (fSteps - fPhase) + frame.B(b) * fPhase) / fSteps;
        // With animated translation off, each node but the root sits at the mesh's fixed position
        // and takes only the rest of its matrix from the animation.
        if (m_bAnimTranslate == 0 && b != 0 && mesh.nodepos != nullptr) {
            m_AnimTM[b].m[12] = mesh.nodepos[b].x;
            m_AnimTM[b].m[13] = mesh.nodepos[b].y;
            m_AnimTM[b].m[14] = mesh.nodepos[b].z;
        }
    }
    QXObs3Absolute(*frame.pAnim, animTM, nCount);

    // Effect places: a plain node advances only over submeshes with triangles, a light-mapped
    // node over every submesh. Textures are this object's, by running submesh number.
    int nPlace = 0;
    size_t nSub = 0;
    for (uint32_t n = 0; n < mesh.nodecount; ++n) {
        const ORVMeshNode& node = mesh.meshnodes[n];
        if (node.submeshcount == 0)
            continue;
        const ORVMatrix world = m_WorldMat * m_AnimTM[n];
        const bool bLightMapped = (node.vertexformat & ORVFVF_TEX2) != 0;
        // nSub advances in the loop header, so it counts empty submeshes too and stays in step
        // with m_Textures. For a plain node with a filled, an empty and a filled submesh, nSub
        // runs 0, 1, 2 while the filled ones get places 0 and 1; in a light-mapped node they get
        // places 0 and 2.
        for (uint32_t j = 0; j < node.submeshcount; ++j, ++nSub) {
            const ORVSubMesh& sub = node.submeshes[j];
            if (sub.facecount == 0) {
                if (bLightMapped)
                    ++nPlace;
                continue;
            }
            if (nPlace < m_nSubMesh)
                QueueSubMesh({node.vertexformat, node.vertexbuffer, sub.indexbuffer, sub.facecount, sub.material,
                              m_Textures[nSub], sub.lightmapfaces},
                             nPlace, world);
            ++nPlace;
        }
    }

    if (m_pSwordLight != nullptr) {
        // SetSequence clears the flag, so after an act change the trail is reset here unless the
        // flag has been set again.
        if (m_bSwordLight == 0)
            m_pSwordLight->Reset();
        else
            m_pSwordLight->Render();
    }
}

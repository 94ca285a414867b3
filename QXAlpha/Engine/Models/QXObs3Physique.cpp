/*
 * Turns an act and a frame number into a skinned, queued model. Construction borrows the record's
 * mesh, sizes one matrix per bone and fills the renderer's buffers; SetSequence then picks the act
 * that Render reads. Render works in a fixed order: parent-relative pose, blend with the last
 * pose, saving of that result, conversion to absolute matrices, skinning, queueing. m_AnimTM
 * therefore changes meaning halfway through a frame, while m_BlendMat stays parent-relative.
 */
#include "QXAlpha/Engine/Models/QXObs3Physique.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Models/QXDynamics.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Math/ORVQuaterTransform.h"
#include "orvel/Models/ORVObsKeys.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

namespace {

// As a second bone this marks a vertex that follows its first bone alone.
constexpr uint16_t kNoBone = 0xFFFF;
constexpr unsigned int kNone = ~0u;

// A new 16-bit index buffer holding a_nCount indices.
unsigned int MakeIndexBuffer(const uint16_t* a_pIndices, unsigned int a_nCount)
{
    const unsigned int nBuffer = gOrvel->orvGenIndexBuffer(static_cast<ORVint>(a_nCount), GL_UNSIGNED_SHORT);
    if (nBuffer == kNone)
        return kNone;
    void* pOut = gOrvel->orvLockIndexBuffer(nBuffer, 0, static_cast<ORVint>(a_nCount));
    if (pOut != nullptr)
        std::memcpy(pOut, a_pIndices, sizeof(uint16_t) * a_nCount);
    gOrvel->orvUnlockIndexBuffer(nBuffer);
    return nBuffer;
}

// Resets the caller's handle through the reference, so a second call for the same submesh does
// nothing.
void DeleteIndexBuffer(uint32_t& a_rBuffer)
{
    if (a_rBuffer != kNone)
        gOrvel->orvDelIndexBuffer(a_rBuffer);
    a_rBuffer = kNone;
}

}  // namespace

QXObs3Physique::QXObs3Physique(QXObsListener* /*a_pOwner*/, QXObs3Obj* a_pObj) : ORVObsPhysique(gOrvel)
{
    ASSERT(a_pObj != NULL && a_pObj->pPhyMesh != NULL);
    ORVPhyMesh* pMesh = a_pObj->pPhyMesh;
    m_pRecordMesh = pMesh;
    m_nMesh = reinterpret_cast<intptr_t>(pMesh);

    // Zero or negative counts leave the matrix arrays empty, and Skin then returns without
    // touching the vertex buffer.
    const uint32_t nBones = pMesh->bonecount > 0 ? static_cast<uint32_t>(pMesh->bonecount) : 0;
    if (nBones > 0) {
        ORVMatrix identity;
        identity.SetIdentity();
        m_AnimTM.assign(nBones, identity);
        m_BlendMat.assign(nBones, identity);
        // The inherited pointers look straight into the vectors, so resizing either vector later
        // would leave them dangling.
        animTM = m_AnimTM.data();
        m_pBlendMat = m_BlendMat.data();
    }

    SetKindPhysique();
    m_Seqs.Build(a_pObj->pActs, a_pObj->nActs);
    m_nSeq = m_Seqs.Count();
    m_pSeq = m_Seqs.Table();

    // The secondary-motion objects first: their constructors refuse bad descriptions, and nothing
    // of the renderer's is made yet that would then be left behind.
    m_nSubMesh = static_cast<int>(pMesh->submeshcount);
    if (GetDynamicMode() == 1) {
        // At least one entry is made so that usedyn is not null even for a mesh without submeshes.
        m_UseDyn.assign(static_cast<size_t>(std::max(m_nSubMesh, 1)), 0);
        usedyn = m_UseDyn.data();
        for (int32_t d = 0; d < a_pObj->nDynamics; ++d) {
            QXObs3Dynamics* pInfo = a_pObj->pDynamics[d];
            std::unique_ptr<ORVDynamics> pDyn;
            if (pInfo->kind == 1)
                pDyn = std::make_unique<QXDynamics1>(&pInfo->one, this);
            else
                pDyn = std::make_unique<QXDynamics2>(&pInfo->two, this);
            // The raw pointer is listed and m_nSubMesh read before the move below, which leaves
            // pDyn null. m_Dynamics owns the object; m_DynList only refers to it.
            m_DynList.push_back(pDyn.get());
            // The engine refuses a submesh outside the model when the object first draws.
            if (pDyn->m_nSubMesh >= 0 && pDyn->m_nSubMesh < m_nSubMesh)
                m_UseDyn[static_cast<size_t>(pDyn->m_nSubMesh)] = 1;
            m_Dynamics.push_back(std::move(pDyn));
        }
        SetDynamicUse(1);
    }

    if (pMesh->vertexcount > 0) {
        // The whole vertex is uploaded once here. Skin later rewrites only the three position
        // floats of each vertex and relies on the rest staying in the buffer.
        m_nVertexBuffer = gOrvel->orvGenVertexBuffer(static_cast<ORVint>(pMesh->vertexcount), pMesh->vertexformat);
        if (m_nVertexBuffer != kNone) {
            void* pOut = gOrvel->orvLockVertexBuffer(m_nVertexBuffer, 0, static_cast<ORVint>(pMesh->vertexcount));
            if (pOut != nullptr)
                std::memcpy(pOut, pMesh->vertices, sizeof(ORVPhyVertex) * pMesh->vertexcount);
            gOrvel->orvUnlockVertexBuffer(m_nVertexBuffer);
        }
    }

    for (uint32_t s = 0; s < pMesh->submeshcount; ++s) {
        ORVPhySubMesh& sub = pMesh->submeshes[s];
        // Three indices per triangle: 12 faces take 36 indices. An empty submesh gets kNone, which
        // DeleteIndexBuffer ignores, and Render skips it by its face count.
        sub.indexbuffer = sub.facecount == 0 ? kNone : MakeIndexBuffer(sub.indexdata, 3 * sub.facecount);
    }

    if (m_nSubMesh > 0) {
        const size_t nCount = static_cast<size_t>(m_nSubMesh);
        // One allocation serves four arrays: with 3 submeshes it holds 12 ints, and the blocks
        // start at 0, 3, 6 and 9.
        m_Effects.assign(4 * nCount, 0);
        m_pGeff = m_Effects.data();
        m_pGeffLvl = m_pGeff + nCount;
        m_pCtn = m_pGeffLvl + nCount;
        m_pCtnLvl = m_pCtn + nCount;
    }

    m_nVertexAnim = a_pObj->nVertexAnim;
    if (m_nVertexAnim > 0) {
        m_pVertexAnim = a_pObj->pVertexAnim;
        // VertexAnimation writes its results into the mesh's own vertices, so the rest positions
        // are copied first. Without the copy each morph would start from the previous one's
        // result.
        m_BasePos.resize(pMesh->vertexcount);
        for (uint32_t v = 0; v < pMesh->vertexcount; ++v) {
            const float* p = pMesh->vertices[v].position;
            m_BasePos[v] = ORVVector3(p[0], p[1], p[2]);
        }
        m_pBasePos = m_BasePos.data();
    }
}

// The record's index buffers are reached through m_pRecordMesh, whichever mesh Mesh() returns, so
// the record's mesh must outlive this object. An adopted mesh has index buffers and material
// references of its own to give back.
QXObs3Physique::~QXObs3Physique()
{
    if (m_nVertexBuffer != kNone)
        gOrvel->orvDelVertexBuffer(m_nVertexBuffer);
    for (uint32_t s = 0; s < m_pRecordMesh->submeshcount; ++s)
        DeleteIndexBuffer(m_pRecordMesh->submeshes[s].indexbuffer);
    if (m_pOwnMesh != nullptr) {
        for (ORVPhySubMesh& sub : m_pOwnMesh->submeshes) {
            DeleteIndexBuffer(sub.indexbuffer);
            ReleaseORVMaterial(sub.material);
        }
    }
    // These pointers refer to objects that m_Dynamics frees right after this body, so the list is
    // emptied before the base destructor runs.
    m_DynList.clear();
}

// An unknown number leaves the current act running. Of several acts with the same number the first
// is taken.
void QXObs3Physique::SetSequence(unsigned int a_nAct)
{
    ORVBoneAnimSeq* pSeq = m_Seqs.Find(a_nAct, false);
    if (pSeq == nullptr)
        return;
    m_nCurSeq = a_nAct;
    m_pCurSeq = pSeq;
    m_bSwordLight = 0;
    // A full tick count gives the old pose weight 1 at the start of the blend. While m_nSample is
    // -1 no blend starts; Render puts the key number there once it has found a frame. Setting the
    // same act again restarts the blend too.
    if (m_Kind == 0 && m_pBlendMat != nullptr && m_nSample != -1)
        m_nBlendTick = QXObs3BlendLength();
}

void QXObs3Physique::ChangeTexture(OBS_SEQ_COMMAND* a_pCmd)
{
    ORVPhyMesh* pMesh = Mesh();
    const int nSub = a_pCmd->m_Param[0];
    if (nSub < 0 || static_cast<uint32_t>(nSub) >= pMesh->submeshcount)
        return;
    // The change goes into the mesh itself, and Render reads it from there at the next queueing.
    pMesh->submeshes[nSub].texture = a_pCmd->m_Param[2];
}

// Changes only the mesh's positions in memory; the vertex buffer follows when Render next calls
// Skin. The set for a_nKey must exist.
void QXObs3Physique::VertexAnimation(int a_nKey, float a_fWeight)
{
    ASSERT(m_nVertexAnim > 0);
    OBS_VERTEX_ANIM_SET* pVertex = GetVertexAnimSet(a_nKey);
    ASSERT(pVertex != NULL);
    m_nCurVertexAnim = a_nKey;
    ORVPhyMesh* pMesh = Mesh();
    for (int k = 0; k < pVertex->count; ++k) {
        const uint16_t v = pVertex->pIndex[k];
        // The index is checked against both arrays because the drawn mesh need not have as many
        // vertices as the saved rest positions.
        if (v >= m_BasePos.size() || v >= pMesh->vertexcount)
            continue;
        ORVVector3 p;
        // Weights 0 and 1 copy a position exactly, without rounding. Between them the mix is
        // linear: weight 0.25 from rest 8 to target 12 gives 12 * 0.25 + 8 * 0.75 = 9.
        if (a_fWeight == 0.0f)
            p = m_BasePos[v];
        else if (a_fWeight == 1.0f)
            p = pVertex->pVertex[k];
        else
            p = pVertex->pVertex[k] * a_fWeight + m_BasePos[v] * (1.0f - a_fWeight);
        float* pOut = pMesh->vertices[v].position;
        pOut[0] = p.x;
        pOut[1] = p.y;
        pOut[2] = p.z;
    }
    pVertex->weight = a_fWeight;
}

// Fills the first a_nCount matrices relative to their parents; Render makes them absolute later.
void QXObs3Physique::Pose(const QXObs3Act& a_rAct, const QXObs3Frame& a_rFrame, uint32_t a_nCount)
{
    const ORVBoneAnim& anim = *a_rFrame.pAnim;
    // The phase runs over the act's frames per key but is measured against the animation's; an
    // animation without that number takes the act's.
    const uint32_t nSteps = anim.framepersample != 0 ? anim.framepersample : a_rAct.framepersample;
    // Phase 3 of 12 steps gives 0.25, a quarter of the way from key A to key B.
    const float s = static_cast<float>(a_rFrame.nPhase) / static_cast<float>(nSteps);
    const ORVPhyMesh* pMesh = Mesh();
    for (uint32_t b = 0; b < a_nCount; ++b) {
        if (a_rFrame.nPhase == 0)
            m_AnimTM[b] = a_rFrame.A(b);
        else if (anim.unitdet[b] == 1)
            m_AnimTM[b] = ORVQuatErp1(a_rFrame.A(b), a_rFrame.B(b), s);
        else
            m_AnimTM[b] = ORVQuatErp2(anim.keys[b][0], anim.firstinverse[b], a_rFrame.A(b), a_rFrame.B(b), s);
        // With animated translation off, a bone keeps its turn from the animation but sits at the
        // mesh's own offset. Bone 0 is left out, so the root still moves as animated.
        if (m_bAnimTranslate == 0 && b != 0 && pMesh->boneoffsets != nullptr) {
            m_AnimTM[b].m[12] = pMesh->boneoffsets[b].x;
            m_AnimTM[b].m[13] = pMesh->boneoffsets[b].y;
            m_AnimTM[b].m[14] = pMesh->boneoffsets[b].z;
        }
    }
}

// Mixes the new pose towards m_BlendMat, so weight 1 is wholly the earlier pose. Both sides must
// be parent-relative. Render saves each result back into m_BlendMat, so every blended frame starts
// from the one before it and not from the pose at the act change.
void QXObs3Physique::Blend(const ORVBoneAnim& a_rAnim, uint32_t a_nCount)
{
    const int32_t nLength = QXObs3BlendLength();
    if (nLength <= 0) {
        // Blending was switched off in the middle of a blend: it ends here.
        m_nBlendTick = 0;
        return;
    }
    float w = static_cast<float>(m_nBlendTick) / static_cast<float>(nLength);
    // Eased weight is w to the power 1.5: tick 9 of 25 gives 0.36, which becomes 0.36 * 0.6 =
    // 0.216. Linear blending keeps 0.36.
    if (QXObs3LinearBlend() == 0)
        w = w * std::sqrt(w);
    for (uint32_t b = 0; b < a_nCount; ++b) {
        if (a_rAnim.unitdet[b] == 1)
            m_AnimTM[b] = ORVQuatErp1(m_AnimTM[b], m_BlendMat[b], w);
        else
            m_AnimTM[b] = ORVQuatErp2(a_rAnim.keys[b][0], a_rAnim.firstinverse[b], m_AnimTM[b], m_BlendMat[b], w);
    }
}

// Needs absolute matrices in m_AnimTM, so it must follow QXObs3Absolute.
void QXObs3Physique::Skin(const ORVPhyMesh& a_rMesh)
{
    if (m_nVertexBuffer == kNone || a_rMesh.vertexcount == 0 || m_AnimTM.empty())
        return;
    auto* pOut = static_cast<uint8_t*>(
        gOrvel->orvLockVertexBuffer(m_nVertexBuffer, 0, static_cast<ORVint>(a_rMesh.vertexcount)));
    if (pOut == nullptr) {
        gOrvel->orvUnlockVertexBuffer(m_nVertexBuffer);
        return;
    }
    // A layout with normals follows one bone per vertex. The other layout is the 28-byte
    // light-mapped one (3 position floats and two pairs, 12 + 16 bytes) and may use two bones.
    const bool bRigid = (a_rMesh.vertexformat & ORVFVF_NORMAL) != 0;
    const size_t nStride = bRigid ? sizeof(ORVPhyVertex) : LIGHTMAP_STRIDE;
    const size_t nBones = m_AnimTM.size();
    for (uint32_t v = 0; v < a_rMesh.vertexcount; ++v) {
        const float* p = a_rMesh.vertices[v].position;
        const ORVVector3 bind(p[0], p[1], p[2]);
        const uint16_t b1 = a_rMesh.bone1[v];
        const uint16_t b2 = a_rMesh.bone2[v];
        // A first bone outside the skeleton falls back to bone 0.
        const ORVMatrix& first = m_AnimTM[b1 < nBones ? b1 : 0];
        ORVVector3 out;
        if (bRigid || b2 == kNoBone || b2 >= nBones)
            out = first * bind;
        else
            out = (m_AnimTM[b2] * a_rMesh.weight2[v] + first * a_rMesh.weight1[v]) * bind;
        std::memcpy(pOut + nStride * v, &out, sizeof(float) * 3);
    }
    gOrvel->orvUnlockVertexBuffer(m_nVertexBuffer);
}

void QXObs3Physique::Render(int a_nFrame, ORVMatrix* a_pMatrix, int /*a_nUnused*/, int a_nGeff, int a_nGeffLvl,
                            int a_nCtn, int a_nCtnLvl)
{
    m_WorldMat = a_pMatrix != nullptr ? *a_pMatrix * m_LocalMat : m_LocalMat;
    m_nGeff = a_nGeff;
    m_nGeffLvl = a_nGeffLvl;
    m_nCtn = a_nCtn;
    m_nCtnLvl = a_nCtnLvl;
    const QXObs3Act* pAct = CurrentAct();
    QXObs3Frame frame;
    // Without a usable act nothing is posed or queued, but the world matrix and effect values
    // above are already stored.
    if (pAct == nullptr || !frame.Find(*pAct, a_nFrame))
        return;
    m_nSample = static_cast<int>(frame.nKey);
    m_nSubFrame = static_cast<int>(frame.nPhase);
    ORVBoneAnim& anim = *frame.pAnim;
    ORVObsFirstKeys(anim);
    // The matrices are the mesh's bones; an animation of more or fewer bones poses the common ones.
    const uint32_t nCount = std::min(BoneCount(), anim.bonecount);

    Pose(*pAct, frame, nCount);
    if (m_nBlendTick > 0)
        Blend(anim, nCount);
    // The copy must stand between Blend and QXObs3Absolute. Taken later, it would hold absolute
    // matrices and the next blend would mix them with parent-relative ones.
    if (!m_BlendMat.empty())
        std::copy(m_AnimTM.begin(), m_AnimTM.end(), m_BlendMat.begin());
    QXObs3Absolute(anim, animTM, nCount);

    const ORVPhyMesh& mesh = *Mesh();
    Skin(mesh);

    const bool bDynamics = m_bDynamicUse != 0;
    // The smaller count keeps the index inside both the drawn mesh and the per-submesh effect
    // arrays.
    const int nCountSub = std::min(static_cast<int>(mesh.submeshcount), m_nSubMesh);
    for (int s = 0; s < nCountSub; ++s) {
        const ORVPhySubMesh& sub = mesh.submeshes[s];
        // Submeshes claimed by a dynamics object are left to the Draw calls at the end.
        if (sub.facecount == 0 || (bDynamics && usedyn != nullptr && usedyn[s] != 0))
            continue;
        // True means the submesh was queued page by page; false lets it go on as an ordinary
        // submesh.
        if ((mesh.vertexformat & ORVFVF_TEX2) != 0 && QueueOwnPages(static_cast<uint32_t>(s)))
            continue;
        QueueSubMesh({mesh.vertexformat, m_nVertexBuffer, sub.indexbuffer, sub.facecount, sub.material, sub.texture,
                      sub.lightmapfaces},
                     s, m_WorldMat);
    }
    if (bDynamics) {
        for (ORVDynamics* pDyn : m_DynList)
            pDyn->Draw(a_nGeff, a_nGeffLvl, a_nCtn, a_nCtnLvl);
    }
}

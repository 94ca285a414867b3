/*
 * Plays bone sequences on a skinned mesh and queues the result for drawing. Render interpolates a
 * parent-relative pose into animTM, mixes in the previous pose while a blend runs, makes the pose
 * absolute, runs the sequence's commands and then skins the vertices into the object's buffer.
 * SetSequence starts the blend and ProcessTime counts it down, so its length depends on ticks and
 * not on how often Render is called. Texture swaps and morphs write to the mesh behind m_nMesh, so
 * they affect whatever else uses that handle.
 */
#include "orvel/Models/ORVObsPhysique.h"

#include "orvel/Math/ORVQuaterTransform.h"
#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "orvel/MeshBuild/ORVSkinning.h"
#include "orvel/Models/ORVDynamics.h"
#include "orvel/Models/ORVObsKeys.h"
#include "orvel/Tables/ORVMesh.h"
#include "platform/pivrel/Exception.h"

#include <algorithm>
#include <cmath>

ORVObsPhysique::ORVObsPhysique(ORVEL* a_pOrvel)
    : ORVObs(a_pOrvel),
      m_nTick(0),
      usedyn(nullptr),
      m_bDynamicUse(0),
      m_nVertexBuffer(~0u),
      m_pBlendMat(nullptr),
      m_nBlendTick(0),
      m_nSample(-1),
      m_nSubFrame(0),
      m_nVertexAnim(0),
      m_pVertexAnim(nullptr),
      m_nCurVertexAnim(0),
      m_pBasePos(nullptr)
{
    SetKindPhysique();
}

ORVObsPhysique::~ORVObsPhysique()
{
    RestoreTextures();
}

void ORVObsPhysique::ProcessTime()
{
    ++m_nTick;
    if (m_bDynamicUse != 0) {
        for (ORVDynamics* pDyn : m_DynList)
            pDyn->ProcessTime();
    }
    if (m_nBlendTick > 0)
        --m_nBlendTick;
}

void ORVObsPhysique::SetSequence(unsigned int a_nId)
{
    ORVBoneAnimSeq* pSeq = FindSequence(a_nId);
    if (pSeq == nullptr)
        return;
    // Selecting the current sequence again keeps its swapped textures, but the steps below still
    // run, so the pose blend can restart.
    if (pSeq != m_pCurSeq)
        RestoreTextures();
    m_nCurSeq = a_nId;
    m_pCurSeq = pSeq;
    m_bSwordLight = 0;
    // Blend only from a pose that was shown.
    if (m_Kind == 0 && m_pBlendMat != nullptr && m_nSample >= 0)
        m_nBlendTick = ORV_OBS_BLEND_TICKS;
}

void ORVObsPhysique::EndPoseBlend()
{
    m_nBlendTick = 0;
}

void ORVObsPhysique::ResetDynamic()
{
    for (ORVDynamics* pDyn : m_DynList)
        pDyn->Initialize();
}

int* ORVObsPhysique::TextureSlot(int a_nSubMesh) const
{
    ORVPhyMesh* pMesh = GetORVPhyMesh(static_cast<int>(m_nMesh));
    if (a_nSubMesh < 0 || static_cast<uint32_t>(a_nSubMesh) >= pMesh->submeshcount)
        return nullptr;
    return &pMesh->submeshes[a_nSubMesh].texture;
}

void ORVObsPhysique::ChangeTexture(OBS_SEQ_COMMAND* a_pCmd)
{
    m_TextureSwaps.Run(m_pOrvel, a_pCmd, TextureSlot(a_pCmd->m_Param[0]));
}

void ORVObsPhysique::RestoreTextures()
{
    // Nothing swapped: the mesh field may not even be a handle of the engine's tables.
    if (!m_TextureSwaps.IsEmpty())
        m_TextureSwaps.Restore(m_pOrvel, [this](int a_nPlace) { return TextureSlot(a_nPlace); });
}

OBS_VERTEX_ANIM_SET* ORVObsPhysique::GetVertexAnimSet(int a_nKey)
{
    ASSERT(m_nVertexAnim > 0);
    for (int i = 0; i < m_nVertexAnim; ++i) {
        if (m_pVertexAnim[i].key == a_nKey)
            return &m_pVertexAnim[i];
    }
    return nullptr;
}

// Each call mixes the target with the base position, not with the vertex's current one, so
// repeated calls do not add up. With base x 2, target x 6 and weight 0.25 the result is 6 * 0.25 +
// 2 * 0.75 = 3. An unknown key leaves both the mesh and m_nCurVertexAnim as they were.
void ORVObsPhysique::VertexAnimation(int a_nKey, float a_fWeight)
{
    ASSERT(m_nVertexAnim > 0);
    OBS_VERTEX_ANIM_SET* pSet = GetVertexAnimSet(a_nKey);
    if (pSet == nullptr)
        return;
    m_nCurVertexAnim = a_nKey;
    ORVPhyMesh* pMesh = GetORVPhyMesh(static_cast<int>(m_nMesh));
    for (int k = 0; k < pSet->count; ++k) {
        const uint16_t v = pSet->pIndex[k];
        if (v >= pMesh->vertexcount)
            continue;  // a set made for another mesh moves nothing outside this one
        ORVVector3 p;
        if (a_fWeight == 0.0f)
            p = m_pBasePos[v];
        else if (a_fWeight == 1.0f)
            p = pSet->pVertex[k];
        else
            p = pSet->pVertex[k] * a_fWeight + m_pBasePos[v] * (1.0f - a_fWeight);
        float* pOut = pMesh->vertices[v].position;
        pOut[0] = p.x;
        pOut[1] = p.y;
        pOut[2] = p.z;
    }
    pSet->weight = a_fWeight;
}

void ORVObsPhysique::GetLightMap(ORVStaticMesh* a_pMesh, ORVBoneAnim* /*a_pAnim*/)
{
    // The handle passes through a local int and is stored back, so m_nMesh takes whatever value
    // the merge leaves there.
    int nMesh = static_cast<int>(m_nMesh);
    ORVMergeLightMap(m_pOrvel, nMesh, a_pMesh, m_nVertexBuffer);
    m_nMesh = nMesh;
}

void ORVObsPhysique::Render(int a_nFrame, ORVMatrix* a_pMatrix, int /*a_bSwordLight*/, int a_nGeff, int a_nGeffLvl,
                            int a_nCtn, int a_nCtnLvl)
{
    const ORVPhyMesh* pMesh = GetORVPhyMesh(static_cast<int>(m_nMesh));
    unsigned int nFrame = 0, nSample = 0, nSub = 0;
    if (!BeginRender(a_nFrame, a_pMatrix, a_nGeff, a_nGeffLvl, a_nCtn, a_nCtnLvl, static_cast<int>(pMesh->submeshcount),
                     nFrame, nSample, nSub))
        return;
    ORVObsKeys keys;
    keys.Find(*m_pCurSeq, nSample);
    // Set only after BeginRender and Find have succeeded: a sample of 0 or more is what tells
    // SetSequence that there is a pose to blend from.
    m_nSample = static_cast<int>(nSample);
    m_nSubFrame = static_cast<int>(nSub);
    ORVBoneAnim& anim = *keys.pAnim;
    // Must come before the pose loop, which reads unitdet and firstinverse for every bone between
    // samples.
    ORVObsFirstKeys(anim);

    // The pose: the keys as they are on a sample, else interpolated by quaternion.
    const float t = static_cast<float>(nSub) / static_cast<float>(anim.framepersample);
    // Bones whose first key has a determinant near 1 take the plain quaternion path; the others
    // also need the first key and its inverse. With 20 frames per sample, sub-frame 5 gives t =
    // 0.25.
    for (uint32_t i = 0; i < anim.bonecount; ++i) {
        const ORVMatrix& a = keys.A(i);
        if (nSub == 0)
            animTM[i] = a;
        else if (anim.unitdet[i] != 0)
            animTM[i] = ORVQuatErp1(a, keys.B(i), t);
        else
            animTM[i] = ORVQuatErp2(anim.keys[i][0], anim.firstinverse[i], a, keys.B(i), t);
        // Elements 12 to 14 are the translation. Bone 0 keeps its animated one, so the whole model
        // can still move, and the bonecount test keeps the index inside boneoffsets.
        if (m_bAnimTranslate == 0 && i != 0 && i < static_cast<uint32_t>(pMesh->bonecount)) {
            animTM[i].m[12] = pMesh->boneoffsets[i].x;
            animTM[i].m[13] = pMesh->boneoffsets[i].y;
            animTM[i].m[14] = pMesh->boneoffsets[i].z;
        }
    }

    // The blend from the pose shown before the sequence changed: weight (ticks left / 25)^1.5.
    if (m_nBlendTick > 0 && m_pBlendMat != nullptr) {
        // The weight belongs to the old pose: 25 ticks left give 1, and 16 left give 0.64 * 0.8 =
        // 0.512.
        const float v = static_cast<float>(m_nBlendTick) / static_cast<float>(ORV_OBS_BLEND_TICKS);
        const float w = v * std::sqrt(v);
        for (uint32_t i = 0; i < anim.bonecount; ++i) {
            if (anim.unitdet[i] != 0)
                animTM[i] = ORVQuatErp1(animTM[i], m_pBlendMat[i], w);
            else
                animTM[i] = ORVQuatErp2(anim.keys[i][0], anim.firstinverse[i], animTM[i], m_pBlendMat[i], w);
        }
    }
    // Saved even when no blend is running, so a later sequence change has a pose to start from. It
    // has to happen before MakeAbsoluteMatrix because the blend works on parent-relative matrices.
    // During a blend the mixed result is stored, so the next Render blends from that and not from
    // a frozen pose.
    if (m_pBlendMat != nullptr)
        std::copy(animTM, animTM + anim.bonecount, m_pBlendMat);

    MakeAbsoluteMatrix(anim.bones, 0, animTM, nullptr, anim.bonecount);
    CommandProcess(static_cast<int>(nFrame), static_cast<int>(nSample), static_cast<int>(nSub));

    void* pVertices = m_pOrvel->orvLockVertexBuffer(m_nVertexBuffer, 0, static_cast<ORVint>(pMesh->vertexcount));
    if (pVertices != nullptr)
        ORVSkinVertices(pMesh, animTM, pVertices);
    m_pOrvel->orvUnlockVertexBuffer(m_nVertexBuffer);

    const bool bDynamics = m_bDynamicUse != 0;
    // Limits the loop to submeshes that both the mesh and this object's own count cover.
    const int nCount = std::min(static_cast<int>(pMesh->submeshcount), m_nSubMesh);
    for (int s = 0; s < nCount; ++s) {
        const ORVPhySubMesh& sub = pMesh->submeshes[s];
        if (sub.facecount == 0 || (bDynamics && usedyn != nullptr && usedyn[s] != 0))
            continue;
        // The skinned vertices already contain the bone pose, so the world matrix alone is passed.
        QueueSubMesh({pMesh->vertexformat, m_nVertexBuffer, sub.indexbuffer, sub.facecount, sub.material, sub.texture,
                      sub.lightmapfaces},
                     s, m_WorldMat);
    }
    if (bDynamics) {
        for (ORVDynamics* pDyn : m_DynList)
            pDyn->Draw(0, 0, 0, 0);
    }
}

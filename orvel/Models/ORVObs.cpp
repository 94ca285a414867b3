/*
 * Provides the steps from which a model's Render is built. BeginRender stores the world matrix and
 * the overrides and reduces the frame to a sample and subframe. CommandProcess runs the current
 * sequence's lists, which set per-submesh values, the local matrix and the trail switch, and
 * render attached objects. QueueSubMesh reads those values when it queues a draw. BeginRender has
 * to come first, because attached objects are handed this object's world matrix and overrides.
 */
#include "orvel/Models/ORVObs.h"

#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "orvel/Tables/ORVMesh.h"
#include "platform/pivrel/Exception.h"

#include <algorithm>

namespace {

constexpr unsigned int kModelPriority = 3;
constexpr unsigned int kNoTexture = ~0u;  // no second texture

// Marks an object as running its commands for as long as the guard lives.
class CommandGuard {
public:
    explicit CommandGuard(int& a_rFlag) : m_rFlag(a_rFlag) { m_rFlag = 1; }
    // Clearing to 0 rather than restoring the old value is enough, since DrawAttached does not
    // enter an object whose flag is set.
    ~CommandGuard() { m_rFlag = 0; }
    CommandGuard(const CommandGuard&) = delete;
    CommandGuard& operator=(const CommandGuard&) = delete;

private:
    int& m_rFlag;
};

}  // namespace

ORVObs::ORVObs(ORVEL* a_pOrvel)
    : m_pOrvel(a_pOrvel),
      m_nMesh(-1),
      animTM(nullptr),
      m_bAnimTranslate(1),
      m_nSeq(0),
      m_pSeq(nullptr),
      m_nCurSeq(0),
      m_pCurSeq(nullptr),
      m_Kind(0),
      m_nSubMesh(0),
      m_pGeff(nullptr),
      m_pCtn(nullptr),
      m_pGeffLvl(nullptr),
      m_pCtnLvl(nullptr),
      m_bSwordLight(0),
      m_nGeff(0),
      m_nGeffLvl(0),
      m_nCtn(0),
      m_nCtnLvl(0)
{
    m_WorldMat.SetIdentity();
    m_LocalMat.SetIdentity();
}

ORVBoneAnimSeq* ORVObs::FindSequence(unsigned int a_nId) const
{
    if (m_pSeq == nullptr)
        return nullptr;
    for (unsigned int i = 0; i < m_nSeq; ++i) {
        if (m_pSeq[i].seqid == a_nId)
            return &m_pSeq[i];
    }
    return nullptr;
}

bool ORVObs::BeginRender(int a_nFrame, ORVMatrix* a_pMatrix, int a_nGeff, int a_nGeffLvl, int a_nCtn, int a_nCtnLvl,
                         int a_nSubMeshes, unsigned int& a_rFrame, unsigned int& a_rSample, unsigned int& a_rSubFrame)
{
    // This is built before the frame-0 reset below, so the identity set there shows from the next
    // Render on.
    m_WorldMat = a_pMatrix != nullptr ? *a_pMatrix * m_LocalMat : m_LocalMat;
    m_nGeff = a_nGeff;
    m_nGeffLvl = a_nGeffLvl;
    m_nCtn = a_nCtn;
    m_nCtnLvl = a_nCtnLvl;
    // The test uses the frame as passed, before it is reduced: with a totalframe of 40, frame 40
    // poses like frame 0 but resets nothing.
    if (a_nFrame == 0) {
        // Frame 0 starts the sequence clean; its own frame-0 commands set the values again.
        const int nCount = std::min(a_nSubMeshes, m_nSubMesh);
        for (int s = 0; s < nCount; ++s) {
            m_pGeff[s] = 0;
            m_pCtn[s] = 0;
        }
        m_LocalMat.SetIdentity();
    }
    const ORVBoneAnimSeq* pSeq = m_pCurSeq;
    if (pSeq == nullptr || pSeq->totalframe == 0 || pSeq->framepersample == 0)
        return false;
    // With a totalframe of 40 and 10 frames per sample, frame 57 becomes frame 17, sample 1,
    // subframe 7.
    a_rFrame = static_cast<unsigned int>(a_nFrame) % pSeq->totalframe;
    a_rSample = a_rFrame / pSeq->framepersample;
    a_rSubFrame = a_rFrame % pSeq->framepersample;
    // A sequence longer than its samples would read keys past its tables: nothing to pose.
    return a_rSample < pSeq->samplecount && pSeq->pAnim != nullptr && pSeq->pKey != nullptr;
}

void ORVObs::QueueSubMesh(const SubMeshDraw& a_rDraw, int a_nPlace, const ORVMatrix& a_rMatrix) const
{
    const ORVMaterial* pMaterial = GetORVMaterial(a_rDraw.material);
    // The material's blend replaces what a blend command put in this place, and it stays there
    // until another write or the frame-0 reset.
    if (pMaterial->blend == 1 || pMaterial->blend == 2)
        m_pGeff[a_nPlace] = static_cast<int>(pMaterial->blend);
    const auto own = [](int a_nValue) { return static_cast<unsigned int>(a_nValue); };

    if (a_rDraw.vertexformat & ORVFVF_TEX2) {
        if (a_rDraw.lightmapfaces == nullptr)
            return;
        // nStart counts indices, and the pages' faces lie one after another: for face counts 4, 0,
        // 2, page 0 draws 12 indices from 0, page 1 is skipped and page 2 draws 6 from 12.
        unsigned int nStart = 0;
        for (int32_t p = 0; p < pMaterial->lightmapcount; ++p) {
            const uint32_t nFaces = a_rDraw.lightmapfaces[p];
            if (nFaces == 0)
                continue;
            ORVRegRender(a_rDraw.vertexformat, GL_TRIANGLES, a_rDraw.vertexbuffer, a_rDraw.indexbuffer, nStart,
                         3 * nFaces, a_rDraw.material, a_rDraw.texture,
                         pMaterial->lightmapbase + static_cast<uint32_t>(p), own(m_pGeff[a_nPlace]),
                         own(m_pGeffLvl[a_nPlace]), own(m_pCtn[a_nPlace]), own(m_pCtnLvl[a_nPlace]), a_rMatrix,
                         kModelPriority);
            nStart += 3 * nFaces;
        }
        return;
    }
    // A mode and its level are taken together, while blend and effect are decided separately. An
    // override of 0 means none, so it cannot switch off a place's own value.
    const bool bOwnBlend = m_nGeff == 0;
    const bool bOwnEffect = m_nCtn == 0;
    ORVRegRender(a_rDraw.vertexformat, GL_TRIANGLES, a_rDraw.vertexbuffer, a_rDraw.indexbuffer, 0,
                 3 * a_rDraw.facecount, a_rDraw.material, a_rDraw.texture, kNoTexture,
                 own(bOwnBlend ? m_pGeff[a_nPlace] : m_nGeff), own(bOwnBlend ? m_pGeffLvl[a_nPlace] : m_nGeffLvl),
                 own(bOwnEffect ? m_pCtn[a_nPlace] : m_nCtn), own(bOwnEffect ? m_pCtnLvl[a_nPlace] : m_nCtnLvl),
                 a_rMatrix, kModelPriority);
}

void ORVObs::CommandProcess(int a_nFrame, int a_nSample, int a_nSubFrame)
{
    if (m_pCurSeq == nullptr)
        return;
    CommandGuard guard(m_bInCommands);
    for (const OBS_SEQ_COMMAND* pCmd = m_pCurSeq->pGlobalCommand; pCmd != nullptr; pCmd = pCmd->m_pNext) {
        switch (pCmd->m_nType) {
        case OBS_CMD_ATTACH:
            DrawAttached(*pCmd, a_nFrame + pCmd->m_Param[3]);
            break;
        case OBS_CMD_BLEND:
        case OBS_CMD_EFFECT:
        case OBS_CMD_TEXTURE:
            RunCommand(*pCmd);
            break;
        default:
            break;  // the other kinds belong to the sample lists
        }
    }

    // samplecount itself passes, because pCommand has one entry more than there are samples.
    if (m_pCurSeq->pCommand == nullptr || a_nSample < 0 ||
        static_cast<unsigned int>(a_nSample) > m_pCurSeq->samplecount)
        return;
    for (OBS_SEQ_COMMAND* pCmd = m_pCurSeq->pCommand[a_nSample]; pCmd != nullptr; pCmd = pCmd->m_pNext) {
        // The trail switch ignores the trigger, and attachments later in the same list already
        // receive the new value.
        if (pCmd->m_nType == OBS_CMD_TRAIL) {
            m_bSwordLight = pCmd->m_Param[0] == 0 ? 1 : 0;
            continue;
        }
        // Commands are not one-shot: with 10 frames per sample, one with a trigger of 3 is reached
        // on each of subframes 3 to 9.
        if (pCmd->m_nTrigger > a_nSubFrame)
            continue;
        switch (pCmd->m_nType) {
        case OBS_CMD_ATTACH:
            // With a start of 20, a trigger of 0, a length of 5 and an offset of 2, frames 20 to
            // 24 draw the attached object at frames 2 to 6.
            if (a_nFrame < pCmd->m_nStart + pCmd->m_Param[4])
                DrawAttached(*pCmd, a_nFrame + pCmd->m_Param[3] - pCmd->m_nStart);
            break;
        case OBS_CMD_BLEND:
        case OBS_CMD_EFFECT:
        case OBS_CMD_TEXTURE:
            RunCommand(*pCmd);
            break;
        case OBS_CMD_LOCALMAT:
            m_LocalMat = pCmd->m_Matrix;  // shows from the next Render on
            break;
        case OBS_CMD_ENDBLEND:
            ASSERT(m_Kind == 0);
            EndPoseBlend();
            break;
        default:
            break;
        }
    }
}

void ORVObs::RunCommand(const OBS_SEQ_COMMAND& a_rCmd)
{
    switch (a_rCmd.m_nType) {
    case OBS_CMD_BLEND:
        SetSubMeshValues(a_rCmd.m_Param[0], m_pGeff, m_pGeffLvl, a_rCmd.m_Param[1], a_rCmd.m_Param[2]);
        break;
    case OBS_CMD_EFFECT:
        SetSubMeshValues(a_rCmd.m_Param[0], m_pCtn, m_pCtnLvl, a_rCmd.m_Param[1], a_rCmd.m_Param[2]);
        break;
    case OBS_CMD_TEXTURE:
        // The command cannot stay const here, because its m_Param[2] receives the replaced handle.
        ChangeTexture(const_cast<OBS_SEQ_COMMAND*>(&a_rCmd));
        break;
    default:
        break;
    }
}

void ORVObs::SetSubMeshValues(int a_nTarget, int* a_pValues, int* a_pLevels, int a_nValue, int a_nLevel)
{
    // With 4 submeshes, target 4 sets all, 0 to 3 set one and any other none. With no submeshes
    // the arrays, which may be null, are not touched.
    if (a_nTarget == m_nSubMesh) {
        for (int s = 0; s < m_nSubMesh; ++s) {
            a_pValues[s] = a_nValue;
            a_pLevels[s] = a_nLevel;
        }
    } else if (a_nTarget >= 0 && a_nTarget < m_nSubMesh) {
        a_pValues[a_nTarget] = a_nValue;
        a_pLevels[a_nTarget] = a_nLevel;
    }
}

void ORVObs::DrawAttached(const OBS_SEQ_COMMAND& a_rCmd, int a_nFrame)
{
    ORVObs* pAttach = a_rCmd.m_pAttach;
    // An object already running its commands further up would draw itself for ever.
    if (pAttach == nullptr || pAttach->m_bInCommands != 0 || animTM == nullptr || a_rCmd.m_Param[2] < 0)
        return;
    pAttach->SetSequence(static_cast<unsigned int>(a_rCmd.m_Param[1]));
    // The placement is relative to the bone and the bone to the model, so the order of the factors
    // matters.
    ORVMatrix place = (m_WorldMat * animTM[a_rCmd.m_Param[2]]) * a_rCmd.m_Matrix;
    pAttach->Render(a_nFrame, &place, m_bSwordLight, m_nGeff, m_nGeffLvl, m_nCtn, m_nCtnLvl);
}

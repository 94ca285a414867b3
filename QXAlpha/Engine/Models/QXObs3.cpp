/*
 * Plays the acts of a model record frame by frame and keeps the engine object that draws it.
 * Construction fetches the record, builds a skinned or static engine object and prepares the key
 * events, loading replacement textures and making a sword trail where events ask for them.
 * Starting an act resets the frame and processes frame 0 at once; later ticks fire the key events
 * due, advance the engine object, then step the frame. Those events go to the listener first and
 * fall back to built-in handling.
 */
#include "QXAlpha/Engine/Models/QXObs3.h"

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Models/QXObs3Physique.h"
#include "QXAlpha/Engine/Models/QXObs3Pose.h"
#include "QXAlpha/Engine/Models/QXObs3Static.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Models/ORVSwordLightColor.h"
#include "orvel/Tables/ORVMesh.h"
#include "orvel/Tables/ORVTextureLoad.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int kCmdAttach = 0;
constexpr int kCmdTexture = 3;
constexpr int kCmdTrail = 4;
constexpr int32_t kDefaultBlend = 25;
constexpr int32_t kLinearBlend = 35;

// The lowest byte comes first: 0x00112233 gives 0x33, 0x22, 0x11.
void Rgb(uint32_t a_nWord, unsigned char a_Out[3])
{
    a_Out[0] = static_cast<unsigned char>(a_nWord);
    a_Out[1] = static_cast<unsigned char>(a_nWord >> 8);
    a_Out[2] = static_cast<unsigned char>(a_nWord >> 16);
}

}  // namespace

QXObs3::QXObs3(int a_nModel, QXObsListener* a_pListener) : m_vPosition(0, 0, 0), m_pListener(a_pListener)
{
    ASSERT(g_pOM != NULL);
    m_pObs3Obj = QXObjHolder<QXObs3Obj>(g_pOM->CreateObs3Obj(a_nModel, 0));
    ASSERT(m_pObs3Obj != NULL);
    CreateEngineObject(m_pObs3Obj.get());
    InitActState();
}

QXObs3::~QXObs3()
{
    // The engine object points into the record: it goes first.
    DeleteEngineObject();
}

QXObs3Physique* QXObs3::Physique() const
{
    return m_pORVObs3 != nullptr && m_pORVObs3->m_Kind == 0 ? static_cast<QXObs3Physique*>(m_pORVObs3) : nullptr;
}

QXObs3Static* QXObs3::Static() const
{
    return m_pORVObs3 != nullptr && m_pORVObs3->m_Kind == 1 ? static_cast<QXObs3Static*>(m_pORVObs3) : nullptr;
}

int QXObs3::GetEngineTick() const
{
    const QXObs3Physique* pPhy = Physique();
    return pPhy != nullptr ? pPhy->m_nTick : 0;
}

void QXObs3::CreateEngineObject(QXObs3Obj* a_pObj)
{
    if (a_pObj->Type == QXOBS3T_PHYSIQUE)
        m_pORVObs3 = new QXObs3Physique(this, a_pObj);
    else
        m_pORVObs3 = new QXObs3Static(this, a_pObj);
    // A constructor that throws does not run its destructor, so the engine object is deleted here
    // before the exception goes on.
    try {
        PrepareCommands();
    } catch (...) {
        DeleteEngineObject();
        throw;
    }
}

void QXObs3::DeleteEngineObject()
{
    if (m_pORVObs3 == nullptr)
        return;
    // This reaches the mesh and trail through the engine object, so it comes before the delete.
    ReleaseCommands();
    delete m_pORVObs3;
    m_pORVObs3 = nullptr;
}

template <class F>
void QXObs3::ForEachKeyCommand(uint32_t a_nExtra, F&& a_Call)
{
    for (int32_t a = 0; a < m_pObs3Obj->nActs; ++a) {
        const QXObs3Act& act = m_pObs3Obj->pActs[a];
        if (act.pKeyCommand == nullptr)
            continue;
        // The extra count reaches slots past the act's keys: with 10 keys and 1 extra, slots 0 to
        // 10 are walked, so the table must hold that many.
        for (uint32_t k = 0; k < act.nKeys + a_nExtra; ++k) {
            for (OBS_SEQ_COMMAND* pCmd = act.pKeyCommand[k]; pCmd != nullptr; pCmd = pCmd->m_pNext)
                a_Call(*pCmd);
        }
    }
}

// The result points at the stored handle, so writing through it swaps the submesh's texture;
// ReleaseCommands puts the original back this way.
int32_t* QXObs3::SubMeshTexture(int a_nIndex)
{
    if (QXObs3Physique* pPhy = Physique()) {
        ORVPhyMesh* pMesh = pPhy->Mesh();
        if (a_nIndex < 0 || static_cast<uint32_t>(a_nIndex) >= pMesh->submeshcount)
            return nullptr;
        return &pMesh->submeshes[a_nIndex].texture;
    }
    int32_t* pTexture = nullptr;
    Static()->SubMeshAt(a_nIndex, &pTexture);
    return pTexture;
}

void QXObs3::PrepareCommands()
{
    QXObs3Static* pStatic = Static();
    ForEachKeyCommand(pStatic != nullptr ? 1 : 0, [&](OBS_SEQ_COMMAND& a_rCmd) {
        if (a_rCmd.m_nType == kCmdTexture) {
            // An event naming a submesh the model lacks swaps nothing and loads nothing.
            int32_t* pTexture = SubMeshTexture(a_rCmd.m_Param[0]);
            a_rCmd.m_Param[2] = -1;
            a_rCmd.m_Param[3] = -1;
            if (pTexture == nullptr)
                return;
            // Slot 3 keeps the texture the submesh has now and slot 2 the replacement. Nothing is
            // swapped yet, so several events on one submesh remember the same original.
            a_rCmd.m_Param[3] = *pTexture;
            a_rCmd.m_Param[2] = AddORVTexture(gOrvel, static_cast<uint32_t>(a_rCmd.m_Param[1]), g_pOM->GetMipmap(),
                                              static_cast<uint32_t>(g_pOM->GetTextureQuality()), nullptr, 8);
        } else if (a_rCmd.m_nType == kCmdTrail && pStatic != nullptr && pStatic->m_pSwordLight == nullptr) {
            // One trail serves the whole model, made at the first trail event found.
            pStatic->m_pSwordLight = new ORVSwordLightColor(gOrvel, &pStatic->m_WorldMat);
            ASSERT(pStatic->m_pSwordLight != NULL);
        }
    });
}

void QXObs3::ReleaseCommands()
{
    QXObs3Static* pStatic = Static();
    ForEachKeyCommand(1, [&](OBS_SEQ_COMMAND& a_rCmd) {
        if (a_rCmd.m_nType == kCmdTexture) {
            int32_t* pTexture = SubMeshTexture(a_rCmd.m_Param[0]);
            // The original goes back before the replacement is deleted, or the submesh could be
            // left with a dead handle.
            if (pTexture != nullptr && a_rCmd.m_Param[3] != -1)
                *pTexture = a_rCmd.m_Param[3];
            // A texture that could not be loaded left nothing to give back.
            if (a_rCmd.m_Param[2] != -1)
                DeleteORVTexture(gOrvel, a_rCmd.m_Param[2]);
            a_rCmd.m_Param[2] = -1;
        } else if (a_rCmd.m_nType == kCmdTrail && pStatic != nullptr && pStatic->m_pSwordLight != nullptr) {
            delete pStatic->m_pSwordLight;
            pStatic->m_pSwordLight = nullptr;
        }
    });
}

void QXObs3::InitActState()
{
    m_nAct = -1;
    m_nFrame = 0;
    // Draw takes -1 to mean that no frame has been processed yet and queues nothing.
    m_nPrevFrame = -1;
    m_bLoop = 1;
    m_nKey = -1;
    m_nSpare = 0;
    m_nKeySlot = -1;
}

void QXObs3::ResetActEffects()
{
    // Effects are cleared just at frame 0, so a looping act starts each round from the same state.
    if (m_nFrame != 0 || m_pORVObs3 == nullptr)
        return;
    m_pORVObs3->m_LocalMat.SetIdentity();
    for (int s = 0; s < m_pORVObs3->m_nSubMesh; ++s) {
        m_pORVObs3->m_pGeff[s] = 0;
        m_pORVObs3->m_pCtn[s] = 0;
    }
}

void QXObs3::DefaultCommand(OBS_SEQ_COMMAND* a_pCmd, int /*a_nUnused*/, int a_bReset)
{
    if (a_pCmd->m_nType != kCmdTrail)
        return;
    // Only static models get a trail; the same event on a skinned model has nothing to set.
    QXObs3Static* sobs = Static();
    if (sobs == nullptr)
        return;
    ASSERT(sobs->m_pSwordLight != NULL);
    const float* f = a_pCmd->m_fValue;
    unsigned char rgb1[3], rgb2[3];
    Rgb(static_cast<uint32_t>(a_pCmd->m_Param[1]), rgb1);
    Rgb(static_cast<uint32_t>(a_pCmd->m_Param[2]), rgb2);
    // The six position values are stored in thousandths: 1500 becomes 1.5.
    sobs->m_pSwordLight->SetColor(a_pCmd->m_Param[0], ORVVector3(f[0], f[1], f[2]) / 1000.0f,
                                  ORVVector3(f[3], f[4], f[5]) / 1000.0f, rgb1, rgb2, 0.96f);
    if (a_bReset != 0)
        sobs->m_pSwordLight->Reset();
}

void QXObs3::FireList(OBS_SEQ_COMMAND* a_pList, int32_t a_bStart)
{
    // A listener result of 0 means the event was not handled. The link to the next event is read
    // after the call, so the listener must not free the event.
    for (OBS_SEQ_COMMAND* pCmd = a_pList; pCmd != nullptr; pCmd = pCmd->m_pNext) {
        if (m_pListener == nullptr || m_pListener->OnActEvent(pCmd, a_bStart) == 0)
            DefaultCommand(pCmd, 1, 0);
    }
}

void QXObs3::StartAct(int a_nAct, bool a_bRestart)
{
    const int32_t nOld = m_nAct;
    m_nFrame = 0;
    m_nLoopCount = 0;
    ResetActEffects();
    m_pORVObs3->SetSequence(static_cast<unsigned int>(a_nAct));
    QXObs3Physique* pPhy = Physique();
    m_pAct = pPhy != nullptr ? pPhy->CurrentAct() : Static()->CurrentAct();
    if (!a_bRestart)
        ASSERT(m_pAct != NULL);
    m_nAct = m_pAct != nullptr ? static_cast<int32_t>(m_pORVObs3->m_nCurSeq) : -1;

    // An act that has run out and is set again starts over without these events; a restart fires
    // them regardless.
    if (m_pAct != nullptr && (a_bRestart || m_nAct != nOld)) {
        FireList(m_pAct->pAlwaysCommand, 1);
        if (m_pAct->pKeyCommand != nullptr) {
            // Key events of the whole act get their default handling up front, so the trail is set
            // before its key is reached. A change of act also resets the trail; a restart does
            // not.
            for (uint32_t k = 0; k < m_pAct->nKeys; ++k) {
                for (OBS_SEQ_COMMAND* pCmd = m_pAct->pKeyCommand[k]; pCmd != nullptr; pCmd = pCmd->m_pNext)
                    DefaultCommand(pCmd, 1, a_bRestart ? 0 : 1);
            }
        }
    }
    ProcessAct();
}

void QXObs3::SetAct(int a_nAct)
{
    if (m_nAct != -1) {
        ASSERT(m_pAct != NULL);
        // A looping act wraps its frame to 0, so asking for it again changes nothing. Without
        // looping the frame stays at the length and the act starts over.
        if (a_nAct == m_nAct && m_nFrame < m_pAct->nLength)
            return;
    }
    StartAct(a_nAct, false);
}

void QXObs3::RestartAct(int a_nAct)
{
    StartAct(a_nAct, true);
}

void QXObs3::ProcessAct()
{
    ResetActEffects();
    if (m_pAct == nullptr || m_pAct->nLength == 0 || m_nFrame >= m_pAct->nLength)
        return;
    ASSERT(m_pAct->framepersample > 0);
    // With 4 frames per sample, frame 8 is key 2 and fires its events; frame 9 is still key 2 and
    // fires none.
    const uint32_t nKey = m_nFrame / m_pAct->framepersample;
    m_nKey = static_cast<int16_t>(nKey);
    // A frame past the act's keys has no events.
    if (m_nFrame % m_pAct->framepersample == 0 && m_pAct->pKeyCommand != nullptr && nKey < m_pAct->nKeys)
        FireList(m_pAct->pKeyCommand[nKey], 0);
    m_pORVObs3->ProcessTime();
    m_nPrevFrame = static_cast<int32_t>(m_nFrame);
    ++m_nFrame;
    // In an act of 10 frames the count rises after frame 8, when the next frame is the last one.
    if (m_nFrame == m_pAct->nLength - 1)
        ++m_nLoopCount;
    // Without looping the frame stops at the length, and the test at the top then ends later ticks
    // early.
    if (m_bLoop == 1 && m_nFrame >= m_pAct->nLength)
        m_nFrame = 0;
}

void QXObs3::Draw()
{
    if (m_nPrevFrame == -1)
        return;
    ORVMatrix modelView;
    GetModelViewMatrix(modelView.m);
    m_pORVObs3->Render(m_nPrevFrame, &modelView, 0, m_nEffect, m_nEffectLevel, m_nTint, m_nTintLevel);
}

void QXObs3::ReplaceAttachModel(int a_nFrom, int a_nTo)
{
    // The edit is made in the record's own events, so it lasts across act changes.
    for (int32_t a = 0; a < m_pObs3Obj->nActs; ++a) {
        for (OBS_SEQ_COMMAND* pCmd = m_pObs3Obj->pActs[a].pAlwaysCommand; pCmd != nullptr; pCmd = pCmd->m_pNext) {
            if (pCmd->m_nType == kCmdAttach && pCmd->m_Param[0] == a_nFrom)
                pCmd->m_Param[0] = a_nTo;
        }
    }
}

void QXObs3::SetAttachRotation(int a_nModel, float a_fX, float a_fY, float a_fZ)
{
    if (m_pAct == nullptr)
        return;
    for (OBS_SEQ_COMMAND* pCmd = m_pAct->pAlwaysCommand; pCmd != nullptr; pCmd = pCmd->m_pNext) {
        if (pCmd->m_nType != kCmdAttach || pCmd->m_Param[0] != a_nModel)
            continue;
        ORVMatrix x, y, z;
        x.SetRotateX(a_fX);
        y.SetRotateY(a_fY);
        z.SetRotateZ(a_fZ);
        // The rotation is multiplied onto the matrix already there, so repeated calls add up.
        pCmd->m_Matrix *= x * y * z;
        return;
    }
}

void QXObs3::SetLinearBlend()
{
    QXObs3SetBlend(kLinearBlend, 1);
}

void QXObs3::SetDefaultBlend()
{
    QXObs3SetBlend(kDefaultBlend, 0);
}

void QXObs3::EnableBlend(int a_bOn)
{
    // The linear flag is passed back unchanged; switching blend on sets 25, even if it was 35
    // before.
    QXObs3SetBlend(a_bOn != 0 ? kDefaultBlend : 0, QXObs3LinearBlend());
}

/*
 * Ticks and draws a 3-D model object and carries out the events of the act it plays. ProcessModel
 * moves the model and steps its act, OnActEvent turns an event into render values, children or
 * messages, and RenderModel records the screen point, applies the light and draws. The attached
 * kind wraps both to end itself and to sit on a bone of its parent, and the counted kind stops
 * ticking at its loop limit. Attached models are found through the parent's child list by their
 * id, so the id has to match the class.
 */
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"

#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Models/QXObs3Physique.h"
#include "QXAlpha/Engine/Models/QXObs3Static.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXLight.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int kSoundOnceID = 347;
constexpr int kMsgEvent = 1027;

}  // namespace

QXVObs3Obj::QXVObs3Obj(int32_t a_nModel, int32_t a_nAct, QXGameObj2* a_pParent, int a_ID)
    : QXVObject(a_pParent, a_ID), m_vScreenPoint(0, 0, 0)
{
    m_pObs3 = std::make_unique<QXObs3>(a_nModel, this);
    ASSERT(m_pObs3 != NULL);
    if (a_nAct != -1)
        m_pObs3->SetAct(a_nAct);
}

QXVObs3Obj::~QXVObs3Obj() = default;

// The base class is processed even while paused; only the act and the frame count then stand
// still.
void QXVObs3Obj::ProcessModel()
{
    QXVObject::Process();
    if (IsPaused())
        return;
    // The position is handed over before the act steps, so that the step works with this tick's
    // place.
    m_pObs3->m_vPosition = GetWorldPosition();
    m_pObs3->ProcessAct();
    ++m_nFrameCount;
}

void QXVObs3Obj::Process()
{
    ProcessModel();
}

void QXVObs3Obj::UpdateScreenPoint(const ORVMatrix& a_rModelView)
{
    // Reset first, so that each early return below leaves the point marked as not on the screen.
    m_nScreenX = -1;
    m_nScreenY = -1;
    // The scene is queued before the camera is applied: the model-view matrix holds only the
    // model's place in the world, and the point is seen through the camera's view.
    ORVMatrix eyeView = a_rModelView;
    if (g_pCamera != nullptr) {
        // The matrix stack serves as a calculator for view * model; the push and pop leave the
        // caller's matrix as it was.
        gOrvel->orvPushMatrix();
        gOrvel->orvLoadMatrixf(g_pCamera->GetViewMatrix().m);
        gOrvel->orvMultMatrixf(a_rModelView.m);
        GetModelViewMatrix(eyeView.m);
        gOrvel->orvPopMatrix();
    }
    ORVMatrix4 projection;
    gOrvel->orvGetFloatv(GL_PROJECTION_MATRIX, projection.m);
    const ORVVector4 clip = (projection * eyeView) * m_vScreenPoint;
    // Written as !(w > 0) so that a NaN is rejected along with points behind the viewer. It also
    // keeps the divisions by w below from dividing by zero.
    if (!(clip.w > 0.0f) || clip.x < -clip.w || clip.x > clip.w || clip.y < -clip.w || clip.y > clip.w ||
        clip.z < -clip.w || clip.z > clip.w)
        return;
    const float fWidth = static_cast<float>(g_CreateInfo.m_nWidth);
    const float fHeight = static_cast<float>(g_CreateInfo.m_nHeight);
    const float fX = (clip.x / clip.w + 1.0f) * 0.5f * fWidth;
    const float fY = (clip.y / clip.w + 1.0f) * 0.5f * fHeight;
    m_nScreenX = static_cast<int32_t>(fX);
    // The projected y grows upward and the window's y downward, hence the flip. In an 800 x 600
    // window a clip point (0.5, 0.5, 0, 1) gives fX = 1.5 * 0.5 * 800 = 600 and fY = 450, stored
    // as (600, 150).
    m_nScreenY = g_CreateInfo.m_nHeight - static_cast<int32_t>(fY);
}

void QXVObs3Obj::RenderModel()
{
    if (IsHidden())
        return;
    PushMatrix();
    PushMatrix2();
    ORVMatrix modelView;
    GetModelViewMatrix(modelView.m);
    // Has to follow both pushes, since the matrix read above must already hold this object's own
    // transforms.
    UpdateScreenPoint(modelView);
    // The light is applied with the camera's view alone as the current matrix; the pop brings the
    // model's matrix back for Draw.
    if (g_pLight != nullptr && g_pCamera != nullptr) {
        gOrvel->orvPushMatrix();
        gOrvel->orvLoadMatrixf(g_pCamera->GetViewMatrix().m);
        g_pLight->Apply(GetWorldPosition());
        gOrvel->orvPopMatrix();
    }
    m_pObs3->Draw();
    PopMatrix2();
    PopMatrix();
}

void QXVObs3Obj::Render()
{
    RenderModel();
}

// a_pDest needs room for 24 floats: corner i fills 3i to 3i + 2, so corner 2 lands in 6, 7 and 8.
// a_pCount may be null.
int32_t QXVObs3Obj::GetBox(float* a_pDest, int32_t* a_pCount) const
{
    const QXObs3Obj* pObj = m_pObs3->m_pObs3Obj.get();
    for (int i = 0; i < 8; ++i) {
        a_pDest[3 * i] = pObj->Box[i].x;
        a_pDest[3 * i + 1] = pObj->Box[i].y;
        a_pDest[3 * i + 2] = pObj->Box[i].z;
    }
    if (a_pCount != nullptr)
        *a_pCount = 8;
    return 8;
}

void QXVObs3Obj::RotateAttached(int32_t a_nModel, float a_fX, float a_fY, float a_fZ)
{
    for (QXGameObj2* pChild = m_pChildHead; pChild != nullptr; pChild = pChild->m_pNext) {
        if (pChild->m_ID != QXOID_VOBS3_CHILD)
            continue;
        // The id test above is all that backs this cast: an object made with that id must be a
        // QXVObs3ChildObj.
        auto* pModel = static_cast<QXVObs3ChildObj*>(pChild);
        if (pModel->m_pObs3->m_pObs3Obj->nKey != a_nModel)
            continue;
        const ORVVector3 r = pModel->GetRotation2();
        pModel->SetRotation2(r.x + a_fX, r.y + a_fY, r.z + a_fZ);
        return;
    }
}

void QXVObs3Obj::GetScreenPos(QXPoint* a_pPoint) const
{
    a_pPoint->Set(m_nScreenX, m_nScreenY);
}

// A target equal to the submesh count addresses all of them. With 4 submeshes, target 4 writes
// entries 0 to 3, target 2 writes one entry, and -1 or 5 writes none.
void QXVObs3Obj::SetSubMeshValues(const OBS_SEQ_COMMAND& a_rCmd, int* a_pValues, int* a_pLevels)
{
    const int nCount = m_pObs3->m_pORVObs3->m_nSubMesh;
    const int nTarget = a_rCmd.m_Param[0];
    if (nTarget == nCount) {
        for (int s = 0; s < nCount; ++s) {
            a_pValues[s] = a_rCmd.m_Param[1];
            a_pLevels[s] = a_rCmd.m_Param[2];
        }
    } else if (nTarget >= 0 && nTarget < nCount) {
        // A submesh the model lacks changes nothing.
        a_pValues[nTarget] = a_rCmd.m_Param[1];
        a_pLevels[nTarget] = a_rCmd.m_Param[2];
    }
}

// a_pEvent must point to an OBS_SEQ_COMMAND; the const is cast away because ChangeTexture takes a
// mutable command. Types 0, 1 and 2 return 1, the others 0.
int32_t QXVObs3Obj::OnActEvent(const void* a_pEvent, int32_t a_bStart)
{
    auto* pCmd = static_cast<OBS_SEQ_COMMAND*>(const_cast<void*>(a_pEvent));
    ORVObs* pEngine = m_pObs3->m_pORVObs3;
    switch (pCmd->m_nType) {
    case 0: {
        // A model that would hang on itself, directly or further up, would attach without end.
        for (auto* pUp = this; pUp != nullptr; pUp = dynamic_cast<QXVObs3Obj*>(pUp->m_pParent)) {
            // The walk up ends at the first parent that is not a model. A match drops the event
            // but still returns 1.
            if (pUp->m_pObs3 != nullptr && pUp->m_pObs3->m_pObs3Obj->nKey == pCmd->m_Param[0])
                return 1;
        }
        // The new child gets the act playing now as its parent act, so it ends once this model
        // changes act. a_bStart becomes its keep flag: with 0 it also ends after one run of its
        // own act.
        auto* pObs3 = new QXVObs3ChildObj(pCmd->m_Param[0], pCmd->m_Param[1], GetAct(), pCmd->m_Param[2],
                                          pCmd->m_Matrix, a_bStart, this, QXOID_VOBS3_CHILD);
        ASSERT(pObs3 != NULL);
        return 1;
    }
    case 1:
        SetSubMeshValues(*pCmd, pEngine->m_pGeff, pEngine->m_pGeffLvl);
        return 1;
    case 2:
        SetSubMeshValues(*pCmd, pEngine->m_pCtn, pEngine->m_pCtnLvl);
        return 1;
    case 3:
        pEngine->ChangeTexture(pCmd);
        return 0;
    case 5: {
        // The parameter is inverted: 0 switches the trail on, any other value off. The first
        // attached static child then gets the same state, and the search stops there.
        pEngine->m_bSwordLight = pCmd->m_Param[0] == 0 ? 1 : 0;
        for (QXGameObj2* pChild = m_pChildHead; pChild != nullptr; pChild = pChild->m_pNext) {
            if (pChild->m_ID != QXOID_VOBS3_CHILD)
                continue;
            QXObs3Static* pStatic = static_cast<QXVObs3ChildObj*>(pChild)->m_pObs3->Static();
            if (pStatic != nullptr && pStatic->m_bAttached != 0) {
                pStatic->m_bSwordLight = pEngine->m_bSwordLight;
                break;
            }
        }
        return 0;
    }
    case 6:
        ASSERT(m_pObs3->m_pObs3Obj->Type == QXOBS3T_PHYSIQUE);
        // Before the trigger tick the event is passed over and the local matrix keeps its value.
        if (m_pObs3->GetEngineTick() >= pCmd->m_nTrigger)
            pEngine->m_LocalMat = pCmd->m_Matrix;
        return 0;
    case 7:
        ASSERT(m_pObs3->m_pObs3Obj->Type == QXOBS3T_PHYSIQUE);
        if (m_pObs3->GetEngineTick() >= pCmd->m_nTrigger)
            m_pObs3->Physique()->m_nBlendTick = 0;
        return 0;
    case 9:
        SendToOwner(kMsgEvent, pCmd->m_Param[0], 0);
        return 0;
    case 10:
        new QXVSnd3OnceObj(pCmd->m_Param[0], a_bStart == 0 ? 1 : 0, static_cast<int16_t>(GetAct()), this, kSoundOnceID);
        return 0;
    case 11:
        // The owner learns the sender from the message itself.
        SendToOwner(QX_MSG_ACT_EVENT_FROM, pCmd->m_Param[0], 0);
        return 0;
    default:
        return 0;
    }
}

QXVObs3ChildObj::QXVObs3ChildObj(int32_t a_nModel, int32_t a_nAct, int32_t a_nParentAct, int32_t a_nBone,
                                 const ORVMatrix& a_rAttach, int32_t a_bKeep, QXGameObj2* a_pParent, int a_ID)
    : QXVObs3Obj(a_nModel, a_nAct, a_pParent, a_ID),
      m_bKeep(a_bKeep),
      m_nParentAct(a_nParentAct),
      m_nBone(a_nBone),
      m_mAttach(a_rAttach)
{
    // The base constructor has already made m_pObs3 here. Static() gives null for a model without
    // a static engine, which has no such flag to set.
    if (QXObs3Static* pStatic = m_pObs3->Static())
        pStatic->m_bAttached = 1;
}

void QXVObs3ChildObj::Process()
{
    ProcessModel();
    if (IsPaused())
        return;
    if (m_bKeep == 0) {
        ASSERT(m_pObs3->m_pAct != NULL);
        // ProcessModel has already counted this tick. With nLength 10 the test first holds at
        // frame count 12 (10 < 11). Both sides are widened to signed 64 bits so that the
        // subtraction and the comparison cannot wrap.
        if (static_cast<int64_t>(m_pObs3->m_pAct->nLength) < static_cast<int64_t>(m_nFrameCount) - 1) {
            // Nothing may touch a member after this, so the return must come before the parent-act
            // check.
            delete this;
            return;
        }
    }
    // Checked each unpaused tick for kept children too; a parent act of -1 ties the child to no
    // act.
    if (m_nParentAct != -1) {
        auto* pParent = dynamic_cast<QXVObs3Obj*>(m_pParent);
        ASSERT(pParent);
        if (pParent->GetAct() != m_nParentAct)
            delete this;
    }
}

void QXVObs3ChildObj::Render()
{
    if (IsHidden())
        return;
    // Without a bone the child draws with its own effect and tint values; only the path below
    // copies the parent's.
    if (m_nBone == -1) {
        RenderModel();
        return;
    }
    auto* pParent = dynamic_cast<QXVObs3Obj*>(m_pParent);
    ASSERT(pParent);
    const ORVObs* pEngine = pParent->m_pObs3->m_pORVObs3;
    const QXObs3Physique* pPhy = pParent->m_pObs3->Physique();
    const QXObs3Static* pStatic = pParent->m_pObs3->Static();
    const uint32_t nBones = pPhy != nullptr ? pPhy->BoneCount() : pStatic->BoneCount();
    QXObs3& own = *m_pObs3;
    // Copied anew at each draw, so the child follows the parent's changes and values set on the
    // child itself are overwritten.
    own.m_nEffect = pParent->m_pObs3->m_nEffect;
    own.m_nEffectLevel = pParent->m_pObs3->m_nEffectLevel;
    own.m_nTint = pParent->m_pObs3->m_nTint;
    own.m_nTintLevel = pParent->m_pObs3->m_nTintLevel;
    gOrvel->orvPushMatrix();
    // A bone the parent lacks leaves the model at the parent's origin.
    if (m_nBone >= 0 && static_cast<uint32_t>(m_nBone) < nBones) {
        // Matrices apply from right to left: the attachment offset acts in the bone's space, then
        // the bone places the result in the parent. It must be on the stack before RenderModel
        // adds the child's own transforms.
        const ORVMatrix place = pEngine->animTM[m_nBone] * m_mAttach;
        gOrvel->orvMultMatrixf(place.m);
    }
    RenderModel();
    gOrvel->orvPopMatrix();
}

QXVObs3CountObj::QXVObs3CountObj(int32_t a_nModel, int32_t a_nAct, int32_t a_nLimit, QXGameObj2* a_pParent, int a_ID)
    : QXVObs3Obj(a_nModel, a_nAct, a_pParent, a_ID), m_nLoopLimit(a_nLimit)
{}

// With a limit of 3 the model ticks at loop counts 0, 1 and 2 and freezes at 3. The base
// processing stops as well, while Render still draws it.
void QXVObs3CountObj::Process()
{
    if (m_nLoopLimit == -1 || m_pObs3->m_nLoopCount < m_nLoopLimit)
        ProcessModel();
}

// True exactly when Process has stopped ticking the model; without a limit it is never done.
int32_t QXVObs3CountObj::IsDone() const
{
    return m_nLoopLimit != -1 && m_pObs3->m_nLoopCount >= m_nLoopLimit ? 1 : 0;
}

// Clearing the loop count lets a model that had reached its old limit play again.
void QXVObs3CountObj::SetLoopLimit(int32_t a_nLimit)
{
    m_nLoopLimit = a_nLimit;
    ASSERT(m_pObs3 != NULL);
    m_pObs3->m_nLoopCount = 0;
}

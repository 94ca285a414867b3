/*
 * Gives a node of the game-object tree a place, rotation and scale, and a visual object that shows
 * them. The setters write each value both to this object's fields and to the visual; Transform
 * then builds the world values from the local ones and the parent's. The visual is created without
 * a parent, so it is processed, transformed and rendered through the calls made here.
 */
#include "QXAlpha/Engine/Rules/QXRuleObject.h"

#include "QXAlpha/Engine/Base/Countdown.h"
#include "QXAlpha/Engine/Rules/QXPositionWatch.h"
#include "platform/pivrel/Exception.h"

QXRuleObject::QXRuleObject(QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID) : QXGameObj2(a_pParent, a_ID)
{
    Reset();
    m_pDealer = a_pDealer;
    m_pVObject = std::make_unique<QXVObject>(nullptr, QX_RULE_VISUAL_TYPE);
}

QXRuleObject::QXRuleObject(QXGameObj2* a_pParent, int a_ID) : QXRuleObject(nullptr, a_pParent, a_ID) {}

// Form 0 gets the scaled visual, any other value the plain one. There is no dealer yet, so
// SendToDealer must wait for QX_MSG_SET_DEALER.
QXRuleObject::QXRuleObject(int a_nForm, QXGameObj2* a_pParent, int a_ID) : QXGameObj2(a_pParent, a_ID)
{
    Reset();
    m_pDealer = nullptr;
    if (a_nForm == 0)
        m_pVObject = std::make_unique<QXVObjectScaled>(nullptr, QX_RULE_VISUAL_TYPE);
    else
        m_pVObject = std::make_unique<QXVObject>(nullptr, QX_RULE_VISUAL_TYPE);
}

// The body runs before the members are destroyed, so the address still names a live vector while
// the watches are told.
QXRuleObject::~QXRuleObject()
{
    // Whoever follows this object's position through GetLocalPosRef lets go of it now.
    QXPositionWatch::PositionGone(&m_vLocalPosition);
}

// Touches only this object's own fields, which lets the constructors call it before the visual
// exists. The visual is not told and the dealer is kept, so a later call would leave the visual
// with its former values.
void QXRuleObject::Reset()
{
    m_vWorldPosition = ORVVector3(0, 0, 0);
    m_vWorldRotation = ORVVector3(0, 0, 0);
    m_vWorldScale = ORVVector3(1, 1, 1);
    m_vLocalPosition = ORVVector3(0, 0, 0);
    m_vLocalRotation = ORVVector3(0, 0, 0);
    m_vLocalScale = ORVVector3(1, 1, 1);
    m_vPosition2 = ORVVector3(0, 0, 0);
    m_vRotation2 = ORVVector3(0, 0, 0);
    m_vScale2 = ORVVector3(1, 1, 1);
    m_nHideCount = 0;
    m_nDisableCount = 0;
    m_nPauseCount = 0;
    m_bValid = 1;
}

QXRuleObject* QXRuleObject::AsRuleObject(QXGameObj2* a_pNode)
{
    if (a_pNode == nullptr || !IsRuleTypeId(a_pNode->m_ID))
        return nullptr;
    return dynamic_cast<QXRuleObject*>(a_pNode);
}

template <class F>
void QXRuleObject::ForEachRuleChildFromTail(F&& a_Call)
{
    // The previous link is read after the call, so a_Call must leave the child alive and in the
    // list.
    for (QXGameObj2* pChild = m_pChildTail; pChild != nullptr; pChild = pChild->m_pPrevious) {
        if (QXRuleObject* pRule = AsRuleObject(pChild))
            a_Call(*pRule);
    }
}

void QXRuleObject::Process()
{
    // The countdowns come before the pause test, since a paused object returns below and would
    // otherwise never reach them.
    CountDownFrames(m_nHideCount);
    CountDownFrames(m_nPauseCount);
    CountDownFrames(m_nDisableCount);
    // This return ends only the base part. An override such as QXMover::Process has to test
    // IsPaused again.
    if (IsPaused())
        return;
    m_pVObject->ProcessTree();
}

void QXRuleObject::Render()
{
    if (IsHidden())
        return;
    m_pVObject->RenderTree();
}

void QXRuleObject::RenderTree()
{
    // The children, last to first, and then the object's own visual are rendered between lock and
    // unlock. The hidden test sits in Render, so hiding this object does not by itself hide its
    // children, and the unlock is still reached.
    m_pVObject->LockMatrix();
    QXGameObj2* pChild = m_pChildTail;
    while (pChild != nullptr) {
        // Taken before the call, so the walk does not depend on the child once it has rendered.
        QXGameObj2* pPrevious = pChild->m_pPrevious;
        pChild->RenderTree();
        pChild = pPrevious;
    }
    Render();
    m_pVObject->UnlockMatrix();
}

void QXRuleObject::Transform()
{
    m_vWorldPosition = m_vLocalPosition;
    m_vWorldRotation = m_vLocalRotation;
    m_vWorldScale = m_vLocalScale;
    // The parent's world values must already be up to date for this tick. Positions and rotations
    // add and scales multiply, each by component: local x 5 under a parent at 10 with scale 2
    // gives 15, not 20. A parent that is not a rule object adds nothing.
    if (const QXRuleObject* pParent = AsRuleObject(m_pParent)) {
        m_vWorldPosition += pParent->m_vWorldPosition;
        m_vWorldRotation += pParent->m_vWorldRotation;
        m_vWorldScale.x *= pParent->m_vWorldScale.x;
        m_vWorldScale.y *= pParent->m_vWorldScale.y;
        m_vWorldScale.z *= pParent->m_vWorldScale.z;
    }
    m_pVObject->TransformTree();
}

int QXRuleObject::OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg, QXMsgArg)
{
    ASSERT(a_pFrom != NULL);
    // The sender itself becomes the dealer and the arguments are ignored. 0 means the message was
    // taken, 1 that it was not.
    if (a_nCode != QX_MSG_SET_DEALER)
        return 1;
    m_pDealer = a_pFrom;
    return 0;
}

int QXRuleObject::SendToDealer(int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB)
{
    ASSERT(m_pDealer != NULL);
    return m_pDealer->OnReceive(this, a_nCode, a_nA, a_nB);
}

void QXRuleObject::SetHideTime(int32_t a_nFrames)
{
    // With m_bValid at 0 the count keeps its old value; the disable and pause setters follow the
    // same rule.
    if (m_bValid != 0)
        m_nHideCount = a_nFrames;
}

void QXRuleObject::SetDisableTime(int32_t a_nFrames)
{
    if (m_bValid != 0)
        m_nDisableCount = a_nFrames;
}

void QXRuleObject::SetPauseTime(int32_t a_nFrames)
{
    if (m_bValid != 0)
        m_nPauseCount = a_nFrames;
}

void QXRuleObject::SetHideTimeTree(int32_t a_nFrames)
{
    SetHideTime(a_nFrames);
    // Each child checks its own m_bValid, so an invalid parent still passes the time on. A child
    // that is not a rule object is skipped with everything below it.
    ForEachRuleChildFromTail([a_nFrames](QXRuleObject& child) { child.SetHideTimeTree(a_nFrames); });
}

void QXRuleObject::SetDisableTimeTree(int32_t a_nFrames)
{
    SetDisableTime(a_nFrames);
    ForEachRuleChildFromTail([a_nFrames](QXRuleObject& child) { child.SetDisableTimeTree(a_nFrames); });
}

void QXRuleObject::SetPauseTimeTree(int32_t a_nFrames)
{
    SetPauseTime(a_nFrames);
    ForEachRuleChildFromTail([a_nFrames](QXRuleObject& child) { child.SetPauseTimeTree(a_nFrames); });
}

void QXRuleObject::SetVisualScale(float a_fX, float a_fY, float a_fZ)
{
    ASSERT(m_pVObject != NULL);
    // Only the local value and the visual change here; m_vWorldScale keeps its old value until the
    // next Transform.
    m_vLocalScale = ORVVector3(a_fX, a_fY, a_fZ);
    m_pVObject->SetScale(a_fX, a_fY, a_fZ);
}

void QXRuleObject::SetVisualScaleVec(const ORVVector3& a_rV)
{
    ASSERT(m_pVObject != NULL);
    m_vLocalScale = a_rV;
    m_pVObject->SetScale(a_rV);
}

void QXRuleObject::SetVisualRotation(float a_fX, float a_fY, float a_fZ)
{
    ASSERT(m_pVObject != NULL);
    m_vLocalRotation = ORVVector3(a_fX, a_fY, a_fZ);
    m_pVObject->SetRotationZXY(a_fX, a_fY, a_fZ);
}

void QXRuleObject::SetVisualRotationVec(const ORVVector3& a_rV)
{
    ASSERT(m_pVObject != NULL);
    m_vLocalRotation = a_rV;
    m_pVObject->SetRotationZXY(a_rV);
}

void QXRuleObject::SetVisualPosition(float a_fX, float a_fY, float a_fZ)
{
    ASSERT(m_pVObject != NULL);
    m_vLocalPosition = ORVVector3(a_fX, a_fY, a_fZ);
    m_pVObject->SetPosition(a_fX, a_fY, a_fZ);
}

void QXRuleObject::SetVisualPositionVec(const ORVVector3& a_rV)
{
    ASSERT(m_pVObject != NULL);
    m_vLocalPosition = a_rV;
    m_pVObject->SetPosition(a_rV);
}

void QXRuleObject::SetVisualScale2(float a_fX, float a_fY, float a_fZ)
{
    ASSERT(m_pVObject != NULL);
    m_vScale2 = ORVVector3(a_fX, a_fY, a_fZ);
    m_pVObject->SetScale2(a_fX, a_fY, a_fZ);
}

void QXRuleObject::SetVisualScale2Vec(const ORVVector3& a_rV)
{
    ASSERT(m_pVObject != NULL);
    m_vScale2 = a_rV;
    m_pVObject->SetScale2(a_rV);
}

void QXRuleObject::SetVisualRotation2(float a_fX, float a_fY, float a_fZ)
{
    ASSERT(m_pVObject != NULL);
    m_vRotation2 = ORVVector3(a_fX, a_fY, a_fZ);
    m_pVObject->UpdateRotation2(a_fX, a_fY, a_fZ);
}

void QXRuleObject::SetVisualRotation2Vec(const ORVVector3& a_rV)
{
    ASSERT(m_pVObject != NULL);
    m_vRotation2 = a_rV;
    m_pVObject->SetRotation2(a_rV.x, a_rV.y, a_rV.z);
}

void QXRuleObject::SetVisualPosition2(float a_fX, float a_fY, float a_fZ)
{
    ASSERT(m_pVObject != NULL);
    m_vPosition2 = ORVVector3(a_fX, a_fY, a_fZ);
    m_pVObject->SetPosition2(a_fX, a_fY, a_fZ);
}

void QXRuleObject::SetVisualPosition2Vec(const ORVVector3& a_rV)
{
    ASSERT(m_pVObject != NULL);
    m_vPosition2 = a_rV;
    m_pVObject->SetPosition2(a_rV);
}

void QXRuleObject::MovePosition(float a_fX, float a_fY, float a_fZ)
{
    // The offset is added to the stored position and the visual gets the sum: from x 1, a move by
    // 2 sets 3.
    m_vLocalPosition += ORVVector3(a_fX, a_fY, a_fZ);
    ASSERT(m_pVObject != NULL);
    m_pVObject->SetPosition(m_vLocalPosition);
}

void QXRuleObject::MovePosition2(float a_fX, float a_fY, float a_fZ)
{
    // Transform does not read m_vPosition2, so this shifts the visual without changing the world
    // position that rule children build on.
    m_vPosition2 += ORVVector3(a_fX, a_fY, a_fZ);
    ASSERT(m_pVObject != NULL);
    m_pVObject->SetPosition2(m_vPosition2);
}

void QXRuleObject::RemoveVisual(int a_ID)
{
    // If FindChild gives null, the delete does nothing.
    delete m_pVObject->FindChild(a_ID);  // its destructor detaches it from the container
}

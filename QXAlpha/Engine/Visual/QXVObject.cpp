/*
 * Places an object in the scene and keeps its matrices balanced on the renderer's stack. Transform
 * derives world values and two matrices from the stored position, scale and rotation. RenderTree
 * holds the local matrix on the stack while the object and its children draw, so children inherit
 * it; the second matrix is pushed only around the object's own drawing. The setters ending in Tree
 * hand one value down through visual children.
 */
#include "QXAlpha/Engine/Visual/QXVObject.h"

#include "QXAlpha/Engine/Base/Countdown.h"

#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"

QXVObject::QXVObject(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pParent, int a_ID) : QXGameObj2(a_pParent, a_ID)
{
    // Init resets the position too, so it has to run before the position is stored.
    Init();
    m_vPosition = ORVVector3(a_fX, a_fY, a_fZ);
    TransformTree();
}

QXVObject::QXVObject(QXGameObj2* a_pParent, int a_ID) : QXVObject(0.0f, 0.0f, 0.0f, a_pParent, a_ID) {}

QXVObject::~QXVObject() = default;

void QXVObject::Init()
{
    m_vPosition = ORVVector3(0, 0, 0);
    m_vScale = ORVVector3(1, 1, 1);
    m_vRotation = ORVVector3(0, 0, 0);
    m_nRotationOrder = QXROT_ZXY;
    m_vRotation2 = ORVVector3(0, 0, 0);
    m_nRotationOrder2 = QXROT_ZXY;
    m_vWorldPosition = ORVVector3(0, 0, 0);
    m_vWorldScale = ORVVector3(1, 1, 1);
    m_vPosition2 = ORVVector3(0, 0, 0);
    m_vScale2 = ORVVector3(1, 1, 1);
    m_mLocal.SetIdentity();
    m_mSecond.SetIdentity();
    m_bMatrixPushed = 0;
    m_bMatrixLock = 0;
    m_nHideTime = 0;
    m_nDisableTime = 0;
    m_nPauseTime = 0;
    m_pOwner = nullptr;
}

// Gives null for a missing parent as well as for one that is not a visual object.
QXVObject* QXVObject::VisualParent() const
{
    return dynamic_cast<QXVObject*>(m_pParent);
}

template <class F>
void QXVObject::ForEachVisualChildFromTail(F&& a_Call)
{
    // The link is read after the call, so a_Call must not delete or unlink the child it is given.
    for (QXGameObj2* pChild = m_pChildTail; pChild != nullptr; pChild = pChild->m_pPrevious) {
        if (auto* pVisual = dynamic_cast<QXVObject*>(pChild))
            a_Call(*pVisual);
    }
}

void QXVObject::Process()
{
    CountDownFrames(m_nHideTime);
    CountDownFrames(m_nPauseTime);
    CountDownFrames(m_nDisableTime);
}

void QXVObject::Render()
{
    if (IsHidden())
        return;
    PushMatrix();
    PushMatrix2();
    PopMatrix2();
    PopMatrix();
}

void QXVObject::RenderTree()
{
    // Taken before Render, so a child that Render appends at the tail waits for the next pass.
    QXGameObj2* pChild = m_pChildTail;
    BeginRender();
    Render();
    while (pChild != nullptr) {
        // Saved first, so the walk survives a child that removes itself while drawing.
        QXGameObj2* pPrevious = pChild->m_pPrevious;
        pChild->RenderTree();
        pChild = pPrevious;
    }
    EndRender();
}

void QXVObject::Transform()
{
    // World position is a plain sum: a parent at x = 10 and a child at 5 give 15, whatever the
    // parent's scale or rotation. The parent's values must be current before its children are
    // transformed.
    m_vWorldPosition = m_vPosition;
    m_vWorldScale = m_vScale;
    // Only a visual parent has world values; under any other node this object starts a chain.
    if (const QXVObject* pParent = VisualParent()) {
        m_vWorldPosition += pParent->m_vWorldPosition;
        m_vWorldScale.x *= pParent->m_vWorldScale.x;
        m_vWorldScale.y *= pParent->m_vWorldScale.y;
        m_vWorldScale.z *= pParent->m_vWorldScale.z;
    }
    BuildMatrix();
    BuildMatrix2();
}

void QXVObject::MultRotation(ORVMatrix& a_rMatrix, const ORVVector3& a_rAngles, int32_t a_nOrder)
{
    // Axes 0, 1 and 2 are X, Y and Z, by order code.
    static const int kAxes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {2, 0, 1}, {1, 2, 0}, {2, 1, 0}};
    // An unknown order code leaves the matrix without rotation.
    if (a_nOrder < 0 || a_nOrder > 5)
        return;
    ORVMatrix mRotation;
    for (int nAxis : kAxes[a_nOrder]) {
        if (nAxis == 0)
            mRotation.SetRotateX(a_rAngles.x);
        else if (nAxis == 1)
            mRotation.SetRotateY(a_rAngles.y);
        else
            mRotation.SetRotateZ(a_rAngles.z);
        a_rMatrix *= mRotation;
    }
}

// Translation comes before scale here, so the object's scale does not stretch its own position.
void QXVObject::BuildMatrix()
{
    ORVMatrix mScale;
    m_mLocal.SetTranslate(m_vPosition.x, m_vPosition.y, m_vPosition.z);
    mScale.SetScale(m_vScale.x, m_vScale.y, m_vScale.z);
    m_mLocal *= mScale;
    MultRotation(m_mLocal, m_vRotation, m_nRotationOrder);
}

// Scale comes first here, so the second position is multiplied by the second scale: 5 at scale 2
// moves by 10.
void QXVObject::BuildMatrix2()
{
    ORVMatrix mTranslate;
    m_mSecond.SetScale(m_vScale2.x, m_vScale2.y, m_vScale2.z);
    mTranslate.SetTranslate(m_vPosition2.x, m_vPosition2.y, m_vPosition2.z);
    m_mSecond *= mTranslate;
    MultRotation(m_mSecond, m_vRotation2, m_nRotationOrder2);
}

void QXVObject::PushMatrix()
{
    // While BeginRender or LockMatrix holds the matrix, this and PopMatrix do nothing, so nested
    // pairs cannot apply it twice.
    if (IsMatrixPushed())
        return;
    gOrvel->orvMatrixMode(GL_MODELVIEW);
    gOrvel->orvPushMatrix();
    gOrvel->orvMultMatrixf(m_mLocal.m);
}

void QXVObject::PopMatrix()
{
    if (IsMatrixPushed())
        return;
    gOrvel->orvPopMatrix();
}

void QXVObject::PushMatrix2()
{
    gOrvel->orvMatrixMode(GL_MODELVIEW);
    gOrvel->orvPushMatrix();
    gOrvel->orvMultMatrixf(m_mSecond.m);
}

void QXVObject::PopMatrix2()
{
    gOrvel->orvPopMatrix();
}

void QXVObject::BeginRender()
{
    if (IsMatrixPushed())
        return;
    PushMatrix();
    // Set after the push, since PushMatrix would return at once if the flag were already up.
    m_bMatrixPushed = 1;
}

void QXVObject::EndRender()
{
    // Under a lock BeginRender pushed nothing, and the flag still at 0 leaves the lock's matrix in
    // place.
    if (m_bMatrixPushed != 1)
        return;
    // Cleared before the pop, or PopMatrix would return and leave the matrix on the stack.
    m_bMatrixPushed = 0;
    PopMatrix();
}

// Keeps the local matrix on the stack across calls until UnlockMatrix. During a render pass it
// takes no lock, and the matching unlock then does nothing.
void QXVObject::LockMatrix()
{
    if (IsMatrixPushed())
        return;
    PushMatrix();
    m_bMatrixLock = 1;
}

void QXVObject::UnlockMatrix()
{
    if (m_bMatrixLock != 1)
        return;
    m_bMatrixLock = 0;
    PopMatrix();
}

int QXVObject::SendToOwner(int a_nCode, int a_nA, int a_nB)
{
    if (m_pOwner == nullptr)
        return 0;
    return SendTo(m_pOwner, a_nCode, a_nA, a_nB);
}

// The walk stops at a child that is not visual, so visual objects below such a node keep their own
// count. The other Tree setters share this limit.
void QXVObject::SetHideTimeTree(int32_t a_nFrames)
{
    SetHideTime(a_nFrames);
    ForEachVisualChildFromTail([a_nFrames](QXVObject& child) { child.SetHideTimeTree(a_nFrames); });
}

void QXVObject::SetDisableTimeTree(int32_t a_nFrames)
{
    SetDisableTime(a_nFrames);
    ForEachVisualChildFromTail([a_nFrames](QXVObject& child) { child.SetDisableTimeTree(a_nFrames); });
}

void QXVObject::SetPauseTimeTree(int32_t a_nFrames)
{
    SetPauseTime(a_nFrames);
    ForEachVisualChildFromTail([a_nFrames](QXVObject& child) { child.SetPauseTimeTree(a_nFrames); });
}

// Changes the stored value only; m_mSecond follows when BuildMatrix2 next runs.
ORVVector3* QXVObject::SetPosition2(float a_fX, float a_fY, float a_fZ)
{
    m_vPosition2 = ORVVector3(a_fX, a_fY, a_fZ);
    return &m_vPosition2;
}

void QXVObject::SetRotation2(float a_fX, float a_fY, float a_fZ)
{
    // With an order code outside the six known ones the old angles stay.
    if (m_nRotationOrder2 >= QXROT_XYZ && m_nRotationOrder2 <= QXROT_ZYX)
        m_vRotation2 = ORVVector3(a_fX, a_fY, a_fZ);
}

ORVVector3* QXVObject::UpdateRotation2(float a_fX, float a_fY, float a_fZ)
{
    SetRotation2(a_fX, a_fY, a_fZ);
    return &m_vRotation2;
}

// Children do not inherit the second matrix, so each needs the value itself.
void QXVObject::SetPosition2Tree(float a_fX, float a_fY, float a_fZ)
{
    SetPosition2(a_fX, a_fY, a_fZ);
    ForEachVisualChildFromTail([=](QXVObject& child) { child.SetPosition2Tree(a_fX, a_fY, a_fZ); });
}

void QXVObject::SetScale2Tree(float a_fX, float a_fY, float a_fZ)
{
    SetScale2(a_fX, a_fY, a_fZ);
    ForEachVisualChildFromTail([=](QXVObject& child) { child.SetScale2Tree(a_fX, a_fY, a_fZ); });
}

void QXVObject::SetRotation2Tree(float a_fX, float a_fY, float a_fZ)
{
    SetRotation2(a_fX, a_fY, a_fZ);
    ForEachVisualChildFromTail([=](QXVObject& child) { child.SetRotation2Tree(a_fX, a_fY, a_fZ); });
}

void QXVObject::UpdateRotation2Tree(float a_fX, float a_fY, float a_fZ)
{
    UpdateRotation2(a_fX, a_fY, a_fZ);
    ForEachVisualChildFromTail([=](QXVObject& child) { child.UpdateRotation2Tree(a_fX, a_fY, a_fZ); });
}

void QXVObject::SetRotationOrderTree(int32_t a_nOrder)
{
    SetRotationOrder(a_nOrder);
    ForEachVisualChildFromTail([=](QXVObject& child) { child.SetRotationOrderTree(a_nOrder); });
}

void QXVObject::SetRotation2OrderTree(int32_t a_nOrder)
{
    SetRotation2Order(a_nOrder);
    ForEachVisualChildFromTail([=](QXVObject& child) { child.SetRotation2OrderTree(a_nOrder); });
}

QXVObjectScaled::QXVObjectScaled(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pParent, int a_ID)
    : QXVObject(a_fX, a_fY, a_fZ, a_pParent, a_ID)
{}

QXVObjectScaled::QXVObjectScaled(QXGameObj2* a_pParent, int a_ID) : QXVObject(a_pParent, a_ID) {}

// Scale before translation, so the position is scaled as well: x = 5 at scale 2 lands at 10. At
// construction scale is 1 and rotation 0, where this order and the base's give the same matrix.
void QXVObjectScaled::BuildMatrix()
{
    ORVMatrix mTranslate;
    m_mLocal.SetScale(m_vScale.x, m_vScale.y, m_vScale.z);
    mTranslate.SetTranslate(m_vPosition.x, m_vPosition.y, m_vPosition.z);
    m_mLocal *= mTranslate;
    MultRotation(m_mLocal, m_vRotation, m_nRotationOrder);
}

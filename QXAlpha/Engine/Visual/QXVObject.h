// The base of every visual object: a tree node with a local transform compiled into a local
// matrix (passed on to the children) and a second transform applied only around the object's own
// draw, world position and scale sums along the parent chain, three frame countdowns (hide, pause,
// disable), and the protocol by which a kind queues its draws under the right model-view matrix.
// A plain QXVObject draws nothing and serves as a grouping node.
//
// Countdowns: n > 0 for n more ticks, 0 off, -1 held until set again; nonzero counts as running.
// Setters never rebuild the matrices: the values take effect at the next Transform.
#pragma once

#include <cstdint>

#include "QXAlpha/Kernel/Base/QXGameObj2.h"
#include "orvel/Math/ORVMatrix.h"
#include "orvel/Math/ORVVector.h"

// Rotation orders: the three axis rotations multiplied left to right, so the last acts first on a
// vertex. Game-logic objects use 3.
enum QXRotationOrder : int32_t {
    QXROT_XYZ = 0,
    QXROT_XZY = 1,
    QXROT_YXZ = 2,
    QXROT_ZXY = 3,
    QXROT_YZX = 4,
    QXROT_ZYX = 5,
};

class QXVObject : public QXGameObj2 {
public:
    // Linked at the head of the parent's children; matrices built once at once.
    QXVObject(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pParent, int a_ID);
    QXVObject(QXGameObj2* a_pParent, int a_ID);
    ~QXVObject() override;

    void Process() override;
    // Unless hidden, the local and second matrices pushed and popped around nothing.
    void Render() override;
    // The local matrix pushed once, own Render, the children oldest first, the matrix popped.
    void RenderTree() override;
    void Transform() override;

    // T(position) x S(scale) x the rotations of the order.
    virtual void BuildMatrix();
    // S(scale2) x T(position2) x the rotations of order 2.
    virtual void BuildMatrix2();
    // Skipped while the local matrix is already pushed by RenderTree or locked by an owner.
    virtual void PushMatrix();
    virtual void PopMatrix();
    virtual void PushMatrix2();
    virtual void PopMatrix2();
    virtual void SetHideTime(int32_t a_nFrames) { m_nHideTime = a_nFrames; }
    virtual void SetDisableTime(int32_t a_nFrames) { m_nDisableTime = a_nFrames; }
    virtual void SetPauseTime(int32_t a_nFrames) { m_nPauseTime = a_nFrames; }
    // Own, then every visual child's.
    virtual void SetHideTimeTree(int32_t a_nFrames);
    virtual void SetDisableTimeTree(int32_t a_nFrames);
    virtual void SetPauseTimeTree(int32_t a_nFrames);
    virtual ORVVector3 GetPosition() { return m_vPosition; }
    virtual ORVVector3* GetPositionPtr() { return &m_vPosition; }
    virtual ORVVector3 GetRotation() { return m_vRotation; }
    virtual ORVVector3* GetRotationPtr() { return &m_vRotation; }
    virtual ORVVector3 GetScale() { return m_vScale; }
    virtual ORVVector3* GetScalePtr() { return &m_vScale; }

    void SetPosition(float a_fX, float a_fY, float a_fZ) { m_vPosition = ORVVector3(a_fX, a_fY, a_fZ); }
    void SetPosition(const ORVVector3& a_rV) { m_vPosition = a_rV; }
    void Move(float a_fX, float a_fY, float a_fZ) { m_vPosition += ORVVector3(a_fX, a_fY, a_fZ); }
    void SetRotation(float a_fX, float a_fY, float a_fZ)
    {
        SetAngles(m_vRotation, m_nRotationOrder, a_fX, a_fY, a_fZ, QXROT_XYZ);
    }
    void SetRotationZXY(float a_fX, float a_fY, float a_fZ)
    {
        SetAngles(m_vRotation, m_nRotationOrder, a_fX, a_fY, a_fZ, QXROT_ZXY);
    }
    void SetRotationZXY(const ORVVector3& a_rV) { SetRotationZXY(a_rV.x, a_rV.y, a_rV.z); }
    void SetRotationZYX(float a_fX, float a_fY, float a_fZ)
    {
        SetAngles(m_vRotation, m_nRotationOrder, a_fX, a_fY, a_fZ, QXROT_ZYX);
    }
    void SetScale(float a_fX, float a_fY, float a_fZ) { m_vScale = ORVVector3(a_fX, a_fY, a_fZ); }
    void SetScale(const ORVVector3& a_rV) { m_vScale = a_rV; }
    void SetRotationOrder(int32_t a_nOrder) { m_nRotationOrder = a_nOrder; }

    ORVVector3* SetPosition2(float a_fX, float a_fY, float a_fZ);
    void SetPosition2(const ORVVector3& a_rV) { m_vPosition2 = a_rV; }
    void SetScale2(float a_fX, float a_fY, float a_fZ) { m_vScale2 = ORVVector3(a_fX, a_fY, a_fZ); }
    void SetScale2(const ORVVector3& a_rV) { m_vScale2 = a_rV; }
    // Keep rotation order 2; with an order outside 0 to 5 nothing is stored.
    void SetRotation2(float a_fX, float a_fY, float a_fZ);
    ORVVector3* UpdateRotation2(float a_fX, float a_fY, float a_fZ);
    void SetRotation2ZXY(float a_fX, float a_fY, float a_fZ)
    {
        SetAngles(m_vRotation2, m_nRotationOrder2, a_fX, a_fY, a_fZ, QXROT_ZXY);
    }
    void SetRotation2Order(int32_t a_nOrder) { m_nRotationOrder2 = a_nOrder; }

    // The setter on this object, then on every visual child from the oldest to the newest.
    void SetPosition2Tree(float a_fX, float a_fY, float a_fZ);
    void SetPosition2Tree(const ORVVector3& a_rV) { SetPosition2Tree(a_rV.x, a_rV.y, a_rV.z); }
    void SetScale2Tree(float a_fX, float a_fY, float a_fZ);
    void SetScale2Tree(const ORVVector3& a_rV) { SetScale2Tree(a_rV.x, a_rV.y, a_rV.z); }
    void SetRotation2Tree(float a_fX, float a_fY, float a_fZ);
    void UpdateRotation2Tree(float a_fX, float a_fY, float a_fZ);
    void SetRotationOrderTree(int32_t a_nOrder);
    void SetRotation2OrderTree(int32_t a_nOrder);

    int32_t IsHidden() const { return m_nHideTime != 0 || m_nDisableTime != 0; }
    int32_t IsPaused() const { return m_nPauseTime != 0 || m_nDisableTime != 0; }
    int32_t IsDisabled() const { return m_nDisableTime != 0; }
    int32_t IsMatrixPushed() const { return m_bMatrixPushed == 1 || m_bMatrixLock == 1; }
    void BeginRender();
    void EndRender();
    // An owner that draws its own children in this object's space holds the local matrix with these.
    void LockMatrix();
    void UnlockMatrix();
    void SetOwner(QXGameObj2* a_pOwner) { m_pOwner = a_pOwner; }
    // The owner's OnReceive with this object as sender; 0 without owner.
    int SendToOwner(int a_nCode, int a_nA, int a_nB);

    const ORVMatrix& GetMatrix() const { return m_mLocal; }
    const ORVMatrix& GetMatrix2() const { return m_mSecond; }
    const ORVVector3& GetWorldPosition() const { return m_vWorldPosition; }
    const ORVVector3& GetWorldScale() const { return m_vWorldScale; }
    int32_t GetRotationOrder() const { return m_nRotationOrder; }
    int32_t GetRotation2Order() const { return m_nRotationOrder2; }
    ORVVector3 GetRotation2() const { return m_vRotation2; }
    ORVVector3 GetScale2() const { return m_vScale2; }
    int32_t GetHideTime() const { return m_nHideTime; }
    int32_t GetDisableTime() const { return m_nDisableTime; }
    int32_t GetPauseTime() const { return m_nPauseTime; }

protected:
    // a_rMatrix *= the three rotations of the order; nothing for an order outside 0 to 5.
    static void MultRotation(ORVMatrix& a_rMatrix, const ORVVector3& a_rAngles, int32_t a_nOrder);
    static void SetAngles(ORVVector3& a_rAngles, int32_t& a_rOrder, float a_fX, float a_fY, float a_fZ,
                          int32_t a_nOrder)
    {
        a_rAngles = ORVVector3(a_fX, a_fY, a_fZ);
        a_rOrder = a_nOrder;
    }
    // The parent when it is a visual object, else null.
    QXVObject* VisualParent() const;
    // Calls a_Call on every visual child from the tail of the child list to its head.
    template <class F>
    void ForEachVisualChildFromTail(F&& a_Call);

    QXGameObj2* m_pOwner;
    ORVVector3 m_vPosition;
    ORVVector3 m_vRotation;
    int32_t m_nRotationOrder;
    ORVVector3 m_vScale;
    ORVMatrix m_mLocal;
    ORVVector3 m_vPosition2;
    ORVVector3 m_vRotation2;
    int32_t m_nRotationOrder2;
    ORVVector3 m_vScale2;
    ORVMatrix m_mSecond;
    ORVVector3 m_vWorldPosition;
    ORVVector3 m_vWorldScale;
    int32_t m_bMatrixPushed;
    int32_t m_bMatrixLock;
    int32_t m_nHideTime;
    int32_t m_nDisableTime;
    int32_t m_nPauseTime;

private:
    void Init();
};

// A visual object whose local matrix scales first: S(scale) x T(position) x rotations, so the scale
// scales the position too. The container of every UI frame.
class QXVObjectScaled : public QXVObject {
public:
    QXVObjectScaled(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pParent, int a_ID);
    QXVObjectScaled(QXGameObj2* a_pParent, int a_ID);

    void BuildMatrix() override;
};

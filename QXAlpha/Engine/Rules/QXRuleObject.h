// The base of every game-logic object (frames, windows, movers, actors, characters, levels). It adds
// to the tree node a dealer that receives its messages, a logical transform combined with a rule-object
// parent's, three frame countdowns, and one owned visual container that draws it. The logical transform
// (read by game logic: camera, collisions, event commands) is kept apart from the container's matrices
// (used for drawing); only the visual setters write both.
//
// Countdowns: n > 0 for n more ticks, 0 off, -1 held until set again; nonzero counts as running.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "QXAlpha/Kernel/Base/QXGameObj2.h"
#include "orvel/Math/ORVVector.h"

// Type ids 17 to 319 are those of rule objects: only such a parent is combined with, and only such
// children are reached by the subtree countdowns.
constexpr int QX_RULE_TYPE_FIRST = 17;
constexpr int QX_RULE_TYPE_LAST = 319;
// The type id of a rule object's visual container.
constexpr int QX_RULE_VISUAL_TYPE = 323;
// The message by which a dealer makes itself the receiver of a rule object's messages.
constexpr int QX_MSG_SET_DEALER = 81;

class QXVObs2Obj;

// Where a map or a script puts a sprite under a rule object: ten 32-bit words, passed by value.
struct QXSpritePlacement {
    int32_t nTypeID;  // of the new visual object
    int32_t nKind;    // 335: a camera-facing sprite; any other places nothing
    int32_t nFileID;  // sprite set
    int32_t nAct;
    float fOffset[3];    // added to the sprite's position
    float fRotation[3];  // angles, rotation order X, Y, Z
};
static_assert(sizeof(QXSpritePlacement) == 40);

class QXRuleObject : public QXGameObj2 {
public:
    // The container is a plain visual object without a parent.
    QXRuleObject(QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);
    QXRuleObject(QXGameObj2* a_pParent, int a_ID);
    // a_nForm 0: a scale-first container (frames); 1: a plain one.
    QXRuleObject(int a_nForm, QXGameObj2* a_pParent, int a_ID);
    ~QXRuleObject() override;

    // Countdowns, then the container's ProcessTree unless paused.
    void Process() override;
    // The container's RenderTree unless hidden.
    void Render() override;
    // The container's matrix held, the children oldest first, own Render, the matrix released: a
    // child's container draws in the space of this one's.
    void RenderTree() override;
    // World values from the local ones and a rule-object parent's (offset not turned by its rotation).
    void Transform() override;
    // Message 81 makes the sender the dealer (answer 0); any other answers 1.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;

    // Each acts only while the object is valid.
    virtual void SetHideTime(int32_t a_nFrames);
    virtual void SetDisableTime(int32_t a_nFrames);
    virtual void SetPauseTime(int32_t a_nFrames);
    // Own setter, then every rule-object child's, from the tail of the child list.
    virtual void SetHideTimeTree(int32_t a_nFrames);
    virtual void SetDisableTimeTree(int32_t a_nFrames);
    virtual void SetPauseTimeTree(int32_t a_nFrames);

    // Each keeps a copy and forwards it to the container; the world values follow at the next
    // Transform. The first rotation always goes in order Z, X, Y; the second keeps the container's order.
    virtual void SetVisualScale(float a_fX, float a_fY, float a_fZ);
    virtual void SetVisualScaleVec(const ORVVector3& a_rV);
    virtual void SetVisualRotation(float a_fX, float a_fY, float a_fZ);
    virtual void SetVisualRotationVec(const ORVVector3& a_rV);
    virtual void SetVisualPosition(float a_fX, float a_fY, float a_fZ);
    virtual void SetVisualPositionVec(const ORVVector3& a_rV);
    virtual void SetVisualScale2(float a_fX, float a_fY, float a_fZ);
    virtual void SetVisualScale2Vec(const ORVVector3& a_rV);
    virtual void SetVisualRotation2(float a_fX, float a_fY, float a_fZ);
    virtual void SetVisualRotation2Vec(const ORVVector3& a_rV);
    virtual void SetVisualPosition2(float a_fX, float a_fY, float a_fZ);
    virtual void SetVisualPosition2Vec(const ORVVector3& a_rV);

    void Reset();
    int32_t IsHidden() const { return m_nDisableCount != 0 || m_nHideCount != 0; }
    int32_t IsPaused() const { return m_nDisableCount != 0 || m_nPauseCount != 0; }
    int32_t IsDisabled() const { return m_nDisableCount != 0; }
    int32_t IsValid() const { return m_bValid; }
    void SetValid() { m_bValid = 1; }

    // The dealer's OnReceive with this object as sender.
    int SendToDealer(int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB);
    QXGameObj2* GetDealer() const { return m_pDealer; }

    // Followed by the camera manager's look requests and event cameras: valid while the object lives.
    ORVVector3* GetLocalPosRef() { return &m_vLocalPosition; }
    ORVVector3 GetWorldPos() const { return m_vWorldPosition; }
    ORVVector3 GetWorldRotation() const { return m_vWorldRotation; }
    ORVVector3 GetWorldScale() const { return m_vWorldScale; }
    ORVVector3 GetVisualPosition() const { return m_vLocalPosition; }
    ORVVector3 GetVisualRotation() const { return m_vLocalRotation; }
    ORVVector3 GetScale() const { return m_vLocalScale; }
    ORVVector3 GetPosition2() const { return m_vPosition2; }
    ORVVector3 GetRotation2() const { return m_vRotation2; }
    ORVVector3 GetScale2() const { return m_vScale2; }
    int32_t GetHideTime() const { return m_nHideCount; }
    int32_t GetDisableTime() const { return m_nDisableCount; }
    int32_t GetPauseTime() const { return m_nPauseCount; }
    QXVObject* GetVObject() const { return m_pVObject.get(); }

    void MovePosition(float a_fX, float a_fY, float a_fZ);
    void MovePosition2(float a_fX, float a_fY, float a_fZ);
    // Deletes the newest direct child of the container with that type id, if any.
    void RemoveVisual(int a_ID);
    // Kind 335 places a camera-facing sprite of the set and act under the container (offset added
    // to its position, rotation in order X, Y, Z, matrices built at once) and returns it; any
    // other kind places nothing (null).
    QXVObs2Obj* AddSprite(QXSpritePlacement a_Placement);

    static bool IsRuleTypeId(int a_ID) { return a_ID >= QX_RULE_TYPE_FIRST && a_ID <= QX_RULE_TYPE_LAST; }

protected:
    // The node as a rule object when its type id says it is one (and it is), else null.
    static QXRuleObject* AsRuleObject(QXGameObj2* a_pNode);

    QXGameObj2* m_pDealer;  // not owned
    ORVVector3 m_vWorldPosition;
    ORVVector3 m_vWorldRotation;
    ORVVector3 m_vWorldScale;
    ORVVector3 m_vLocalPosition;
    ORVVector3 m_vLocalRotation;
    ORVVector3 m_vLocalScale;
    ORVVector3 m_vPosition2;
    ORVVector3 m_vRotation2;
    ORVVector3 m_vScale2;
    int32_t m_nHideCount;
    int32_t m_nDisableCount;
    int32_t m_nPauseCount;
    int32_t m_bValid;
    std::unique_ptr<QXVObject> m_pVObject;

private:
    template <class F>
    void ForEachRuleChildFromTail(F&& a_Call);
};

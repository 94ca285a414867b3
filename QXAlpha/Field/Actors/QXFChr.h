// A person on a field map: the player's party leader or a character the field places. An actor that
// carries its character record, a 3-D model in its current costume with a shadow, one action that
// picks and sequences the model's motions, and a physics step that moves it against the level
// through the dealer's sweeps, lifting it over steps up to 15 units high. Every change of its
// location splashes the field's water.
//
// The battle character derives from it and keeps its step, turns, facing and the order of its
// virtual operations, which continue the actor's.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Engine/Actors/QXActorObj.h"
#include "QXAlpha/Field/Actors/QXFChrAction.h"
#include "orvel/Math/ORVVector.h"

class QXVObs3Obj;

constexpr int QXOID_FCHR = 23;
// Acts every character model has.
constexpr int32_t QX_ACT_STAND = 100;
constexpr int32_t QX_ACT_WALK = 101;
constexpr int32_t QX_ACT_RUN = 102;

class QXFChr : public QXActorObj {
public:
    // The model of the costume starts with act 100.
    QXFChr(QXGameObj2* a_pDealer, int32_t a_nActorID, int32_t a_nChrID, int32_t a_nCostume, QXGameObj2* a_pParent,
           int a_ID);
    QXFChr(QXGameObj2* a_pDealer, int32_t a_nActorID, int32_t a_nChrID, int32_t a_nCostume, int32_t a_nFirstAct,
           QXGameObj2* a_pParent, int a_ID);
    ~QXFChr() override;

    // The actor's Process (with the step), then the action unless paused.
    void Process() override;
    // The actor's Transform, then OnMoved.
    void Transform() override;
    // A footstep event of the model goes to the field dealer, played under the model that sent it.
    // No message is consumed here.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;
    // The character's step in the actor's step slot.
    void PhysicsStep() override { Step(); }
    // The actor's turns and probe points, as the character has them.
    void MoveBackward() override { TurnAround(); }
    void TurnPlus() override { TurnLeft(); }
    void TurnMinus() override { TurnRight(); }
    int32_t GetProbePoints(ORVVector3* a_pPoints, int32_t a_nCapacity) override
    {
        return QueryModel(a_pPoints, a_nCapacity);
    }

    // The impulse along the facing at the move speed, and the action becomes run. Set, not added.
    void MoveForward() override;
    // Sets the heading and turns the velocity with it, so it keeps its direction relative to the
    // character.
    void SetFacing(float a_fZ) override;

    // Plays the act, first changing the costume (which replaces the model) when a_nCostume is
    // neither -1 nor the current one.
    virtual void PlayMotion(int32_t a_nAct, int32_t a_nCostume);
    virtual void PlayMotion2(int32_t a_nAct, int32_t a_nCostume);
    // The handler of the action's kind; run once a tick.
    virtual void ProcessAction();
    virtual void ActStand();
    virtual void ActRun();
    virtual void ActWalk();
    virtual void ActPlayThen();
    virtual void ActPlay();
    // Turns toward a direction seen from above; a vertical or zero direction leaves the heading.
    virtual void FaceToward(float a_fDX, float a_fDY, float a_fDZ);
    virtual void JumpUp();
    virtual void PushForward();
    // No impulse, no velocity, and the action becomes stand.
    virtual void Stop();
    // Splashes the water when the location differs from the last one seen here.
    virtual void OnMoved();

    // Lift, the horizontal moves, drop, the vertical move, each through the dealer's sweeps.
    void Step();
    // Half a turn; the velocity keeps its direction and the tree is not transformed.
    void TurnAround();
    // 0.15 radians either way; the velocity turns with the character.
    void TurnLeft();
    void TurnRight();
    // The model's eight box corners into a_pPoints (at most a_nCapacity); their number.
    int32_t QueryModel(ORVVector3* a_pPoints, int32_t a_nCapacity);

    // Copies the record; the action starts over.
    void SetAction(const QXFChrAction& a_rAction);
    // The action field by field (costume before motion in both pairs), starting at the current
    // location; the action starts over.
    void SetActionParams(int32_t a_nKind, int32_t a_nCostume, int32_t a_nMotion, int32_t a_nLoop,
                         int32_t a_nNextCostume, int32_t a_nNextMotion, const ORVVector3& a_rTarget);
    void ClearAction() { m_Action.nKind = QXFCA_NONE; }
    int32_t GetActionKind() const { return m_Action.nKind; }
    const QXFChrAction& GetAction() const { return m_Action; }
    int32_t GetActionTick() const { return m_nActionTick; }
    // The factor of MoveForward.
    float GetMoveSpeed() const { return 0.75f; }
    // (0, 0, h) by the record's height class: how high the character's head is. A class outside 0
    // to 7 ends the game.
    ORVVector3 GetHeightOffset() const;
    ORVVector3 GetDirection() const { return m_vFacing; }
    QXVObs3Obj* GetModel() const { return m_pVChr.get(); }
    QXVObs3Obj* GetShadow() const { return m_pShadow; }
    const QXChrParam& GetChrParam() const { return m_ChrParam; }
    int32_t GetActorID() const { return m_nActorID; }
    int32_t GetChrID() const { return m_nChrID; }
    int32_t GetCostume() const { return m_nCostume; }

protected:
    // The model of the current costume under the visual container, owned by the character and
    // sending it its act events, with the head's height as its screen point.
    void CreateModel(int32_t a_nAct);

    QXChrParam m_ChrParam;
    std::unique_ptr<QXVObs3Obj> m_pVChr;  // a child of the visual container
    QXVObs3Obj* m_pShadow = nullptr;      // a child of the visual container, which owns it
    int32_t m_nActionTick;                // 0: the action's handler has not started its motion yet
    QXFChrAction m_Action;
    int32_t m_nActorID;  // the dealer finds the character by it
    int32_t m_nChrID;
    int32_t m_nCostume;
    ORVVector3 m_vLastLocation;
};

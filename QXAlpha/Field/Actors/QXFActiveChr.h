// A wandering character (a townsperson): it strolls at random around its home point, stops and turns
// to the player when spoken to, and walks away afterwards. Its model and position are driven here,
// not by an actor's physics: a time mover carries it toward each goal.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Field/Actors/QXFActiveObj.h"
#include "orvel/Math/ORVVector.h"

class QXVObs3Obj;
class QXTimeMover;

class QXFActiveChr : public QXFActiveObjBase {
public:
    // The model starts standing (act 100); the character strolls once placed.
    QXFActiveChr(int32_t a_nObjID, int32_t a_nModel, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);
    ~QXFActiveChr() override;

    // The strolling step: resting at act 100 with a chance of 1 in 40 a tick to set off toward a
    // random point within the radius of home (x and y each), walking with act 101 while the mover
    // runs. While stopped the mover's goal follows the character.
    void Process() override;

    // Home, stroll radius and rotation (order Z, X, Y); the character stands at home with a mover
    // at rest there.
    void Place(float a_fRadius, float a_fX, float a_fY, float a_fZ, float a_fRX, float a_fRY, float a_fRZ);
    // Stops strolling and plays the act; the act it plays already goes on unless it has run to its
    // end, and act 100 is never restarted while it plays.
    void StopAndPlay(int32_t a_nAct);
    void Resume() { m_bWander = 1; }
    // Half a turn, then one radius along the new heading, strolling on afterwards.
    void TurnAway();
    // 1 while the walk of TurnAway goes on (not stopped since).
    int32_t IsWalkingOff() const { return m_bWalkingOff; }
    // Turns to face the point seen from above; a point straight above or below leaves the heading.
    void FaceToward(float a_fX, float a_fY, float a_fZ);

    QXVObs3Obj* GetModel() const { return m_pVChr.get(); }
    QXTimeMover* GetMover() const { return m_pMover.get(); }
    ORVVector3 GetHome() const { return m_vHome; }
    float GetRadius() const { return m_fRadius; }
    int32_t IsWandering() const { return m_bWander; }

protected:
    // Heads for the goal at walking speed.
    void WalkTo(const ORVVector3& a_rGoal);

    std::unique_ptr<QXVObs3Obj> m_pVChr;    // a child of the visual container
    std::unique_ptr<QXTimeMover> m_pMover;  // outside the game-object tree, advanced here
    ORVVector3 m_vHome;
    ORVVector3 m_vRotation;
    float m_fRadius;
    int32_t m_bWander;
    int32_t m_bWalkingOff = 0;
};

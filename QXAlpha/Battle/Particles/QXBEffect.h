// The battle's particles: small flying actors that show a sprite or a model for a randomised life and
// then play a destruction sprite or model once. Each takes its look and its numbers from a row of
// the particle table; it flies under its own velocity and gravity through the controller's sweep.
// Particles are made in bursts by effect scripts (which wait for them and delete them) and by the
// controller's hit reactions (whose particles delete themselves once done).
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Actors/QXActorObj.h"
#include "orvel/Math/ORVVector.h"

struct QXParticleData;
class QXVObject;

constexpr int QXOID_BEFFECT = 34;

// The words of a particle row by their offsets in the row (the id is word 0).
struct QXParticleInfo {
    // The row's fields; the floats are stored as their bits.
    explicit QXParticleInfo(const QXParticleData& a_rRow);
    // Spreads are never negative.
    void CheckSpreads() const;
    // An offset within the spreads: one draw of the game's generator for each axis with a spread,
    // in the order x, y, z (see QXParticleJitter).
    ORVVector3 DrawSpread() const;

    int32_t nCreationType, nCreationID, nCreationAct;
    int32_t nDestructionType, nDestructionID, nDestructionAct;
    int32_t nLife, nLifeRange;
    int32_t nSpeed, nSpeedRange;
    float fTimeStep;
    int32_t nTimeStepRange;
    float fBounce;
    int32_t nBounceRange;
    int32_t nDistanceX, nDistanceY, nDistanceZ;
};

// A base value spread by a range: the base when the range is below 1, else base + base * k with
// k = (draw % range) / 100 in whole numbers.
int32_t QXRandomizeInt(int32_t a_nBase, int32_t a_nRange, int32_t a_nDraw);
float QXRandomizeFloat(float a_fBase, int32_t a_nRange, int32_t a_nDraw);
// The jitter of an axis with spread s: draw % (2 s) - s (-s to s - 1), 0 for a spread of 0.
int32_t QXParticleJitter(int32_t a_nSpread, int32_t a_nDraw);

// The controller's burst of a_nCount particles of the row about a_rAt, each thrown in a random
// direction and deleting itself once done; a row whose speed is not above 0 throws none.
void QXEmitParticleBurst(int32_t a_nParticle, int32_t a_nCount, const ORVVector3& a_rAt, QXGameObj2* a_pDealer,
                         QXGameObj2* a_pLevel);

// The actor a particle is: its physics step as it is, and an impulse a burst can add to.
class QXBEffectBase : public QXActorObj {
public:
    QXBEffectBase(QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);
    ~QXBEffectBase() override;

    void AddImpulse(const ORVVector3& a_rImpulse) { m_vImpulse += a_rImpulse; }
    ORVVector3 GetImpulse() const { return m_vImpulse; }
    float GetTimeStep() const { return m_fTimeStep; }
    float GetBounce() const { return m_fBounce; }
};

class QXBEffect : public QXBEffectBase {
public:
    // A particle of the row under the parent (the battle level), its looks built and its numbers
    // drawn. A look type other than 0 (sprite) and 1 (model) is a critical error.
    QXBEffect(const QXParticleData& a_rRow, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);
    ~QXBEffect() override;

    // Flies for its life, then shows its destruction look until it has played once; no longer alive
    // after that (deleting itself when it is to).
    void Process() override;
    // Nothing while hidden; else its look inside a pushed matrix.
    void Render() override;

    int32_t IsAlive() const { return m_bAlive; }
    int32_t GetSpeed() const { return m_nSpeed; }
    int32_t GetLife() const { return m_nLife; }
    int32_t GetTick() const { return m_nTick; }
    int32_t GetState() const { return m_nState; }
    void SetLife(int32_t a_nLife) { m_nLife = a_nLife; }
    void SetSpeed(int32_t a_nSpeed) { m_nSpeed = a_nSpeed; }
    void SetAlive(int32_t a_bAlive) { m_bAlive = a_bAlive; }
    void SetAutoDelete(int32_t a_bAutoDelete) { m_bAutoDelete = a_bAutoDelete; }
    QXVObject* GetCreationObj() const { return m_pCreationObj; }
    QXVObject* GetDestructionObj() const { return m_pDestructionObj; }

private:
    // The destruction look has played its one time.
    int32_t IsDestructionDone() const;

    int32_t m_nLife = 0;
    int32_t m_nTick = 0;
    int32_t m_bAlive = 1;
    int32_t m_bAutoDelete = 0;
    int32_t m_nSpeed = 0;
    int32_t m_nState = 0;
    int32_t m_nCreationType = 0;
    int32_t m_nDestructionType = 0;
    QXVObject* m_pCreationObj = nullptr;     // children of the visual container, deleted here
    QXVObject* m_pDestructionObj = nullptr;  // null when the row has none
};

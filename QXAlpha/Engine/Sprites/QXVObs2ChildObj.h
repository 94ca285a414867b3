// A camera-facing sprite spawned by a camera-facing sprite's act event (type id 336). It ends
// itself after one run of its own act when its keep flag is 0, and as soon as its parent's sprite
// leaves the act that spawned it (parent act -1 follows none); code 0 ends it at once.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Sprites/QXVObs2Obj.h"
#include "orvel/Math/ORVVector.h"

class QXVObs2ChildObj : public QXVObs2Obj {
public:
    // Following the act a_nParentAct of its parent, a camera-facing sprite that plays an act
    // (asserts "pParent" and "pParent->m_pObs2->m_ActID != -1"). Placed and run for one tick, so
    // that its first frame is ready before the parent draws.
    QXVObs2ChildObj(int32_t a_nFileID, int32_t a_nAct, int16_t a_nParentAct, const ORVVector3& a_rPos, int32_t a_bKeep,
                    QXGameObj2* a_pParent, int a_ID);
    // Following no act; no conditions on the parent.
    QXVObs2ChildObj(int32_t a_nFileID, int32_t a_nAct, float a_fX, float a_fY, float a_fZ, int32_t a_bKeep,
                    QXGameObj2* a_pParent, int a_ID);

    // The sprite's tick; then it may delete itself.
    void Process() override;
    // Code 0 deletes it; the answer is 0 for every code.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;

    int16_t GetParentAct() const { return m_nParentAct; }
    int32_t GetKeep() const { return m_bKeep; }

private:
    void Place(const ORVVector3& a_rPos);

    int16_t m_nParentAct;
    int32_t m_bKeep;
    bool m_bBuilt = false;  // no ending itself from inside its constructor
};

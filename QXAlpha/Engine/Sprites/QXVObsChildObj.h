// A flat sprite spawned by a flat sprite's act event (type id 334). It ends itself after one run of
// its own act when its keep flag is 0, and as soon as its parent's sprite leaves the act that
// spawned it (parent act -1 follows none); code 0 ends it at once.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Sprites/QXVObsObj.h"

class QXVObsChildObj : public QXVObsObj {
public:
    // Placed at (x, y, z) and run for one tick, so that its first frame is ready before the parent
    // draws.
    QXVObsChildObj(int32_t a_nFileID, int32_t a_nAct, float a_fX, float a_fY, float a_fZ, int32_t a_bKeep,
                   int16_t a_nParentAct, QXGameObj2* a_pParent, int a_ID);

    // The sprite's tick; then it may delete itself.
    void Process() override;
    // Code 0 deletes it; the answer is 0 for every code.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;

    int16_t GetParentAct() const { return m_nParentAct; }
    int32_t GetKeep() const { return m_bKeep; }

private:
    int16_t m_nParentAct;
    int32_t m_bKeep;
    bool m_bBuilt = false;  // no ending itself from inside its constructor
};

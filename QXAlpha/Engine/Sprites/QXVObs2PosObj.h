// A camera-facing sprite placed by its creator that plays its act a set number of times (type id
// 337, the battle's effects): once the plays are used up it stops where it is for good and reports
// itself finished; its owner deletes it. A play count of 0 never stops.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Sprites/QXVObs2Obj.h"

class QXVObs2PosObj : public QXVObs2Obj {
public:
    // Placed at (x, y, z) and run for one tick, so that its first frame is ready before it is drawn.
    QXVObs2PosObj(int32_t a_nFileID, int32_t a_nAct, int32_t a_nLoops, float a_fX, float a_fY, float a_fZ,
                  QXGameObj2* a_pParent, int a_ID);

    // The sprite's tick; a play ends when the frame counter - 1 reaches the act's last tick.
    void Process() override;
    int32_t IsFinished() const { return m_bDone; }
    int32_t GetLoopsLeft() const { return m_nLoops; }

private:
    int32_t m_nLoops;
    int32_t m_bDone = 0;
};

/*
 * Counts the plays of a camera-facing sprite's act and halts it after the last.
 */
#include "QXAlpha/Engine/Sprites/QXVObs2PosObj.h"

QXVObs2PosObj::QXVObs2PosObj(int32_t a_nFileID, int32_t a_nAct, int32_t a_nLoops, float a_fX, float a_fY, float a_fZ,
                             QXGameObj2* a_pParent, int a_ID)
    : QXVObs2Obj(a_nFileID, a_nAct, a_pParent, a_ID), m_nLoops(a_nLoops)
{
    SetPosition(a_fX, a_fY, a_fZ);
    ProcessTree();
    TransformTree();
}

void QXVObs2PosObj::Process()
{
    QXVObs2Obj::Process();
    // With a last tick of 9, a play ends at frame count 10.
    if (m_nLoops > 0 && m_nFrameCount - 1 >= m_pObs2->GetActLength()) {
        m_nFrameCount = 0;
        --m_nLoops;
        if (m_nLoops <= 0) {
            m_bDone = 1;
            // A pause of -1 is never counted down.
            m_pObs2->SetPauseTime(-1);
        }
    }
}

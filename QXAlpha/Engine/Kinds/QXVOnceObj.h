// The one-shot form of a sound kind: it starts in its constructor and deletes itself once it has
// no channel (none was free, or it was stopped) or has finished, or when code 0 reaches it. The
// tree's processing takes the next sibling before processing a child, so deleting itself from
// Process is safe.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Kernel/Base/QXGameObj2.h"

template <class Kind>
class QXVOnceObj : public Kind {
public:
    QXVOnceObj(int32_t a_nID, int32_t a_nLoop, int16_t a_nAct, QXGameObj2* a_pParent, int a_ID)
        : Kind(a_nID, a_nLoop, a_pParent, a_ID), m_nAct(a_nAct)
    {
        this->Play();
    }

    void Process() override
    {
        Kind::Process();
        if (IsDone())
            delete this;
    }
    int OnReceive(QXGameObj2* /*a_pFrom*/, int a_nCode, QXMsgArg /*a_nA*/, QXMsgArg /*a_nB*/) override
    {
        if (a_nCode == 0)
            delete this;
        return 0;
    }

    int16_t GetAct() const { return m_nAct; }

protected:
    bool IsDone() const
    {
        const int32_t nState = this->GetPlayState();
        return nState == QXSND_IDLE || nState == QXSND_FINISHED;
    }

    int16_t m_nAct;  // -1: follows no act
};

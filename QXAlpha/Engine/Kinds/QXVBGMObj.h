// The music kind: a music record of the object manager played as MP3 on a 2-D sample channel of
// its own, at the user's music volume; and its one-shot form.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Kinds/QXVOnceObj.h"
#include "QXAlpha/Engine/Kinds/QXVSampleObj.h"
#include "QXAlpha/Engine/Objects/QXObjHolder.h"

class QXVBGMObj : public QXVSampleObj {
public:
    // Takes music a_nID from g_pOM (asserts "m_pBGMObj != NULL"). a_nLoop is the number of times
    // it plays, 0 (or -1) until stopped.
    QXVBGMObj(int32_t a_nID, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID);
    // Stops; the record goes back after.
    ~QXVBGMObj() override;

    // While playing: a channel that ended is given back. No countdowns run for music.
    void Process() override;
    // The channel's pan while a channel is held.
    void SetPan(int32_t a_nPan);

    QXObjHolder<QXBGMObj> m_pBGMObj;

protected:
    void AttachData() override;
};

class QXVBGMOnceObj : public QXVOnceObj<QXVBGMObj> {
public:
    using QXVOnceObj<QXVBGMObj>::QXVOnceObj;
};

// The positional sound kind: a sound record of the object manager on a 3-D sample channel of its
// own, placed every frame where the object is; and its one-shot form, which can end with the act
// of its parent sprite or model that started it.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Kinds/QXVOnceObj.h"
#include "QXAlpha/Engine/Kinds/QXVSampleObj.h"
#include "QXAlpha/Engine/Objects/QXObjHolder.h"

class QXVSnd3Obj : public QXVSampleObj {
public:
    QXVSnd3Obj(int32_t a_nID, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID);
    // Stops; the record goes back after.
    ~QXVSnd3Obj() override;

    // The countdowns; unless paused, a channel that ended is given back.
    void Process() override;
    // While shown and playing: with the positional-sound option on the sample goes to the object's
    // origin in camera space (the 3-D pass's model-view matrix with this object's own pushed),
    // else to the listener.
    void Render() override;

    QXObjHolder<QXSndObj> m_pSndObj;

protected:
    void AttachData() override;
};

class QXVSnd3OnceObj : public QXVOnceObj<QXVSnd3Obj> {
public:
    using QXVOnceObj<QXVSnd3Obj>::QXVOnceObj;

    // As every one-shot; besides, while it plays and follows an act (not -1), it deletes itself
    // when its parent's act is no longer that act. A parent that is no sprite or model kind fails
    // the assertion "0".
    void Process() override;
};

// The flat sprite (type id 333): a QXSprite drawn flat in its parent's space (mouse cursors, frame
// decorations, the talk box's speaker). Scale-first matrix.
#pragma once

#include <memory>

#include "QXAlpha/Engine/QXObsListener.h"
#include "QXAlpha/Engine/QXSprite.h"
#include "QXAlpha/Engine/VObject.h"

class QXVObsObj : public QXVObjectScaled, public QXObsListener {
public:
    QXVObsObj(int32_t a_nFileID, int32_t a_nAct, QXGameObj2* a_pParent, int a_ID);
    ~QXVObsObj() override;

    void Process() override;
    void Render() override;
    void SetAct(int32_t a_nAct) { m_pObs2->SetAct(a_nAct); }
    // Drops every spawned child, restarts the act at once and runs its first tick.
    void ChangeAct(int32_t a_nAct);
    // Sound and child-sprite events are not spawned yet: they fall back to the sprite's own
    // handling (nothing); code 8 is taken.
    int32_t OnObsEvent(int16_t a_nCode, const uint8_t* a_pParam, int32_t a_bStart) override;

    std::unique_ptr<QXSprite> m_pObs2;
    int32_t m_nFrameCount = 0;
};

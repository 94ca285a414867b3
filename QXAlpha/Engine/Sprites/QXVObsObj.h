// The flat sprite (type id 333): a QXSprite drawn flat in its parent's space (mouse cursors, frame
// decorations, the talk box's speaker). Scale-first matrix. Its act's events spawn plain one-shot
// sounds and flat child sprites (SpriteKinds.h).
#pragma once

#include <memory>

#include "QXAlpha/Engine/Sprites/QXSprite.h"
#include "QXAlpha/Engine/Visual/QXActHolder.h"
#include "QXAlpha/Engine/Visual/QXObsListener.h"
#include "QXAlpha/Engine/Visual/QXVObject.h"

class QXVObsObj : public QXVObjectScaled, public QXObsListener, public QXActHolder {
public:
    QXVObsObj(int32_t a_nFileID, int32_t a_nAct, QXGameObj2* a_pParent, int a_ID);
    ~QXVObsObj() override;

    void Process() override;
    void Render() override;
    void SetAct(int32_t a_nAct) { m_pObs2->SetAct(a_nAct); }
    // Drops every spawned child, restarts the act at once and runs its first tick.
    void ChangeAct(int32_t a_nAct);
    int32_t OnObsEvent(int16_t a_nCode, const uint8_t* a_pParam, int32_t a_bStart) override;
    int32_t GetCurrentAct() override { return m_pObs2 != nullptr ? m_pObs2->m_ActID : -1; }

    std::unique_ptr<QXSprite> m_pObs2;
    int32_t m_nFrameCount = 0;
};

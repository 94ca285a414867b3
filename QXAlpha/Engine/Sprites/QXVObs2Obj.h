// The camera-facing sprite (type id 335): a QXSprite standing in the 3-D world whose face always
// turns to the viewer, while the object's own matrices place it. Its act's events spawn positional
// one-shot sounds and camera-facing child sprites (SpriteKinds.h).
#pragma once

#include <memory>

#include "QXAlpha/Engine/Sprites/QXSprite.h"
#include "QXAlpha/Engine/Visual/QXActHolder.h"
#include "QXAlpha/Engine/Visual/QXObsListener.h"
#include "QXAlpha/Engine/Visual/QXVObject.h"

class QXVObs2Obj : public QXVObject, public QXObsListener, public QXActHolder {
public:
    QXVObs2Obj(int32_t a_nFileID, int32_t a_nAct, QXGameObj2* a_pParent, int a_ID);
    ~QXVObs2Obj() override;

    void Process() override;
    // Inside the object's matrices, the camera's turn undone (the inverse of its view matrix
    // without the translation) and a quarter turn about X: the sprite's quad, which lies in its
    // x-z plane, then faces the viewer upright. Needs the mode's camera (asserts "g_pCamera").
    void Render() override;
    void SetAct(int32_t a_nAct) { m_pObs2->SetAct(a_nAct); }
    // Drops every spawned child, restarts the act at once and runs its first tick.
    void ChangeAct(int32_t a_nAct);
    int32_t OnObsEvent(int16_t a_nCode, const uint8_t* a_pParam, int32_t a_bStart) override;
    int32_t GetCurrentAct() override { return m_pObs2 != nullptr ? m_pObs2->m_ActID : -1; }

    std::unique_ptr<QXSprite> m_pObs2;
    int32_t m_nFrameCount = 0;
};

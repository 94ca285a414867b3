/*
 * Binds one QXSprite to a scaled visual object and hands ticks, act changes and act events to the
 * shared functions of SpriteKinds, keeping the drawing here.
 */
#include "QXAlpha/Engine/Sprites/QXVObsObj.h"

#include "QXAlpha/Engine/Sprites/SpriteKinds.h"

QXVObsObj::QXVObsObj(int32_t a_nFileID, int32_t a_nAct, QXGameObj2* a_pParent, int a_ID)
    : QXVObjectScaled(0.0f, 0.0f, 0.0f, a_pParent, a_ID), m_pObs2(std::make_unique<QXSprite>(2, 100, 0, 100, 1, this))
{
    m_pObs2->SetFile(a_nFileID, a_nAct);
}

QXVObsObj::~QXVObsObj() = default;

void QXVObsObj::Process()
{
    ProcessSpriteKind(*this, *m_pObs2, m_nFrameCount);
}

void QXVObsObj::Render()
{
    QXVObject::Render();
    if (IsHidden())
        return;
    PushMatrix();
    // The second push lies inside the first, so the pops run in reverse order. The hidden test
    // comes before both, which keeps the pushes and pops balanced.
    PushMatrix2();
    m_pObs2->Draw();
    PopMatrix2();
    PopMatrix();
}

void QXVObsObj::ChangeAct(int32_t a_nAct)
{
    ChangeSpriteKindAct(*this, *m_pObs2, a_nAct);
}

int32_t QXVObsObj::OnObsEvent(int16_t a_nCode, const uint8_t* a_pParam, int32_t a_bStart)
{
    return SpriteKindEvent(*this, m_pObs2.get(), QXSpriteFamily::Flat, a_nCode, a_pParam, a_bStart);
}

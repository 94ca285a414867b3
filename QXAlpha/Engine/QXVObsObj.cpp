/*
 * Ticks and draws one sprite as a node of the visual tree. Process advances the sprite and the
 * frame count unless paused; Render draws it inside both matrix pushes, popped in reverse order. A
 * change of act first clears the children spawned under the old one.
 */
#include "QXAlpha/Engine/QXVObsObj.h"

#include "QXAlpha/Engine/QXObs2Obj.h"

QXVObsObj::QXVObsObj(int32_t a_nFileID, int32_t a_nAct, QXGameObj2* a_pParent, int a_ID)
    : QXVObjectScaled(0.0f, 0.0f, 0.0f, a_pParent, a_ID), m_pObs2(std::make_unique<QXSprite>(2, 100, 0, 100, 1, this))
{
    m_pObs2->SetFile(a_nFileID, a_nAct);
}

QXVObsObj::~QXVObsObj() = default;

void QXVObsObj::Process()
{
    QXVObject::Process();
    if (IsPaused())
        return;
    m_pObs2->Process();
    ++m_nFrameCount;
}

void QXVObsObj::Render()
{
    QXVObject::Render();
    if (IsHidden())
        return;
    PushMatrix();
    PushMatrix2();
    m_pObs2->Draw();
    PopMatrix2();
    PopMatrix();
}

void QXVObsObj::ChangeAct(int32_t a_nAct)
{
    // Spawned children delete themselves on code 0; one that does not ends the loop.
    while (m_pChildHead != nullptr) {
        QXGameObj2* pFirst = m_pChildHead;
        SendTo(pFirst, 0, 0, 0);
        if (m_pChildHead == pFirst)
            break;
    }
    m_pObs2->SetAct2(a_nAct);
    // This tick runs outside Process, so m_nFrameCount does not count it.
    m_pObs2->Process();
}

int32_t QXVObsObj::OnObsEvent(int16_t a_nCode, const uint8_t* /*a_pParam*/, int32_t /*a_bStart*/)
{
    if (m_pObs2 == nullptr || m_pObs2->m_pObs2Obj == nullptr)
        return 0;
    return a_nCode == 8 ? 1 : 0;
}

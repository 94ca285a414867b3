/*
 * Puts a QXSprite into the 3-D world and turns it to the viewer when drawn. Ticks, act changes and
 * events are passed on to the functions of SpriteKinds.h.
 */
#include "QXAlpha/Engine/Sprites/QXVObs2Obj.h"

#include "QXAlpha/Engine/Sprites/SpriteKinds.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr float kQuarterTurn = 1.5707964f;

}  // namespace

QXVObs2Obj::QXVObs2Obj(int32_t a_nFileID, int32_t a_nAct, QXGameObj2* a_pParent, int a_ID)
    : QXVObject(0.0f, 0.0f, 0.0f, a_pParent, a_ID), m_pObs2(std::make_unique<QXSprite>(0, 100, 0, 100, 1, this))
{
    // Not done through the sprite's constructor: SetFile fires the act's start events, which
    // arrive in OnObsEvent and need m_pObs2 to be set.
    m_pObs2->SetFile(a_nFileID, a_nAct);
}

QXVObs2Obj::~QXVObs2Obj() = default;

void QXVObs2Obj::Process()
{
    ProcessSpriteKind(*this, *m_pObs2, m_nFrameCount);
}

void QXVObs2Obj::Render()
{
    QXVObject::Render();
    if (IsHidden())
        return;
    ASSERT(g_pCamera != NULL);
    PushMatrix();
    PushMatrix2();
    ORVMatrix mFacing = ~g_pCamera->GetViewMatrix();
    // Left in, the camera's position would shift the sprite away from the place given by the
    // object's matrices.
    mFacing.m[12] = mFacing.m[13] = mFacing.m[14] = 0.0f;
    ORVMatrix mUpright;
    mUpright.SetRotateX(kQuarterTurn);
    mFacing *= mUpright;
    gOrvel->orvMatrixMode(GL_MODELVIEW);
    gOrvel->orvPushMatrix();
    gOrvel->orvMultMatrixf(mFacing.m);
    m_pObs2->DrawScaled();
    gOrvel->orvPopMatrix();
    PopMatrix2();
    PopMatrix();
}

void QXVObs2Obj::ChangeAct(int32_t a_nAct)
{
    ChangeSpriteKindAct(*this, *m_pObs2, a_nAct);
}

int32_t QXVObs2Obj::OnObsEvent(int16_t a_nCode, const uint8_t* a_pParam, int32_t a_bStart)
{
    return SpriteKindEvent(*this, m_pObs2.get(), QXSpriteFamily::Facing, a_nCode, a_pParam, a_bStart);
}

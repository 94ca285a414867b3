/*
 * Plays a sound effect from the object's place. The base class runs the channel, Process looks for
 * its end, and Render, where the matrices are set up, moves the sample along with the object. The
 * one-shot form adds the tie to its parent's act.
 */
#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"

#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Visual/QXActHolder.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "orvel/Math/ORVMatrix.h"
#include "platform/pivrel/Exception.h"

QXVSnd3Obj::QXVSnd3Obj(int32_t a_nID, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID)
    : QXVSampleObj(g_EffectCalls, a_nLoop, a_pParent, a_ID), m_pSndObj(CreateEffectSound(a_nID))
{}

QXVSnd3Obj::~QXVSnd3Obj()
{
    // Comes before the release of m_pSndObj, whose data the channel was given.
    Stop();
}

void QXVSnd3Obj::AttachData()
{
    g_pSoundSystem->LoadSample3D(m_SoundChannel, WaveImage(m_pSndObj.get()));
}

void QXVSnd3Obj::Process()
{
    QXVObject::Process();
    if (IsPaused())
        return;
    CheckFinished();
}

void QXVSnd3Obj::Render()
{
    QXVObject::Render();
    if (IsHidden() || m_nPlayState != QXSND_PLAYING)
        return;
    ASSERT(m_SoundChannel != -1);
    if (GetPosSoundMode() != 1) {
        PlaceSample3D(m_SoundChannel, 0, 0, 0);
        return;
    }
    // The 3-D pass has applied the world and the camera already, so the model-view matrix takes
    // the object's origin straight into camera space; the sound library's z runs the other way.
    ORVMatrix mModelView;
    GetModelViewMatrix(mModelView.m);
    const ORVVector3 vOrigin = mModelView * ORVVector3(0, 0, 0);
    // An origin at (1, 2, 5) in camera space is placed at (1, 2, -5).
    PlaceSample3D(m_SoundChannel, vOrigin.x, vOrigin.y, -vOrigin.z);
}

namespace {

int32_t ParentAct(QXGameObj2* a_pParent)
{
    if (a_pParent != nullptr && a_pParent->m_ID >= QXOID_ACT_HOLDER_FIRST && a_pParent->m_ID <= QXOID_ACT_HOLDER_LAST) {
        auto* pHolder = dynamic_cast<QXActHolder*>(a_pParent);
        ASSERT(pHolder != NULL);
        return pHolder->GetCurrentAct();
    }
    // If execution goes on past the assertion, -1 equals no followed act, so the caller deletes
    // the one-shot.
    ASSERT(0);
    return -1;
}

}  // namespace

void QXVSnd3OnceObj::Process()
{
    // Calls the plain kind's Process and not the one-shot template's: that one may delete this
    // object and then return here, where the tests below would read freed members.
    QXVSnd3Obj::Process();
    if (IsDone()) {
        delete this;
        return;
    }
    if (m_nPlayState == QXSND_PLAYING && m_nAct != -1 && ParentAct(m_pParent) != m_nAct)
        delete this;
}

/*
 * Advances a movie by one frame per tick and draws it at the object's place. Process decodes,
 * copies and steps in one go, so Render only draws what the image holds.
 */
#include "QXAlpha/Engine/Kinds/QXVMov3Obj.h"

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "QXAlpha/Kernel/System/QXScreen.h"

QXVMov3Obj::QXVMov3Obj(int32_t a_nID, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID)
    : QXVMovieObj(a_nID, a_nLoop, a_pParent, a_ID)
{}

void QXVMov3Obj::Process()
{
    QXVObject::Process();
    if (IsPaused() || m_nPlayState != QXMOV_PLAYING)
        return;
    if (!CheckLoopsLeft())
        return;
    const HBINK hBink = m_pMovObj->pChannel->hBink;
    BinkDoFrame(hBink);
    // The copy has to follow the decode. No frame is held over several ticks here, so no copied
    // frame number is kept.
    CopyFrame();
    NextFrame();
}

void QXVMov3Obj::Render()
{
    QXVObject::Render();
    if (IsHidden() || m_nPlayState == QXMOV_IDLE)
        return;
    PushMatrix();
    PushMatrix2();
    ORVMatrix mModelView;
    GetModelViewMatrix(mModelView.m);
    g_pMovieSystem->DrawImage(m_pMovObj->pChannel->pImage, 0, 0, 1.0f, 1.0f, 1.0f, mModelView);
    PopMatrix2();
    PopMatrix();
}

/*
 * Plays a movie at its own pace and draws it over the whole screen. Process decodes the current
 * frame and steps on once BinkWait reports that its time has come. Render copies the decoded frame
 * into the image when its number differs from m_nCopiedFrame, then draws the image scaled to the
 * screen.
 */
#include "QXAlpha/Engine/Kinds/QXVMov2Obj.h"

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/win32/Win32Time.h"

QXVMov2Obj::QXVMov2Obj(uint32_t a_nBlend, uint32_t a_nAlphaPercent, uint32_t a_nFilter, uint32_t a_nFilterPercent,
                       int32_t a_nID, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID)
    : QXVMovieObj(a_nID, a_nLoop, a_pParent, a_ID),
      m_nBlend(a_nBlend),
      m_nAlphaPercent(a_nAlphaPercent),
      m_nFilter(a_nFilter),
      m_nFilterPercent(a_nFilterPercent)
{}

void QXVMov2Obj::Process()
{
    QXVObject::Process();
    if (IsPaused() || m_nPlayState != QXMOV_PLAYING)
        return;
    if (!CheckLoopsLeft())
        return;
    const HBINK hBink = m_pMovObj->pChannel->hBink;
    BinkDoFrame(hBink);
    if (BinkWait(hBink) == 0)
        NextFrame();
    else if (g_JobManager.IsUnpaced() != 0)
        Sleep(30);
}

void QXVMov2Obj::Render()
{
    QXVObject::Render();
    if (IsHidden() || m_nPlayState == QXMOV_IDLE)
        return;
    // A frame stays for several ticks of a slower movie; it is copied and uploaded once.
    const U32 nFrame = m_pMovObj->pChannel->hBink->LastFrameNum;
    // LastFrameNum is the frame decoded last, while FrameNum may already name the next one, since
    // Process steps on before Render runs. Bink counts frames from 1, so the initial 0 matches no
    // decoded frame.
    if (nFrame != m_nCopiedFrame) {
        CopyFrame();
        m_nCopiedFrame = nFrame;
    }
    QXMovieImage* pImage = m_pMovObj->pChannel->pImage;
    PushMatrix();
    PushMatrix2();
    ORVMatrix mModelView;
    GetModelViewMatrix(mModelView.m);
    // A screen 800 wide and an image 640 wide give 1.25. Each axis is scaled on its own, so the
    // movie's proportions follow the screen's.
    const float fScaleX = static_cast<float>(g_CreateInfo.m_nWidth) / static_cast<float>(pImage->width);
    const float fScaleY = static_cast<float>(g_CreateInfo.m_nHeight) / static_cast<float>(pImage->height);
    g_pMovieSystem->DrawImageXY(pImage, 0, 0, fScaleX, fScaleY, 1.0f, mModelView, m_nBlend, m_nAlphaPercent, m_nFilter,
                                m_nFilterPercent);
    PopMatrix2();
    PopMatrix();
}

/*
 * Keeps the play state and loop count of the movie kinds and wraps the Bink calls they share. A
 * derived Process calls CheckLoopsLeft, decodes the frame, then calls NextFrame; CopyFrame brings
 * the last decoded frame into the image for drawing.
 */
#include "QXAlpha/Engine/Kinds/QXVMovieObj.h"

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "platform/pivrel/Exception.h"

QXVMovieObj::QXVMovieObj(int32_t a_nID, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID)
    : QXVObject(0, 0, 0, a_pParent, a_ID), m_pMovObj(g_pOM->CreateMovObj(a_nID, 0)), m_nLoop(a_nLoop)
{}

void QXVMovieObj::Pause()
{
    if (m_nPlayState == QXMOV_PLAYING)
        m_nPlayState = QXMOV_PAUSED;
}

void QXVMovieObj::Stop()
{
    if (m_nPlayState == QXMOV_PLAYING || m_nPlayState == QXMOV_PAUSED)
        m_nPlayState = QXMOV_STOPPED;
}

bool QXVMovieObj::CheckLoopsLeft()
{
    const HBINK hBink = m_pMovObj->pChannel->hBink;
    // With m_nLoop 1, the first wrap makes m_nLoopsPlayed 1, and reaching the last frame again
    // ends the movie in its second run.
    if (hBink->FrameNum < hBink->Frames || m_nLoopsPlayed != m_nLoop)
        return true;
    m_nPlayState = QXMOV_FINISHED;
    return false;
}

void QXVMovieObj::NextFrame()
{
    const HBINK hBink = m_pMovObj->pChannel->hBink;
    // Tested before BinkNextFrame, which takes FrameNum from the last frame back to 1.
    if (hBink->FrameNum >= hBink->Frames)
        ++m_nLoopsPlayed;
    BinkNextFrame(hBink);
}

void QXVMovieObj::CopyFrame()
{
    QXMovieImage* pImage = m_pMovObj->pChannel->pImage;
    ASSERT(pImage != NULL);
    uint8_t* pPixels = nullptr;
    uint32_t nPitch = 0;
    uint32_t nSurfaceType = 0;
    g_pMovieSystem->GetImageBuffer(pImage, &pPixels, &nPitch, &nSurfaceType);
    BinkCopyToBuffer(m_pMovObj->pChannel->hBink, pPixels, static_cast<S32>(nPitch), pImage->height, 0, 0,
                     nSurfaceType | BINKCOPYALL);
    g_pMovieSystem->MarkImageDirty(pImage);
}

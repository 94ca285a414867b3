/*
 * Plays a movie file through the movie system, with the record holding the open file and its
 * channel from load to release. Loading must succeed before the other steps, since they go through
 * the channel without testing it. Advancing paces the movie, decoding fills the channel's image,
 * and drawing puts that image on screen.
 */
#include "QXAlpha/Kernel/QXMovieObjStandIn.h"

#include <unistd.h>

#include "QXAlpha/Kernel/QXScreen.h"
#include "QXAlpha/Kernel/QXSystem.h"
#include "orvel/ORVFile.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Time.h"

void LoadMovieStandIn(QXMovieStandIn& a_Movie, const char* a_szName)
{
    std::uint64_t nLength = 0;
    a_Movie.hFile = BinkOpenHandle(a_szName, &nLength);
    QXMovieStandIn* pObj = &a_Movie;
    pObj->pChannel = g_pMovieSystem->OpenMovie(a_Movie.hFile, nLength);
    // The file is closed and its handle reset before the ASSERT raises, so a failed open leaves no
    // descriptor behind in the record.
    if (pObj->pChannel == nullptr) {
        ::close(a_Movie.hFile);
        a_Movie.hFile = -1;
    }
    ASSERT(pObj->pChannel != NULL);
}

void ReleaseMovieStandIn(QXMovieStandIn& a_Movie)
{
    // The channel goes first, because its player reads from the file that is closed next.
    g_pMovieSystem->CloseMovie(a_Movie.pChannel);
    a_Movie.pChannel = nullptr;
    ::close(a_Movie.hFile);
    a_Movie.hFile = -1;
}

void AdvanceMovieStandIn(QXMovieStandIn& a_Movie)
{
    const HBINK hBink = a_Movie.pChannel->hBink;
    BinkDoFrame(hBink);
    if (BinkWait(hBink))
        Sleep(30);
    else
        BinkNextFrame(hBink);
}

void DecodeMovieStandIn(QXMovieStandIn& a_Movie)
{
    // The image belongs to the channel; its buffer, pitch and surface type are asked for anew at
    // each decode.
    QXMovieImage* pImage = a_Movie.pChannel->pImage;
    ASSERT(pImage != NULL);
    uint8_t* pPixels = nullptr;
    uint32_t nPitch = 0;
    uint32_t nSurfaceType = 0;
    g_pMovieSystem->GetImageBuffer(pImage, &pPixels, &nPitch, &nSurfaceType);
    BinkCopyToBuffer(a_Movie.pChannel->hBink, pPixels, static_cast<S32>(nPitch), pImage->height, 0, 0,
                     nSurfaceType | BINKCOPYALL);
    g_pMovieSystem->MarkImageDirty(pImage);
}

void DrawMovieStandIn(QXMovieStandIn& a_Movie, uint32_t a_nBlend, uint32_t a_nAlphaPercent, uint32_t a_nEffect,
                      uint32_t a_nEffectPercent)
{
    DecodeMovieStandIn(a_Movie);
    const HBINK hBink = a_Movie.pChannel->hBink;
    ORVMatrix modelView;
    GetModelViewMatrix(modelView.m);
    // Scale is screen size over movie size, so a 640 wide movie on a 1024 wide screen gets 1.6.
    // The casts keep the fraction that an integer division would drop.
    g_pMovieSystem->DrawImageXY(a_Movie.pChannel->pImage, 0, 0,
                                static_cast<float>(g_CreateInfo.m_nWidth) / hBink->Width,
                                static_cast<float>(g_CreateInfo.m_nHeight) / hBink->Height, 1.0f, modelView, a_nBlend,
                                a_nAlphaPercent, a_nEffect, a_nEffectPercent);
}

void DrawPlacedMovieStandIn(QXMovieStandIn& a_Movie)
{
    ORVMatrix modelView;
    GetModelViewMatrix(modelView.m);
    g_pMovieSystem->DrawImage(a_Movie.pChannel->pImage, 0, 0, 1, 1, 1.0f, modelView);
}

/*
 * Opens movies with the Bink player, pairs each with a tiled image and draws these images. For a
 * new frame, a caller gets the pixel buffer through GetImageBuffer, writes the decoded pixels,
 * calls MarkImageDirty and then draws; that draw moves the buffer into the textures and clears the
 * flag. DrawImage and DrawImageXY share DrawTiles and differ in the queueing function they hand
 * it. CloseMovie ends the channel together with its image and player handle.
 */
#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"

#include <memory>

#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Time.h"

QXMovieSystem* g_pMovieSystem = nullptr;

namespace {

// Remnants stay below 256, so NextPow2 never has to round beyond one full tile.
constexpr uint32_t kMovieTile = 256;

}  // namespace

int32_t QXMovieSystem::Init()
{
    // The sound system applies to movies opened afterwards, so Init belongs before the first
    // OpenMovie.
    BinkSetSoundSystem(BinkOpenDirectSound, 0);
    m_bStarted = 1;
    return 1;
}

const char* QXMovieSystem::GetLastError()
{
    return BinkGetError();
}

QXMovieChannel* QXMovieSystem::OpenMovie(int a_Handle, uint64_t a_nLength)
{
    std::unique_ptr<QXMovieChannel> pChannel = std::make_unique<QXMovieChannel>();
    ASSERT(pChannel != NULL);
    // A descriptor is valid from 0 up.
    ASSERT(a_Handle >= 0);
    pChannel->hBink = BinkOpen(a_Handle, BINKFILEHANDLE, a_nLength);
    if (pChannel->hBink == nullptr)
        return nullptr;
    // Alpha 0 selects 3-byte RGB pixels. A null image does not fail the open: the channel is still
    // returned, and the draw methods skip a null image.
    pChannel->pImage = OpenImage(pChannel->hBink->Width, pChannel->hBink->Height, 0, kMovieTile);
    return pChannel.release();
}

void QXMovieSystem::CloseMovie(QXMovieChannel* a_pChannel)
{
    ASSERT(a_pChannel != NULL);
    // The channel is freed when this returns, so the caller's pointer must not be used afterwards.
    std::unique_ptr<QXMovieChannel> pChannel(a_pChannel);
    // The player answers 0 once told the movie is closing, so this never waits for a frame's time.
    BinkClosing(pChannel->hBink);
    while (BinkWait(pChannel->hBink))
        Sleep(30);
    CloseImage(pChannel->pImage);
    BinkClose(pChannel->hBink);
}

int32_t QXMovieSystem::GetImageBuffer(QXMovieImage* a_pImage, uint8_t** a_ppPixels, uint32_t* a_pnPitch,
                                      uint32_t* a_pnSurfaceType)
{
    if (a_pImage == nullptr)
        return 0;
    // The image keeps ownership of the buffer, so the pointer holds only until the image is
    // closed.
    if (a_ppPixels != nullptr)
        *a_ppPixels = a_pImage->pPixels.get();
    if (a_pnPitch != nullptr)
        *a_pnPitch = a_pImage->pitch;
    if (a_pnSurfaceType != nullptr)
        *a_pnSurfaceType = a_pImage->surface_type;
    return 1;
}

void QXMovieSystem::MarkImageDirty(QXMovieImage* a_pImage)
{
    if (a_pImage != nullptr)
        a_pImage->dirty = 1;
}

template <class Queue>
void QXMovieSystem::DrawTiles(QXMovieImage* a_pImage, float a_fX, float a_fY, float a_fXScale, float a_fYScale,
                              float a_fAlpha, Queue a_Queue)
{
    if (a_pImage == nullptr)
        return;
    // a_fAlpha picks the GL blend state alone and is not passed to a_Queue; the margin below 1
    // absorbs rounding.
    if (a_fAlpha >= 0.9999f && a_pImage->alpha == 0) {
        gOrvel->orvDisable(GL_BLEND);
    } else {
        gOrvel->orvEnable(GL_BLEND);
        gOrvel->orvBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    gOrvel->orvEnable(GL_TEXTURE_2D);
    WalkTiles(*a_pImage, a_fX, a_fY, a_fXScale, a_fYScale, [&](const QXMovieTile& a_Tile) {
        // UploadTile writes to the bound texture, so the bind comes first.
        gOrvel->orvBindTexture(GL_TEXTURE_2D, a_pImage->pNames[a_Tile.nIndex]);
        if (a_pImage->dirty) {
            UploadTile(a_Tile.pPixels, a_pImage->pitch_pixels, a_Tile.nUploadWidth, a_Tile.nUploadHeight,
                       a_pImage->format);
            // Refreshed before a_Queue runs, because QueueTileXY crops by it; passing the upload
            // size keeps a remnant's padding out of the scan.
            a_pImage->pLit[a_Tile.nIndex] =
                FindLit(a_Tile.pPixels, a_pImage->pitch, a_pImage->bpp, a_Tile.nUploadWidth, a_Tile.nUploadHeight);
        }
        a_Queue(a_Tile);
    });
    // Cleared after the walk, since each tile tests the flag; clearing it earlier would leave
    // later tiles with the old frame.
    a_pImage->dirty = 0;
}

void QXMovieSystem::DrawImage(QXMovieImage* a_pImage, float a_fX, float a_fY, float a_fXScale, float a_fYScale,
                              float a_fAlpha, const ORVMatrix& a_rMatrix)
{
    // The quad takes the texture's size, not the picture's, because its texture coordinates run
    // from 0 to 1 over the whole texture.
    DrawTiles(a_pImage, a_fX, a_fY, a_fXScale, a_fYScale, a_fAlpha, [&](const QXMovieTile& a_Tile) {
        QueueTileXZ(a_pImage, a_Tile.nIndex, a_Tile.fX, a_Tile.fY, a_fXScale, a_fYScale,
                    static_cast<float>(a_Tile.nQuadWidth), static_cast<float>(a_Tile.nQuadHeight), a_rMatrix);
    });
}

void QXMovieSystem::DrawImageXY(QXMovieImage* a_pImage, float a_fX, float a_fY, float a_fXScale, float a_fYScale,
                                float a_fAlpha, const ORVMatrix& a_rMatrix, uint32_t a_nBlend, uint32_t a_nAlphaPercent,
                                uint32_t a_nEffect, uint32_t a_nEffectPercent)
{
    DrawTiles(a_pImage, a_fX, a_fY, a_fXScale, a_fYScale, a_fAlpha, [&](const QXMovieTile& a_Tile) {
        QueueTileXY(a_pImage, a_Tile.nIndex, a_Tile.fX, a_Tile.fY, a_fXScale, a_fYScale,
                    static_cast<float>(a_Tile.nQuadWidth), static_cast<float>(a_Tile.nQuadHeight), a_rMatrix, a_nBlend,
                    a_nAlphaPercent, a_nEffect, a_nEffectPercent);
    });
}

void QXMovieSystem::DrawImageOutline(QXMovieImage* a_pImage, float a_fX, float a_fY, float a_fXScale, float a_fYScale)
{
    if (a_pImage == nullptr)
        return;
    // Texturing would colour the lines from the bound texture, so it is off for the walk and on
    // again afterwards.
    gOrvel->orvDisable(GL_TEXTURE_2D);
    WalkTiles(*a_pImage, a_fX, a_fY, a_fXScale, a_fYScale, [&](const QXMovieTile& a_Tile) {
        DrawTileOutline(a_Tile.fX, a_Tile.fY, a_fXScale, a_fYScale, static_cast<float>(a_Tile.nQuadWidth),
                        static_cast<float>(a_Tile.nQuadHeight));
    });
    gOrvel->orvEnable(GL_TEXTURE_2D);
}

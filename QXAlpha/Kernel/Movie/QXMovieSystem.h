// The game's movie system (g_pMovieSystem): gives the movie player its sound output, opens movies
// from the file layer's movie handles, and keeps for each open movie a movie image that the movie
// objects decode frames into and draw through the render queue.
#pragma once

#include <cstdint>

#include "QXAlpha/Kernel/Base/QXObject.h"
#include "QXAlpha/Kernel/Movie/QXMovieImage.h"
#include "orvel/Math/ORVMatrix.h"
#include "platform/movie/Bink.h"

// One open movie, owned by its opener until CloseMovie.
struct QXMovieChannel {
    HBINK hBink = nullptr;
    QXMovieImage* pImage = nullptr;  // null when its textures could not be made
};

class QXMovieSystem : public QXObject {
public:
    QXMovieSystem() = default;
    ~QXMovieSystem() override = default;

    // Movies play their sound through the sound system's device. Always 1.
    virtual int32_t Init();
    // The movie player's error text.
    virtual const char* GetLastError();
    void Term() {}

    int32_t IsStarted() const { return m_bStarted; }

    // a_Handle is a descriptor from BinkOpenHandle, a_nLength the movie's length it gave; the
    // handle's owner closes it after CloseMovie. Null when the player cannot open the movie.
    QXMovieChannel* OpenMovie(int a_Handle, uint64_t a_nLength = BINK_WHOLE_FILE);
    void CloseMovie(QXMovieChannel* a_pChannel);

    // 1, or 0 for a null image; each out pointer may be null.
    int32_t GetImageBuffer(QXMovieImage* a_pImage, uint8_t** a_ppPixels, uint32_t* a_pnPitch,
                           uint32_t* a_pnSurfaceType);
    void MarkImageDirty(QXMovieImage* a_pImage);

    // Queues the image's tiles as quads in the x-z plane of the model matrix (blend 2, full alpha,
    // no effect), uploading them first when the image is dirty.
    void DrawImage(QXMovieImage* a_pImage, float a_fX, float a_fY, float a_fXScale, float a_fYScale, float a_fAlpha,
                   const ORVMatrix& a_rMatrix);
    // The same in the x-y plane with the caller's blend, alpha percent, effect and effect percent.
    void DrawImageXY(QXMovieImage* a_pImage, float a_fX, float a_fY, float a_fXScale, float a_fYScale, float a_fAlpha,
                     const ORVMatrix& a_rMatrix, uint32_t a_nBlend, uint32_t a_nAlphaPercent, uint32_t a_nEffect,
                     uint32_t a_nEffectPercent);
    // Every tile's outline in immediate mode, for inspection.
    void DrawImageOutline(QXMovieImage* a_pImage, float a_fX, float a_fY, float a_fXScale, float a_fYScale);

protected:
    int32_t m_bStarted = 0;

private:
    // Blending, texturing and the uploads of a draw; a_Queue queues one tile.
    template <class Queue>
    void DrawTiles(QXMovieImage* a_pImage, float a_fX, float a_fY, float a_fXScale, float a_fYScale, float a_fAlpha,
                   Queue a_Queue);
};

extern QXMovieSystem* g_pMovieSystem;

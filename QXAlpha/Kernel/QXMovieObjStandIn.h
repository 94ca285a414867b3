// What the object manager's movie record and the screen movie object do with the movie system,
// until they land: open a movie file on a channel, step it at its own pace, decode and draw the
// current frame over the whole screen, close it.
#pragma once

#include <cstdint>

#include "QXAlpha/Kernel/QXMovieSystem.h"

struct QXMovieStandIn {
    int hFile = -1;  // the movie file, for the movie player
    QXMovieChannel* pChannel = nullptr;
};

// Opens a_szName with BinkOpenHandle and a channel on it; asserts "pObj->pChannel != NULL".
void LoadMovieStandIn(QXMovieStandIn& a_Movie, const char* a_szName);
// CloseMovie on the channel, then the file is closed.
void ReleaseMovieStandIn(QXMovieStandIn& a_Movie);
// One step while playing: decode the current frame, then wait 30 ms while its time has not come,
// else move to the next frame.
void AdvanceMovieStandIn(QXMovieStandIn& a_Movie);
// Decodes the current frame into the image and marks it for upload; asserts "pImage != NULL".
void DecodeMovieStandIn(QXMovieStandIn& a_Movie);
// The screen movie: decodes the current frame and draws it stretched over the screen.
void DrawMovieStandIn(QXMovieStandIn& a_Movie, uint32_t a_nBlend, uint32_t a_nAlphaPercent, uint32_t a_nEffect,
                      uint32_t a_nEffectPercent);
// The placed movie: draws the image (decoded in its processing step) at the origin, unscaled.
void DrawPlacedMovieStandIn(QXMovieStandIn& a_Movie);

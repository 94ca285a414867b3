// The placed movie: decodes one movie frame every tick and draws the movie image unstretched at
// its own place and scale, under its matrices.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Kinds/QXVMovieObj.h"

class QXVMov3Obj : public QXVMovieObj {
public:
    QXVMov3Obj(int32_t a_nID, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID);

    // The countdowns; while playing: the loop test at the last frame, the frame decoded into the
    // image, the next frame. No waiting: one movie frame per tick.
    void Process() override;
    // Unless hidden or idle: the image at the origin of the object's x-z plane, unscaled.
    void Render() override;
};

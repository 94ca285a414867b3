// The screen movie: advances its movie one frame per tick at the movie's own pace and draws the
// current frame stretched over the whole screen in the 2-D pass, with a blend mode, an alpha, and
// a colour filter handed to the render queue with every tile.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Kinds/QXVMovieObj.h"

class QXVMov2Obj : public QXVMovieObj {
public:
    // The title passes blend 0, alpha 100, filter 0 and filter percent 100.
    QXVMov2Obj(uint32_t a_nBlend, uint32_t a_nAlphaPercent, uint32_t a_nFilter, uint32_t a_nFilterPercent,
               int32_t a_nID, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID);

    // The countdowns; while playing: the loop test at the last frame, the frame decoded, then the
    // next frame once its time has come. Until then an unpaced game (QXJobManager::IsUnpaced)
    // sleeps 30 ms, which paces its loop to the movie; otherwise the tick paces it and the frame
    // is held.
    void Process() override;
    // Unless hidden or idle: the current frame, copied into the image when it is not there yet,
    // drawn over the screen. A paused, stopped or finished movie keeps showing its last frame.
    void Render() override;

protected:
    uint32_t m_nBlend;
    uint32_t m_nAlphaPercent;
    uint32_t m_nFilter;
    uint32_t m_nFilterPercent;
    uint32_t m_nCopiedFrame = 0;  // the movie's frame number in the image, 0 for none
};

// The common part of the movie kinds: a movie record of the object manager, the play state and
// the loops. A movie repeats m_nLoop times after its first run and then reports finished.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Objects/QXObjHolder.h"
#include "QXAlpha/Engine/Visual/QXVObject.h"

enum QXMoviePlayState : int32_t {
    QXMOV_IDLE = 0,  // created, nothing drawn
    QXMOV_PLAYING = 2,
    QXMOV_PAUSED = 3,
    QXMOV_STOPPED = 4,
    QXMOV_FINISHED = 5,
};

// The title's opening movie and the event commands' screen movies.
constexpr int QXOID_MOVIE = 350;

class QXVMovieObj : public QXVObject {
public:
    // Takes movie a_nID from g_pOM (given back with the object); idle, no loop played.
    QXVMovieObj(int32_t a_nID, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID);

    // Playing from any state; a paused movie resumes.
    void Play() { m_nPlayState = QXMOV_PLAYING; }
    void Pause();
    void Stop();
    int32_t IsFinished() const { return m_nPlayState == QXMOV_FINISHED ? 1 : 0; }
    int32_t GetPlayState() const { return m_nPlayState; }
    int32_t GetLoopsPlayed() const { return m_nLoopsPlayed; }

    QXObjHolder<QXMovObj> m_pMovObj;

protected:
    // At the movie's last frame with the loops used up: finished, and false. True while the movie
    // goes on.
    bool CheckLoopsLeft();
    // The next frame; leaving the last frame for the first counts one loop. The loop is counted as
    // the movie wraps, not on reaching the last frame, since the screen movie may stay on that
    // frame for several ticks while it waits for the frame's time.
    void NextFrame();
    // Copies the last decoded frame into the movie's image and marks it for upload; asserts
    // "pImage != NULL".
    void CopyFrame();

    int32_t m_nPlayState = QXMOV_IDLE;
    int32_t m_nLoop;
    int32_t m_nLoopsPlayed = 0;
};

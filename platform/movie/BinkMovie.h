// One open movie behind a BINK handle: its picture decoder, its sound and its clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/movie/Bink.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/movie/MovieSound.h"

class BinkMovie {
public:
    // The game's millisecond clock (timeGetTime's, unwrapped): a movie keeps the pace of the clock
    // the game's ticks go by, also where that clock is stepped.
    struct Clock {
        using duration = std::chrono::nanoseconds;
        using rep = duration::rep;
        using period = duration::period;
        using time_point = std::chrono::time_point<Clock>;
        static constexpr bool is_steady = true;
        static time_point now();
    };

    // Fills a_rBink's fields; null with the reason in a_strError when the movie cannot be played.
    static std::unique_ptr<BinkMovie> Open(BINK& a_rBink, int a_hFile, uint64_t a_nLength, bool a_bSound,
                                           std::string& a_strError);

    // The Bink calls on this movie; see Bink.h.
    S32 DoFrame(std::string& a_strError);
    void NextFrame();
    S32 Wait();
    void Closing();
    S32 CopyToBuffer(void* a_pDest, S32 a_nPitch, U32 a_nRows, U32 a_nX, U32 a_nY, U32 a_nFlags);

    // The clock, for tests: a_Now stands in for the present.
    S32 WaitAt(Clock::time_point a_Now) const;

private:
    BinkMovie(BINK& a_rBink, std::unique_ptr<MovieDecoder> a_pDecoder);
    Clock::duration FrameTime(U32 a_nFrames) const;
    void End(std::string& a_strError, const std::string& a_strReason);

    BINK& m_rBink;
    std::unique_ptr<MovieDecoder> m_pDecoder;
    std::unique_ptr<MovieSound> m_pSound;
    U32 m_nDecoded = 0;       // the frame the decoder gave last (0: none since the start)
    bool m_bStarted = false;  // the clock runs
    bool m_bEnded = false;
    bool m_bClosing = false;
    Clock::time_point m_Anchor;  // when m_nAnchorFrame began
    U32 m_nAnchorFrame = 1;
};

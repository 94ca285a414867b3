// The play state that the music, sound and voice kinds share, and their type ids.
#pragma once

#include <cstdint>

enum QXSoundPlayState : int32_t {
    QXSND_IDLE = 0,      // no channel held (music and sounds); a voice not started
    QXSND_OPENED = 1,    // a channel is held and its data attached; passed through within Play
    QXSND_PLAYING = 2,   // the channel was started
    QXSND_STOPPED = 4,   // passed through within Stop (music, sounds); where a stopped voice rests
    QXSND_FINISHED = 5,  // the channel stopped by itself; music and sounds gave the channel back
};

constexpr int QXOID_SND = 344;
constexpr int QXOID_SND3 = 345;
constexpr int QXOID_SND_ONCE = 346;
constexpr int QXOID_SND3_ONCE = 347;
constexpr int QXOID_VOC = 348;
constexpr int QXOID_BGM = 349;

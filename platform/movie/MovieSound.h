// The sound track of one movie, played on a stream voice of the sound layer's output device and
// decoded from the movie's own bytes by the sound layer's decoder.
#pragma once

#include <memory>

#include "platform/movie/MovieSource.h"

class SoundVoice;

class MovieSound {
public:
    // Null when no output device is open or the movie has no sound track FFmpeg decodes.
    static std::unique_ptr<MovieSound> Open(const MovieSource& a_Source);
    ~MovieSound();
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    // Plays from the start.
    void Restart();
    void Stop();

private:
    explicit MovieSound(SoundVoice* a_pVoice) : m_pVoice(a_pVoice) {}
    SoundVoice* m_pVoice;
};

// What the object manager's sound objects do with the sound system, until they land: load a voice
// from its voice file and take a stream for it, play it with its filter, set its volume from the
// user's voice volume, release it; place an effect's channel in camera space.
#pragma once

#include <cstdint>

struct QXVoiceStandIn {
    int32_t nChannel = -1;
    int32_t nValue = 0;  // the int32 at byte 8 of the voice file
    int32_t nFilter = 0;
    int32_t FilterValues[10] = {};
    int32_t nPercent = 0;  // the voice's own volume percentage
};

// Reads the header of the svd file of a_szName and opens a stream on a_szName itself; a file that
// cannot be read is the critical error "[name] Loading Failed!!".
void LoadVoiceStandIn(QXVoiceStandIn& a_Voice, const char* a_szName);
// Unless it plays already: the stream with the loop count, serviced by the library, then its filter.
void PlayVoiceStandIn(QXVoiceStandIn& a_Voice, int32_t a_nLoop);
// The user's voice volume times a_nPercent / 100 (truncated) while it plays.
void SetVoiceVolumeStandIn(QXVoiceStandIn& a_Voice, int32_t a_nPercent);
void ReleaseVoiceStandIn(QXVoiceStandIn& a_Voice);
// A 3-D sample channel at a world position, given in camera space: (x, y, -z).
void PlaceEffectStandIn(int32_t a_nChannel, float a_fX, float a_fY, float a_fZ);

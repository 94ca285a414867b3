// The movie library subset the game calls, under the names the game uses, on FFmpeg's demuxers
// and decoders: the original movie format and any container and codec FFmpeg reads.
//
// Decided once for Linux:
// - A movie is read from an operating-system file descriptor (BinkOpenHandle of the file layer)
//   with BINKFILEHANDLE: its byte 0 is where the descriptor stands at BinkOpen, and it is
//   a_nLength bytes long (BINK_WHOLE_FILE: to the end of the file), since a pack member is
//   followed by other files. Reads never move the descriptor; its owner closes it after BinkClose.
// - Frames are numbered from 1. BinkDoFrame decodes the current frame FrameNum (once; again after
//   BinkNextFrame); BinkNextFrame moves to the next frame, and from the last back to the first.
// - BinkWait follows the movie's own frame rate from the first BinkDoFrame: non-zero while the
//   current frame's time has not passed. It is 0 once BinkClosing was called and after the end.
// - A read or decoding error ends the movie: the last good frame stays in the copies, FrameNum
//   stays where it was, BinkDoFrame and BinkNextFrame do nothing more and BinkGetError says why.
// - After BinkSetSoundSystem(BinkOpenDirectSound, 0) a movie's first sound track plays through
//   the sound layer's output device (when one is open; else the movie is silent): from the first
//   BinkDoFrame, again from its start whenever the movie wraps, until BinkClosing or BinkClose.
// - BinkCopyToBuffer writes the current frame as 24-bit (red, green, blue) or 32-bit (red, green,
//   blue, alpha 255) pixels, clipped to the rows and the pitch it is given.
// - Calls on one movie come from one thread; the sound is fed by the sound layer's thread.
#pragma once

#include <cstdint>

typedef int32_t S32;
typedef uint32_t U32;
typedef uintptr_t UINTa;

class BinkMovie;

struct BINK {
    U32 Width;  // pixels
    U32 Height;
    U32 Frames;        // frame count
    U32 FrameNum;      // current frame, 1 to Frames
    U32 LastFrameNum;  // last frame decoded, 0 before the first
    U32 FrameRate;     // frames per FrameRateDiv seconds
    U32 FrameRateDiv;
    BinkMovie* pMovie;  // the layer's own state
};
typedef BINK* HBINK;

// Open flag: the "name" is a file descriptor.
constexpr U32 BINKFILEHANDLE = 0x800000;
constexpr uint64_t BINK_WHOLE_FILE = ~uint64_t{0};

// Surface types of BinkCopyToBuffer; BINKCOPYALL may be added (every frame is copied whole here).
constexpr U32 BINKSURFACE24R = 2;   // bytes red, green, blue
constexpr U32 BINKSURFACE32RA = 6;  // bytes red, green, blue, alpha
constexpr U32 BINKCOPYALL = 0x80000000;

// A sound system for the movies, as BinkSetSoundSystem takes it.
typedef S32 (*BINKSNDSYSOPEN)(UINTa a_nParam);
// The sound layer's output device; a_nParam is not used.
S32 BinkOpenDirectSound(UINTa a_nParam);
// 1 when the movies opened from now on play their sound through that system.
S32 BinkSetSoundSystem(BINKSNDSYSOPEN a_pOpen, UINTa a_nParam);

// Null (with BinkGetError) when the data holds no picture FFmpeg decodes or the flags lack
// BINKFILEHANDLE.
HBINK BinkOpen(int a_hFile, U32 a_nFlags, uint64_t a_nLength = BINK_WHOLE_FILE);
void BinkClose(HBINK a_hBink);
// The reason of the last failure of any call, in English.
char* BinkGetError();

// 0 when the current frame is decoded (or was already), 1 when it cannot be (the movie ended).
S32 BinkDoFrame(HBINK a_hBink);
void BinkNextFrame(HBINK a_hBink);
S32 BinkWait(HBINK a_hBink);
// The movie is closing: its sound stops and BinkWait returns 0 from now on.
void BinkClosing(HBINK a_hBink);
// 0 when the last decoded frame was written, 1 when nothing was (no frame yet, or an unknown
// surface type).
S32 BinkCopyToBuffer(HBINK a_hBink, void* a_pDest, S32 a_nDestPitch, U32 a_nDestHeight, U32 a_nDestX, U32 a_nDestY,
                     U32 a_nFlags);

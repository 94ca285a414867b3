// The records the object manager hands out for textures, sound effects, music, voices and movies.
// Each begins with its key, the resource number. A holder reads a record from its create call to
// its release call; copies given to further holders share the slot record's data.
#pragma once

#include <cstdint>

struct QXMovieChannel;

// An engine texture by number, or made from a requested picture.
struct QXTextureObj {
    int32_t nKey = 0;
    int32_t nTexture = 0;  // the renderer's texture name; shared by copies, deleted with the slot
    int32_t nAlpha = 0;    // the alpha flag the texture loader gave for the picture
};

// Bytes 8 to 55 of a sound-effect or music file, kept for the sound system.
constexpr uint32_t QX_SOUND_HEADER_SIZE = 56;
constexpr uint32_t QX_SOUND_HEADER_BLOCK = 40;

// A sound effect (wave data) or a music piece (MP3 data): the file's sample data from byte 56 on.
struct QXSndObj {
    int32_t nKey = 0;
    uint8_t* pData = nullptr;                    // owned by the slot's record, shared by its copies
    uint32_t nHeader1 = 0;                       // file bytes 8 to 11
    uint32_t nHeader2 = 0;                       // file bytes 12 to 15
    uint8_t Header[QX_SOUND_HEADER_BLOCK] = {};  // file bytes 16 to 55 (copies leave them 0)
    int32_t nDataLength = 0;                     // bytes at pData
};
// A music piece has the sound effect's layout.
struct QXBGMObj : QXSndObj {};

constexpr int32_t QX_VOICE_FILTER_VALUES = 10;

// A voice: a stream of its own per holder, with the filter its file names.
struct QXVocObj {
    int32_t nKey = 0;
    int32_t ChannelID = -1;                             // the sound system's stream channel; -1 when none
    uint32_t nHeader = 0;                               // file bytes 8 to 11, not interpreted
    int32_t nFilter = 0;                                // file bytes 12 to 15: the filter the stream gets
    int32_t FilterValues[QX_VOICE_FILTER_VALUES] = {};  // file bytes 16 to 55
};

// A movie: one open movie shared by every holder.
struct QXMovObj {
    int32_t nKey = 0;
    int hFile = -1;  // the movie file, for the movie player; only the slot's record owns it
    QXMovieChannel* pChannel = nullptr;
};

// A lip-sync file "LS\%04d.lsn": the mouth shapes a character's model takes while a voice plays,
// as keys of a frame (the action tick at which the key applies) and a morph key (100: no shape).
#pragma once

#include <cstdint>
#include <vector>

struct QXLipSyncKey {
    int32_t nFrame;
    int32_t nMorphKey;
};

constexpr int32_t QX_LIPSYNC_NO_SHAPE = 100;

struct QXLipSync {
    // The file of that number. One that cannot be opened is the file layer's open error; a key
    // count that is negative or does not fit the file is refused with a SystemError naming it.
    static QXLipSync Load(int32_t a_nNumber);

    std::vector<QXLipSyncKey> Keys;  // in file order
};

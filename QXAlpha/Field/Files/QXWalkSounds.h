// The footstep sounds of one walk-sound id, from "Walk\%04d.wlk": four sound ids for each floor
// kind. A character names two walk-sound ids; the field's footstep table takes the first's four
// entries and then the second's.
#pragma once

#include <cstdint>

constexpr int32_t QX_FLOOR_KIND_COUNT = 9;
constexpr int32_t QX_WALK_ENTRY_COUNT = 4;

struct QXWalkSounds {
    // The file of that id. One that cannot be opened is the file layer's open error; one too
    // short for the table is refused with a SystemError naming it.
    static QXWalkSounds Load(int32_t a_nWalkID);

    int32_t Sound[QX_FLOOR_KIND_COUNT][QX_WALK_ENTRY_COUNT] = {};
};

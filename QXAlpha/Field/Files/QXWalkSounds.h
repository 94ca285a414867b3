// The footstep sounds of one walk-sound id, from "Walk\%04d.wlk": four sound ids for each floor
// kind. A character names two walk-sound ids; the field's footstep table takes the first's four
// entries and then the second's.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t QX_FLOOR_KIND_COUNT = 9;
constexpr int32_t QX_WALK_ENTRY_COUNT = 4;
// A footstep table holds the entries of two walk-sound ids side by side.
constexpr int32_t QX_FOOTSTEP_ENTRY_COUNT = 2 * QX_WALK_ENTRY_COUNT;

struct QXWalkSounds {
    // The file of that id. One that cannot be opened is the file layer's open error; one too
    // short for the table is refused with a SystemError naming it.
    static QXWalkSounds Load(int32_t a_nWalkID);

    int32_t Sound[QX_FLOOR_KIND_COUNT][QX_WALK_ENTRY_COUNT] = {};
};

// The footstep sounds of a field: sound ids by floor kind and footstep entry. An entry no walk file
// filled holds -1, which plays nothing.
struct QXFootstepTable {
    QXFootstepTable();

    // Entries 0 to 3 (a_nHalf 0) or 4 to 7 (a_nHalf 1) from a walk file.
    void Fill(int32_t a_nHalf, const QXWalkSounds& a_rSounds);
    // The sound of an entry on a floor; -1 for none, and for a floor or entry outside the table.
    int32_t Sound(int32_t a_nFloor, int32_t a_nEntry) const;

    std::array<std::array<int32_t, QX_FOOTSTEP_ENTRY_COUNT>, QX_FLOOR_KIND_COUNT> Entry;
};

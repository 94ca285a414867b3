// The battle command record: what the current actor does, whom it aims at and who stands with it.
// The controller keeps the current actor's command; each battle character takes a whole copy when
// its command executes, so the field order is kept.
#pragma once

#include <cstdint>

#include "orvel/Math/ORVVector.h"

constexpr int32_t QX_BTL_MAX_ACTOR = 64;  // actor slots of a battle; slot 0 stays empty

// Command types.
enum : int32_t {
    QXCWT_NONE = 0,
    QXCWT_MOVE = 2,
    QXCWT_WAIT = 3,
    QXCWT_ACT = 5,
};

struct QXCommandWorkInfo {
    QXCommandWorkInfo()
    {
        for (int32_t i = 0; i < QX_BTL_MAX_ACTOR; ++i) {
            Target[i] = -1;
            Friendly[i] = -1;
        }
    }

    int32_t Type = QXCWT_NONE;
    int32_t Key = -1;                  // the ability being executed
    int32_t BaseKey = -1;              // the ability the act was chosen with
    int32_t Target[QX_BTL_MAX_ACTOR];  // target serials; -1 past nTarget
    int32_t nTarget = 0;
    ORVVector3 Point{0, 0, 0};
    ORVVector3 MoveTo{0, 0, 0};
    ORVVector3 Dir{0, 0, 0};
    int32_t Friendly[QX_BTL_MAX_ACTOR];  // serials of the live friends, nearest first
    int32_t nFriendly = 0;
};

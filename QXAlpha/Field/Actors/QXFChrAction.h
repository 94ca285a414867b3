// What a field or battle character is doing: the action kind and the motions it plays. The
// character runs the handler of its kind once a tick; the battle character adds its own kinds.
#pragma once

#include <cstdint>

#include "orvel/Math/ORVVector.h"

// Action kinds of the field character; 0 and 5 run no handler.
enum : int32_t {
    QXFCA_NONE = 0,
    QXFCA_STAND = 1,
    QXFCA_PLAY = 2,
    QXFCA_WALK = 3,
    QXFCA_RUN = 4,
    QXFCA_IDLE = 5,
    QXFCA_PLAY_THEN = 6,
};

struct QXFChrAction {
    int32_t nKind = QXFCA_NONE;
    int32_t nMotion = 0;          // the act kinds 2 and 6 play
    int32_t nCostume = -1;        // for that act; -1 keeps the current costume
    int32_t nLoop = -1;           // kind 6: completed runs of the act before the follow-up; -1 never
    int32_t nNextMotion = 0;      // kind 6: the follow-up act
    int32_t nNextCostume = -1;    // kind 6: its costume; -1 means no follow-up: the character stands
    ORVVector3 vTarget{0, 0, 0};  // read by the battle character's moves
    ORVVector3 vStart{0, 0, 0};   // the location when the action was set, for the same
};

// What carries a game from the field into a battle: made on the heap by the field's battle start
// (and by the test battle) and handed over with the battle's job request; the battle frees it.
#pragma once

#include <cstdint>

#include "orvel/Math/ORVVector.h"

enum : int32_t {
    QXBPT_FIELD = 0,  // from the field (QXBattleParam::nType)
};

struct QXBattleParam {
    int32_t nType = QXBPT_FIELD;
    int32_t MapID = 0;           // the battle map of the encounter row at the player's position
    int32_t nMonsterGroup = -1;  // -1: the field lists no monster group
    int32_t nFromField = 0;      // the field left, where the battle returns to
    ORVVector3 vPosition{0, 0, 0};
    ORVVector3 vDirection{0, 0, 0};  // the player's facing direction vector
};

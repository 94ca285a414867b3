// The hit record: one attack carried from the attacker to the defender, copied whole. Nine 32-bit
// words, as the effect scripts and the controller name them by word.
#pragma once

#include <cstdint>

// Kinds of a hit.
enum : int32_t {
    QXHIT_DAMAGE = 0,
    QXHIT_RECOVER = 1,
};

// How a blow lands, the hit record's method: 0 to 8.
constexpr int32_t QXDM_SLASH = 0;
constexpr int32_t QXDM_MAGIC = 8;

struct QXHitInfo {
    int32_t nKind = QXHIT_DAMAGE;
    int32_t nMethod = 0;    // how the blow lands; carried, not read by the defender
    int32_t nAttacker = 0;  // the attacker's serial
    int32_t nSpare = 0;
    int32_t nAbility = 0;
    int32_t nTargetType = 0;  // the targeting row's type, 0 to 3
    int32_t nPower = 0;
    int32_t nValue = 0;   // a percentage (types 1 and 2) or a fixed amount (type 3)
    int32_t nValue2 = 0;  // carried, not read
};
static_assert(sizeof(QXHitInfo) == 36, "a hit record is nine words");

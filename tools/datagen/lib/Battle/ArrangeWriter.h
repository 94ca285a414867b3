// A battle stage's start positions: object records of the stage's field file (FieldWriter.h) of
// kind 9 for the party's side and kind 10 for the enemies'.
#pragma once

#include <cstdint>

#include "tools/datagen/lib/Field/FieldWriter.h"

namespace datagen {

constexpr std::int32_t FRIENDLY_START_KIND = 9;
constexpr std::int32_t ENEMY_START_KIND = 10;

// A start record at the position, facing the direction; its id and file id are not read.
FieldObject StartPosition(bool a_bEnemy, const FieldVec3& a_Pos, const FieldVec3& a_Dir);

}  // namespace datagen

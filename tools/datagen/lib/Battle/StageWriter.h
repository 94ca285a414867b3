// Battle stages: field files whose event plans decide how the battle ends. Only a command of the
// stage's plans ends a battle, so a stage none of whose plans can reach an ending command (4 a
// field, 5 a field link, 9 another battle, 11 the encounter's field, 13 game over) would be fought
// for ever: the writer refuses it.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"

namespace datagen {

// Whether a plan listed in plan 0, or called from one, runs an ending command.
bool HasEndingPlan(const std::vector<PlanDesc>& a_Plans);
// The stage's field file with these plans; throws std::runtime_error when no plan ends the battle.
std::vector<std::uint8_t> EncodeBattleStage(FieldDesc a_Stage, const std::vector<PlanDesc>& a_Plans);

}  // namespace datagen

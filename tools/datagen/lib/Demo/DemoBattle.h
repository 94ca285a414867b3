// The demo's battle: the stage the demo field's encounter leads to (the room as its map, two start
// positions a side, the room's camera zone and the plans that end it), the party's and the enemy's
// battle models, the abilities with their targeting rows and effect scripts, and every resource a
// battle opens: the resident picture, models and sprites, the marks, the particles, the sounds,
// the ending and death scripts, the camera path, the menu's, pop-ups' and status panel's screens,
// and the test battle's "Affect.dat".
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/datagen/lib/Demo/DemoFigure.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Models/ModelWriter.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

namespace datagen {

// "Field\0700.fld" with its play book "FPB\0700.fpb": the demo battle's stage.
constexpr int DEMO_BATTLE_STAGE = 700;
constexpr int DEMO_BATTLE_BOOK = 700;
// The stage's start positions: the party's side at y = DEMO_BATTLE_SIDE_Y facing -y, the enemies'
// at -DEMO_BATTLE_SIDE_Y facing +y, in one line along x that takes an enemy, a member, an enemy and
// a member, DEMO_BATTLE_SPACING apart: seen from behind the members, no figure stands before
// another. The line stays short: the first member starts with both enemies within the strike's
// reach and the other member within Mend's, the second with the enemy beside it, and each enemy
// with a member within its reach.
constexpr float DEMO_BATTLE_SIDE_Y = 20;
constexpr float DEMO_BATTLE_SPACING = 32;
// Battle costumes 1 and 2 of party character i's model table (DemoModels.h) wear "3dOBS\%04d.3do"
// of DEMO_BATTLE_FIGURE_MODEL + i, its field figure with the battle acts; the enemy (character
// DEMO_ENEMY_ID) wears "3dOBS\0004.3do", a bigger horned figure in other colours with the same
// acts, through model table 2.
constexpr int DEMO_BATTLE_FIGURE_MODEL = 20;
constexpr int DEMO_ENEMY_MODEL = 4;
constexpr int DEMO_ENEMY_MODEL_TABLE = 2;
constexpr int DEMO_ENEMY_ID = 100;
// The battle acts every battle model has: stand, run, walk, hit, the Apocalypse stance, and the
// act a play falls back to.
constexpr std::uint32_t DEMO_BATTLE_ACTS[] = {0, 2, 3, 4, 11, 100};
// Abilities 0 (a blow on one enemy), 1 (a blast on every enemy around) and 2 (a recovery of one
// friend), the party's, each on the targeting row of its number and playing the effect script of
// its number + 1. The blow's combo links to three stronger blows (3 when the second press lands, 4
// when the third does, 5 for a perfect combo), and a full gauge turns it into 6, the gauge's blow;
// they play the blow's script (6 the blast's). 7 is the enemies' blow, as strong as the party's
// but with neither links nor gauge. Each reaches DEMO_ABILITY_REACH tiles.
constexpr int DEMO_ABILITY_STRIKE = 0;
constexpr int DEMO_ABILITY_BLAST = 1;
constexpr int DEMO_ABILITY_MEND = 2;
constexpr int DEMO_ABILITY_COMBO_2 = 3;
constexpr int DEMO_ABILITY_COMBO_3 = 4;
constexpr int DEMO_ABILITY_PERFECT = 5;
constexpr int DEMO_ABILITY_FINISHER = 6;
constexpr int DEMO_ABILITY_ENEMY_STRIKE = 7;
constexpr int DEMO_ABILITY_SCRIPT_BASE = 1;
constexpr std::int32_t DEMO_ABILITY_REACH = 6;
// The labels of the command list's entries: attack, attack with a full Apocalypse gauge, abilities,
// wait.
constexpr const char* DEMO_COMMAND_LABELS[4] = {"공격", "필살 공격", "기술", "대기"};
// The colour of the damage numbers' digits (0xRRGGBB).
constexpr std::uint32_t DEMO_DAMAGE_COLOR = 0xFF7040;
// The colour of the lit cells of the gauge a member's perfect combos fill.
constexpr std::uint32_t DEMO_APOCALYPSE_GAUGE_COLOR = 0xD04070;
// "Camera\0001.cam": a swing around the middle of the room, which the blast's script holds.
constexpr int DEMO_BATTLE_CAMERA = 1;
// The party's battle order: members 0 and 1. The stage places them itself, as its actors 1 and 2
// of this team word, so that they take the first turns.
constexpr std::int32_t DEMO_BATTLE_MEMBERS = 2;
constexpr std::int16_t DEMO_STAGE_PARTY_TEAM = 2;

// The stage's records (the members, the enemies' start positions) and plans: "302 on team 1" (no enemy left) ends the battle as a victory and
// goes back to the field the encounter came from; "302 on team 0" (no member left) ends it lost.
FieldDesc DemoBattleStageDesc();
// Targeting rows and abilities 0 to 7.
std::vector<TargetRow> DemoTargetRows();
std::vector<AbilityRow> DemoAbilities();
// Party character a_nMember's battle figure (its field figure's look, with the acts of
// DEMO_BATTLE_ACTS) and the enemies' (bigger, horned, in red and green, with the same acts).
ModelFile DemoBattleFigureModel(std::size_t a_nMember = 0);
ModelFile DemoBattleFigureModel(const FigureLook& a_Look);
ModelFile DemoEnemyModel();
// The enemies' look, which their model and their face show.
FigureLook DemoEnemyLook();
// Particle rows 0 (empty) and 12 to 14, the hit's sparks.
std::vector<ParticleRow> DemoParticles();
// Writes the stage, the models, the scripts and every resource above under a_Root; the tables the
// engine loads at start-up come from the functions above.
void WriteDemoBattle(const std::filesystem::path& a_Root);

}  // namespace datagen

// The demo's field: the room (DemoRoom.h) as field DEMO_FIELD, the field a new game starts in, with
// its play book.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "tools/datagen/lib/Field/FieldWriter.h"

namespace datagen {

constexpr int DEMO_FIELD = 651;
// The party's characters, in the order of the character file; any of them may walk the field.
constexpr std::array<int, 8> DEMO_PARTY_CHARACTERS = {0, 1, 2, 3, 4, 5, 6, 20};
// The player's actor, whom the field's plans name, whichever party character walks.
constexpr int DEMO_PLAYER_ACTOR = 1;
constexpr int DEMO_PLAY_BOOK = 651;
// The sound the field keeps ready for its environment: "SED\0021.sed".
constexpr int DEMO_FIELD_SOUND = 21;
// The sound of the view's swing into a battle: "SED\0359.sed".
constexpr int DEMO_ENCOUNTER_SOUND = 359;
// The talk box's closing sound: "SED\0089.sed".
constexpr int DEMO_TALK_CLOSE_SOUND = 89;
// The sound of a change the game refuses, in the field's menus and in battle: "SED\0568.sed".
constexpr int DEMO_REFUSED_SOUND = 568;
// A talking character ahead and to the left of the player's start, with two lines and a gift, and a
// treasure box ahead and to the right; their states in these global switches.
constexpr int DEMO_NPC_OBJECT = 2;
constexpr int DEMO_BOX_OBJECT = 3;
constexpr int DEMO_GIFT_SWITCH = 100;
constexpr int DEMO_BOX_SWITCH = 101;
// The gift and the box's contents, rows of the item table.
constexpr int DEMO_GIFT_ITEM = 4;
constexpr int DEMO_BOX_ITEM = 5;
// The talk line's screen and its colour tables. The talk box types its text 155 in from its
// corner and 9 down, wrapping it 460 on and scrolling it after 52 (a line at most below that), and
// sets the speaker's portrait (DemoFaces.h) 143 above its corner. The screen lays a panel along the
// bottom of a 640 x 480 screen from DEMO_TALK_LEFT to its right edge, DEMO_TALK_HEIGHT high: the text
// lies on it with room to spare and the portrait stands left of it. Panel and portrait have the
// same ground and rim.
constexpr int DEMO_TALK_SCREEN = 15;
constexpr int DEMO_TALK_COLORS = 27;
constexpr int DEMO_TALK_RIM_COLORS = 32;
constexpr std::int32_t DEMO_TALK_LEFT = 140;
constexpr std::int32_t DEMO_TALK_HEIGHT = 84;
constexpr std::int32_t DEMO_TALK_RIM_WIDTH = 2;
constexpr std::uint32_t DEMO_TALK_GROUND = 0x182048;
constexpr std::uint32_t DEMO_TALK_RIM = 0x7080B8;
// The colour table of the field's fades: "WinDiData\0008.wdi".
constexpr int DEMO_FADE_COLORS = 8;
// The screens of the encounter banner, below 700 pixels wide and from 700 on.
constexpr int DEMO_BANNER_SCREEN_SMALL = 143;
constexpr int DEMO_BANNER_SCREEN = 144;
// The corner event: a region by the +x wall (DEMO_EVENT_REGION_MIN to _MAX) that turns the player
// toward the room's centre object, lets it say a line, carries it back 80 units behind a fade to
// black and back, counting the visits in a local switch.
constexpr int DEMO_EVENT_REGION = 1;
constexpr FieldVec3 DEMO_EVENT_REGION_MIN{120, -40, 0};
constexpr FieldVec3 DEMO_EVENT_REGION_MAX{190, 40, 150};
constexpr int DEMO_CENTRE_OBJECT = 20;
constexpr int DEMO_EVENT_SWITCH = 0;
// The line the player says in the corner event, and the ticks its box stays once typed.
constexpr int DEMO_EVENT_LINE = 5;
constexpr int DEMO_EVENT_LINE_LIFE = 40;
// The encounter area: the far -x part of the room, x below DEMO_ENCOUNTER_EDGE_X, away from the
// start, the character, the box and the corner event. An encounter row applies where the player
// stands outside its regions, so the row names DEMO_ENCOUNTER_REGION, the rest of the room. The
// battle's map is the room (DEMO_ROOM_MAP), its enemies monster group DEMO_MONSTER_GROUP, its
// stage DEMO_BATTLE_STAGE (DemoBattle.h).
constexpr float DEMO_ENCOUNTER_EDGE_X = -120;
constexpr int DEMO_ENCOUNTER_REGION = 2;
constexpr int DEMO_MONSTER_GROUP = 0;
// The slowest encounter class: one comes due every so many play ticks (game value 47).
constexpr int DEMO_ENCOUNTER_FREQ = 4;

// The demo field's records: the player (actor 1, character 0 in a new game, any party character
// after a change of walker) in the middle of the room facing -y, toward the wall 200 units away, the talking character and the treasure box, one camera zone, the
// compass target, the corner event and the encounter area.
FieldDesc DemoFieldDesc();
// Writes "Field\0651.fld" with its sound, its screens and the field menu's, and "FPB\0651.fpb"
// under a_Root.
void WriteDemoField(const std::filesystem::path& a_Root);
// Writes the refusal sound (DEMO_REFUSED_SOUND), which the field and the battle both play.
void WriteDemoRefusedSound(const std::filesystem::path& a_Root);

}  // namespace datagen

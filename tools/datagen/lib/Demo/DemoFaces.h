// The characters' faces, the boxes the status screen shows along its top and the battle beside the
// acting character and in the list of its targets: a small picture of the figure's head in its
// colours, seen from the front, on a dark ground. A character names two faces' screens: its talk
// face for the status screen (a party character's shows its name under its head) and its turn face
// for the battle. Its talk face is also the picture of its portrait, which a talk box shows beside
// its lines: the head and shoulders, large.
#pragma once

#include <cstdint>
#include <filesystem>

#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoFigure.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

namespace datagen {

// The screens of the faces. Party character i (in the order of DEMO_PARTY_CHARACTERS) has its talk
// face DEMO_MEMBER_FACE + i and its turn face DEMO_MEMBER_TURN_FACE + i, each showing its own look
// (DemoModels.h); the enemies have one face for both. The strolling character has only a portrait.
// (Screen 0 is the equipment tab's mark of an item that is not worn.)
constexpr int DEMO_MEMBER_FACE = 730;
constexpr int DEMO_MEMBER_TURN_FACE = 750;
constexpr int DEMO_ENEMY_FACE = 721;
constexpr int DEMO_NPC_FACE = 722;
// The face an earlier release of the game gave every party character, as its talk face and its
// turn face, with its portrait: the head of the plain FigureLook without a name (DemoModels.h).
constexpr int DEMO_EARLIER_MEMBER_FACE = 720;
// A face box's size, and the ground around the head (0xRRGGBB).
constexpr std::int32_t DEMO_FACE_WIDTH = 48, DEMO_FACE_HEIGHT = 44;
constexpr std::uint32_t DEMO_FACE_GROUND = 0x283038;
// A party character's talk face: the face box's drawing DEMO_FACE_NAME_RISE higher, down to the
// shoulders' first rows, then from DEMO_FACE_NAME_TOP a band of the ground with the name in its
// middle; no taller than the formation tab leaves a face above its buttons.
constexpr std::int32_t DEMO_FACE_NAME_RISE = 5, DEMO_FACE_NAME_TOP = 36;
constexpr std::int32_t DEMO_TALK_FACE_HEIGHT = 52;

// The head of a figure of that look as a 32-bit picture of a face box's size: shoulders in the
// top's colour, the head in the skin's with its hair, eyes and horns.
Picture DemoFacePicture(const FigureLook& a_Look);
// The picture of a talk face, DEMO_TALK_FACE_HEIGHT high: the head risen, the band below it bare.
Picture DemoTalkFacePicture(const FigureLook& a_Look);
// A portrait: the talk box sets it 143 above its own corner, so that, as wide as the box leaves
// room on its left and that much taller than the box, it stands beside the box's panel from the
// panel's bottom up. The same head four times as large, its shoulders at the bottom, on the box's
// ground within the box's rim.
constexpr std::int32_t DEMO_PORTRAIT_WIDTH = DEMO_TALK_LEFT;
constexpr std::int32_t DEMO_PORTRAIT_HEIGHT = 143 + DEMO_TALK_HEIGHT;
Picture DemoPortraitPicture(const FigureLook& a_Look);
// The screens above and their pictures, and the portraits; a face's screen hears the mouse (the
// status screen's faces are clicked to choose the member shown).
void WriteDemoFaces(const std::filesystem::path& a_Root);

}  // namespace datagen

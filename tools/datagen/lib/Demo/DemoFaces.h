// The characters' faces, the boxes the status screen shows along its top and the battle beside the
// acting character and in the list of its targets: a small picture of the figure's head in its
// colours, seen from the front, on a dark ground. A character names its face's screen (its talk
// face in the status screen, its turn face in the battle). Its talk face is also the picture of
// its portrait, which a talk box shows beside its lines: the head and shoulders, large.
#pragma once

#include <cstdint>
#include <filesystem>

#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoFigure.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

namespace datagen {

// The screens of the faces: every member's (the demo's members look alike) and the enemies'. (Screen
// 0 is the equipment tab's mark of an item that is not worn.)
constexpr int DEMO_MEMBER_FACE = 720;
constexpr int DEMO_ENEMY_FACE = 721;
// A face box's size, and the ground around the head (0xRRGGBB).
constexpr std::int32_t DEMO_FACE_WIDTH = 48, DEMO_FACE_HEIGHT = 44;
constexpr std::uint32_t DEMO_FACE_GROUND = 0x283038;

// The head of a figure of that look as a 32-bit picture of a face box's size: shoulders in the
// top's colour, the head in the skin's with its hair, eyes and horns.
Picture DemoFacePicture(const FigureLook& a_Look);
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

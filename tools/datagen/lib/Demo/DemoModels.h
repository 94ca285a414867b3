// The demo's models: the people of the field (the player and a character) with their bone
// animation, and a treasure chest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/datagen/lib/Demo/DemoFigure.h"
#include "tools/datagen/lib/Models/AniWriter.h"
#include "tools/datagen/lib/Models/ModelWriter.h"

namespace datagen {

constexpr const char* MODEL_FILE = "3dOBS\\%04d.3do";
constexpr const char* ANI_FILE = "Ainim\\%04d.ani";

// The party's characters each look their own (hair, skin, clothes), in the order of
// DEMO_PARTY_CHARACTERS: the first a person in a blue top, the player of a new game.
FigureLook DemoMemberLook(std::size_t a_nMember);
// "3dOBS\%04d.3do" of DEMO_FIGURE_MODEL + i: party character i's figure (DemoFigure.h) on the
// bones of "Ainim\0001.ani", with the field's acts: 100 standing, 101 walking, 102 running, 103
// talking (the right arm moving), which loop, and 167 (opening a box, both arms raised), which
// holds its last key.
constexpr int DEMO_FIGURE_MODEL = 10;
constexpr int DEMO_FIGURE_ANIM = 1;
constexpr uint32_t DEMO_FIGURE_HOLD_ACT = 167;
// "3dOBS\0002.3do": the treasure chest (DemoFigure.h) in a box of side 20 around its origin, with
// the box's corners and acts 0 (closed), 1 (opening) and 2 (opened) of "Ainim\0002.ani", its lid.
constexpr int DEMO_BOX_MODEL = 2;
constexpr int DEMO_BOX_ANIM = 2;
// "3dOBS\0005.3do": the strolling character, the same acts on the same bones in a green robe
// with white hair.
constexpr int DEMO_NPC_MODEL = 5;
FigureLook DemoNpcLook();
// "3dOBS\0198.3do": the flat dark slab every field character casts as its shadow.
constexpr int DEMO_SHADOW_MODEL = 198;
// "AmdData\%04d.amd" of DEMO_MODEL_TABLE + i: party character i's costumes, costume 0 its figure
// above, 1 and 2 its battle figure (DemoBattle.h).
constexpr int DEMO_MODEL_TABLE = 10;
// The look an earlier release of the game gave every party character, which the saves it wrote
// name: model table DEMO_EARLIER_MODEL_TABLE, its costume 0 the figure "3dOBS\%04d.3do" of
// DEMO_EARLIER_FIGURE_MODEL, 1 and 2 the battle figure of DEMO_EARLIER_BATTLE_FIGURE_MODEL, both
// of the plain FigureLook; its faces are in DemoFaces.h. They stay, so that such saves load and
// their characters draw.
constexpr int DEMO_EARLIER_MODEL_TABLE = 1;
constexpr int DEMO_EARLIER_FIGURE_MODEL = 1;
constexpr int DEMO_EARLIER_BATTLE_FIGURE_MODEL = 3;

AniFile DemoFigureAni();
// Party character a_nMember's figure, and a figure of any look with the same acts and hull.
ModelFile DemoFigureModel(std::size_t a_nMember = 0);
ModelFile DemoFigureModel(const FigureLook& a_Look);
ModelFile DemoNpcModel();
ModelFile DemoBoxModel();
ModelFile DemoShadowModel();
// A static box of side 2 a_fHalf around its origin whose acts (looping) all hold it still (on the
// chest's animation, whose root does not move).
ModelFile DemoStillBox(float a_fHalf, const std::vector<std::uint32_t>& a_Acts);
void WriteDemoModels(const std::filesystem::path& a_Root);

}  // namespace datagen

// The demo's models: a small skinned figure with its bone animation, and a box.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/datagen/lib/Models/AniWriter.h"
#include "tools/datagen/lib/Models/ModelWriter.h"

namespace datagen {

constexpr const char* MODEL_FILE = "3dOBS\\%04d.3do";
constexpr const char* ANI_FILE = "Ainim\\%04d.ani";

// "3dOBS\0001.3do": the figure of HumanoidModel on the bones of "Ainim\0001.ani" (two samples of
// eight frames, arms swinging), with acts 100 to 103 that loop and act 167 that holds its last key.
constexpr int DEMO_FIGURE_MODEL = 1;
constexpr int DEMO_FIGURE_ANIM = 1;
constexpr uint32_t DEMO_FIGURE_HOLD_ACT = 167;
// "3dOBS\0002.3do": a static box of side 20 around its origin, with its box corners: the treasure
// box, with acts 0 (closed), 1 (opening) and 2 (opened).
constexpr int DEMO_BOX_MODEL = 2;
// "3dOBS\0198.3do": the flat box every field character casts as its shadow.
constexpr int DEMO_SHADOW_MODEL = 198;
// "AmdData\0001.amd": the party characters' costumes, costume 0 the figure.
constexpr int DEMO_MODEL_TABLE = 1;

AniFile DemoFigureAni();
ModelFile DemoFigureModel();
ModelFile DemoBoxModel();
ModelFile DemoShadowModel();
// A static box of side 2 a_fHalf around its origin whose acts (looping) all hold it still.
ModelFile DemoStillBox(float a_fHalf, const std::vector<std::uint32_t>& a_Acts);
void WriteDemoModels(const std::filesystem::path& a_Root);

}  // namespace datagen

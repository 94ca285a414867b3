// The demo's figures: a person of coloured blocks on a skeleton of seven bones (hips, spine, head,
// left and right arm, left and right leg) that stands along +Z and faces -Y, as the game's
// characters do, with the poses its acts move between; and a treasure chest whose lid opens.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/datagen/lib/Models/AniWriter.h"
#include "tools/datagen/lib/Models/ModelWriter.h"

namespace datagen {

// The skeleton's bones and the animation's samples: standing; striding with the left foot and then
// with the right foot forward (the other arm swinging forward); the right arm raised (a blow, a
// gesture); both arms raised.
enum DemoFigureBone : std::uint16_t {
    FIGURE_HIPS,
    FIGURE_SPINE,
    FIGURE_HEAD,
    FIGURE_ARM_L,
    FIGURE_ARM_R,
    FIGURE_LEG_L,
    FIGURE_LEG_R
};
constexpr std::uint32_t FIGURE_STAND = 0, FIGURE_STRIDE_L = 1, FIGURE_STRIDE_R = 2, FIGURE_BLOW = 3, FIGURE_ARMS_UP = 4;
// The hips' height: the legs reach from there to the floor.
constexpr float DEMO_FIGURE_HIPS = 14.0f;

// Colours as red, green, blue from 0 to 1.
using FigureColor = std::array<float, 3>;

// How one figure looks: its colours and the sizes of its blocks (half widths, lengths).
struct FigureLook {
    FigureColor Skin{0.93f, 0.76f, 0.60f};
    FigureColor Top{0.20f, 0.36f, 0.85f};
    FigureColor Bottom{0.28f, 0.22f, 0.16f};
    FigureColor Feet{0.12f, 0.10f, 0.08f};
    FigureColor Hair{0.30f, 0.18f, 0.08f};
    float fTorsoHalfWidth = 5.5f;
    float fTorsoHalfDepth = 3.0f;
    float fTorsoHeight = 14.0f;
    float fHeadHalf = 3.8f;
    float fArmHalf = 1.6f;
    float fLegHalf = 2.0f;
    bool bHorns = false;     // two horns on the head
    bool bRobe = false;      // a skirt of the top's colour over the legs' upper half
    bool bLongHair = false;  // hair down the back to the shoulders and down the sides to the jaw
};

// One act: its number, its samples in order, the frames between two of them, and whether it holds
// its last sample instead of starting over.
struct FigureAct {
    std::uint32_t nNumber = 0;
    std::vector<std::uint32_t> Samples;
    std::uint32_t nFramesPerKey = 8;
    bool bHold = false;
};

// The skeleton's animation: the five samples above.
AniFile DemoFigureAnimation();
// A person of that look on the skeleton, its acts playing animation a_nAnim.
ModelFile DemoFigure(const FigureLook& a_Look, const std::vector<FigureAct>& a_Acts, std::uint32_t a_nAnim);

// The chest's animation: its body still, its lid (bone 1, hinged at the back) shut in sample 0
// and open in sample 1.
AniFile DemoChestAnimation();
// A wooden chest with iron bands and a lock facing +Y, about its origin as the box it stands for
// (a_fHalf across), with the box's corners; acts 0 shut (repeating), 1 opening and 2 open
// (holding), playing animation a_nAnim.
ModelFile DemoChest(float a_fHalf, std::uint32_t a_nAnim);

// A static slab of that colour, a_fHalfX by a_fHalfY by a_fHalfZ about its origin, whose acts hold
// it still on animation a_nAnim (one whose root does not move).
ModelFile DemoSlab(float a_fHalfX, float a_fHalfY, float a_fHalfZ, const FigureColor& a_Color,
                   const std::vector<std::uint32_t>& a_Acts, std::uint32_t a_nAnim);

}  // namespace datagen

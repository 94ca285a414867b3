#include "tools/datagen/lib/Demo/DemoModels.h"

#include <array>

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoField.h"

namespace datagen {

namespace {

// The acts of a person in the field.
std::vector<FigureAct> FieldActs()
{
    return {{100, {FIGURE_STAND}, 8, false},
            {101, {FIGURE_STRIDE_L, FIGURE_STAND, FIGURE_STRIDE_R, FIGURE_STAND}, 5, false},
            {102, {FIGURE_STRIDE_L, FIGURE_STRIDE_R}, 4, false},
            {103, {FIGURE_STAND, FIGURE_BLOW}, 10, false},
            {DEMO_FIGURE_HOLD_ACT, {FIGURE_STAND, FIGURE_ARMS_UP}, 8, true}};
}

constexpr float kShadowBottom = -1.0f, kShadowTop = -0.5f;

}  // namespace

FigureLook DemoMemberLook(std::size_t a_nMember)
{
    struct Look {
        std::uint32_t nSkin, nTop, nBottom, nHair;  // 0xRRGGBB
        float fTorsoHalfWidth;
        bool bLongHair, bRobe;
    };
    // Each a hair colour and a top colour of its own, told apart at a glance in the face boxes and
    // on the stage; the hair of some long, a skirt on some.
    static constexpr std::array<Look, DEMO_PARTY_CHARACTERS.size()> kLooks = {{
        {0xEDC299, 0x335CD9, 0x473829, 0x4C2E14, 5.5f, false, false},
        {0xFAD6BD, 0xCC2957, 0x521A33, 0xEBBD4C, 4.8f, true, true},
        {0xC78F61, 0xEB8F1F, 0x242E57, 0x141212, 6.3f, false, false},
        {0xE6B894, 0x1F9485, 0x333D4C, 0x405CC7, 5.2f, true, false},
        {0xB2805C, 0x8542B8, 0x382E42, 0xA3A3AD, 5.8f, false, false},
        {0xF2CCA8, 0xDBC729, 0x5C3D1F, 0xCC3D1A, 5.5f, false, false},
        {0xF5D1B2, 0xD6E0F0, 0x66708F, 0xE075A3, 4.8f, true, true},
        {0xD6A37A, 0x8F572E, 0x2E4729, 0x529942, 5.2f, true, false},
    }};
    const auto Color = [](std::uint32_t a_nRgb) {
        return FigureColor{static_cast<float>(a_nRgb >> 16) / 255.0f, static_cast<float>((a_nRgb >> 8) & 0xFF) / 255.0f,
                           static_cast<float>(a_nRgb & 0xFF) / 255.0f};
    };
    const Look& look = kLooks.at(a_nMember);
    FigureLook figure;
    figure.Skin = Color(look.nSkin);
    figure.Top = Color(look.nTop);
    figure.Bottom = Color(look.nBottom);
    figure.Hair = Color(look.nHair);
    figure.fTorsoHalfWidth = look.fTorsoHalfWidth;
    figure.bLongHair = look.bLongHair;
    figure.bRobe = look.bRobe;
    return figure;
}

FigureLook DemoNpcLook()
{
    FigureLook look;
    look.Top = {0.22f, 0.58f, 0.30f};
    look.Bottom = {0.16f, 0.36f, 0.20f};
    look.Hair = {0.92f, 0.92f, 0.90f};
    look.bRobe = true;
    return look;
}

AniFile DemoFigureAni()
{
    return DemoFigureAnimation();
}

ModelFile DemoFigureModel(std::size_t a_nMember)
{
    return DemoFigureModel(DemoMemberLook(a_nMember));
}

ModelFile DemoFigureModel(const FigureLook& a_Look)
{
    ModelFile file = DemoFigure(a_Look, FieldActs(), DEMO_FIGURE_ANIM);
    // The hull the field's sweeps keep out of the walls, around the feet on the world's axes: the
    // body's breadth, from above the floor to the head.
    constexpr float kHullHalf = 10.0f;
    constexpr float kHullBottom = 5.0f;
    constexpr float kHullTop = 50.0f;
    file.bBox = true;
    for (int i = 0; i < 8; ++i)
        file.Box[i] = {(i & 1) ? kHullHalf : -kHullHalf, (i & 2) ? kHullHalf : -kHullHalf,
                       (i & 4) ? kHullTop : kHullBottom};
    return file;
}

ModelFile DemoNpcModel()
{
    return DemoFigure(DemoNpcLook(), FieldActs(), DEMO_FIGURE_ANIM);
}

ModelFile DemoBoxModel()
{
    return DemoChest(10.0f, DEMO_BOX_ANIM);
}

ModelFile DemoStillBox(float a_fHalf, const std::vector<std::uint32_t>& a_Acts)
{
    return DemoSlab(a_fHalf, a_fHalf, a_fHalf, {1.0f, 1.0f, 1.0f}, a_Acts, DEMO_BOX_ANIM);
}

ModelFile DemoShadowModel()
{
    // Dark and flat, 12 wide, half a unit to one over the floor (the game hangs it 1.5 over the
    // character's feet): a cube would stand round the feet and hide what lies on the floor there,
    // and nearer the floor a 16-bit depth buffer cannot tell the two apart at the camera's distance,
    // so the floor shows through it in stripes.
    ModelFile file = DemoStillBox(6.0f, {0});
    ModelNode& node = file.Nodes.front();
    auto* pVertex = reinterpret_cast<ModelVertex*>(node.VertexData.data());
    for (uint32_t i = 0; i < node.nVertexCount; ++i)
        pVertex[i].z = pVertex[i].z > 0 ? kShadowTop : kShadowBottom;
    for (auto& corner : file.Box)
        corner[2] = corner[2] > 0 ? kShadowTop : kShadowBottom;
    ModelMaterial& material = node.SubMeshes.front().Material;
    material.Ambient = {0.05f, 0.05f, 0.05f};
    material.Diffuse = {0.1f, 0.1f, 0.1f, 1};
    return file;
}

void WriteDemoModels(const std::filesystem::path& a_Root)
{
    WriteDataFile(a_Root, ANI_FILE, DEMO_FIGURE_ANIM, WriteAni(DemoFigureAni()));
    WriteDataFile(a_Root, ANI_FILE, DEMO_BOX_ANIM, WriteAni(DemoChestAnimation()));
    for (std::size_t i = 0; i < DEMO_PARTY_CHARACTERS.size(); ++i)
        WriteDataFile(a_Root, MODEL_FILE, DEMO_FIGURE_MODEL + static_cast<int>(i), WriteModel(DemoFigureModel(i)));
    WriteDataFile(a_Root, MODEL_FILE, DEMO_EARLIER_FIGURE_MODEL, WriteModel(DemoFigureModel(FigureLook{})));
    WriteDataFile(a_Root, MODEL_FILE, DEMO_NPC_MODEL, WriteModel(DemoNpcModel()));
    WriteDataFile(a_Root, MODEL_FILE, DEMO_BOX_MODEL, WriteModel(DemoBoxModel()));
    WriteDataFile(a_Root, MODEL_FILE, DEMO_SHADOW_MODEL, WriteModel(DemoShadowModel()));
}

}  // namespace datagen

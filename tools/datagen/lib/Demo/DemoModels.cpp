#include "tools/datagen/lib/Demo/DemoModels.h"

#include "tools/datagen/lib/Base/DataGen.h"

namespace datagen {

namespace {

constexpr float kShadowBottom = -1.45f, kShadowTop = -1.25f;

}  // namespace

AniFile DemoFigureAni()
{
    return HumanoidAni(2, 8, 0.5f);
}

ModelFile DemoFigureModel()
{
    ModelFile file = HumanoidModel({100, 101, 102, 103, DEMO_FIGURE_HOLD_ACT}, DEMO_FIGURE_ANIM, -1);
    file.Acts.back().nLoop = 1;
    return file;
}

ModelFile DemoBoxModel()
{
    // Acts 0 closed (looping), 1 opening and 2 opened (each holding its last key).
    ModelFile file = BoxModel(10.0f, -1);
    for (const std::uint32_t nAct : {0u, 1u, 2u}) {
        ModelAct act;
        act.nNumber = nAct;
        act.nLength = 8;
        act.nFramesPerKey = 4;
        act.nLoop = nAct == 0 ? 0 : 1;
        act.Keys = {{DEMO_FIGURE_ANIM, 0}, {DEMO_FIGURE_ANIM, 1}};
        file.Acts.push_back(act);
    }
    return file;
}

ModelFile DemoStillBox(float a_fHalf, const std::vector<std::uint32_t>& a_Acts)
{
    ModelFile file = BoxModel(a_fHalf, -1);
    for (const std::uint32_t nAct : a_Acts) {
        ModelAct act;
        act.nNumber = nAct;
        act.nLength = 8;
        act.nFramesPerKey = 4;
        act.Keys = {{DEMO_FIGURE_ANIM, 0}, {DEMO_FIGURE_ANIM, 1}};
        file.Acts.push_back(act);
    }
    return file;
}

ModelFile DemoShadowModel()
{
    // Dark and flat, 12 wide, just over the floor (the game hangs it 1.5 over the character's feet):
    // a cube would stand round the feet and hide what lies on the floor there.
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
    WriteDataFile(a_Root, MODEL_FILE, DEMO_FIGURE_MODEL, WriteModel(DemoFigureModel()));
    WriteDataFile(a_Root, MODEL_FILE, DEMO_BOX_MODEL, WriteModel(DemoBoxModel()));
    WriteDataFile(a_Root, MODEL_FILE, DEMO_SHADOW_MODEL, WriteModel(DemoShadowModel()));
}

}  // namespace datagen

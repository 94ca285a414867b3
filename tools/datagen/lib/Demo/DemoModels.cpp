#include "tools/datagen/lib/Demo/DemoModels.h"

#include "tools/datagen/lib/Base/DataGen.h"

namespace datagen {

AniFile DemoFigureAni()
{
    return HumanoidAni(2, 8, 0.5f);
}

ModelFile DemoFigureModel()
{
    ModelFile file = HumanoidModel({100, 101, 102, 103, DEMO_FIGURE_HOLD_ACT}, DEMO_FIGURE_ANIM, -1);
    file.Acts.back().nLoop = 1;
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
    return DemoStillBox(6.0f, {0});
}

void WriteDemoModels(const std::filesystem::path& a_Root)
{
    WriteDataFile(a_Root, ANI_FILE, DEMO_FIGURE_ANIM, WriteAni(DemoFigureAni()));
    WriteDataFile(a_Root, MODEL_FILE, DEMO_FIGURE_MODEL, WriteModel(DemoFigureModel()));
    WriteDataFile(a_Root, MODEL_FILE, DEMO_BOX_MODEL, WriteModel(DemoBoxModel()));
    WriteDataFile(a_Root, MODEL_FILE, DEMO_SHADOW_MODEL, WriteModel(DemoShadowModel()));
}

}  // namespace datagen

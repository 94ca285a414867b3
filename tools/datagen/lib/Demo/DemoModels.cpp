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

ModelFile DemoShadowModel()
{
    ModelFile file = BoxModel(6.0f, -1);
    ModelAct act;
    act.nLength = 8;
    act.nFramesPerKey = 4;
    act.Keys = {{DEMO_FIGURE_ANIM, 0}, {DEMO_FIGURE_ANIM, 1}};
    file.Acts = {act};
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

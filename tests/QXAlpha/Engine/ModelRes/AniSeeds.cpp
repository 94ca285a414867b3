// Seeds of ani_fuzz: the demo figure's animation, the five-bone skeleton with more samples, and one
// bone without samples.
#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Demo/DemoModels.h"
#include "tools/datagen/lib/Models/AniWriter.h"

namespace {

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    a_rFolder.Add("figure.ani", datagen::WriteAni(datagen::DemoFigureAni()));
    a_rFolder.Add("swing.ani", datagen::WriteAni(datagen::HumanoidAni(6, 3, 0.75f)));
    datagen::AniFile still;
    still.Bones.resize(1);
    still.Bones[0].Poses = {datagen::AniTranslate(1, 2, 3)};
    a_rFolder.Add("still.ani", datagen::WriteAni(still));
}

const FuzzSeedRegistration kRegistration("ani_fuzz", &WriteSeeds);

}  // namespace

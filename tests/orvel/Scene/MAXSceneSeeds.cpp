// Seeds of scene_fuzz: the scene with every kind of section and object, the same with CR LF line
// ends, and the light-mapped room of the demo.
#include "tests/orvel/Scene/SceneTestSupport.h"
#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/World/LightMapRoom.h"

namespace {

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    datagen::SceneFile rich = RichScene();
    a_rFolder.AddText("rich.orv", datagen::SceneText(rich));
    rich.bCRLF = true;
    a_rFolder.AddText("rich-crlf.orv", datagen::SceneText(rich));
    a_rFolder.AddText("room.orv", datagen::SceneText(datagen::LightMapRoomScene()));
}

const FuzzSeedRegistration kRegistration("scene_fuzz", &WriteSeeds);

}  // namespace

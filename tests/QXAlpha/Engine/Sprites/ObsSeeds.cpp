// Seeds of obs_fuzz: the demo's sprite sets, a block of one colour, a cursor arrow and the talk
// box's blinking marker (acts with timed events).
#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Demo/DemoSprites.h"
#include "tools/datagen/lib/Models/ObsWriter.h"

namespace {

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    a_rFolder.Add("block.obs", datagen::EncodeObs(datagen::DemoBlockSet(6, 200, 100, 50)));
    a_rFolder.Add("cursor.obs", datagen::EncodeObs(datagen::DemoCursorSet(196)));
    a_rFolder.Add("marker.obs", datagen::EncodeObs(datagen::DemoMarkerSet()));
}

const FuzzSeedRegistration kRegistration("obs_fuzz", &WriteSeeds);

}  // namespace

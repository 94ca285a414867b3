// Seeds of obs3_fuzz: the demo's figure (skinned, with acts) and box (static), the figure with a
// morph set, an act event and a bounding box, and a box with dynamics.
#include <cstdint>

#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Demo/DemoModels.h"
#include "tools/datagen/lib/Models/ModelWriter.h"

namespace {

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    datagen::ModelFile figure = datagen::DemoFigureModel();
    a_rFolder.Add("figure.3do", datagen::WriteModel(figure));
    a_rFolder.Add("box.3do", datagen::WriteModel(datagen::DemoBoxModel()));

    datagen::ModelEvent event;
    event.nKind = 1;
    event.Params = {3, 0, 0, 0, 0};
    figure.Acts.front().Events = {event};
    figure.bMorph = true;
    figure.Morphs = {{0, {0, 1}, {{0, 0, 1}, {0, 1, 0}}}};
    figure.bBox = true;
    figure.Box = {{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 2}, {1, -1, 2}, {1, 1, 2}, {-1, 1, 2}}};
    a_rFolder.Add("figure-morph.3do", datagen::WriteModel(figure));

    datagen::ModelFile cloth = datagen::BoxModel(4.0f, -1);
    datagen::ModelDynamics dynamics;
    dynamics.Vertices.resize(3);
    dynamics.Indices = {{0, 1}, {1, 2}};
    dynamics.Params = {1, 2, 3};
    cloth.Dynamics = {dynamics};
    a_rFolder.Add("dynamics.3do", datagen::WriteModel(cloth));
}

const FuzzSeedRegistration kRegistration("obs3_fuzz", &WriteSeeds);

}  // namespace

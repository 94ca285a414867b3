// Seeds of gid_fuzz: a floor with its sub-level's vertices, and trees of several solid blocks.
#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Field/LevelWriter.h"
#include "tools/datagen/lib/World/GidWriter.h"

namespace {

datagen::GidDesc Floor()
{
    datagen::GidDesc desc;
    datagen::GidSubLevel sub;
    sub.nFaces = 1;
    sub.vertices = {{0, 0, 0, 0, 0, 1, 0, 0}, {10, 0, 0, 0, 0, 1, 1, 0}, {0, 10, 0, 0, 0, 1, 0, 1}};
    desc.subLevels.push_back(sub);
    datagen::GidPoly poly;
    poly.index = {0, 1, 2};
    desc.pHead = datagen::GidInner(poly, {0, 0, 1, 0}, datagen::GidLeaf(0), datagen::GidLeaf(1));
    // The head's own polygon is listed again as coplanar, so that this seed also carries a filled
    // coplanar list.
    desc.pHead->coplanar = {poly};
    // The counter must agree with the tree: the head and its two leaves.
    desc.nNodeCounter = 3;
    return desc;
}

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    a_rFolder.Add("floor.gid", datagen::WriteGid(Floor()));
    a_rFolder.Add(
        "blocks.gid",
        datagen::WriteGid(datagen::SolidBlocksGid({datagen::FloorBlock(0), datagen::BoxBlock({20, 20, 0}, {40, 40, 30}),
                                                   datagen::WallBlock({-50, 0, 0}, {1, 0, 0})})));
}

// A namespace-scope object registers the seeds while static initialisation runs, so nothing has to
// call WriteSeeds by name; the string ties them to their fuzz target.
const FuzzSeedRegistration kRegistration("gid_fuzz", &WriteSeeds);

}  // namespace

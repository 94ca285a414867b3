// Seeds of world_fuzz: a world that only names its collision tree, one of a lit group (nodes with
// submeshes on light-map pages) animated by two bones, and the same with a node of vertices that
// take no bytes.
#include <vector>

#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Field/LevelWriter.h"
#include "tools/datagen/lib/World/WorldWriter.h"

namespace {

datagen::WorldDesc LitGroup()
{
    datagen::WorldDesc desc;
    // Pages of face keys 1 (the lit node's first submesh) and 3.
    desc.LightMaps.nFaceKeys = 4;
    desc.LightMaps.Pages.resize(2);
    desc.LightMaps.Pages[0].nKey = 1;
    desc.LightMaps.Pages[1].nKey = 3;
    for (datagen::AtlasPage& page : desc.LightMaps.Pages) {
        page.nSide = 2;
        page.Texels = datagen::AtlasTestTexels(2);
    }
    datagen::WorldNode lit;
    lit.nFormat = 0x202;  // a position and two texture pairs
    lit.nFirstMaterial = 1;
    lit.Vertices = std::vector<float>(3 * 7, 0.25f);
    datagen::WorldSubmesh shown;
    shown.PageTriangles = {1};
    shown.Indices = {0, 1, 2};
    datagen::WorldSubmesh empty;
    lit.Submeshes = {shown, empty};
    datagen::WorldGroup group;
    group.Nodes = {datagen::WorldNode{}, lit};
    group.nTotalFrames = 4;
    group.nFramesPerSample = 2;
    group.nSamples = 2;
    // The root bone over the lit node's.
    group.Bones.resize(2);
    group.Bones[0].Children = {1};
    group.Bones[1].nParent = 0;
    for (datagen::WorldBone& bone : group.Bones)
        bone.Poses.assign(3, datagen::WorldIdentity());
    desc.Groups = {group};
    desc.Pairs = {{0, 5}};
    desc.nGuide = 2;
    return desc;
}

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    a_rFolder.Add("guide.wrd", datagen::GuideOnlyWorld(1));
    datagen::WorldDesc lit = LitGroup();
    a_rFolder.Add("lit.wrd", datagen::WriteWorld(lit));
    // Vertices of a format that stores nothing per vertex.
    lit.Groups[0].Nodes[0].VertexCount = 4;
    a_rFolder.Add("empty-format.wrd", datagen::WriteWorld(lit));
}

const FuzzSeedRegistration kRegistration("world_fuzz", &WriteSeeds);

}  // namespace

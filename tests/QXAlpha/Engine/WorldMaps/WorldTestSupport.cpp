/*
 * Builds the small world that the world-map tests start from and sets up the engine around them. A
 * test edits the description SmallWorld returns, turns it into bytes and hands them to WriteMap,
 * which puts them in the temporary folder where the object manager looks for maps. SetUp installs
 * the recording renderer before the manager is created, and TearDown undoes this in reverse.
 */
#include "tests/QXAlpha/Engine/WorldMaps/WorldTestSupport.h"

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "tools/datagen/lib/Base/DataGen.h"

datagen::WorldDesc SmallWorld()
{
    datagen::WorldDesc desc;
    desc.LightMaps.nFaceKeys = 10;
    for (int nKey : {7, 7, 9}) {
        datagen::AtlasPage page;
        page.nKey = nKey;
        page.nSide = 2;
        page.Texels = datagen::AtlasTestTexels(2);
        desc.LightMaps.Pages.push_back(page);
    }
    datagen::WorldGroup group;
    datagen::WorldNode root;
    root.Position = {1, 2, 3};
    datagen::WorldNode lit;
    lit.Position = {4, 5, 6};
    lit.nFormat = 0x202;  // position and two texture pairs
    lit.nFirstMaterial = 7;
    lit.Vertices = std::vector<float>(3 * 7, 0.5f);
    datagen::WorldSubmesh two;
    // Colors[4] differs in each submesh, so tests can tell their materials apart.
    two.Material.Colors[4] = 0.25f;
    two.PageTriangles = {1, 1};
    two.Indices = {0, 1, 2, 2, 1, 0};
    datagen::WorldSubmesh none;
    none.Material.Colors[4] = 0.5f;
    datagen::WorldSubmesh one;
    one.Material.Colors[4] = 0.75f;
    one.PageTriangles = {1};
    one.Indices = {0, 2, 1};
    lit.Submeshes = {two, none, one};
    group.Nodes = {root, lit};
    group.nTotalFrames = 10;
    group.nFramesPerSample = 5;
    group.nSamples = 2;
    for (int b = 0; b < 2; ++b) {
        datagen::WorldBone bone;
        // The root gets parent -1, for none, and bone 1 gets parent 0.
        bone.nParent = b - 1;
        if (b == 0)
            bone.Children = {1};
        for (int s = 0; s < 3; ++s) {
            auto pose = datagen::WorldIdentity();
            // Each value tells its bone and sample: 100 to 102 for the root, 10 to 12 for its
            // child.
            pose[12] = static_cast<float>((b == 0 ? 100 : 10) + s);
            bone.Poses.push_back(pose);
        }
        group.Bones.push_back(bone);
    }
    desc.Groups = {group};
    desc.Vector = {1.5f, -2.5f, 3.5f};
    desc.nGuide = 42;
    return desc;
}

void WorldTest::SetUp()
{
    ORVSetRoots("", m_Temp.Path().c_str());
    gOrvel = &m_Orvel;
    ORVClearRender();
    CreateObjManager(nullptr);
    g_pOM->InitObjSlotBrush(QXKIND_BRUSH, 4);
}

void WorldTest::TearDown()
{
    // The maps go while gOrvel is still set, as freeing them deletes textures and buffers through
    // it.
    if (g_pOM != nullptr)
        g_pOM->DestroyObjSlotBrush();
    DestroyObjManager();
    ORVClearRender();
    gOrvel = nullptr;
    ORVSetRoots("", "");
}

void WorldTest::WriteMap(int a_nNumber, const std::vector<std::uint8_t>& a_Bytes)
{
    datagen::WriteDataFile(m_Temp.Path(), "Map\\%04d.wrd", a_nNumber, a_Bytes);
}

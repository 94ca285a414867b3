// The demo room's world file, made from the same scene as its light maps and collision tree.
#include "tests/QXAlpha/Engine/WorldMaps/WorldTestSupport.h"

#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/WorldFiles/QXBrushObj.h"
#include "QXAlpha/Engine/WorldMaps/QXVBgrSetObj.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Tables/ORVMesh.h"
#include "tests/support/QueuedDraws.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"

namespace {

// Writes the demo room and its world into the temporary folder before each test, so the checks run
// on the generator's real output and not on a hand-made description.
class DemoWorldTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        datagen::WriteDemoRoom(m_Temp.Path());
        datagen::WriteDemoWorld(m_Temp.Path());
    }
};

TEST_F(DemoWorldTest, TheRoomsWorldNamesItsTreeAndLightsEachMeshWithItsPages)
{
    EXPECT_TRUE(
        std::filesystem::exists(datagen::DataFilePath(m_Temp.Path(), "Gid\\%04d.gid", datagen::DEMO_ROOM_GUIDE)));
    // This holder stays until the end of the test, so the world reference taken from it remains
    // valid while the set piece below holds the same map.
    QXBrushObj* pObj = g_pOM->CreateBrushObj(datagen::DEMO_ROOM_MAP);
    EXPECT_EQ(pObj->nGuide, datagen::DEMO_ROOM_GUIDE);
    const QXBrushWorld& world = *pObj->pWorld;
    ASSERT_EQ(world.nPageCount, 3);
    EXPECT_EQ(world.pPages[0].nKey, datagen::kRoomFloorKey);
    EXPECT_EQ(world.pPages[1].nKey, datagen::kRoomWallKey);
    EXPECT_EQ(world.pPages[2].nKey, datagen::kRoomCeilingKey);
    ASSERT_EQ(world.Groups.size(), 1u);
    const ORVStaticMesh& mesh = *world.Groups[0].pMesh;
    ASSERT_EQ(mesh.nodecount, 4u);  // root, floor, walls, ceiling
    // Node 0 is the root, so the floor is node 1.
    const ORVMeshNode& floor = mesh.meshnodes[1];
    EXPECT_EQ(floor.firstmaterial, static_cast<uint32_t>(datagen::kRoomFloorKey));
    ASSERT_EQ(floor.submeshcount, 1u);
    EXPECT_EQ(floor.submeshes[0].facecount, 8u);
    ASSERT_NE(floor.submeshes[0].lightmapfaces, nullptr);
    // All eight of the floor's triangles lie on its one page, which is why the floor needs a
    // single draw.
    EXPECT_EQ(floor.submeshes[0].lightmapfaces[0], 8u);
    EXPECT_EQ(mesh.meshnodes[2].firstmaterial, static_cast<uint32_t>(datagen::kRoomWallKey));
    EXPECT_EQ(mesh.meshnodes[3].firstmaterial, static_cast<uint32_t>(datagen::kRoomCeilingKey));

    // One draw for each page: the floor's, the walls' and the ceiling's.
    QXVBgrSetObj set(datagen::DEMO_ROOM_MAP, nullptr, 351);
    ResetRenderQueue();
    set.Render();
    const std::vector<RENDERINFO> draws = QueuedDraws(false);
    ASSERT_EQ(draws.size(), 3u);
    for (size_t i = 0; i < draws.size(); ++i)
        EXPECT_EQ(draws[i].texture2, world.PageTextures[i]);
    // Eight triangles of three indices each.
    EXPECT_EQ(draws[0].count, 24u);
    // The set piece still holds the world here and gives it back when it leaves scope, before
    // TearDown destroys the manager.
    g_pOM->ReleaseBrushObj(pObj);
}

// The data set makes the room once: one scene, whose light maps, tree and world sit beside it.
TEST(DemoDataRoomTest, TheDataSetHoldsOneRoom)
{
    TempDir temp;
    datagen::WriteDemoData(temp.Path());
    // The five files carry the same number, 1, so one map number leads to the scene's mesh, light
    // maps, world and tree.
    for (const char* szFormat : {"Map\\%04d.orv", "Map\\%04d.lmp", "Map\\%04d.lmc", "Map\\%04d.wrd", "Gid\\%04d.gid"})
        EXPECT_TRUE(std::filesystem::exists(datagen::DataFilePath(temp.Path(), szFormat, 1))) << szFormat;
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "Scene"));
}

}  // namespace

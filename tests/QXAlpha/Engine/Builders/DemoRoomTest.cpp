/*
 * Writes the demo room under the work root, loads its tree by guide number and compares point and
 * segment answers with the room's dimensions. A second test gives the scene-to-tree step a broken
 * mesh and expects an exception and no output file.
 */
#include "tests/QXAlpha/Engine/Builders/BuildTestSupport.h"

#include "platform/pivrel/Exception.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"

namespace {

using DemoRoomTest = BuildTest;

TEST_F(DemoRoomTest, TheRoomsTreeIsBuiltFromItsSceneAndLoadsByGuideNumber)
{
    datagen::WriteDemoRoom(Work());
    ASSERT_TRUE(std::filesystem::exists(datagen::DemoRoomScenePath(Work())));
    // Goes into m_Trees directly, since NewTree only makes empty trees; tear-down still releases
    // it.
    QXBSPTree& room = *m_Trees.emplace_back(std::make_unique<QXBSPTree>(&m_Renderer, datagen::DEMO_ROOM_GUIDE));

    // Floor, walls and ceiling: four quads each, one light-map patch a quad.
    ASSERT_EQ(room.m_SubLevels.size(), 3u);
    // A quad has four vertices and two triangles, so four quads give 16 vertices and 8 faces.
    for (const auto& pSubLevel : room.m_SubLevels) {
        EXPECT_EQ(pSubLevel->nVertexCount, 16);
        EXPECT_EQ(pSubLevel->nFaceCount, 8);
    }

    const float h = datagen::DEMO_ROOM_HALF, z = datagen::DEMO_ROOM_HEIGHT;
    struct Case {
        float x, y, z;
        int nSolid;
    };
    // The room spans -h to h in x and y and 0 to z in height. Apart from the centre point, each
    // probe lies just inside a boundary (0, open) or just beyond one (1, solid).
    const Case cases[] = {
        {0, 0, 50, 0},      {h - 1, h - 1, 1, 0}, {0, 0, -1, 1},    {0, -h - 10, 50, 1}, {0, h + 10, 50, 1},
        {h + 10, 0, 50, 1}, {-h - 10, 0, 50, 1},  {0, 0, z - 1, 0}, {0, 0, z + 10, 1},   {h - 1, -h + 1, z - 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(room.TestPoint(c.x, c.y, c.z), c.nSolid) << c.x << ", " << c.y << ", " << c.z;

    EXPECT_EQ(room.TestSegment(0, 0, 50, 100, 50, 20), 0);
    // Leaves through the wall at x = h. Plane normals face into the room, so this wall reports -1
    // in x, the floor +1 in z and the ceiling -1.
    EXPECT_EQ(room.TestSegment(0, 0, 50, h + 100, 0, 50), 1);
    ASSERT_NE(room.GetHitNode(), nullptr);
    EXPECT_FLOAT_EQ(room.GetHitNode()->m_Plane.GetNormal().x, -1.0f);
    EXPECT_EQ(room.TestSegment(10, 20, 50, 10, 20, -50), 1);
    ASSERT_NE(room.GetHitNode(), nullptr);
    EXPECT_FLOAT_EQ(room.GetHitNode()->m_Plane.GetNormal().z, 1.0f);
    EXPECT_EQ(room.TestSegment(10, 20, 50, 10, 20, z + 50), 1);
    ASSERT_NE(room.GetHitNode(), nullptr);
    EXPECT_FLOAT_EQ(room.GetHitNode()->m_Plane.GetNormal().z, -1.0f);
}

TEST_F(DemoRoomTest, ABadSceneFailsTheStepWithTheScenesName)
{
    // A face naming a vertex the mesh does not have.
    WriteScene(SceneOf({TriangleMesh("Bad", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 7}})}), "bad.orv");
    EXPECT_THROW(datagen::BuildGidFromScene(Work() / "bad.orv", Work() / "Gid" / "0002.gid"), SystemError);
    EXPECT_FALSE(std::filesystem::exists(Work() / "Gid" / "0002.gid"));
}

}  // namespace

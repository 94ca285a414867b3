// The demo room's light maps, built from its generated scene: the bright spot lies under the light.
#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/World/LightMapRoom.h"

namespace {

using LightMapRoomTest = FileLayerTest;

const uint8_t* Texel(const QXLightMapPage& a_rPage, int a_x, int a_y)
{
    return a_rPage.pTexels + 3 * (a_x + static_cast<size_t>(a_rPage.nSide) * a_y);
}

TEST_F(LightMapRoomTest, TheFloorIsBrightUnderTheLightAndDarkFarFromIt)
{
    datagen::WriteLightMapRoom(Work() / "Map/0001.orv");
    EXPECT_TRUE(std::filesystem::exists(Work() / "Map/0001.lmp"));
    QXLightMapSet set;
    set.ReadAtlasFile("Map/0001.lmc");
    EXPECT_EQ(set.GetFaceKeyCount(), 16);
    ASSERT_EQ(set.GetPageCount(), 2);
    const QXLightMapPage& rFloor = *set.GetPage(0);
    const QXLightMapPage& rWalls = *set.GetPage(1);
    EXPECT_EQ(rFloor.nKey, datagen::kRoomFloorKey);
    EXPECT_EQ(rWalls.nKey, datagen::kRoomWallKey);
    EXPECT_EQ(rFloor.nSide, 32);  // four patches, two cells a row
    EXPECT_EQ(rFloor.nFaceCount, 8);
    EXPECT_EQ(rWalls.nFaceCount, 8);

    // The light hangs over the middle of quad 0 (cell 0); quad 3 (cell 3) reaches the far corner.
    const uint8_t* pSpot = Texel(rFloor, 8, 8);
    const uint8_t* pFar = Texel(rFloor, 30, 30);
    EXPECT_GT(pSpot[0], 150);
    EXPECT_GT(pSpot[0], pSpot[2]);  // a warm light
    EXPECT_LT(pFar[0], 40);
    EXPECT_GT(pFar[0], 10);  // ambient light everywhere
    // Fading away from the spot along the diagonal.
    EXPECT_GT(Texel(rFloor, 8, 8)[1], Texel(rFloor, 14, 14)[1]);
    EXPECT_GT(Texel(rFloor, 17, 17)[1], Texel(rFloor, 24, 24)[1]);

    // Face keys 0 and 1 (quad 0) lie in cell 0 of the floor page, 8 and up on the walls' page.
    QXLightMapFaceTable* pTable = set.BuildFaceTable();
    EXPECT_EQ(pTable->pPages[0], 0);
    EXPECT_EQ(pTable->pPages[7], 0);
    EXPECT_EQ(pTable->pPages[8], 1);
    EXPECT_FLOAT_EQ(pTable->pUVs[1].fUV[4], 0.0625f / 2);  // corner (0, 1): u 0, v 1
    EXPECT_FLOAT_EQ(pTable->pUVs[1].fUV[5], 0.9375f / 2);
    FreeLightMapFaceTable(pTable);
}

}  // namespace

// The demo room's light maps, built from its generated scene: a bright spot under each lamp, warm
// under the one and cool under the other, and no texel of the floor or the walls left dark.
#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/World/LightMapRoom.h"

#include <algorithm>

namespace {

using LightMapRoomTest = FileLayerTest;

const uint8_t* Texel(const QXLightMapPage& a_rPage, int a_x, int a_y)
{
    return a_rPage.pTexels + 3 * (a_x + static_cast<size_t>(a_rPage.nSide) * a_y);
}

TEST_F(LightMapRoomTest, EachLampLightsASpotAndNoTexelOfTheRoomIsDark)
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

    // The warm lamp hangs over the middle of quad 0 (cell 0), the cool one over quad 3 (cell 3).
    const uint8_t* pWarm = Texel(rFloor, 8, 8);
    const uint8_t* pCool = Texel(rFloor, 24, 24);
    EXPECT_GT(pWarm[0], 150);
    EXPECT_GT(pWarm[0], pWarm[2] + 10);
    EXPECT_GT(pCool[2], 150);
    EXPECT_GT(pCool[2], pCool[0] + 10);
    // Between them the warm light gives way to the cool one: red less blue falls from the one
    // spot to the other along the diagonal.
    int nLast = 256;
    for (const int t : {8, 12, 20, 24}) {
        const int nWarmth = Texel(rFloor, t, t)[0] - Texel(rFloor, t, t)[2];
        EXPECT_LT(nWarmth, nLast) << t;
        nLast = nWarmth;
    }
    // Every texel of the floor's four cells and of the walls' four: well over the ambient light
    // alone (25), wherever it lies.
    for (const QXLightMapPage* pPage : {&rFloor, &rWalls}) {
        int nDarkest = 256, nAtX = -1, nAtY = -1;
        for (int y = 0; y < pPage->nSide; ++y) {
            for (int x = 0; x < pPage->nSide; ++x) {
                const uint8_t* p = Texel(*pPage, x, y);
                const int nBrightest = std::max({p[0], p[1], p[2]});
                if (nBrightest < nDarkest) {
                    nDarkest = nBrightest;
                    nAtX = x;
                    nAtY = y;
                }
            }
        }
        EXPECT_GE(nDarkest, 60) << "page " << pPage->nKey << " at " << nAtX << ", " << nAtY;
    }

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

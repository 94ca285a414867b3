#include "QXAlpha/Engine/SceneLightMaps.h"
#include "tests/support/FileLayerTest.h"

using SceneLightMapsTest = FileLayerTest;

TEST_F(SceneLightMapsTest, ASceneWithoutCompanionFilesKeepsNoLightMaps)
{
    int nCount = 7;
    EXPECT_EQ(AttachSceneLightMaps(nullptr, "Map/0001.ase", &nCount), nullptr);
    EXPECT_EQ(nCount, 0);
    // With companion files the set is not read yet: the scene is left as it is.
    WriteLoose(Work(), "Map/0001.lmp", TestBytes(16, 1));
    nCount = 7;
    EXPECT_EQ(AttachSceneLightMaps(nullptr, "Map/0001.ase", &nCount), nullptr);
    EXPECT_EQ(nCount, 0);
    ReleaseSceneLightMaps(nullptr, nullptr, 0);
}

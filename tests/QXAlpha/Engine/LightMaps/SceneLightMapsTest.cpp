/*
 * Builds light maps for small scenes from a patch file and checks what the pages and meshes
 * receive. BuildSceneLightMaps looks for the .lmp file beside the scene, writes the .lmc atlas
 * from it, returns the pages and points each mesh into shared index and coordinate arrays. Faces
 * are numbered through the meshes in file order, and those numbers are the face keys of the
 * patches. FreeSceneLightMaps takes the pages back and clears the mesh pointers, so it must run
 * while the scene is alive.
 */
#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "QXAlpha/Engine/LightMaps/SceneLightMaps.h"
#include "orvel/Scene/MAXSceneObjects.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/Models/SceneWriter.h"
#include "tools/datagen/lib/World/LightMapWriter.h"

#include <memory>

using namespace datagen;

namespace {

// A quad of two faces and a triangle, in that file order (not name order).
SceneFile TwoMeshScene()
{
    SceneFile file;
    file.Materials = std::vector<SceneMaterial>{SceneMaterial{}};
    SceneObject wall;
    wall.strName = "Wall";
    wall.Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    wall.Mesh.Faces = {{{0, 1, 2}, 0}, {{0, 2, 3}, 0}};
    wall.Mesh.TexVertices = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    wall.Mesh.TexFaces = {{0, 1, 2}, {0, 2, 3}};
    SceneObject floor;
    floor.strName = "Floor";
    floor.Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    floor.Mesh.Faces = {{{0, 1, 2}, 0}};
    floor.Mesh.TexVertices = {{0, 0}, {1, 0}, {0, 1}};
    floor.Mesh.TexFaces = {{0, 1, 2}};
    // Wall comes first, so its two faces get keys 0 and 1 and Floor gets 2; sorting by name would
    // give Floor key 0.
    file.Objects = {wall, floor};
    return file;
}

// Patches of keys 5 and 6: face keys 0 and 2 on the first, 1 on the second.
PatchFileDesc ScenePatches(int32_t a_nFaceKeys)
{
    PatchFileDesc desc;
    desc.nFaceKeys = a_nFaceKeys;
    for (int32_t i = 0; i < 2; ++i) {
        PatchDesc patch;
        patch.nKey = 5 + i;
        for (int32_t nKey : i == 0 ? std::vector<int32_t>{0, 2} : std::vector<int32_t>{1}) {
            PatchFaceDesc face;
            face.nKey = nKey;
            // Three u, v pairs, one for each corner: (0.5, 0.5), (0, 0) and (1, 0).
            face.UV = {0.5f, 0.5f, 0.0f, 0.0f, 1.0f, 0.0f};
            patch.Faces.push_back(face);
        }
        // 588 bytes are 14 * 14 texels of three bytes; the fill value, 60 or 61, tells the patches
        // apart.
        patch.Map.assign(588, static_cast<uint8_t>(60 + i));
        desc.Patches.push_back(patch);
    }
    return desc;
}

class SceneLightMapsTest : public FileLayerTest {
protected:
    std::unique_ptr<MAXScene> LoadRoom()
    {
        WriteSceneFile(Work() / "Map/room.orv", TwoMeshScene());
        return LoadMAXScene("Map/room.orv");
    }
    static MAXMesh& Mesh(const MAXScene& a_rScene, const char* a_szName)
    {
        // The cast is unchecked, so a_szName must name a mesh of the scene.
        return *static_cast<MAXMesh*>(a_rScene.GetNode(a_szName));
    }
};

TEST_F(SceneLightMapsTest, ASceneWithoutAPatchFileKeepsNoLightMaps)
{
    auto pScene = LoadRoom();
    WriteLoose(Work(), "Map/room.lmc", WriteAtlas(AtlasDesc{}));  // an atlas alone does not count
    int nCount = 7;
    EXPECT_EQ(BuildSceneLightMaps(pScene.get(), "Map/room.orv", &nCount), nullptr);
    // The count is left as it was when nothing is built, so callers must go by the returned
    // pointer.
    EXPECT_EQ(nCount, 7);
    EXPECT_EQ(Mesh(*pScene, "Wall").lightmapindices, nullptr);
    // A name too short to carry an extension gives null as well.
    EXPECT_EQ(BuildSceneLightMaps(pScene.get(), "ab", &nCount), nullptr);
    // Freeing accepts null pages with a count of 0.
    FreeSceneLightMaps(pScene.get(), nullptr, 0);
}

TEST_F(SceneLightMapsTest, MeshRecordsPointAtTheirFacesInTheAtlas)
{
    auto pScene = LoadRoom();
    WriteLoose(Work(), "Map/room.lmp", WritePatchFile(ScenePatches(3)));
    int nCount = 0;
    QXLightMapPage* pPages = BuildSceneLightMaps(pScene.get(), "Map/room.orv", &nCount);
    ASSERT_NE(pPages, nullptr);
    ASSERT_EQ(nCount, 2);
    EXPECT_EQ(pPages[0].nKey, 5);
    // A lone 14-texel patch gets a border of one texel on each side, which makes 16.
    EXPECT_EQ(pPages[0].nSide, 16);
    EXPECT_EQ(pPages[1].nKey, 6);
    // Texel 17 of a 16-wide page is (1, 1), the first one inside the border.
    EXPECT_EQ(pPages[1].pTexels[3 * 17], 61);

    // The atlas was written beside the scene and reads back as the pages.
    QXLightMapSet atlas;
    atlas.ReadAtlasFile("Map/room.lmc");
    EXPECT_EQ(atlas.GetPageCount(), 2);

    // Wall takes face keys 0 and 1, Floor key 2.
    const MAXMesh& wall = Mesh(*pScene, "Wall");
    const MAXMesh& floor = Mesh(*pScene, "Floor");
    ASSERT_NE(wall.lightmapindices, nullptr);
    // All meshes share one array with one index a face and three coordinates a face. Wall's two
    // faces therefore put Floor 2 indices and 6 coordinates further on.
    EXPECT_EQ(floor.lightmapindices, wall.lightmapindices + 2);
    EXPECT_EQ(floor.lightmapcoords, wall.lightmapcoords + 6);
    // The index is the page's position, not its key: face keys 0 and 2 lie on page 0 and key 1 on
    // page 1.
    EXPECT_EQ(wall.lightmapindices[0], 0);
    EXPECT_EQ(wall.lightmapindices[1], 1);
    EXPECT_EQ(floor.lightmapindices[0], 0);
    // Corner (0.5, 0.5) stays in the middle of a lone cell; (1, 0) moves inside its border.
    EXPECT_FLOAT_EQ(wall.lightmapcoords[0].u, 0.5f);
    // A coordinate t becomes (1 + 14t) / 16, so 0 turns into 1 / 16 = 0.0625 and 1 into 15 / 16 =
    // 0.9375.
    EXPECT_FLOAT_EQ(wall.lightmapcoords[5].v, 0.0625f);
    EXPECT_FLOAT_EQ(floor.lightmapcoords[2].u, 0.9375f);
    EXPECT_EQ(wall.haslightmap, 0);

    FreeSceneLightMaps(pScene.get(), pPages, nCount);
    EXPECT_EQ(wall.lightmapindices, nullptr);
    EXPECT_EQ(floor.lightmapcoords, nullptr);
}

TEST_F(SceneLightMapsTest, AnAtlasWithTooFewFaceKeysIsRefused)
{
    auto pScene = LoadRoom();
    // The patch file declares two face keys while the scene has three faces, so the last face
    // would have no entry.
    WriteLoose(Work(), "Map/room.lmp", WritePatchFile(ScenePatches(2)));
    int nCount = 7;
    const std::vector<std::string> messages =
        SystemErrorMessages([&] { BuildSceneLightMaps(pScene.get(), "Map/room.orv", &nCount); });
    ASSERT_FALSE(messages.empty());
    // The error names the atlas, not the patch file it was made from.
    EXPECT_NE(messages[0].find("Map/room.lmc"), std::string::npos);
    EXPECT_EQ(nCount, 7);
    EXPECT_EQ(Mesh(*pScene, "Wall").lightmapindices, nullptr);
}

TEST_F(SceneLightMapsTest, ASceneWithoutMeshesGetsPagesOnly)
{
    SceneFile file;
    file.Materials = std::vector<SceneMaterial>{SceneMaterial{}};
    WriteSceneFile(Work() / "empty.orv", file);
    auto pScene = LoadMAXScene("empty.orv");
    WriteLoose(Work(), "empty.lmp", WritePatchFile(ScenePatches(3)));
    int nCount = 0;
    // Without faces there is nothing to point into the atlas, but the pages are still built and
    // must still be freed.
    QXLightMapPage* pPages = BuildSceneLightMaps(pScene.get(), "empty.orv", &nCount);
    ASSERT_NE(pPages, nullptr);
    EXPECT_EQ(nCount, 2);
    FreeSceneLightMaps(pScene.get(), pPages, nCount);
}

}  // namespace

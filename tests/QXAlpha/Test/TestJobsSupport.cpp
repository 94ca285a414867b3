/*
 * Writes the small input files that the development jobs' tests read, below the title test world's
 * root: a bitmap, a sound resource and the text scene of a closed room. The scene is built in
 * memory and stored at the same path the tests later ask for, so writer and readers cannot drift
 * apart. The BSP build's output is removed separately from these inputs, so a test can clear it
 * without writing the inputs again.
 */
#include "tests/QXAlpha/Test/TestJobsSupport.h"

#include <array>
#include <filesystem>

#include "QXAlpha/Test/QXUITestScene.h"
#include "tests/QXAlpha/Title/TitleTestSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Media/PictureWriter.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

using namespace datagen;

void WriteTestJobFiles()
{
    // The initializer of a function's static runs on the first call only. Later calls write
    // nothing, so an input file that a test deleted would not come back.
    static const bool s_bWritten = [] {
        const std::filesystem::path& root = TitleWorld::Root();
        WriteFileBytes(root / "Txrs/Req.bmp", WriteBmp(PatternPicture(kRequestPictureSize, kRequestPictureSize, 24)));
        constexpr int kRate = 22050;
        // 22050 / 10 = 2205 samples, a tenth of a second at this rate.
        WriteDataFile(root, "SMD\\%04d.smd", 0,
                      MakeSoundResource(0, 0, {}, MakeWav(MakeTone(kRate / 10, 1, kRate, 440.0, 0.2), 1, kRate)));
        WriteSceneFile(TestScenePath(), TestRoomScene());
        return true;
    }();
    (void)s_bWritten;
}

SceneFile TestRoomScene()
{
    const float h = kRoomHalf;
    SceneObject room;
    room.strName = "Room";
    room.TM = IdentityRows();
    // Corners 4 to 7 repeat the order of 0 to 3 at the top, so corner i + 4 stands above corner i;
    // the index table below relies on it.
    room.Mesh.Vertices = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                          {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    // Each side as two triangles wound counter-clockwise seen from the inside, with the inward normal.
    const std::array<std::array<int, 4>, 6> sides = {{
        {0, 1, 2, 3},  // floor, facing +z
        {4, 7, 6, 5},  // ceiling, facing -z
        {0, 4, 5, 1},  // -y wall, facing +y
        {3, 2, 6, 7},  // +y wall, facing -y
        {2, 1, 5, 6},  // +x wall, facing -x
        {0, 3, 7, 4},  // -x wall, facing +x
    }};
    const std::array<SceneVec3, 6> normals = {{{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}}};
    for (size_t s = 0; s < sides.size(); ++s) {
        const auto& q = sides[s];
        // Splits the side along its q[0]-q[2] diagonal: the floor 0, 1, 2, 3 gives 0, 1, 2 and 0,
        // 2, 3, which keeps the winding in both halves.
        for (const SceneIndices tri : {SceneIndices{q[0], q[1], q[2]}, SceneIndices{q[0], q[2], q[3]}}) {
            room.Mesh.Faces.push_back(SceneFace{tri, 0});
            room.Mesh.Normals.push_back({normals[s], normals[s], normals[s]});
        }
    }
    SceneFile scene;
    scene.Header = SceneHeader{};
    scene.Objects.push_back(room);
    return scene;
}

void RemoveBuiltGid()
{
    // A file that is not there is no error for remove, so this may run before anything was built.
    std::filesystem::remove(TitleWorld::Root() / QX_UITEST_GID);
}

std::string TestScenePath()
{
    return DataFilePath(TitleWorld::Root(), QX_UITEST_SCENE_FORMAT, kTestScene).string();
}

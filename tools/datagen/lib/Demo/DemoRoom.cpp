/*
 * Writes the demo room in two stages. WriteDemoRoom puts the scene on disk and builds the
 * collision tree by reading that file back; WriteDemoWorld then writes the texture and the world
 * file, taking the atlas from beside the scene, so it comes second. Both start from
 * DEMO_ROOM_SHAPE, which keeps the drawn room and the collided one alike.
 */
#include "tools/datagen/lib/Demo/DemoRoom.h"

#include "QXAlpha/Engine/Bsp/QXBSPTree.h"
#include "tools/datagen/lib/Base/BufferOrvel.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoWorld.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

namespace datagen {

std::filesystem::path DemoRoomScenePath(const std::filesystem::path& a_Root)
{
    return DataFilePath(a_Root, "Map\\%04d.orv", DEMO_ROOM_MAP);
}

void BuildGidFromScene(const std::filesystem::path& a_Scene, const std::filesystem::path& a_Gid)
{
    BufferOrvel renderer;
    // Declared after the renderer it points to, so it is destroyed first.
    QXBSPTree tree(&renderer);
    tree.m_fSplitterPercent = 10.0f;
    try {
        tree.BuildFromScene(std::filesystem::absolute(a_Scene).c_str());
        std::filesystem::create_directories(std::filesystem::absolute(a_Gid).parent_path());
        tree.Save(std::filesystem::absolute(a_Gid).c_str());
    } catch (...) {
        // The tree is released on failure too, and the caller still gets the exception.
        tree.Release();
        throw;
    }
    tree.Release();
}

void WriteDemoRoom(const std::filesystem::path& a_Root)
{
    WriteLightMapRoom(DemoRoomScenePath(a_Root), DEMO_ROOM_SHAPE);
    BuildGidFromScene(DemoRoomScenePath(a_Root), DataFilePath(a_Root, "Gid\\%04d.gid", DEMO_ROOM_GUIDE));
}

void WriteDemoWorld(const std::filesystem::path& a_Root)
{
    std::filesystem::path atlas = DemoRoomScenePath(a_Root);
    atlas.replace_extension(".lmc");
    Picture stone;
    stone.nWidth = stone.nHeight = 16;
    // Three equal bytes for each of 256 pixels, 768 in all, make an even light grey.
    stone.Pixels.assign(16 * 16 * 3, 235);
    WriteDataFile(a_Root, "Txrs\\%04d.txr", DEMO_ROOM_TEXTURE, WriteTxr(0, WriteBmp(stone)));
    const WorldDesc desc = DemoWorldDesc(LightMapRoomScene(DEMO_ROOM_SHAPE), atlas, DEMO_ROOM_GUIDE, DEMO_ROOM_TEXTURE);
    WriteDataFile(a_Root, "Map\\%04d.wrd", DEMO_ROOM_MAP, WriteWorld(desc));
}

}  // namespace datagen

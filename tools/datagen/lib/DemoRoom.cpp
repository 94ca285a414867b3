/*
 * Makes the demo room, a floor and four walls without a ceiling, and builds its collision tree.
 * The scene is put together in memory from rectangles, written as a text scene, and then read back
 * from that file by the tree builder. The tree is therefore built from what the file holds, and
 * the scene has to be written first.
 */
#include "tools/datagen/lib/DemoRoom.h"

#include "QXAlpha/Engine/QXBSPTree.h"
#include "tools/datagen/lib/BufferOrvel.h"
#include "tools/datagen/lib/DataGen.h"

#include <cmath>

namespace datagen {

namespace {

SceneVec3 Add(const SceneVec3& a_A, const SceneVec3& a_B, float a_fScale = 1.0f)
{
    return {a_A[0] + a_B[0] * a_fScale, a_A[1] + a_B[1] * a_fScale, a_A[2] + a_B[2] * a_fScale};
}

// A rectangle from corner a_Origin along a_Right and a_Up (whole edges) as two faces
// counter-clockwise seen from the side a_Right x a_Up points to; texture pairs one per 100 units.
void AddQuad(SceneMeshData& a_rMesh, const SceneVec3& a_Origin, const SceneVec3& a_Right, const SceneVec3& a_Up)
{
    const SceneVec3 cross = {a_Right[1] * a_Up[2] - a_Right[2] * a_Up[1], a_Right[2] * a_Up[0] - a_Right[0] * a_Up[2],
                             a_Right[0] * a_Up[1] - a_Right[1] * a_Up[0]};
    const float fLength = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
    const SceneVec3 normal = {cross[0] / fLength, cross[1] / fLength, cross[2] / fLength};
    // An edge of 250 units gives 2.5, so the texture repeats at the same scale on rectangles of
    // different size.
    auto length = [](const SceneVec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) / 100.0f; };
    const float fU = length(a_Right), fV = length(a_Up);

    // The index of this rectangle's first corner; a mesh can hold several, as the walls do.
    const int32_t n = static_cast<int32_t>(a_rMesh.Vertices.size());
    a_rMesh.Vertices.push_back(a_Origin);
    a_rMesh.Vertices.push_back(Add(a_Origin, a_Right));
    a_rMesh.Vertices.push_back(Add(Add(a_Origin, a_Right), a_Up));
    a_rMesh.Vertices.push_back(Add(a_Origin, a_Up));
    a_rMesh.TexVertices.push_back({0.0f, 0.0f});
    a_rMesh.TexVertices.push_back({fU, 0.0f});
    a_rMesh.TexVertices.push_back({fU, fV});
    a_rMesh.TexVertices.push_back({0.0f, fV});
    // The same indices serve positions and texture pairs because both lists grow by four here,
    // which needs them equally long at the start.
    for (const SceneIndices& corners : {SceneIndices{n, n + 1, n + 2}, SceneIndices{n, n + 2, n + 3}}) {
        a_rMesh.Faces.push_back(SceneFace{corners, 0});
        a_rMesh.TexFaces.push_back(corners);
        a_rMesh.Normals.push_back({normal, normal, normal});
    }
}

SceneMaterial RoomMaterial(const char* a_szName, const SceneVec3& a_Diffuse)
{
    SceneMaterial material;
    material.strName = a_szName;
    material.Ambient = {0.2f, 0.2f, 0.2f};
    material.Diffuse = a_Diffuse;
    return material;
}

}  // namespace

SceneFile DemoRoomScene()
{
    const float h = DEMO_ROOM_HALF, z = DEMO_ROOM_HEIGHT;
    SceneObject floor;
    floor.strName = "Floor";
    floor.TM = IdentityRows();
    floor.MaterialRef = 0;
    AddQuad(floor.Mesh, {-h, -h, 0}, {2 * h, 0, 0}, {0, 2 * h, 0});

    SceneObject walls;
    walls.strName = "Walls";
    walls.TM = IdentityRows();
    walls.MaterialRef = 1;
    // Each wall's right edge runs so that its cross product with up points into the room. For the
    // first, (-2h, 0, 0) x (0, 0, z) is (0, 2hz, 0), towards +y; turning the edge round would make
    // the wall face outwards.
    const SceneVec3 up = {0, 0, z};
    AddQuad(walls.Mesh, {h, -h, 0}, {-2 * h, 0, 0}, up);  // y = -h, facing +y
    AddQuad(walls.Mesh, {h, h, 0}, {0, -2 * h, 0}, up);   // x = h, facing -x
    AddQuad(walls.Mesh, {-h, h, 0}, {2 * h, 0, 0}, up);   // y = h, facing -y
    AddQuad(walls.Mesh, {-h, -h, 0}, {0, 2 * h, 0}, up);  // x = -h, facing +x

    SceneFile scene;
    scene.Header = SceneHeader{};
    // The order matters: the floor refers to material 0 and the walls to material 1.
    scene.Materials = std::vector<SceneMaterial>{RoomMaterial("Floor", {0.6f, 0.5f, 0.4f}),
                                                 RoomMaterial("Wall", {0.7f, 0.7f, 0.65f})};
    scene.Objects = {floor, walls};
    return scene;
}

std::filesystem::path DemoRoomScenePath(const std::filesystem::path& a_Root)
{
    return a_Root / "Scene" / "Room.orv";
}

void BuildGidFromScene(const std::filesystem::path& a_Scene, const std::filesystem::path& a_Gid)
{
    // Declared before the tree that points to it, so it is destroyed after the tree.
    BufferOrvel renderer;
    QXBSPTree tree(&renderer);
    tree.m_fSplitterPercent = 10.0f;
    try {
        tree.BuildFromScene(std::filesystem::absolute(a_Scene).c_str());
        // Made only after the build has succeeded, so a scene that fails to build leaves no new
        // directory behind.
        std::filesystem::create_directories(std::filesystem::absolute(a_Gid).parent_path());
        tree.Save(std::filesystem::absolute(a_Gid).c_str());
    } catch (...) {
        // The tree is released on failure as well, before the exception goes on to the caller.
        tree.Release();
        throw;
    }
    tree.Release();
}

void WriteDemoRoom(const std::filesystem::path& a_Root)
{
    WriteSceneFile(DemoRoomScenePath(a_Root), DemoRoomScene());
    BuildGidFromScene(DemoRoomScenePath(a_Root), DataFilePath(a_Root, "Gid\\%04d.gid", DEMO_ROOM_GUIDE));
}

}  // namespace datagen

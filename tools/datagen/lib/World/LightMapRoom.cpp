#include "tools/datagen/lib/World/LightMapRoom.h"

#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "QXAlpha/Engine/LightMaps/LightTerms.h"
#include "QXAlpha/Engine/LightMaps/SceneLightMaps.h"
#include "orvel/Scene/MAXScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace datagen {

namespace {

constexpr float kAmbient = 0.1f;
// Where each lamp's range starts and ends: a lamp reaches the far corners of the quarters beside
// its own, which the other lamp reaches too.
constexpr float kRangeStart = 50.0f;
constexpr float kRangeEnd = 500.0f;
constexpr float kQuad = kRoomHalf;  // floor quads are half the room wide
// Corner (u, v) of the two faces of a quad: (c0, c1, c2) and (c0, c2, c3).
constexpr float kFaceUV[2][6] = {{0, 0, 1, 0, 1, 1}, {0, 0, 1, 1, 0, 1}};
constexpr int kFaceCorners[2][3] = {{0, 1, 2}, {0, 2, 3}};

struct RoomQuad {
    std::array<SceneVec3, 4> Corners;  // c0 -> c1 is u, c0 -> c3 is v
    int nKey;
};

// Floor quads row by row from (-h, -h), then the walls west, north, east, south, each running
// clockwise seen from above so that it faces into the room, then the ceiling's quads over the
// floor's, running the other way so that they face down.
std::vector<RoomQuad> RoomQuads(const RoomShape& a_Shape)
{
    const float h = kRoomHalf, z = a_Shape.fHeight;
    std::vector<RoomQuad> quads;
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            const float x = -h + kQuad * static_cast<float>(qx), y = -h + kQuad * static_cast<float>(qy);
            quads.push_back(
                {{{{x, y, 0}, {x + kQuad, y, 0}, {x + kQuad, y + kQuad, 0}, {x, y + kQuad, 0}}}, kRoomFloorKey});
        }
    const SceneVec3 ground[5] = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}, {-h, -h, 0}};
    for (int w = 0; w < 4; ++w) {
        const SceneVec3 a = ground[w], b = ground[w + 1];
        quads.push_back({{{a, b, {b[0], b[1], z}, {a[0], a[1], z}}}, kRoomWallKey});
    }
    for (int qy = 0; a_Shape.bCeiling && qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            const float x = -h + kQuad * static_cast<float>(qx), y = -h + kQuad * static_cast<float>(qy);
            quads.push_back(
                {{{{x, y + kQuad, z}, {x + kQuad, y + kQuad, z}, {x + kQuad, y, z}, {x, y, z}}}, kRoomCeilingKey});
        }
    return quads;
}

SceneVec3 QuadNormal(const RoomQuad& a_rQuad)
{
    const SceneVec3 &a = a_rQuad.Corners[0], &b = a_rQuad.Corners[1], &c = a_rQuad.Corners[3];
    const SceneVec3 u = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    SceneVec3 n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float fLength = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (float& f : n)
        f /= fLength;
    return n;
}

SceneObject QuadMesh(const char* a_szName, const std::vector<RoomQuad>& a_Quads)
{
    SceneObject mesh;
    mesh.strName = a_szName;
    mesh.TM = IdentityRows();
    mesh.MaterialRef = 0;
    for (const RoomQuad& quad : a_Quads) {
        const int32_t nBase = static_cast<int32_t>(mesh.Mesh.Vertices.size());
        for (const SceneVec3& corner : quad.Corners)
            mesh.Mesh.Vertices.push_back(corner);
        mesh.Mesh.TexVertices.insert(mesh.Mesh.TexVertices.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        for (const auto& corners : kFaceCorners) {
            const SceneIndices face = {nBase + corners[0], nBase + corners[1], nBase + corners[2]};
            mesh.Mesh.Faces.push_back({face, 0});
            mesh.Mesh.TexFaces.push_back(face);
            const SceneVec3 normal = QuadNormal(quad);
            mesh.Mesh.Normals.push_back({normal, normal, normal});
        }
    }
    return mesh;
}

ORVVector3 Vec(const SceneVec3& a_v)
{
    return ORVVector3(a_v[0], a_v[1], a_v[2]);
}

// Patch i covers quad i, whose faces are face keys 2i and 2i + 1.
void AddPatch(QXLightMapSet& a_rSet, int a_nPatch, const RoomQuad& a_rQuad)
{
    a_rSet.SetPatchKeys(a_nPatch, a_nPatch, a_rQuad.nKey);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    a_rSet.SetPatchMatrix(a_nPatch, identity);
    auto* pFaces = new QXPatchFace[2]();
    for (int f = 0; f < 2; ++f) {
        pFaces[f].nKey = 2 * a_nPatch + f;
        for (int c = 0; c < 3; ++c)
            std::memcpy(&pFaces[f].fPosition[3 * c], a_rQuad.Corners[kFaceCorners[f][c]].data(), 3 * sizeof(float));
        std::memcpy(pFaces[f].fUV, kFaceUV[f], sizeof pFaces[f].fUV);
    }
    a_rSet.SetPatchFaces(a_nPatch, pFaces, 2);
}

// Ambient light plus each lamp's, by the angle it meets the surface and a range falloff; texel
// centres are found on the quad through its first face's (u, v) frame.
void LightPatch(QXLightMapSet& a_rSet, int a_nPatch, const RoomQuad& a_rQuad, const RoomShape& a_Shape)
{
    const ORVVector3 c0 = Vec(a_rQuad.Corners[0]), c1 = Vec(a_rQuad.Corners[1]), c2 = Vec(a_rQuad.Corners[2]);
    const ORVMatrix frame = MakeUVMatrix(c0, c1, c2, kFaceUV[0]);
    ORVVector3 normal = TriangleNormal(c0, c1, c2);
    if (normal.Dot(ORVVector3(0, 0, a_Shape.fHeight / 2) - c0) < 0)  // every surface faces into the room
        normal = -normal;
    for (int y = 0; y < QXLIGHTMAP_SIDE; ++y)
        for (int x = 0; x < QXLIGHTMAP_SIDE; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / QXLIGHTMAP_SIDE;
            const float v = (static_cast<float>(y) + 0.5f) / QXLIGHTMAP_SIDE;
            const ORVVector3 p = UVToPoint(frame, u, v);
            float color[3] = {kAmbient, kAmbient, kAmbient};
            for (const RoomLamp& lamp : kRoomLamps) {
                const ORVVector3 light(lamp.Position[0], lamp.Position[1], lamp.Position[2]);
                const float fLambert = std::max(0.0f, LambertTerm(normal, light, p));
                const float fRange = std::max(0.0f, RangeFalloff(light, p, kRangeStart, kRangeEnd));
                for (int c = 0; c < 3; ++c)
                    color[c] += fLambert * fRange * lamp.Color[c];
            }
            a_rSet.SetTexel(a_nPatch, x, y, color[0], color[1], color[2]);
        }
}

std::filesystem::path WithExtension(const std::filesystem::path& a_Path, const char* a_szExt)
{
    std::filesystem::path path = a_Path;
    return path.replace_extension(a_szExt);
}

}  // namespace

SceneFile LightMapRoomScene(const RoomShape& a_Shape)
{
    const std::vector<RoomQuad> quads = RoomQuads(a_Shape);
    SceneFile file;
    file.Header = SceneHeader{};
    SceneMaterial stone;
    stone.strName = "Stone";
    stone.Ambient = {0.5f, 0.5f, 0.5f};
    stone.Diffuse = {0.8f, 0.8f, 0.8f};
    file.Materials = std::vector<SceneMaterial>{stone};
    file.Objects.push_back(QuadMesh("Floor", std::vector<RoomQuad>(quads.begin(), quads.begin() + 4)));
    file.Objects.push_back(QuadMesh("Walls", std::vector<RoomQuad>(quads.begin() + 4, quads.begin() + 8)));
    if (a_Shape.bCeiling)
        file.Objects.push_back(QuadMesh("Ceiling", std::vector<RoomQuad>(quads.begin() + 8, quads.end())));
    for (size_t i = 0; i < kRoomLamps.size(); ++i) {
        SceneObject light;
        light.nKind = SceneObjectKind::Light;
        light.strName = "Lamp" + std::to_string(i + 1);
        light.TM = IdentityRows();
        (*light.TM)[3] = kRoomLamps[i].Position;
        light.Light.Color = kRoomLamps[i].Color;
        light.Light.fIntensity = 1.0f;
        light.Light.AttnStart = kRangeStart;
        light.Light.AttnEnd = kRangeEnd;
        file.Objects.push_back(light);
    }
    return file;
}

void WriteLightMapRoom(const std::filesystem::path& a_ScenePath, const RoomShape& a_Shape)
{
    WriteSceneFile(a_ScenePath, LightMapRoomScene(a_Shape));
    const std::vector<RoomQuad> quads = RoomQuads(a_Shape);
    const int nPatches = static_cast<int>(quads.size());
    {
        QXLightMapSet builder(nPatches, 2 * nPatches);
        for (int i = 0; i < nPatches; ++i) {
            AddPatch(builder, i, quads[i]);
            LightPatch(builder, i, quads[i], a_Shape);
        }
        builder.WritePatchFile(WithExtension(a_ScenePath, ".lmp").c_str());
    }
    const std::string strScene = a_ScenePath.string();
    const std::unique_ptr<MAXScene> pScene = LoadMAXScene(strScene.c_str());
    int nPages = 0;
    QXLightMapPage* pPages = BuildSceneLightMaps(pScene.get(), strScene.c_str(), &nPages);
    FreeSceneLightMaps(pScene.get(), pPages, nPages);
}

}  // namespace datagen

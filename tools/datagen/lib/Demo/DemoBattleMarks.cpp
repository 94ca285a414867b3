#include "tools/datagen/lib/Demo/DemoBattleMarks.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoModels.h"

namespace datagen {

namespace {

constexpr int kRingSegments = 48;
// The area markers are placed 22 above their holder (1 for the move range) and scaled by twice the
// tiles: a ring of radius 5 reaches the area's edge, and one 21 below its place lies on the floor.
constexpr float kAreaRadius = 5.0f;
constexpr float kUnderTheHolder = -21.0f;
// The markers' act plays a bone animation of one bone that stays where it is.
constexpr int kStillAnim = 330;

ModelMaterial LitBy(std::uint32_t a_nColor)
{
    const float c[3] = {static_cast<float>((a_nColor >> 16) & 0xFF) / 255.0f,
                        static_cast<float>((a_nColor >> 8) & 0xFF) / 255.0f,
                        static_cast<float>(a_nColor & 0xFF) / 255.0f};
    // The colour is the model's own light: the scene's lights leave it as it is.
    ModelMaterial material;
    material.Ambient = {0, 0, 0};
    material.Diffuse = {0, 0, 0, 1};
    material.Emission = {c[0], c[1], c[2], 1};
    return material;
}

// Triangles a, b, c and c, b, a: a flat piece shows from either side.
void AddTwoSided(std::vector<uint16_t>& a_Indices, uint16_t a, uint16_t b, uint16_t c)
{
    for (const uint16_t i : {a, b, c, c, b, a})
        a_Indices.push_back(i);
}

ModelFile StaticModel(const std::vector<ModelVertex>& a_Vertices, const std::vector<uint16_t>& a_Indices,
                      std::uint32_t a_nColor, float a_fHalf, float a_fLow, float a_fHigh)
{
    ModelFile file;
    file.nKind = 1;
    ModelNode node;
    ModelSubMesh sub;
    sub.Material = LitBy(a_nColor);
    sub.Indices = a_Indices;
    node.nVertexCount = static_cast<uint32_t>(a_Vertices.size());
    node.VertexData.resize(a_Vertices.size() * sizeof(ModelVertex));
    std::memcpy(node.VertexData.data(), a_Vertices.data(), node.VertexData.size());
    node.SubMeshes.push_back(sub);
    file.NodeVectors.push_back({0, 0, 0});
    file.Nodes.push_back(node);
    file.bBox = true;
    for (int i = 0; i < 8; ++i)
        file.Box[i] = {(i & 1) ? a_fHalf : -a_fHalf, (i & 2) ? a_fHalf : -a_fHalf, (i & 4) ? a_fHigh : a_fLow};
    // Act 0 holds the model still.
    ModelAct act;
    act.nNumber = 0;
    act.nLength = 8;
    act.nFramesPerKey = 4;
    act.Keys = {{kStillAnim, 0}, {kStillAnim, 1}};
    file.Acts.push_back(act);
    return file;
}

ModelVertex Point(float a_fX, float a_fY, float a_fZ, float a_fNZ)
{
    ModelVertex v;
    v.x = a_fX;
    v.y = a_fY;
    v.z = a_fZ;
    v.nz = a_fNZ;
    return v;
}

// A rectangle's outline on the floor, a_fWidth wide: the box reach, 10 wide and 10 long before its
// scale, from just behind the holder forward.
ModelFile FrameModel(float a_fZ, std::uint32_t a_nColor)
{
    constexpr float kLeft = -5.0f, kRight = 5.0f, kBack = 0.0f, kFront = 10.0f, kSide = 0.4f;
    const float bars[4][4] = {{kLeft, kBack, kRight, kBack + kSide},
                              {kLeft, kFront - kSide, kRight, kFront},
                              {kLeft, kBack, kLeft + kSide, kFront},
                              {kRight - kSide, kBack, kRight, kFront}};
    std::vector<ModelVertex> vertices;
    std::vector<uint16_t> indices;
    for (const auto& bar : bars) {
        const auto base = static_cast<uint16_t>(vertices.size());
        vertices.push_back(Point(bar[0], bar[1], a_fZ, 1));
        vertices.push_back(Point(bar[2], bar[1], a_fZ, 1));
        vertices.push_back(Point(bar[0], bar[3], a_fZ, 1));
        vertices.push_back(Point(bar[2], bar[3], a_fZ, 1));
        AddTwoSided(indices, base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2));
        AddTwoSided(indices, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 3),
                    static_cast<uint16_t>(base + 2));
    }
    return StaticModel(vertices, indices, a_nColor, kFront, a_fZ, a_fZ);
}

}  // namespace

ModelFile RingModel(float a_fInner, float a_fOuter, float a_fZ, std::uint32_t a_nColor)
{
    std::vector<ModelVertex> vertices;
    std::vector<uint16_t> indices;
    constexpr float kTurn = 6.2831853f;
    for (int i = 0; i < kRingSegments; ++i) {
        const float fAngle = kTurn * static_cast<float>(i) / kRingSegments;
        const float c = std::cos(fAngle), s = std::sin(fAngle);
        vertices.push_back(Point(a_fInner * c, a_fInner * s, a_fZ, 1));
        vertices.push_back(Point(a_fOuter * c, a_fOuter * s, a_fZ, 1));
    }
    for (int i = 0; i < kRingSegments; ++i) {
        const auto in0 = static_cast<uint16_t>(2 * i), out0 = static_cast<uint16_t>(2 * i + 1);
        const auto in1 = static_cast<uint16_t>(2 * ((i + 1) % kRingSegments));
        const auto out1 = static_cast<uint16_t>(in1 + 1);
        AddTwoSided(indices, in0, out0, in1);
        AddTwoSided(indices, in1, out0, out1);
    }
    return StaticModel(vertices, indices, a_nColor, a_fOuter, a_fZ, a_fZ);
}

ModelFile ArrowModel(float a_fHalf, float a_fHeight, std::uint32_t a_nColor)
{
    const float h = a_fHalf;
    // The tip, then the base's four corners.
    std::vector<ModelVertex> vertices = {Point(0, 0, 0, -1), Point(-h, -h, a_fHeight, 1), Point(h, -h, a_fHeight, 1),
                                         Point(h, h, a_fHeight, 1), Point(-h, h, a_fHeight, 1)};
    std::vector<uint16_t> indices;
    for (uint16_t i = 1; i <= 4; ++i)
        AddTwoSided(indices, 0, i, static_cast<uint16_t>(i % 4 + 1));
    AddTwoSided(indices, 1, 2, 3);
    AddTwoSided(indices, 1, 3, 4);
    return StaticModel(vertices, indices, a_nColor, h, 0, a_fHeight);
}

void WriteDemoBattleMarks(const std::filesystem::path& a_Root)
{
    AniFile still;
    still.nSamples = 1;
    still.nTotalFrames = 1;
    AniBone bone;
    bone.Poses = {AniIdentity(), AniIdentity()};
    still.Bones.push_back(bone);
    WriteDataFile(a_Root, ANI_FILE, kStillAnim, WriteAni(still));
    // The move range: its edge, and under the member's feet where the turn began.
    WriteDataFile(a_Root, MODEL_FILE, 335, WriteModel(RingModel(3.5f, kAreaRadius, 0, DEMO_MOVE_RING_COLOR)));
    WriteDataFile(a_Root, MODEL_FILE, 350, WriteModel(RingModel(1.0f, 2.5f, 0.2f, DEMO_MOVE_RING_COLOR)));
    // An ability's reach around the member.
    WriteDataFile(a_Root, MODEL_FILE, 337,
                  WriteModel(RingModel(kAreaRadius - 0.3f, kAreaRadius, kUnderTheHolder, DEMO_REACH_COLOR)));
    WriteDataFile(a_Root, MODEL_FILE, 338,
                  WriteModel(RingModel(kAreaRadius - 0.3f, kAreaRadius, kUnderTheHolder, DEMO_FRIEND_REACH_COLOR)));
    WriteDataFile(a_Root, MODEL_FILE, 331, WriteModel(FrameModel(kUnderTheHolder, DEMO_REACH_COLOR)));
    // The marks, shown at half their size over the heads.
    WriteDataFile(a_Root, MODEL_FILE, 347, WriteModel(ArrowModel(10, 20, DEMO_FRIEND_MARK_COLOR)));
    WriteDataFile(a_Root, MODEL_FILE, 348, WriteModel(ArrowModel(10, 20, DEMO_TURN_MARK_COLOR)));
    WriteDataFile(a_Root, MODEL_FILE, 349, WriteModel(ArrowModel(10, 20, DEMO_ENEMY_MARK_COLOR)));
}

}  // namespace datagen

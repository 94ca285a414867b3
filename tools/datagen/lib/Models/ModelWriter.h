// Model files "3dOBS\%04d.3do": a skinned or a static mesh with materials, secondary-motion
// descriptions, acts of bone-animation keys with events, an optional box and morph sets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct ModelMaterial {
    std::array<float, 3> Ambient{0.2f, 0.2f, 0.2f};
    uint32_t nTextureMode = 0;
    std::array<float, 4> Diffuse{1, 1, 1, 1};
    std::array<float, 4> Specular{0, 0, 0, 1};
    std::array<float, 4> Emission{0, 0, 0, 1};
    float fShininess = 0;
    int32_t nTexture = -1;  // "Txrs\%04d.txr", negative for none
    uint32_t nPages = 0;
    uint32_t nFirstPage = 0;
};

struct ModelSubMesh {
    ModelMaterial Material;
    std::vector<uint16_t> Indices;  // three per triangle
};

struct ModelVertex {
    float x = 0, y = 0, z = 0, nx = 0, ny = 0, nz = 1, u = 0, v = 0;
};

struct ModelSkin {
    uint32_t nFormatWord = 274;
    uint32_t nStored1 = 0;
    std::vector<ModelVertex> Vertices;
    std::vector<uint16_t> Bone1, Bone2;  // one per vertex; 0xFFFF in Bone2 for one link
    std::vector<float> Weight1, Weight2;
    std::vector<ModelSubMesh> SubMeshes;
    uint32_t nStored2 = 0;
    std::vector<std::array<float, 3>> BoneOffsets;
};

struct ModelNode {
    // No submeshes: the node is its count word alone.
    uint32_t nFormat = 274;
    uint32_t nStride = 32;
    std::vector<uint8_t> VertexData;  // vertex count x stride bytes
    uint32_t nVertexCount = 0;
    std::vector<ModelSubMesh> SubMeshes;
    uint32_t nFirstMaterial = 0;
};

struct ModelDynamics {
    uint32_t nKind = 1;
    std::vector<std::array<uint8_t, 36>> Vertices;
    std::vector<std::array<int16_t, 2>> Indices;
    std::array<float, 3> RefPoint{0, 0, 0};
    uint32_t nSubMesh = 0;
    std::vector<uint32_t> Params;  // 3 words for kind 1, 7 for others
};

struct ModelEvent {
    int32_t nKey = -1;  // negative: runs when the act starts
    uint32_t nUnused = 0;
    uint32_t nKind = 0;
    std::array<uint32_t, 5> Params{};
    uint32_t nSixth = 0;
    std::array<int32_t, 6> Place{};  // position x, y, z, angles x, y, z in degrees
};

struct ModelAct {
    uint32_t nNumber = 0;
    uint32_t nLength = 0;
    uint32_t nFramesPerKey = 1;
    uint16_t nLoop = 0;                         // 0 loops, else holds
    std::vector<std::array<uint32_t, 2>> Keys;  // bone-animation number, sample
    std::vector<ModelEvent> Events;
};

struct ModelMorph {
    uint32_t nKey = 0;
    std::vector<uint16_t> Indices;
    std::vector<std::array<float, 3>> Targets;
};

struct ModelFile {
    uint32_t nKind = 0;  // 0 skinned, else static
    ModelSkin Skin;
    std::vector<std::array<float, 3>> NodeVectors;  // one per node
    std::vector<ModelNode> Nodes;
    std::vector<ModelDynamics> Dynamics;
    bool bMorph = false;
    std::vector<ModelAct> Acts;
    bool bBox = false;
    std::array<std::array<float, 3>, 8> Box{};
    std::vector<ModelMorph> Morphs;
};

std::vector<uint8_t> WriteModel(const ModelFile& a_File);
// The morph block alone: its tag, the count and every set.
std::vector<uint8_t> WriteModelMorphs(const std::vector<ModelMorph>& a_Morphs);
// The act block alone: the count and every act.
std::vector<uint8_t> WriteModelActs(const std::vector<ModelAct>& a_Acts);

// A skinned figure of five boxes on the five bones of HumanoidAni, each box rigid on its bone,
// with acts a_Acts[i] playing the bone animation a_nAnim over two keys (a looping act).
ModelFile HumanoidModel(const std::vector<uint32_t>& a_Acts, uint32_t a_nAnim, int32_t a_nTexture);
// A static model of one node: a box of side 2 a_fHalf around the origin.
ModelFile BoxModel(float a_fHalf, int32_t a_nTexture);

}  // namespace datagen

// Skinned meshes, static meshes and bone animations made directly in the engine's tables for the
// tests and benchmarks of the model objects, without a scene: the arrays are malloc blocks and
// index and vertex buffers the renderer's, so that the engine's delete operations give them back.
// ModelRecords deletes what it made when it goes.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "orvel/Renderer/ORVEL.h"
#include "orvel/Tables/ORVMesh.h"

struct PhyVertexDesc {
    ORVVector3 pos;
    uint16_t bone1 = 0;
    uint16_t bone2 = 0xFFFF;
    float weight1 = 1.0f;
    float weight2 = 0.0f;
};

struct SubMeshDesc {
    SubMeshDesc(uint32_t a_nBlend = 0, std::vector<uint16_t> a_Triangles = {})
        : blend(a_nBlend), triangles(std::move(a_Triangles))
    {}

    uint32_t blend = 0;               // of its own new material
    std::vector<uint16_t> triangles;  // three indices each; none: facecount 0
    int texture = -1;
    int32_t lightmapcount = 0;
    uint32_t lightmapbase = 0;
    std::vector<uint32_t> lightmapfaces;  // per page, empty for none
};

struct StaticNodeDesc {
    uint32_t vertexcount = 0;  // 0: a node without geometry
    uint32_t vertexformat = ORVFVF_XYZ | ORVFVF_NORMAL | ORVFVF_TEX1;
    std::vector<SubMeshDesc> submeshes;
    ORVVector3 nodepos{0, 0, 0};
};

class ModelRecords {
public:
    explicit ModelRecords(ORVEL* a_pOrvel) : m_pOrvel(a_pOrvel) {}
    ~ModelRecords();
    ModelRecords(const ModelRecords&) = delete;
    ModelRecords& operator=(const ModelRecords&) = delete;

    // A material with that blend (and light-map pages), one reference, released with its submesh.
    static int Material(uint32_t a_nBlend, int32_t a_nLightMaps = 0, uint32_t a_nLightMapBase = 0);

    // Bones with the given parents (entry 0 ignored: bone 0 is the root) and samplecount + 1 keys
    // each from a_Key(bone, key).
    int BoneAnim(uint32_t a_nFramePerSample, uint32_t a_nSampleCount, const std::vector<int>& a_Parents,
                 const std::function<ORVMatrix(uint32_t, uint32_t)>& a_Key);

    // A skinned mesh; each vertex gets normal (0, 0, 1) and texture coordinate (k, 2k).
    int PhyMesh(uint32_t a_nFormat, const std::vector<PhyVertexDesc>& a_Vertices,
                const std::vector<SubMeshDesc>& a_SubMeshes, const std::vector<ORVVector3>& a_BoneOffsets);
    // A vertex buffer of the mesh's count and format filled with its vertex records.
    unsigned int VertexBuffer(int a_nPhyMesh);

    int StaticMesh(const std::vector<StaticNodeDesc>& a_Nodes);

private:
    ORVPhySubMesh PhySubMesh(const SubMeshDesc& a_rDesc);
    uint32_t IndexBuffer(const std::vector<uint16_t>& a_Triangles);

    ORVEL* m_pOrvel;
    std::vector<int> m_Anims;
    std::vector<int> m_PhyMeshes;
    std::vector<int> m_StaticMeshes;
    std::vector<unsigned int> m_VertexBuffers;
    uint32_t m_nNextId = 1;
};

/*
 * Builds animations and meshes by creating a table entry, looking up its record by handle and
 * filling in the arrays by hand. Index buffers, light-map lists and materials are made per submesh
 * by helpers that the skinned and static paths share. Each builder notes its handle in a member
 * list, which the destructor walks to delete everything through the engine. The renderer passed in
 * must therefore outlive this object.
 */
#include "tests/support/ModelRecords.h"

#include <cstdlib>
#include <cstring>

#include "orvel/Renderer/ORVELEnums.h"

namespace {

// The block comes zeroed, so fields a builder leaves alone read as 0 or null. A count of 0 still
// allocates one element, which avoids depending on what calloc does with a size of 0.
template <class T>
T* Block(size_t a_nCount)
{
    return static_cast<T*>(std::calloc(a_nCount != 0 ? a_nCount : 1, sizeof(T)));
}

// An empty list becomes a null pointer, not an empty block. Otherwise the record gets its own
// copy, since the description may be gone long before the mesh.
uint32_t* LightMapFaces(const SubMeshDesc& a_rDesc)
{
    if (a_rDesc.lightmapfaces.empty())
        return nullptr;
    uint32_t* pFaces = Block<uint32_t>(a_rDesc.lightmapfaces.size());
    std::memcpy(pFaces, a_rDesc.lightmapfaces.data(), a_rDesc.lightmapfaces.size() * sizeof(uint32_t));
    return pFaces;
}

}  // namespace

ModelRecords::~ModelRecords()
{
    // Only buffers made by VertexBuffer are listed here. Index buffers and the vertex buffers of
    // static nodes are held by their mesh records and go with them.
    for (unsigned int nBuffer : m_VertexBuffers)
        m_pOrvel->orvDelVertexBuffer(nBuffer);
    for (int h : m_PhyMeshes)
        DeletePhyMesh(m_pOrvel, h);
    for (int h : m_StaticMeshes)
        DeleteORVStaticMesh(m_pOrvel, h);
    for (int h : m_Anims)
        DeleteBoneAnim(h);
}

int ModelRecords::Material(uint32_t a_nBlend, int32_t a_nLightMaps, uint32_t a_nLightMapBase)
{
    ORVMaterial material{};
    material.texture = ~0u;
    material.blend = a_nBlend;
    material.lightmapcount = a_nLightMaps;
    material.lightmapbase = a_nLightMapBase;
    return MakeORVMaterial(&material);
}

int ModelRecords::BoneAnim(uint32_t a_nFramePerSample, uint32_t a_nSampleCount, const std::vector<int>& a_Parents,
                           const std::function<ORVMatrix(uint32_t, uint32_t)>& a_Key)
{
    // One counter numbers animations, skinned meshes and static meshes alike, so an id is not
    // repeated within one recorder.
    const int h = CreateORVBoneAnim(m_nNextId++);
    ORVBoneAnim* pAnim = GetORVBoneAnim(h);
    const auto nBones = static_cast<uint32_t>(a_Parents.size());
    pAnim->framepersample = a_nFramePerSample;
    pAnim->samplecount = a_nSampleCount;
    pAnim->totalframe = a_nFramePerSample * a_nSampleCount;
    pAnim->bonecount = nBones;
    pAnim->keys = Block<ORVMatrix*>(nBones);
    pAnim->bones = Block<ORVBone>(nBones);
    for (uint32_t i = 0; i < nBones; ++i) {
        // One key more than there are samples: 4 samples of 10 frames give a totalframe of 40 and
        // keys 0 to 4.
        pAnim->keys[i] = Block<ORVMatrix>(a_nSampleCount + 1);
        for (uint32_t k = 0; k <= a_nSampleCount; ++k)
            pAnim->keys[i][k] = a_Key(i, k);
        pAnim->bones[i].parent = i == 0 ? -1 : a_Parents[i];
    }
    // Turns the parent list into child lists. Parents {-1, 0, 0, 1} give bone 0 the children 1 and
    // 2, and bone 1 the child 3. The root is skipped because it has no parent; the other entries
    // index the bones directly and must lie in 0 to nBones - 1.
    for (uint32_t i = 1; i < nBones; ++i) {
        ORVBone& parent = pAnim->bones[a_Parents[i]];
        auto* pChildren = Block<uint32_t>(parent.childcount + 1);
        if (parent.children != nullptr)
            std::memcpy(pChildren, parent.children, parent.childcount * sizeof(uint32_t));
        // For a first child this frees a null pointer, which does nothing.
        std::free(parent.children);
        pChildren[parent.childcount++] = i;
        parent.children = pChildren;
    }
    m_Anims.push_back(h);
    return h;
}

uint32_t ModelRecords::IndexBuffer(const std::vector<uint16_t>& a_Triangles)
{
    const auto nCount = static_cast<ORVint>(a_Triangles.size());
    const uint32_t nBuffer = m_pOrvel->orvGenIndexBuffer(nCount, GL_UNSIGNED_SHORT);
    // The lock range counts indices, while the copy below counts bytes.
    void* pIndices = m_pOrvel->orvLockIndexBuffer(nBuffer, 0, nCount);
    std::memcpy(pIndices, a_Triangles.data(), a_Triangles.size() * sizeof(uint16_t));
    m_pOrvel->orvUnlockIndexBuffer(nBuffer);
    return nBuffer;
}

ORVPhySubMesh ModelRecords::PhySubMesh(const SubMeshDesc& a_rDesc)
{
    ORVPhySubMesh sub{};
    sub.material = Material(a_rDesc.blend, a_rDesc.lightmapcount, a_rDesc.lightmapbase);
    sub.texture = a_rDesc.texture;
    sub.facecount = static_cast<uint32_t>(a_rDesc.triangles.size() / 3);
    // Without a whole triangle the index and light-map pointers keep the zeros from the
    // initialiser, and no index buffer is made.
    if (sub.facecount != 0) {
        sub.indexdata = Block<uint16_t>(a_rDesc.triangles.size());
        std::memcpy(sub.indexdata, a_rDesc.triangles.data(), a_rDesc.triangles.size() * sizeof(uint16_t));
        sub.indexbuffer = IndexBuffer(a_rDesc.triangles);
        sub.lightmapfaces = LightMapFaces(a_rDesc);
    }
    return sub;
}

int ModelRecords::PhyMesh(uint32_t a_nFormat, const std::vector<PhyVertexDesc>& a_Vertices,
                          const std::vector<SubMeshDesc>& a_SubMeshes, const std::vector<ORVVector3>& a_BoneOffsets)
{
    const int h = CreateORVPhyMesh(m_nNextId++);
    ORVPhyMesh* pMesh = GetORVPhyMesh(h);
    const size_t nVertices = a_Vertices.size();
    pMesh->vertexcount = static_cast<uint32_t>(nVertices);
    pMesh->vertexformat = a_nFormat;
    pMesh->vertices = Block<ORVPhyVertex>(nVertices);
    pMesh->bone1 = Block<uint16_t>(nVertices);
    pMesh->bone2 = Block<uint16_t>(nVertices);
    pMesh->weight1 = Block<float>(nVertices);
    pMesh->weight2 = Block<float>(nVertices);
    for (size_t k = 0; k < nVertices; ++k) {
        const PhyVertexDesc& v = a_Vertices[k];
        // The texture coordinate is derived from the index, so vertex 3 carries (3, 6) and can be
        // told apart from its neighbours in the output.
        pMesh->vertices[k] = {{v.pos.x, v.pos.y, v.pos.z}, {0, 0, 1}, static_cast<float>(k), 2.0f * k};
        pMesh->bone1[k] = v.bone1;
        pMesh->bone2[k] = v.bone2;
        pMesh->weight1[k] = v.weight1;
        pMesh->weight2[k] = v.weight2;
    }
    pMesh->submeshcount = static_cast<uint32_t>(a_SubMeshes.size());
    pMesh->submeshes = Block<ORVPhySubMesh>(a_SubMeshes.size());
    for (size_t s = 0; s < a_SubMeshes.size(); ++s)
        pMesh->submeshes[s] = PhySubMesh(a_SubMeshes[s]);
    pMesh->bonecount = static_cast<int32_t>(a_BoneOffsets.size());
    pMesh->boneoffsets = Block<ORVVector3>(a_BoneOffsets.size());
    std::copy(a_BoneOffsets.begin(), a_BoneOffsets.end(), pMesh->boneoffsets);
    m_PhyMeshes.push_back(h);
    return h;
}

unsigned int ModelRecords::VertexBuffer(int a_nPhyMesh)
{
    const ORVPhyMesh* pMesh = GetORVPhyMesh(a_nPhyMesh);
    const auto nCount = static_cast<ORVint>(pMesh->vertexcount);
    const unsigned int nBuffer = m_pOrvel->orvGenVertexBuffer(nCount, pMesh->vertexformat);
    const size_t nStride = (pMesh->vertexformat & ORVFVF_NORMAL) ? 32 : 28;
    auto* pOut = static_cast<unsigned char*>(m_pOrvel->orvLockVertexBuffer(nBuffer, 0, nCount));
    for (uint32_t k = 0; k < pMesh->vertexcount; ++k)
        std::memcpy(pOut + k * nStride, &pMesh->vertices[k], nStride);
    m_pOrvel->orvUnlockVertexBuffer(nBuffer);
    // No mesh record refers to this buffer, so the destructor has to know of it.
    m_VertexBuffers.push_back(nBuffer);
    return nBuffer;
}

int ModelRecords::StaticMesh(const std::vector<StaticNodeDesc>& a_Nodes)
{
    const int h = CreateORVStaticMesh(m_nNextId++);
    ORVStaticMesh* pMesh = GetORVStaticMesh(h);
    pMesh->nodecount = static_cast<uint32_t>(a_Nodes.size());
    pMesh->nodepos = Block<ORVVector3>(a_Nodes.size());
    pMesh->meshnodes = Block<ORVMeshNode>(a_Nodes.size());
    for (size_t n = 0; n < a_Nodes.size(); ++n) {
        const StaticNodeDesc& desc = a_Nodes[n];
        pMesh->nodepos[n] = desc.nodepos;
        ORVMeshNode& node = pMesh->meshnodes[n];
        // The submesh list decides here, not vertexcount: if it is empty, the node stays zeroed
        // and gets no vertex buffer.
        if (desc.submeshes.empty())
            continue;
        node.vertexcount = desc.vertexcount;
        node.vertexformat = desc.vertexformat;
        node.stride = (desc.vertexformat & ORVFVF_NORMAL) ? 32 : 28;
        // The buffer is created with its size and format, but no vertices are written into it.
        node.vertexbuffer = m_pOrvel->orvGenVertexBuffer(static_cast<ORVint>(desc.vertexcount), desc.vertexformat);
        node.submeshcount = static_cast<uint32_t>(desc.submeshes.size());
        node.submeshes = Block<ORVSubMesh>(desc.submeshes.size());
        for (size_t s = 0; s < desc.submeshes.size(); ++s) {
            const SubMeshDesc& sub = desc.submeshes[s];
            ORVSubMesh& out = node.submeshes[s];
            out.material = Material(sub.blend, sub.lightmapcount, sub.lightmapbase);
            out.texture = sub.texture;
            out.facecount = static_cast<uint32_t>(sub.triangles.size() / 3);
            if (out.facecount != 0) {
                out.indexbuffer = IndexBuffer(sub.triangles);
                out.lightmapfaces = LightMapFaces(sub);
            }
        }
    }
    m_StaticMeshes.push_back(h);
    return h;
}

/*
 * Reads and frees a model body made of nodes, turning a node's vertices and triangles into
 * renderer buffers on the way in. The node positions come first in the file, then the nodes, each
 * led by its submesh count. Handles get their none value before the count that shows them to the
 * clean-up is raised, because a read that throws hands the partial record to the freeing function.
 * Vertex and triangle data pass through temporary arrays and do not stay in the record.
 */
#include "QXAlpha/Engine/ModelRes/QXObs3StaticBody.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Skin.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/MeshBuild/ORVMeshBuildSupport.h"
#include "orvel/Tables/ORVTextureLoad.h"

namespace {

constexpr uint32_t kNone = static_cast<uint32_t>(-1);
constexpr uint32_t kSubMeshBytes = 84;  // material block and triangle count
// Eight sets at two bits fill the upper 16 bits of the format, which is why those bits count as
// known.
constexpr uint32_t kMaxTexSets = 8;
// What the renderer's vertex layouts know: position, normal, colour, the texture-set count and
// the two-bit size code of each set.
constexpr uint32_t kKnownBits = ORVFVF_XYZ | ORVFVF_NORMAL | ORVFVF_DIFFUSE | ORVFVF_TEXCOUNT_MASK | 0xFFFF0000u;

struct StaticFree {
    void operator()(ORVStaticMesh* a_pMesh) const { QXFreeObs3Static(a_pMesh); }
};

void ReadNode(QXGidReader& a_rIn, ORVMeshNode& a_rNode, uint32_t a_nSubMeshes, QXObs3Resources& a_rRes)
{
    // From here the clean-up looks at the node; a submesh not reached has material -1.
    a_rNode.submeshes = ORVMeshArray<ORVSubMesh>(a_nSubMeshes);
    // Handles are marked as none before submeshcount is raised; a failure in the vertex part below
    // then leaves the clean-up no texture or material to release.
    for (uint32_t s = 0; s < a_nSubMeshes; ++s) {
        a_rNode.submeshes[s].material = -1;
        a_rNode.submeshes[s].texture = -1;
    }
    a_rNode.submeshcount = a_nSubMeshes;
    const int32_t nVertices = a_rIn.Int();
    a_rNode.vertexformat = static_cast<uint32_t>(a_rIn.Int());
    a_rNode.stride = static_cast<uint32_t>(a_rIn.Int());
    const uint32_t nSize = QXVertexFormatSize(a_rNode.vertexformat);
    if (nSize == 0 || a_rNode.stride != nSize)
        a_rIn.Fail("A node's vertex stride does not fit its vertex format.");
    // The product is taken in 64 bits, since a 32-bit one could wrap and pass the test.
    if (nVertices < 0 || static_cast<uint64_t>(nVertices) * a_rNode.stride > a_rIn.Left())
        a_rIn.Fail("A node has more vertices than the file holds.");
    a_rNode.vertexcount = static_cast<uint32_t>(nVertices);
    // Without vertices the handle keeps the none value the caller stored, and the bound check
    // below then refuses every triangle the node lists.
    if (a_rNode.vertexcount > 0) {
        std::vector<uint8_t> data(static_cast<size_t>(a_rNode.vertexcount) * a_rNode.stride);
        a_rIn.Bytes(data.data(), static_cast<uint32_t>(data.size()));
        a_rNode.vertexbuffer =
            ORVMakeVertexBuffer(gOrvel, a_rNode.vertexcount, a_rNode.vertexformat, data.data(), data.size(), "model");
    }
    for (uint32_t s = 0; s < a_nSubMeshes; ++s) {
        ORVSubMesh& rSub = a_rNode.submeshes[s];
        QXReadObs3Material(a_rIn, rSub.material, rSub.texture, a_rRes);
        const int32_t nFaces = a_rIn.Count(6, "A submesh has more triangles than the file.");
        // A submesh without triangles keeps its material and makes no index buffer; the next
        // submesh's material block follows at once.
        if (nFaces == 0)
            continue;
        std::vector<uint16_t> indices(3 * static_cast<size_t>(nFaces));
        a_rIn.Bytes(indices.data(), 6 * static_cast<uint32_t>(nFaces));
        for (uint16_t n : indices) {
            if (n >= a_rNode.vertexcount)
                a_rIn.Fail("A triangle names a vertex outside its node.");
        }
        rSub.indexbuffer = ORVMakeIndexBuffer(gOrvel, indices.data(), static_cast<uint32_t>(indices.size()), "model");
        rSub.facecount = static_cast<uint32_t>(nFaces);
    }
    a_rNode.firstmaterial = static_cast<uint32_t>(a_rIn.Int());
}

}  // namespace

uint32_t QXVertexFormatSize(uint32_t a_nFormat)
{
    if ((a_nFormat & ORVFVF_XYZ) == 0 || (a_nFormat & ~kKnownBits) != 0)
        return 0;
    const uint32_t nSets = (a_nFormat & ORVFVF_TEXCOUNT_MASK) >> ORVFVF_TEXCOUNT_SHIFT;
    if (nSets > kMaxTexSets)
        return 0;
    uint32_t nSize = 12;
    if (a_nFormat & ORVFVF_NORMAL)
        nSize += 12;
    if (a_nFormat & ORVFVF_DIFFUSE)
        nSize += 4;
    // Size codes: 0 two floats, 1 three, 2 four, 3 one.
    static constexpr uint32_t kFloats[4] = {2, 3, 4, 1};
    // The code of a set sits two bits above that of the set before, from bit 16. A position, a
    // normal and two sets with codes 0 and 1 give 12 + 12 + 8 + 12 = 44 bytes.
    for (uint32_t i = 0; i < nSets; ++i)
        nSize += 4 * kFloats[(a_nFormat >> (16 + 2 * i)) & 3];
    return nSize;
}

ORVStaticMesh* QXReadObs3Static(QXGidReader& a_rIn, QXObs3Resources& a_rRes)
{
    std::unique_ptr<ORVStaticMesh, StaticFree> pMesh(new ORVStaticMesh{});
    // Every node has its vector and at least its submesh count.
    const int32_t nNodes = a_rIn.Count(12 + 4, "The node count is larger than the file.");
    pMesh->nodepos = ORVMeshArray<ORVVector3>(static_cast<size_t>(nNodes));
    for (int32_t n = 0; n < nNodes; ++n) {
        pMesh->nodepos[n].x = a_rIn.Float();
        pMesh->nodepos[n].y = a_rIn.Float();
        pMesh->nodepos[n].z = a_rIn.Float();
    }
    pMesh->meshnodes = ORVMeshArray<ORVMeshNode>(static_cast<size_t>(nNodes));
    // The none value is not zero, so it has to be written into each node before nodecount lets the
    // clean-up see them.
    for (int32_t n = 0; n < nNodes; ++n)
        pMesh->meshnodes[n].vertexbuffer = kNone;
    pMesh->nodecount = static_cast<uint32_t>(nNodes);
    for (int32_t n = 0; n < nNodes; ++n) {
        // A node without submeshes is its count word alone.
        const int32_t nSubs = a_rIn.Count(kSubMeshBytes, "A node has more submeshes than the file.");
        if (nSubs > 0)
            ReadNode(a_rIn, pMesh->meshnodes[n], static_cast<uint32_t>(nSubs), a_rRes);
    }
    return pMesh.release();
}

void QXFreeObs3Static(ORVStaticMesh* a_pMesh)
{
    if (a_pMesh == nullptr)
        return;
    for (uint32_t n = 0; n < a_pMesh->nodecount && a_pMesh->meshnodes != nullptr; ++n) {
        ORVMeshNode& rNode = a_pMesh->meshnodes[n];
        // A node with no submeshes, or one whose reading stopped before submeshcount was set, has
        // made no buffer.
        if (rNode.submeshcount == 0)
            continue;
        if (rNode.vertexbuffer != kNone)
            gOrvel->orvDelVertexBuffer(rNode.vertexbuffer);
        for (uint32_t s = 0; s < rNode.submeshcount; ++s) {
            ORVSubMesh& rSub = rNode.submeshes[s];
            if (rSub.texture != -1)
                DeleteORVTexture(gOrvel, rSub.texture);
            if (rSub.material != -1)
                ReleaseORVMaterial(rSub.material);
            // Index buffers use 0 for none here, unlike the -1 of vertex buffers, textures and
            // materials.
            if (rSub.indexbuffer != 0)
                gOrvel->orvDelIndexBuffer(rSub.indexbuffer);
        }
        std::free(rNode.submeshes);
    }
    std::free(a_pMesh->nodepos);
    std::free(a_pMesh->meshnodes);
    delete a_pMesh;
}

/*
 * Builds collision trees from plain records and writes them as a file: zero header, sub-levels,
 * node counter, then the nodes. Parents own their children, and the file holds no links between
 * nodes, so a reader can recover the shape from the leaf flags and the order alone. Values are
 * written as described, without checking that they agree.
 */
#include "tools/datagen/lib/World/GidWriter.h"

#include "tools/datagen/lib/Base/ByteWriter.h"

#include <bit>

namespace datagen {

namespace {

constexpr size_t kHeaderBytes = 1024;

void PutFloat(std::vector<uint8_t>& a_Bytes, float a_fValue)
{
    // Stores the exact bit pattern, so negative zero and NaN are not altered by a conversion.
    PutU32(a_Bytes, std::bit_cast<uint32_t>(a_fValue));
}

// Pre-order with an explicit stack, so that a deliberately deep chain cannot exhaust the writer's.
void PutNodes(std::vector<uint8_t>& a_Bytes, const GidNode& a_Head)
{
    // Holds borrowed pointers; the tree stays owned by the caller and must outlive the call.
    std::vector<const GidNode*> pending{&a_Head};
    while (!pending.empty()) {
        const GidNode* pNode = pending.back();
        pending.pop_back();
        PutI32(a_Bytes, pNode->bLeaf ? 1 : 0);
        // A leaf is 8 bytes and ends its branch. An inner node takes 46 bytes plus 22 for each
        // coplanar polygon, so one without any over two leaves takes 46 + 16 = 62.
        if (pNode->bLeaf) {
            PutI32(a_Bytes, pNode->nSolid);
            continue;
        }
        PutGidPoly(a_Bytes, pNode->splitter);
        PutGidPlane(a_Bytes, pNode->plane);
        PutI32(a_Bytes, static_cast<int32_t>(pNode->coplanar.size()));
        for (const GidPoly& poly : pNode->coplanar)
            PutGidPoly(a_Bytes, poly);
        // The front subtree comes first in the file.
        if (pNode->pBack)
            pending.push_back(pNode->pBack.get());
        // Pushed last so that it is popped first. A null child leaves no mark in the file, so the
        // next node written takes its place in the order.
        if (pNode->pFront)
            pending.push_back(pNode->pFront.get());
    }
}

}  // namespace

std::unique_ptr<GidNode> GidLeaf(int32_t a_nSolid)
{
    auto pNode = std::make_unique<GidNode>();
    pNode->nSolid = a_nSolid;
    return pNode;
}

std::unique_ptr<GidNode> GidInner(const GidPoly& a_Splitter, const GidPlane& a_Plane, std::unique_ptr<GidNode> a_pFront,
                                  std::unique_ptr<GidNode> a_pBack)
{
    auto pNode = std::make_unique<GidNode>();
    pNode->bLeaf = false;
    pNode->splitter = a_Splitter;
    pNode->plane = a_Plane;
    // Both subtrees move into the new node, leaving the caller's pointers null.
    pNode->pFront = std::move(a_pFront);
    pNode->pBack = std::move(a_pBack);
    return pNode;
}

void PutGidPoly(std::vector<uint8_t>& a_Bytes, const GidPoly& a_Poly)
{
    PutI32(a_Bytes, a_Poly.nVertices);
    // Three indices are written whatever nVertices says, which keeps the record at 22 bytes.
    for (uint16_t nIndex : a_Poly.index)
        PutU16(a_Bytes, nIndex);
    PutI32(a_Bytes, a_Poly.nKey);
    PutI32(a_Bytes, a_Poly.nBrush);
    PutI32(a_Bytes, a_Poly.nVertices);  // the count is stored twice
}

void PutGidPlane(std::vector<uint8_t>& a_Bytes, const GidPlane& a_Plane)
{
    PutFloat(a_Bytes, a_Plane.nx);
    PutFloat(a_Bytes, a_Plane.ny);
    PutFloat(a_Bytes, a_Plane.nz);
    PutFloat(a_Bytes, a_Plane.d);
}

std::vector<uint8_t> WriteGid(const GidDesc& a_Desc)
{
    std::vector<uint8_t> bytes(kHeaderBytes, 0);
    PutI32(bytes, static_cast<int32_t>(a_Desc.subLevels.size()));
    for (const GidSubLevel& sub : a_Desc.subLevels) {
        PutI32(bytes, sub.nKey);
        // nFaces comes from the description, while the vertex count below is taken from the list
        // itself.
        PutI32(bytes, sub.nFaces);
        PutI32(bytes, static_cast<int32_t>(sub.vertices.size()));
        for (const GidVertex& v : sub.vertices)
            for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v})
                PutFloat(bytes, f);
    }
    // The counter is also the caller's number, not a count of the nodes that follow. An empty
    // description gives 1024 + 4 + 4 = 1032 bytes.
    PutI32(bytes, a_Desc.nNodeCounter);
    if (a_Desc.pHead)
        PutNodes(bytes, *a_Desc.pHead);
    return bytes;
}

}  // namespace datagen

/*
 * Reads, copies and frees morph sets, each a key with two parallel arrays: vertex indices and
 * their target positions. Reading checks every index against the vertex count and hands the list
 * out only when it is complete. A copy has arrays of its own, so it can be freed independently of
 * its source.
 */
#include "QXAlpha/Engine/ModelRes/QXObs3Morph.h"

#include <algorithm>

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr uint32_t kTagBytes = 16;
constexpr uint32_t kEntryBytes = 14;  // vertex index, target position

}  // namespace

void QXReadObs3Morphs(QXGidReader& a_rIn, uint32_t a_nVertices, OBS_VERTEX_ANIM_SET*& a_rSets, int32_t& a_rCount)
{
    a_rSets = nullptr;
    a_rCount = 0;
    a_rIn.Skip(kTagBytes);
    // A set takes at least 8 bytes, its key and its entry count.
    const int32_t nSets = a_rIn.Count(8, "The morph set count is larger than the file.");
    if (nSets == 0)
        return;
    auto* pSets = new OBS_VERTEX_ANIM_SET[static_cast<uint32_t>(nSets)]();
    try {
        for (int32_t s = 0; s < nSets; ++s) {
            OBS_VERTEX_ANIM_SET& rSet = pSets[s];
            rSet.key = a_rIn.Int();
            const int32_t n = a_rIn.Count(kEntryBytes, "A morph set is larger than the file.");
            // An empty set still gets arrays of one entry, while its count stays 0.
            rSet.pIndex = new uint16_t[std::max(n, 1)]();
            rSet.pVertex = new ORVVector3[std::max(n, 1)];
            rSet.count = n;
            for (int32_t i = 0; i < n; ++i) {
                uint8_t b[2];
                a_rIn.Bytes(b, 2);
                // The low byte comes first: 0x34, 0x12 gives 0x1234 whatever the machine's byte
                // order.
                rSet.pIndex[i] = static_cast<uint16_t>(b[0] | b[1] << 8);
                // With the bound 0x10000 that static models pass, no 16-bit index can fail here.
                if (rSet.pIndex[i] >= a_nVertices)
                    a_rIn.Fail("A morph set moves a vertex outside the mesh.");
                rSet.pVertex[i].x = a_rIn.Float();
                rSet.pVertex[i].y = a_rIn.Float();
                rSet.pVertex[i].z = a_rIn.Float();
            }
        }
    } catch (...) {
        // Sets not reached have null arrays from the zeroed allocation, so all nSets can be
        // passed.
        QXFreeObs3Morphs(pSets, nSets);
        throw;
    }
    a_rSets = pSets;
    a_rCount = nSets;
}

OBS_VERTEX_ANIM_SET* QXCopyObs3Morphs(const OBS_VERTEX_ANIM_SET* a_pSets, int32_t a_nCount)
{
    if (a_pSets == nullptr || a_nCount < 1)
        return nullptr;
    auto* pCopy = new OBS_VERTEX_ANIM_SET[static_cast<uint32_t>(a_nCount)]();
    for (int32_t s = 0; s < a_nCount; ++s) {
        const OBS_VERTEX_ANIM_SET& rFrom = a_pSets[s];
        OBS_VERTEX_ANIM_SET& rTo = pCopy[s];
        rTo.key = rFrom.key;
        rTo.count = rFrom.count;
        rTo.pIndex = new uint16_t[std::max(rFrom.count, 1)];
        rTo.pVertex = new ORVVector3[std::max(rFrom.count, 1)];
        std::copy(rFrom.pIndex, rFrom.pIndex + rFrom.count, rTo.pIndex);
        std::copy(rFrom.pVertex, rFrom.pVertex + rFrom.count, rTo.pVertex);
    }
    return pCopy;
}

// a_nCount must be the count the sets were made with, or the arrays of the remaining sets would
// leak.
void QXFreeObs3Morphs(OBS_VERTEX_ANIM_SET* a_pSets, int32_t a_nCount)
{
    if (a_pSets == nullptr)
        return;
    for (int32_t s = 0; s < a_nCount; ++s) {
        delete[] a_pSets[s].pIndex;
        delete[] a_pSets[s].pVertex;
    }
    delete[] a_pSets;
}

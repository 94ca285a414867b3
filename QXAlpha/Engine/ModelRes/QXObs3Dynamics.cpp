/*
 * Reads the secondary-motion descriptions of a skinned model into a union of two layouts, and
 * frees them. The kind that opens a description picks the layout; the shared head follows, then
 * that layout's parameters in file order. Each record enters the list before it is filled, so one
 * freeing call clears up after a failure at any point.
 */
#include "QXAlpha/Engine/ModelRes/QXObs3Dynamics.h"

#include <cstring>
#include <new>

#include "QXAlpha/Engine/Base/QXGidReader.h"

namespace {

// Kind, vertex count, index count, reference point, submesh and at least three parameters.
constexpr uint32_t kLeastBytes = 4 + 4 + 4 + 12 + 4 + 12;

void FreeOne(QXObs3Dynamics* a_pDyn)
{
    if (a_pDyn == nullptr)
        return;
    // The two layouts share the head, so either names the arrays.
    delete[] a_pDyn->one.vertices;
    delete[] a_pDyn->one.indices;
    delete a_pDyn;
}

// The parameter words go into the fields as they stand (the solvers' floats bit for bit).
template <class T>
void ReadWord(QXGidReader& a_rIn, T& a_rField)
{
    // Exactly four bytes are copied, so a field of another size must not compile.
    static_assert(sizeof(T) == 4);
    const int32_t n = a_rIn.Int();
    std::memcpy(&a_rField, &n, 4);
}

template <class Info>
void ReadHead(QXGidReader& a_rIn, uint32_t a_nSubMeshes, Info& a_rInfo)
{
    const int32_t nVertices = a_rIn.Count(36, "A dynamics description has more vertices than the file.");
    // An empty list still gets one zeroed entry while its count stays 0. The array hangs in the
    // record before its bytes are read, so FreeOne finds it if the read throws.
    a_rInfo.vertices = new DYN_VERTEX_STATICS2[nVertices > 0 ? nVertices : 1]();
    a_rInfo.vertexcount = nVertices;
    a_rIn.Bytes(a_rInfo.vertices, 36 * static_cast<uint32_t>(nVertices));
    const int32_t nIndices = a_rIn.Count(4, "A dynamics description has more indices than the file.");
    a_rInfo.indices = new DYN_POLYGON_INDEX2[nIndices > 0 ? nIndices : 1]();
    a_rInfo.indexcount = nIndices;
    a_rIn.Bytes(a_rInfo.indices, 4 * static_cast<uint32_t>(nIndices));
    a_rInfo.refpoint.x = a_rIn.Float();
    a_rInfo.refpoint.y = a_rIn.Float();
    a_rInfo.refpoint.z = a_rIn.Float();
    a_rInfo.submesh = a_rIn.Int();
    // Valid indices run from 0 to a_nSubMeshes - 1, so a body without submeshes refuses every
    // description.
    if (a_rInfo.submesh < 0 || static_cast<uint32_t>(a_rInfo.submesh) >= a_nSubMeshes)
        a_rIn.Fail("A dynamics description takes over a submesh the body lacks.");
}

void ReadOne(QXGidReader& a_rIn, uint32_t a_nSubMeshes, QXObs3Dynamics& a_rDyn)
{
    const int32_t nKind = a_rIn.Int();
    if (nKind == 1) {
        // The union's constructor makes two the live member; the placement new switches it to one
        // before any field is written.
        ORVDynamics1Info& rInfo = *new (&a_rDyn.one) ORVDynamics1Info();
        rInfo.kind = nKind;
        ReadHead(a_rIn, a_nSubMeshes, rInfo);
        ReadWord(a_rIn, rInfo.stiffness);
        ReadWord(a_rIn, rInfo.timestep);
        ReadWord(a_rIn, rInfo.damping);
        return;
    }
    // Every kind other than 1 is read with this layout, which is already live and zeroed.
    ORVDynamics2Info& rInfo = a_rDyn.two;
    rInfo.kind = nKind;
    ReadHead(a_rIn, a_nSubMeshes, rInfo);
    ReadWord(a_rIn, rInfo.anchor);
    ReadWord(a_rIn, rInfo.spring);
    ReadWord(a_rIn, rInfo.timestep);
    ReadWord(a_rIn, rInfo.damping);
    ReadWord(a_rIn, rInfo.inertiascale);
    ReadWord(a_rIn, rInfo.extra);
    ReadWord(a_rIn, rInfo.maxinertia);
}

}  // namespace

void QXReadObs3Dynamics(QXGidReader& a_rIn, uint32_t a_nSubMeshes, QXObs3Dynamics**& a_rList, int32_t& a_rCount)
{
    a_rList = nullptr;
    a_rCount = 0;
    const int32_t nCount = a_rIn.Count(kLeastBytes, "The dynamics count is larger than the file.");
    if (nCount == 0)
        return;
    auto** pList = new QXObs3Dynamics*[static_cast<uint32_t>(nCount)]();
    try {
        for (int32_t i = 0; i < nCount; ++i) {
            pList[i] = new QXObs3Dynamics();
            ReadOne(a_rIn, a_nSubMeshes, *pList[i]);
        }
    } catch (...) {
        // The whole count can be passed, since entries not reached are null and FreeOne skips
        // them.
        QXFreeObs3Dynamics(pList, nCount);
        throw;
    }
    a_rList = pList;
    a_rCount = nCount;
}

void QXFreeObs3Dynamics(QXObs3Dynamics** a_pList, int32_t a_nCount)
{
    if (a_pList == nullptr)
        return;
    for (int32_t i = 0; i < a_nCount; ++i)
        FreeOne(a_pList[i]);
    delete[] a_pList;
}

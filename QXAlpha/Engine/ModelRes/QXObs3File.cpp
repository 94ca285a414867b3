// The model file "3dOBS\%04d.3do": body, dynamics, acts, box and morph sets, in that order; and the
// per-holder copies of a record.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Dynamics.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Morph.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Resources.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Skin.h"
#include "QXAlpha/Engine/ModelRes/QXObs3StaticBody.h"
#include "orvel/MeshBuild/ORVMeshBuildSupport.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr uint32_t kTagBytes = 16;
// Morph sets of a static model are kept but never applied to a mesh, so their vertex indices
// have nothing to be checked against beyond their 16 bits.
constexpr uint32_t kAnyVertex = 0x10000;

// Any word but 1 means that no corners follow. Otherwise eight corners of three floats are read,
// and bBox is set only once all of them are in.
void ReadBox(QXGidReader& a_rIn, QXObs3Obj& a_rObj)
{
    if (a_rIn.Int() != 1)
        return;
    for (ORVVector3& rCorner : a_rObj.Box) {
        rCorner.x = a_rIn.Float();
        rCorner.y = a_rIn.Float();
        rCorner.z = a_rIn.Float();
    }
    a_rObj.bBox = 1;
}

// The blocks follow one another without offsets, so each reader must stop where the next begins
// and the calls cannot be reordered. Results go straight into a_rObj, where QXReadObs3 can free
// them if a later block throws.
void ReadAll(QXGidReader& a_rIn, QXObs3Obj& a_rObj, QXObs3Resources& a_rRes)
{
    uint32_t nMorphVertices = kAnyVertex;
    if (a_rIn.Int() == 0) {
        a_rObj.Type = QXOBS3T_PHYSIQUE;
        a_rObj.pPhyMesh = QXReadObs3Skin(a_rIn, a_rRes);
        nMorphVertices = a_rObj.pPhyMesh->vertexcount;
        QXReadObs3Dynamics(a_rIn, a_rObj.pPhyMesh->submeshcount, a_rObj.pDynamics, a_rObj.nDynamics);
    } else {
        a_rObj.Type = QXOBS3T_STATIC;
        a_rObj.pStaticMesh = QXReadObs3Static(a_rIn, a_rRes);
    }
    char szTag[kTagBytes];
    a_rIn.Bytes(szTag, kTagBytes);
    // The tag stands before the acts but the morph block comes after the box, so the answer is
    // kept until then. Eight bytes are compared, the closing zero included, so "VERANIM2" does not
    // match.
    const bool bMorph = std::memcmp(szTag, "VERANIM", 8) == 0;
    QXReadObs3Acts(a_rIn, a_rObj.pActs, a_rObj.nActs, a_rRes);
    ReadBox(a_rIn, a_rObj);
    if (bMorph)
        QXReadObs3Morphs(a_rIn, nMorphVertices, a_rObj.pVertexAnim, a_rObj.nVertexAnim);
}

}  // namespace

void QXReadObs3(CFILE* a_pFile, QXObs3Obj& a_rObj, QXObs3Resources& a_rRes)
{
    QXGidReader in(a_pFile, "OBS3 File Error");
    try {
        ReadAll(in, a_rObj, a_rRes);
    } catch (...) {
        QXFreeObs3(a_rObj, a_rRes);
        throw;
    }
}

void QXFreeObs3(QXObs3Obj& a_rObj, QXObs3Resources& a_rRes)
{
    QXFreeObs3Skin(a_rObj.pPhyMesh);
    QXFreeObs3Static(a_rObj.pStaticMesh);
    QXFreeObs3Dynamics(a_rObj.pDynamics, a_rObj.nDynamics);
    QXFreeObs3Acts(a_rObj.pActs, a_rObj.nActs, &a_rRes);
    QXFreeObs3Morphs(a_rObj.pVertexAnim, a_rObj.nVertexAnim);
    // The key is carried over the reset, so the emptied record still tells its model number.
    const int32_t nKey = a_rObj.nKey;
    a_rObj = QXObs3Obj{};
    a_rObj.nKey = nKey;
}

QXObs3Obj* QXCopyObs3(const QXObs3Obj& a_rObj)
{
    auto pCopy = std::make_unique<QXObs3Obj>();
    pCopy->nKey = a_rObj.nKey;
    pCopy->Type = a_rObj.Type;
    // Dynamics and the static mesh are shared as bare pointers, so the slot's record must outlive
    // the copy.
    pCopy->pDynamics = a_rObj.pDynamics;
    pCopy->nDynamics = a_rObj.nDynamics;
    pCopy->bBox = a_rObj.bBox;
    std::copy(std::begin(a_rObj.Box), std::end(a_rObj.Box), std::begin(pCopy->Box));
    pCopy->pStaticMesh = a_rObj.pStaticMesh;
    try {
        pCopy->pActs = QXCopyObs3Acts(a_rObj.pActs, a_rObj.nActs);
        pCopy->nActs = pCopy->pActs != nullptr ? a_rObj.nActs : 0;
        if (const ORVPhyMesh* pFrom = a_rObj.pPhyMesh) {
            // Each holder's engine object makes index buffers in its own submeshes.
            auto* pPhy2 = new ORVPhyMesh(*pFrom);
            // The struct copy brought the owner's submesh pointer along. It is cleared before the
            // mesh is hung in pCopy, or a failure in the allocation below would make
            // QXFreeObs3Copy free the owner's array.
            pPhy2->submeshes = nullptr;
            pCopy->pPhyMesh = pPhy2;
            if (pFrom->submeshcount > 0) {
                pPhy2->submeshes = ORVMeshArray<ORVPhySubMesh>(pFrom->submeshcount);
                ASSERT(pPhy2->submeshes != NULL);
                for (uint32_t s = 0; s < pFrom->submeshcount; ++s) {
                    pPhy2->submeshes[s] = pFrom->submeshes[s];
                    // The owner's buffer handle must not pass into the copy, whose engine object
                    // makes its own.
                    pPhy2->submeshes[s].indexbuffer = static_cast<uint32_t>(-1);
                }
            }
        }
        pCopy->pVertexAnim = QXCopyObs3Morphs(a_rObj.pVertexAnim, a_rObj.nVertexAnim);
        pCopy->nVertexAnim = pCopy->pVertexAnim != nullptr ? a_rObj.nVertexAnim : 0;
    } catch (...) {
        // The unique_ptr frees only the record itself, so its parts have to go first.
        QXFreeObs3Copy(*pCopy);
        throw;
    }
    return pCopy.release();
}

void QXFreeObs3Copy(QXObs3Obj& a_rObj)
{
    QXFreeObs3Acts(a_rObj.pActs, a_rObj.nActs, nullptr);
    if (a_rObj.pPhyMesh != nullptr) {
        // The submesh array came from ORVMeshArray and the mesh struct from new, hence the two
        // ways of freeing. Other arrays the mesh points to belong to the slot's record and are
        // left alone.
        std::free(a_rObj.pPhyMesh->submeshes);
        delete a_rObj.pPhyMesh;
    }
    QXFreeObs3Morphs(a_rObj.pVertexAnim, a_rObj.nVertexAnim);
    const int32_t nKey = a_rObj.nKey;
    a_rObj = QXObs3Obj{};
    a_rObj.nKey = nKey;
}

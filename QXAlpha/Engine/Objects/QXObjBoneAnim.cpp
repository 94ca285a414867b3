// The bone-animation kind: "Ainim\%04d.ani", read once per number while any holder lives.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/ModelRes/QXBoneAnimObj.h"
#include "QXAlpha/Engine/Objects/QXObjSlotKind.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "orvel/Files/CLoadManager.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Cmalloc.h"
#include "platform/pivrel/Exception.h"

QX_DEFINE_OBJ_SLOT_KIND(BoneAnim, QXBoneAnimObj)

namespace {

// Must equal the size of ORVMatrix: poses are allocated by the type but filled from the file by
// this number.
constexpr uint32_t kMatrixBytes = 64;

// Memory comes zeroed and without constructors, so T must be a plain type. The zeros let
// QXFreeBoneAnim walk a half-filled array, since freeing null does nothing. A count of 0 still
// allocates one element.
template <class T>
T* ZeroArray(size_t a_nCount)
{
    const size_t nBytes = sizeof(T) * (a_nCount != 0 ? a_nCount : 1);
    void* p = Cmalloc(nBytes);
    ASSERT(p != NULL);
    std::memset(p, 0, nBytes);
    return static_cast<T*>(p);
}

// Lets the reader throw at any point and still give back what it has allocated.
struct AnimFree {
    void operator()(ORVBoneAnim* a_pAnim) const { QXFreeBoneAnim(a_pAnim); }
};

// Reads each bone's parent, child count and child numbers, then checks the tree those child lists
// form in two steps: no bone claimed twice, then no loops.
void ReadBones(QXGidReader& a_rIn, ORVBoneAnim& a_rAnim)
{
    const uint32_t nBones = a_rAnim.bonecount;
    std::vector<uint8_t> isChild(nBones, 0);
    for (uint32_t i = 0; i < nBones; ++i) {
        ORVBone& rBone = a_rAnim.bones[i];
        rBone.parent = a_rIn.Int();
        // Each child number takes 4 bytes, which bounds the count by the file before it sizes an
        // allocation.
        const int32_t nChildren = a_rIn.Count(4, "A bone's child count is larger than the file.");
        rBone.childcount = static_cast<uint32_t>(nChildren);
        if (nChildren == 0)
            continue;
        rBone.children = ZeroArray<uint32_t>(rBone.childcount);
        for (uint32_t c = 0; c < rBone.childcount; ++c) {
            // A negative number turns into a huge unsigned one, so -1 becomes 4294967295 and fails
            // the range test below.
            const uint32_t nChild = static_cast<uint32_t>(a_rIn.Int());
            rBone.children[c] = nChild;
            // A child outside the skeleton, the root as a child, or a bone with two parents would
            // send the walk from bone 0 out of the arrays or round a loop.
            if (nChild >= nBones || nChild == 0 || isChild[nChild] != 0)
                a_rIn.Fail("The bone tree names a bone outside it or a bone twice.");
            isChild[nChild] = 1;
        }
    }
    // With one parent at most per bone, a loop is a chain upwards that never ends.
    std::vector<uint32_t> parentOf(nBones, nBones);
    // In parentOf the value nBones means no parent.
    for (uint32_t i = 0; i < nBones; ++i) {
        for (uint32_t c = 0; c < a_rAnim.bones[i].childcount; ++c)
            parentOf[a_rAnim.bones[i].children[c]] = i;
    }
    // Climbs from every bone; nBones steps are enough for the longest chain. With 3 bones in a
    // row, bone 2 goes to 1, 0 and then 3, which ends the climb. If 1 and 2 are each other's
    // child, the climb never reaches 3 and the file is refused.
    for (uint32_t i = 0; i < nBones; ++i) {
        uint32_t nUp = i;
        for (uint32_t n = 0; n <= nBones && nUp != nBones; ++n)
            nUp = parentOf[nUp];
        if (nUp != nBones)
            a_rIn.Fail("The bone tree has a loop.");
    }
}

}  // namespace

// Accepts null and a partly read animation. The pose and child arrays go first, because the
// pointers to them lie in the arrays freed after the loop.
void QXFreeBoneAnim(ORVBoneAnim* a_pAnim)
{
    if (a_pAnim == nullptr)
        return;
    for (uint32_t i = 0; i < a_pAnim->bonecount; ++i) {
        if (a_pAnim->keys != nullptr)
            std::free(a_pAnim->keys[i]);
        if (a_pAnim->bones != nullptr)
            std::free(a_pAnim->bones[i].children);
    }
    std::free(a_pAnim->keys);
    std::free(a_pAnim->bones);
    std::free(a_pAnim->firstinverse);
    std::free(a_pAnim->unitdet);
    delete a_pAnim;
}

// The caller owns the result and frees it with QXFreeBoneAnim; the file stays the caller's to
// close. In the file all poses of all bones come before the first bone record.
ORVBoneAnim* QXReadBoneAnim(CFILE* a_pFile)
{
    QXGidReader in(a_pFile, "Bone Animation File Error");
    std::unique_ptr<ORVBoneAnim, AnimFree> pAnim(new ORVBoneAnim{});
    in.Int();  // not used
    pAnim->totalframe = static_cast<uint32_t>(in.Int());
    pAnim->framepersample = static_cast<uint32_t>(in.Int());
    const int32_t nSamples = in.Int();
    // Every bone holds samples + 1 poses and at least its two header words.
    if (nSamples < 0 || nSamples >= INT32_MAX / static_cast<int32_t>(kMatrixBytes) - 1)
        in.Fail("The sample count is out of range.");
    pAnim->samplecount = static_cast<uint32_t>(nSamples);
    const uint32_t nPoses = pAnim->samplecount + 1;
    // The sample limit keeps this product within a signed 32-bit number: the largest count let
    // through, 33554429, gives 33554430 poses and 2147483528 bytes per bone.
    const int32_t nBones = in.Count(nPoses * kMatrixBytes + 8, "The bone count is larger than the file.");
    // An animation without bones is valid and keeps null arrays.
    if (nBones == 0)
        return pAnim.release();

    // The count is set first so that a failure part way frees what was made.
    pAnim->bonecount = static_cast<uint32_t>(nBones);
    pAnim->keys = ZeroArray<ORVMatrix*>(pAnim->bonecount);
    for (uint32_t i = 0; i < pAnim->bonecount; ++i) {
        pAnim->keys[i] = ZeroArray<ORVMatrix>(nPoses);
        in.Bytes(pAnim->keys[i], nPoses * kMatrixBytes);
    }
    pAnim->bones = ZeroArray<ORVBone>(pAnim->bonecount);
    ReadBones(in, *pAnim);
    pAnim->firstinverse = ZeroArray<ORVMatrix>(pAnim->bonecount);
    pAnim->unitdet = ZeroArray<int32_t>(pAnim->bonecount);
    for (uint32_t i = 0; i < pAnim->bonecount; ++i) {
        const ORVMatrix& rFirst = pAnim->keys[i][0];
        pAnim->firstinverse[i] = ~rFirst;
        // 1 when the first pose's determinant is within 0.0001 of 1: 1.00005 gives 1, 1.001 gives
        // 0.
        pAnim->unitdet[i] = std::fabs(rFirst.det() - 1.0f) < 0.0001f ? 1 : 0;
    }
    return pAnim.release();
}

QXBoneAnimObj* QXObjManager::CreateBoneAnimObj(int32_t a_nID, int32_t a_nA, int32_t a_nB, int32_t a_nC)
{
    QXResTicket ticket;
    if (!TakeRequest(QXKIND_BONEANIM, a_nID, ticket))
        return LoadBoneAnimObj(a_nID, a_nA, a_nB, a_nC);
    return LoadBoneAnimObj(ticket.nNumber, a_nA, a_nB, a_nC);
}

QXBoneAnimObj* QXObjManager::LoadBoneAnimObj(int32_t a_nID, int32_t /*a_nA*/, int32_t /*a_nB*/, int32_t /*a_nC*/)
{
    const int32_t nSlot = GetObjSlotBoneAnim(a_nID);
    QXBoneAnimObj* pObj = SlotObjBoneAnim(nSlot);
    ASSERT(pObj != NULL);
    pObj->nKey = a_nID;
    if (IsSharedSlotBoneAnim(nSlot)) {
        pObj = CopyBoneAnimObj(pObj);
        ASSERT(pObj != NULL);
        return pObj;
    }
    pObj->pAnim = nullptr;

    char szName[ORV_MAX_PATH];
    std::snprintf(szName, sizeof(szName), "Ainim\\%04d.ani", a_nID);
    CFILE* pFile = nullptr;
    // A thrown open error is turned into a null file, so both kinds of failure give the slot back
    // below.
    try {
        pFile = Cfopen(szName, "rb");
    } catch (const SystemError&) {
        pFile = nullptr;
    }
    if (pFile == nullptr) {
        // The reference is cleared before the error is raised, since control may not come back
        // from it.
        ObjSlotBoneAnim()->SetRef(nSlot, 0);
        ErrorCritical("Bone Animation Open Error! %s", szName);
    }
    CFilePtr pOwned(pFile);
    try {
        pObj->pAnim = QXReadBoneAnim(pFile);
    } catch (...) {
        // The slot goes back unused so that a later create reads again.
        ObjSlotBoneAnim()->SetRef(nSlot, 0);
        throw;
    }
    ASSERT(pObj->pAnim != NULL);
    return pObj;
}

QXBoneAnimObj* QXObjManager::CopyBoneAnimObj(QXBoneAnimObj* a_pObj)
{
    // Only the pointer to the animation is copied; FreeBoneAnimObj, on the slot's record, is what
    // frees it.
    return ObjSlotBoneAnim()->AdoptCopy(std::make_unique<QXBoneAnimObj>(*a_pObj));
}

void QXObjManager::ReleaseBoneAnimObj(QXBoneAnimObj* a_pObj)
{
    PutObjSlotBoneAnim(a_pObj);
}

void QXObjManager::FreeBoneAnimObj(QXBoneAnimObj* a_pObj)
{
    QXFreeBoneAnim(a_pObj->pAnim);
    a_pObj->pAnim = nullptr;
}

// The copy only borrowed the poses, so freeing them here would free them twice.
void QXObjManager::FreeBoneAnimCopy(QXBoneAnimObj* /*a_pObj*/) {}

/*
 * Resolves the two animation keys around a sample and prepares the values derived from each bone's
 * first key. Find only looks up and checks; ORVObsFirstKeys stores its results in the animation
 * itself, so later calls find them there and allocate nothing.
 */
#include "orvel/Models/ORVObsKeys.h"

#include "platform/pivrel/Cmalloc.h"
#include "platform/pivrel/Exception.h"

#include <cmath>

namespace {

[[noreturn]] void RefuseSequence(const ORVBoneAnimSeq& a_rSeq, unsigned int a_nSample, const char* a_szWhat)
{
    SystemError error;
    error.PushMessagef("Model sequence %u, sample %u: %s", a_rSeq.seqid, a_nSample, a_szWhat);
    throw error;
}

}  // namespace

void ORVObsKeys::Find(const ORVBoneAnimSeq& a_rSeq, unsigned int a_nSample)
{
    pAnim = GetORVBoneAnim(a_rSeq.pAnim[a_nSample]);
    // Both tables need one entry beyond the highest sample passed in, because the key after it is
    // read here.
    pNext = GetORVBoneAnim(a_rSeq.pAnim[a_nSample + 1]);
    nKey = static_cast<unsigned int>(a_rSeq.pKey[a_nSample]);
    nNextKey = static_cast<unsigned int>(a_rSeq.pKey[a_nSample + 1]);
    // Every bone has samplecount + 1 keys.
    if (nKey > pAnim->samplecount || nNextKey > pNext->samplecount)
        RefuseSequence(a_rSeq, a_nSample, "a key past its animation");
    // B() is indexed with pAnim's bone numbers, so fewer bones here would read past pNext's keys;
    // extra ones go unused.
    if (pNext->bonecount < pAnim->bonecount)
        RefuseSequence(a_rSeq, a_nSample, "the next key's animation has fewer bones");
    if (pAnim->framepersample == 0)
        RefuseSequence(a_rSeq, a_nSample, "an animation without frames");
}

void ORVObsFirstKeys(ORVBoneAnim& a_rAnim)
{
    const size_t nBones = a_rAnim.bonecount;
    if (a_rAnim.firstinverse == nullptr) {
        // One element is allocated even for zero bones, so the stored pointer is non-null and
        // marks the work as done.
        auto* pInverse = static_cast<ORVMatrix*>(Cmalloc(sizeof(ORVMatrix) * (nBones != 0 ? nBones : 1)));
        ASSERT(pInverse != NULL);
        for (size_t i = 0; i < nBones; ++i)
            pInverse[i] = ~a_rAnim.keys[i][0];
        a_rAnim.firstinverse = pInverse;
    }
    if (a_rAnim.unitdet == nullptr) {
        auto* pUnit = static_cast<int32_t*>(Cmalloc(sizeof(int32_t) * (nBones != 0 ? nBones : 1)));
        ASSERT(pUnit != NULL);
        for (size_t i = 0; i < nBones; ++i)
            pUnit[i] = std::fabs(a_rAnim.keys[i][0].det() - 1.0f) <= 0.0001f ? 1 : 0;
        a_rAnim.unitdet = pUnit;
    }
}

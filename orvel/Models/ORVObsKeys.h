// The two keys a model object's sequence interpolates between at one sample, and the first-key
// values its quaternion interpolation needs (internal to the engine).
#pragma once

#include "orvel/Models/ORVObs.h"
#include "orvel/Tables/ORVMesh.h"

struct ORVObsKeys {
    ORVBoneAnim* pAnim = nullptr;  // holds the sample's key; its bones are the pose's
    ORVBoneAnim* pNext = nullptr;  // holds the key of the sample after
    unsigned int nKey = 0;
    unsigned int nNextKey = 0;

    // Looks the keys up; a sequence whose tables name keys or bones its animations do not have is
    // refused with SystemError.
    void Find(const ORVBoneAnimSeq& a_rSeq, unsigned int a_nSample);
    const ORVMatrix& A(uint32_t a_nBone) const { return pAnim->keys[a_nBone][nKey]; }
    const ORVMatrix& B(uint32_t a_nBone) const { return pNext->keys[a_nBone][nNextKey]; }
};

// Fills the animation's inverse first keys and unit-determinant flags when they are missing (the
// scene builder leaves them out): per bone the inverse of key 0, and 1 when key 0's determinant
// is within 0.0001 of 1.
void ORVObsFirstKeys(ORVBoneAnim& a_rAnim);

// What both model engine objects share: engine sequence records made from a model record's acts,
// the keys of one frame of an act, a bone tree made absolute within the matrices an object has,
// and the process-wide blend settings of act changes.
#pragma once

#include <cstdint>
#include <vector>

#include "QXAlpha/Engine/ModelRes/QXObs3Act.h"
#include "orvel/Models/ORVObs.h"
#include "orvel/Tables/ORVMesh.h"

// The engine's sequence table of a model object: number, length, frames per key, key count and
// the event lists of each act. The key arrays stay null (their int handles cannot hold the
// record's bone-animation pointers); the model objects pose from the acts themselves.
class QXObs3Seqs {
public:
    void Build(QXObs3Act* a_pActs, int32_t a_nActs);
    ORVBoneAnimSeq* Table() { return m_Seqs.empty() ? nullptr : m_Seqs.data(); }
    unsigned int Count() const { return static_cast<unsigned int>(m_Seqs.size()); }
    // The first (or with a_bLast the last) sequence of that number, or null.
    ORVBoneAnimSeq* Find(unsigned int a_nAct, bool a_bLast);
    // The act a sequence of this table was made from; null for none.
    QXObs3Act* ActOf(const ORVBoneAnimSeq* a_pSeq) const;

private:
    std::vector<ORVBoneAnimSeq> m_Seqs;
    QXObs3Act* m_pActs = nullptr;
};

// The keys of one frame of an act: key k and its phase p inside the key, and the animations and
// samples of key k and k + 1. A frame past the act's keys holds the closing key.
struct QXObs3Frame {
    uint32_t nKey = 0;
    uint32_t nPhase = 0;
    ORVBoneAnim* pAnim = nullptr;
    ORVBoneAnim* pNext = nullptr;
    uint32_t nSample = 0;
    uint32_t nNextSample = 0;

    // False when the act has no length, no keys or no frames per key, or a key has no animation.
    bool Find(const QXObs3Act& a_rAct, int a_nFrame);
    const ORVMatrix& A(uint32_t a_nBone) const { return pAnim->keys[a_nBone][nSample]; }
    // Key k + 1's pose; key k's for a bone that the next animation lacks.
    const ORVMatrix& B(uint32_t a_nBone) const
    {
        return a_nBone < pNext->bonecount ? pNext->keys[a_nBone][nNextSample] : A(a_nBone);
    }
};

// MakeAbsoluteMatrix over the animation's bone tree from bone 0, limited to the first a_nCount
// matrices: a bone at or past the limit is left out together with everything below it.
void QXObs3Absolute(const ORVBoneAnim& a_rAnim, ORVMatrix* a_pMatrices, uint32_t a_nCount);

// Process-wide blend of act changes on skinned models: the length in ticks (25; 35 linear; 0 off)
// and whether the weight falls linearly (else eased).
int32_t QXObs3BlendLength();
int32_t QXObs3LinearBlend();
void QXObs3SetBlend(int32_t a_nLength, int32_t a_bLinear);

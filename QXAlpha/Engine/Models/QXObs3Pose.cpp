/*
 * Maps a record's acts to engine sequences, finds the two keys around a frame and multiplies a
 * bone tree into absolute matrices. Build must come before Find and ActOf; table entry i stands
 * for act i, and ActOf relies on that to get back from a sequence to its act. The blend settings
 * are globals, so a change reaches every skinned object.
 */
#include "QXAlpha/Engine/Models/QXObs3Pose.h"

#include <algorithm>

#include "QXAlpha/Engine/ModelRes/QXBoneAnimObj.h"

namespace {

int32_t g_nBlendLength = 25;
int32_t g_bLinearBlend = 0;

}  // namespace

void QXObs3Seqs::Build(QXObs3Act* a_pActs, int32_t a_nActs)
{
    m_pActs = a_pActs;
    // Rebuilding invalidates pointers handed out earlier by Table and Find.
    m_Seqs.clear();
    if (a_pActs == nullptr || a_nActs <= 0)
        return;
    m_Seqs.resize(static_cast<size_t>(a_nActs));
    for (int32_t i = 0; i < a_nActs; ++i) {
        const QXObs3Act& act = a_pActs[i];
        ORVBoneAnimSeq& seq = m_Seqs[static_cast<size_t>(i)];
        seq.seqid = act.nAct;
        seq.totalframe = act.nLength;
        seq.framepersample = act.framepersample;
        seq.samplecount = act.nKeys;
        seq.pCommand = act.pKeyCommand;
        seq.pGlobalCommand = act.pAlwaysCommand;
    }
}

ORVBoneAnimSeq* QXObs3Seqs::Find(unsigned int a_nAct, bool a_bLast)
{
    ORVBoneAnimSeq* pFound = nullptr;
    // For acts numbered 5, 7, 5, a search for 5 gives entry 0, or entry 2 with a_bLast.
    for (ORVBoneAnimSeq& seq : m_Seqs) {
        if (seq.seqid != a_nAct)
            continue;
        pFound = &seq;
        if (!a_bLast)
            break;
    }
    return pFound;
}

QXObs3Act* QXObs3Seqs::ActOf(const ORVBoneAnimSeq* a_pSeq) const
{
    if (a_pSeq == nullptr || m_Seqs.empty() || a_pSeq < m_Seqs.data() || a_pSeq >= m_Seqs.data() + m_Seqs.size())
        return nullptr;
    return m_pActs + (a_pSeq - m_Seqs.data());
}

bool QXObs3Frame::Find(const QXObs3Act& a_rAct, int a_nFrame)
{
    if (a_rAct.nLength == 0 || a_rAct.nKeys == 0 || a_rAct.framepersample == 0 || a_rAct.pKeyAnim == nullptr ||
        a_rAct.pKeySample == nullptr)
        return false;
    // Frames wrap at the act's length: with length 100 and 10 frames per key, frame 237 becomes
    // 37, which is key 3, phase 7.
    const uint32_t t = static_cast<uint32_t>(a_nFrame) % a_rAct.nLength;
    nKey = t / a_rAct.framepersample;
    nPhase = t % a_rAct.framepersample;
    if (nKey >= a_rAct.nKeys) {
        // An act longer than its keys holds the closing key.
        nKey = a_rAct.nKeys;
        nPhase = 0;
    }
    // With 8 keys, key 7 leads to closing key 8, and key 8 is its own successor.
    const uint32_t nNext = std::min(nKey + 1, a_rAct.nKeys);
    const QXBoneAnimObj* pA = a_rAct.pKeyAnim[nKey];
    const QXBoneAnimObj* pB = a_rAct.pKeyAnim[nNext];
    if (pA == nullptr || pA->pAnim == nullptr || pB == nullptr || pB->pAnim == nullptr)
        return false;
    pAnim = pA->pAnim;
    pNext = pB->pAnim;
    nSample = a_rAct.pKeySample[nKey];
    nNextSample = a_rAct.pKeySample[nNext];
    return true;
}

void QXObs3Absolute(const ORVBoneAnim& a_rAnim, ORVMatrix* a_pMatrices, uint32_t a_nCount)
{
    const uint32_t nCount = std::min(a_nCount, a_rAnim.bonecount);
    if (nCount == 0 || a_rAnim.bones == nullptr)
        return;
    // The reader refused loops and bones with two parents, so the walk ends.
    thread_local std::vector<uint32_t> stack;
    // The stack keeps its memory between calls on a thread, so it is emptied before each walk.
    stack.clear();
    stack.push_back(0);
    while (!stack.empty()) {
        const uint32_t nBone = stack.back();
        stack.pop_back();
        const ORVBone& bone = a_rAnim.bones[nBone];
        for (uint32_t c = 0; c < bone.childcount; ++c) {
            const uint32_t nChild = bone.children[c];
            if (nChild >= nCount)
                continue;
            // A parent is already absolute when it is popped, so its children can be multiplied at
            // once. Bone 0 is left as it came.
            a_pMatrices[nChild] = a_pMatrices[nBone] * a_pMatrices[nChild];
            stack.push_back(nChild);
        }
    }
}

int32_t QXObs3BlendLength()
{
    return g_nBlendLength;
}

int32_t QXObs3LinearBlend()
{
    return g_bLinearBlend;
}

void QXObs3SetBlend(int32_t a_nLength, int32_t a_bLinear)
{
    g_nBlendLength = a_nLength;
    g_bLinearBlend = a_bLinear;
}

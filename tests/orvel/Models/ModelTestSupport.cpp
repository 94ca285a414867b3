/*
 * Builds a small two-bone model and connects it to a physique object. The fixture's constructor
 * creates the animations, the mesh and its buffer, then the sequences that refer to them by
 * number. SetUpPhysique later fills in the sequences' table pointers and copies them into
 * m_SeqTable, so m_Seqs must not grow after that. Commands on a sample's list can still be added
 * then, but the first every-frame command must come before, as its list head is copied.
 */
#include "ModelTestSupport.h"

#include <memory>

ORVMatrix WalkKey(uint32_t a_nBone, uint32_t a_nKey)
{
    ORVMatrix m;
    if (a_nBone == 0) {
        m.SetTranslate(static_cast<float>(a_nKey % 4), 0, 0);
    } else {
        // The rotation is set first and the y translation after it, so that setting the rotation
        // cannot overwrite the translation.
        m.SetRotateZ(0.2f * static_cast<float>(a_nKey % 4));
        m.m[13] = 1.0f;
    }
    return m;
}

ORVMatrix StandKey(uint32_t a_nBone, uint32_t /*a_nKey*/)
{
    ORVMatrix m;
    m.SetTranslate(0, a_nBone == 0 ? 0.0f : 1.0f, a_nBone == 0 ? 5.0f : 0.0f);
    return m;
}

void ExpectMatrixNear(const ORVMatrix& a_rActual, const ORVMatrix& a_rExpected, float a_fTolerance,
                      const char* a_szWhat)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a_rActual.m[i], a_rExpected.m[i], a_fTolerance) << a_szWhat << " element " << i;
}

// The command table is sized from the member anims, because the parameter has already been moved
// from. The last entry only closes the last sample: five entries at 10 frames give 4 samples and
// 40 frames. At least one entry is needed, or the subtraction wraps.
TestSequence::TestSequence(unsigned int a_nId, unsigned int a_nFramePerSample, std::vector<int> a_Anims,
                           std::vector<int> a_Keys)
    : anims(std::move(a_Anims)), keys(std::move(a_Keys)), commands(anims.size(), nullptr)
{
    seq.seqid = a_nId;
    seq.framepersample = a_nFramePerSample;
    seq.samplecount = static_cast<unsigned int>(anims.size() - 1);
    seq.totalframe = seq.samplecount * a_nFramePerSample;
}

OBS_SEQ_COMMAND& TestSequence::Add(int a_nSample, int a_nType, std::vector<int> a_Params, int a_nTrigger)
{
    // Each command is allocated by itself, so the links and the returned reference stay valid when
    // the vector grows.
    owned.push_back(std::make_unique<OBS_SEQ_COMMAND>());
    OBS_SEQ_COMMAND& cmd = *owned.back();
    cmd = OBS_SEQ_COMMAND{};
    cmd.m_nType = a_nType;
    cmd.m_nStart = a_nSample < 0 ? 0 : a_nSample * static_cast<int>(seq.framepersample);
    for (size_t i = 0; i < a_Params.size() && i < 5; ++i)
        cmd.m_Param[i] = a_Params[i];
    cmd.m_nTrigger = a_nTrigger;
    cmd.m_Matrix.SetIdentity();
    OBS_SEQ_COMMAND** ppTail = a_nSample < 0 ? &seq.pGlobalCommand : &commands[static_cast<size_t>(a_nSample)];
    // Walking to the tail keeps commands in the order they were added.
    while (*ppTail != nullptr)
        ppTail = &(*ppTail)->m_pNext;
    *ppTail = &cmd;
    return cmd;
}

ModelTest::ModelTest()
{
    m_nWalk = m_Records.BoneAnim(10, 4, {0, 0}, WalkKey);
    m_nStand = m_Records.BoneAnim(10, 1, {0, 0}, StandKey);
    m_nMesh = m_Records.PhyMesh(ORVFVF_XYZ | ORVFVF_NORMAL | ORVFVF_TEX1,
                                {{{0, 0, 0}, 0}, {{0, 1, 0}, 1}, {{1, 0, 0}, 0, 1, 0.25f, 0.75f}, {{1, 1, 0}, 1}},
                                {{0, {0, 1, 2}}, {2, {1, 2, 3}}, {0, {}}}, {{0, 0, 0}, {0, 2, 0}});
    m_nVertexBuffer = m_Records.VertexBuffer(m_nMesh);
    m_Seqs.emplace_back(kWalk, 10, std::vector<int>{m_nWalk, m_nWalk, m_nWalk, m_nWalk, m_nWalk},
                        std::vector<int>{0, 1, 2, 3, 0});
    m_Seqs.emplace_back(kStand, 10, std::vector<int>{m_nStand, m_nStand}, std::vector<int>{0, 0});
}

void ModelTest::SetUpPhysique(ORVObsPhysique& a_rObs, bool a_bBlend)
{
    // Clearing first lets a test set up several objects without doubling the table. They all share
    // the fixture's arrays.
    m_SeqTable.clear();
    for (TestSequence& s : m_Seqs) {
        s.seq.pAnim = s.anims.data();
        s.seq.pKey = s.keys.data();
        s.seq.pCommand = s.commands.data();
        m_SeqTable.push_back(s.seq);
    }
    a_rObs.SetKindPhysique();
    a_rObs.m_nMesh = m_nMesh;
    a_rObs.animTM = m_Bones;
    a_rObs.m_nSeq = static_cast<unsigned int>(m_SeqTable.size());
    a_rObs.m_pSeq = m_SeqTable.data();
    a_rObs.m_nSubMesh = kSubMeshes;
    a_rObs.m_pGeff = m_Geff;
    a_rObs.m_pGeffLvl = m_GeffLvl;
    a_rObs.m_pCtn = m_Ctn;
    a_rObs.m_pCtnLvl = m_CtnLvl;
    a_rObs.m_nVertexBuffer = m_nVertexBuffer;
    a_rObs.m_pBlendMat = a_bBlend ? m_BlendMat : nullptr;
    a_rObs.usedyn = m_UseDyn;
}

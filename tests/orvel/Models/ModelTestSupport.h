// The model objects' tests on the recording renderer: a two-bone skinned mesh of three submeshes
// (blend 0, blend 2, no faces), a walk of four samples and a stand of one, sequences over them,
// and a physique object set up as its creator would.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "orvel/Models/ORVObsPhysique.h"
#include "orvel/Models/ORVObsStatic.h"
#include "tests/support/ModelRecords.h"
#include "tests/support/QueuedDraws.h"
#include "tests/support/RecordingOrvel.h"

constexpr unsigned int kWalk = 11;   // 40 frames, 10 a sample, looping
constexpr unsigned int kStand = 12;  // 10 frames
constexpr int kSubMeshes = 3;

// Walk key k: bone 0 moved to (k, 0, 0), bone 1 turned 0.2 k about z and 1 above its parent.
ORVMatrix WalkKey(uint32_t a_nBone, uint32_t a_nKey);
// Stand: bone 0 at (0, 0, 5), bone 1 unturned 1 above.
ORVMatrix StandKey(uint32_t a_nBone, uint32_t a_nKey);

void ExpectMatrixNear(const ORVMatrix& a_rActual, const ORVMatrix& a_rExpected, float a_fTolerance,
                      const char* a_szWhat);

// A sequence whose tables live in the test.
struct TestSequence {
    ORVBoneAnimSeq seq;
    std::vector<int> anims;
    std::vector<int> keys;
    std::vector<OBS_SEQ_COMMAND*> commands;

    TestSequence(unsigned int a_nId, unsigned int a_nFramePerSample, std::vector<int> a_Anims, std::vector<int> a_Keys);
    // Appends a command to the list of a sample (-1: the every-frame list); m_nStart follows the sample.
    OBS_SEQ_COMMAND& Add(int a_nSample, int a_nType, std::vector<int> a_Params, int a_nTrigger = 0);
    std::vector<std::unique_ptr<OBS_SEQ_COMMAND>> owned;
};

class ModelTest : public ::testing::Test {
protected:
    ModelTest();
    void SetUp() override { ResetRenderQueue(); }
    void TearDown() override { ORVClearRender(); }

    // The creator's set-up of a physique object over the test mesh and the two sequences.
    void SetUpPhysique(ORVObsPhysique& a_rObs, bool a_bBlend = true);

    RecordingOrvel m_Orvel;
    ModelRecords m_Records{&m_Orvel};
    int m_nWalk = -1;
    int m_nStand = -1;
    int m_nMesh = -1;
    unsigned int m_nVertexBuffer = 0;
    std::vector<TestSequence> m_Seqs;  // walk, stand
    std::vector<ORVBoneAnimSeq> m_SeqTable;
    ORVMatrix m_Bones[2];
    ORVMatrix m_BlendMat[2];
    int m_Geff[kSubMeshes] = {}, m_GeffLvl[kSubMeshes] = {}, m_Ctn[kSubMeshes] = {}, m_CtnLvl[kSubMeshes] = {};
    int m_UseDyn[kSubMeshes] = {};
};

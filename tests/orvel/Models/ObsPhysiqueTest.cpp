// The skinned model object: frames and samples, the pose blend, the command lists, morph sets and
// what it queues.
#include <cmath>
#include <memory>
#include <string>

#include "ModelTestSupport.h"
#include "orvel/Math/ORVQuaterTransform.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/AssertionText.h"

namespace {

// An attached model that records what it is asked to do.
class RecordingObs : public ORVObs {
public:
    RecordingObs() : ORVObs(nullptr) {}
    void SetSequence(unsigned int a_nId) override { sequences.push_back(a_nId); }
    void Render(int a_nFrame, ORVMatrix* a_pMatrix, int a_bSwordLight, int a_nGeff, int, int, int) override
    {
        frames.push_back(a_nFrame);
        matrices.push_back(*a_pMatrix);
        swordlights.push_back(a_bSwordLight);
        geffs.push_back(a_nGeff);
    }
    std::vector<unsigned int> sequences;
    std::vector<int> frames;
    std::vector<ORVMatrix> matrices;
    std::vector<int> swordlights;
    std::vector<int> geffs;
};

ORVMatrix Translation(float a_fX, float a_fY, float a_fZ)
{
    ORVMatrix m;
    m.SetTranslate(a_fX, a_fY, a_fZ);
    return m;
}

}  // namespace

TEST_F(ModelTest, FrameZeroResetsEffectsAndTheLocalMatrixThenItsCommandsSetThemAgain)
{
    m_Seqs[0].Add(0, OBS_CMD_BLEND, {0, 5, 40});
    m_Seqs[0].Add(-1, OBS_CMD_EFFECT, {kSubMeshes, 3, 20});
    ORVObsPhysique obs(&m_Orvel);
    SetUpPhysique(obs);
    obs.SetSequence(kWalk);
    struct Case {
        int nFrame;
        int geff[kSubMeshes];
        int gefflvl[kSubMeshes];
        bool bLocalReset;
    };
    // Frame 0 clears the modes (not the percents) and the local matrix; frame 40 is frame 0 of the
    // loop but not a reset; frame 3 runs the same commands on top of the old values. Submesh 1's
    // material blends (2), which its draw puts back.
    const Case cases[] = {
        {0, {5, 2, 0}, {40, 11, 11}, true},
        {40, {5, 2, 9}, {40, 11, 11}, false},
        {3, {5, 2, 9}, {40, 11, 11}, false},
    };
    for (const Case& c : cases) {
        for (int s = 0; s < kSubMeshes; ++s) {
            m_Geff[s] = 9;
            m_GeffLvl[s] = 11;
            m_Ctn[s] = 7;
            m_CtnLvl[s] = 13;
        }
        obs.m_LocalMat = Translation(0, 0, 4);
        ORVMatrix place = Translation(1, 0, 0);
        obs.Render(c.nFrame, &place, 0, 0, 0, 0, 0);
        for (int s = 0; s < kSubMeshes; ++s) {
            EXPECT_EQ(m_Geff[s], c.geff[s]) << "frame " << c.nFrame << " submesh " << s;
            EXPECT_EQ(m_GeffLvl[s], c.gefflvl[s]) << "frame " << c.nFrame << " submesh " << s;
            EXPECT_EQ(m_Ctn[s], 3) << "frame " << c.nFrame;
            EXPECT_EQ(m_CtnLvl[s], 20) << "frame " << c.nFrame;
        }
        // The world matrix of the Render is built before the reset.
        EXPECT_EQ(obs.m_WorldMat.m[12], 1.0f);
        EXPECT_EQ(obs.m_WorldMat.m[14], 4.0f);
        EXPECT_EQ(obs.m_LocalMat.m[14], c.bLocalReset ? 0.0f : 4.0f) << "frame " << c.nFrame;
    }
}

TEST_F(ModelTest, AFramePastTheEndWrapsAndSampleStartsTakeTheKeysAsTheyAre)
{
    ORVObsPhysique obs(&m_Orvel);
    SetUpPhysique(obs, false);
    obs.SetSequence(kWalk);
    obs.Render(3, nullptr, 0, 0, 0, 0, 0);
    const ORVMatrix frame3[2] = {m_Bones[0], m_Bones[1]};
    obs.Render(40 + 3, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(obs.m_nSample, 0);
    EXPECT_EQ(obs.m_nSubFrame, 3);
    for (int b = 0; b < 2; ++b)
        ExpectMatrixNear(m_Bones[b], frame3[b], 0.0f, "frame 43 against frame 3");

    obs.Render(20, nullptr, 0, 0, 0, 0, 0);  // sample 2 exactly
    ExpectMatrixNear(m_Bones[0], WalkKey(0, 2), 0.0f, "bone 0");
    ExpectMatrixNear(m_Bones[1], WalkKey(0, 2) * WalkKey(1, 2), 1e-6f, "bone 1 absolute");
    // Between samples the quaternion interpolation: bone 0 a third of the way at frame 23.
    obs.Render(23, nullptr, 0, 0, 0, 0, 0);
    EXPECT_NEAR(m_Bones[0].m[12], 2.3f, 1e-5f);
}

TEST_F(ModelTest, TheFirstRenderAfterSetSequenceShowsThePreviousPoseAndTheBlendFadesOverTicks)
{
    ORVObsPhysique obs(&m_Orvel);
    SetUpPhysique(obs);
    obs.SetSequence(kWalk);
    EXPECT_EQ(obs.m_nBlendTick, 0);          // nothing shown yet: nothing to blend from
    obs.Render(10, nullptr, 0, 0, 0, 0, 0);  // bone 0 at (1, 0, 0)
    obs.SetSequence(kStand);                 // bone 0 at (0, 0, 5)
    EXPECT_EQ(obs.m_nBlendTick, 25);

    struct Case {
        int nTicks;     // ticks since SetSequence
        float fWeight;  // of the previous pose
    };
    const Case cases[] = {{0, 1.0f}, {12, std::pow(13.0f / 25.0f, 1.5f)}, {25, 0.0f}, {30, 0.0f}};
    int nTicks = 0;
    for (const Case& c : cases) {
        for (; nTicks < c.nTicks; ++nTicks)
            obs.ProcessTime();
        // Render the stand, but blending keeps the previous pose of the walk in its blend buffer:
        // re-seed it with the walk's pose so every case blends from the same place.
        m_BlendMat[0] = WalkKey(0, 1);
        m_BlendMat[1] = WalkKey(1, 1);
        obs.Render(0, nullptr, 0, 0, 0, 0, 0);
        EXPECT_NEAR(m_Bones[0].m[12], c.fWeight * 1.0f, 1e-5f) << c.nTicks << " ticks";
        EXPECT_NEAR(m_Bones[0].m[14], (1.0f - c.fWeight) * 5.0f, 1e-5f) << c.nTicks << " ticks";
    }
    EXPECT_NEAR(std::pow(13.0f / 25.0f, 1.5f), 0.375f, 0.001f);
}

TEST_F(ModelTest, AnEndBlendCommandStopsTheBlendAtOnce)
{
    m_Seqs[1].Add(0, OBS_CMD_ENDBLEND, {});
    ORVObsPhysique obs(&m_Orvel);
    SetUpPhysique(obs);
    obs.SetSequence(kWalk);
    obs.Render(10, nullptr, 0, 0, 0, 0, 0);
    obs.SetSequence(kStand);
    obs.Render(0, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(obs.m_nBlendTick, 0);
    obs.Render(1, nullptr, 0, 0, 0, 0, 0);
    EXPECT_NEAR(m_Bones[0].m[14], 5.0f, 1e-6f);

    // On an object that is not skinned, the command is refused.
    obs.SetKindStatic();
    EXPECT_EQ(FailedAssertion([&] { obs.Render(1, nullptr, 0, 0, 0, 0, 0); }), "m_Kind == 0");
}

TEST_F(ModelTest, AnAttachedModelIsDrawnOnlyWithinItsCommandsLength)
{
    RecordingObs sword;
    m_Seqs[0].Add(2, OBS_CMD_TRAIL, {0}, 9);  // the switch takes effect at once, trigger or not
    OBS_SEQ_COMMAND& cmd = m_Seqs[0].Add(2, OBS_CMD_ATTACH, {0, 77, 1, 100, 5});
    cmd.m_pAttach = &sword;
    cmd.m_Matrix = Translation(0, 0, 2);
    ORVObsPhysique obs(&m_Orvel);
    SetUpPhysique(obs, false);
    obs.SetSequence(kWalk);
    ORVMatrix place = Translation(0, 10, 0);
    for (int frame = 15; frame < 35; ++frame)
        obs.Render(frame, &place, 0, 6, 0, 0, 0);

    EXPECT_EQ(sword.frames, (std::vector<int>{100, 101, 102, 103, 104}));
    EXPECT_EQ(sword.sequences, (std::vector<unsigned int>(5, 77)));
    EXPECT_EQ(sword.swordlights, (std::vector<int>(5, 1)));
    EXPECT_EQ(sword.geffs, (std::vector<int>(5, 6)));
    // On bone 1 of frame 24 (the last), under its placement.
    const ORVMatrix bone1 = Translation(0, 10, 0) * ORVQuatErp1(WalkKey(0, 2), WalkKey(0, 3), 0.4f) *
                            ORVQuatErp1(WalkKey(1, 2), WalkKey(1, 3), 0.4f);
    ExpectMatrixNear(sword.matrices.back(), bone1 * Translation(0, 0, 2), 1e-4f, "attached placement");
}

TEST_F(ModelTest, AModelAttachedToItselfIsNotDrawnAgainInsideItself)
{
    ORVObsPhysique obs(&m_Orvel);
    OBS_SEQ_COMMAND& self = m_Seqs[0].Add(-1, OBS_CMD_ATTACH, {0, kWalk, 1, 0, 0});
    self.m_pAttach = &obs;
    SetUpPhysique(obs, false);
    obs.SetSequence(kWalk);
    obs.Render(5, nullptr, 0, 0, 0, 0, 0);
    // Two submeshes with faces, queued once each.
    EXPECT_EQ(QueuedDraws(false).size() + QueuedDraws(true).size(), 2u);

    // A ring of two: the inner one is drawn, the outer one not again.
    ResetRenderQueue();
    ORVObsPhysique other(&m_Orvel);
    self.m_pAttach = &other;
    SetUpPhysique(other, false);
    other.animTM = m_BlendMat;  // a pose array of its own
    OBS_SEQ_COMMAND& back = m_Seqs[1].Add(-1, OBS_CMD_ATTACH, {0, kWalk, 0, 0, 0});
    back.m_pAttach = &obs;
    SetUpPhysique(obs, false);
    SetUpPhysique(other, false);
    other.animTM = m_BlendMat;
    obs.SetSequence(kWalk);
    self.m_Param[1] = kStand;
    obs.Render(5, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(QueuedDraws(false).size() + QueuedDraws(true).size(), 4u);
}

// The command runs on every frame of its sample; the submesh's own texture comes back when the
// sequence changes and when the object goes, and the shared mesh holds a reference to what it holds.
TEST_F(ModelTest, ATextureCommandHoldsItsTextureUntilTheSequenceChanges)
{
    OBS_SEQ_COMMAND& cmd = m_Seqs[0].Add(0, OBS_CMD_TEXTURE, {1, -1, 0});
    const int nOld = CreateORVTexture(501);  // the mesh's
    const int nNew = CreateORVTexture(502);  // the command's
    int& rTexture = GetORVPhyMesh(m_nMesh)->submeshes[1].texture;
    rTexture = nOld;
    cmd.m_Param[1] = nNew;
    {
        ORVObsPhysique obs(&m_Orvel);
        SetUpPhysique(obs);
        obs.SetSequence(kWalk);
        obs.Render(1, nullptr, 0, 0, 0, 0, 0);
        EXPECT_EQ(cmd.m_Param[2], nOld);
        obs.Render(2, nullptr, 0, 0, 0, 0, 0);
        EXPECT_EQ(cmd.m_Param[2], nNew);  // the texture the submesh holds now
        EXPECT_EQ(rTexture, nNew);
        EXPECT_EQ(GetORVTexture(nNew)->refcount, 2);
        EXPECT_EQ(GetORVTexture(nOld)->refcount, 1);

        obs.SetSequence(kWalk);  // the same sequence again
        EXPECT_EQ(rTexture, nNew);
        obs.SetSequence(kStand);
        EXPECT_EQ(rTexture, nOld);
        EXPECT_EQ(GetORVTexture(nNew)->refcount, 1);

        obs.SetSequence(kWalk);
        obs.Render(3, nullptr, 0, 0, 0, 0, 0);
        EXPECT_EQ(rTexture, nNew);
    }
    EXPECT_EQ(rTexture, nOld);
    EXPECT_EQ(GetORVTexture(nNew)->refcount, 1);
    EXPECT_EQ(GetORVTexture(nOld)->refcount, 1);
    ReleaseORVTexture(nNew);
}

TEST_F(ModelTest, ChangeTextureOutsideTheMeshChangesNothing)
{
    ORVObsPhysique obs(&m_Orvel);
    SetUpPhysique(obs);
    for (int nSub : {kSubMeshes, -1, 1000}) {
        OBS_SEQ_COMMAND cmd{};
        cmd.m_Param[0] = nSub;
        cmd.m_Param[1] = 42;
        cmd.m_Param[2] = 99;
        obs.ChangeTexture(&cmd);
        EXPECT_EQ(cmd.m_Param[2], 99) << nSub;
    }
    for (uint32_t s = 0; s < GetORVPhyMesh(m_nMesh)->submeshcount; ++s)
        EXPECT_EQ(GetORVPhyMesh(m_nMesh)->submeshes[s].texture, -1);
}

TEST_F(ModelTest, ALocalMatrixCommandShowsFromTheNextRender)
{
    OBS_SEQ_COMMAND& cmd = m_Seqs[0].Add(0, OBS_CMD_LOCALMAT, {}, 2);
    cmd.m_Matrix = Translation(0, 3, 0);
    ORVObsPhysique obs(&m_Orvel);
    SetUpPhysique(obs);
    obs.SetSequence(kWalk);
    obs.Render(1, nullptr, 0, 0, 0, 0, 0);  // before the trigger
    EXPECT_EQ(obs.m_LocalMat.m[13], 0.0f);
    obs.Render(2, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(obs.m_WorldMat.m[13], 0.0f);
    EXPECT_EQ(obs.m_LocalMat.m[13], 3.0f);
    obs.Render(3, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(obs.m_WorldMat.m[13], 3.0f);
    // Under a parent turned a quarter about z the local offset turns with it: parent x local.
    ORVMatrix parent;
    parent.SetRotateZ(90);
    obs.Render(3, &parent, 0, 0, 0, 0, 0);
    EXPECT_NEAR(obs.m_WorldMat.m[12], -3.0f, 1e-5f);
    EXPECT_NEAR(obs.m_WorldMat.m[13], 0.0f, 1e-5f);
}

TEST_F(ModelTest, RenderWithoutASequenceOrWithAnEmptyOneDrawsNothing)
{
    ORVObsPhysique obs(&m_Orvel);
    SetUpPhysique(obs);
    m_Orvel.ClearCalls();
    obs.Render(4, nullptr, 0, 0, 0, 0, 0);  // no SetSequence yet
    obs.SetSequence(999);                   // no such sequence: still none
    obs.Render(4, nullptr, 0, 0, 0, 0, 0);
    m_SeqTable[1].totalframe = 0;
    obs.SetSequence(kStand);
    obs.Render(4, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(QueuedDraws(false).size() + QueuedDraws(true).size(), 0u);
    EXPECT_EQ(m_Orvel.CountOf("orvLockVertexBuffer"), 0u);
}

TEST_F(ModelTest, ASequenceLongerThanItsSamplesIsNotReadPastItsTables)
{
    ORVObsPhysique obs(&m_Orvel);
    SetUpPhysique(obs);
    m_SeqTable[0].totalframe = 60;  // 4 samples of 10 frames
    obs.SetSequence(kWalk);
    obs.Render(55, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(QueuedDraws(false).size() + QueuedDraws(true).size(), 0u);
    m_SeqTable[0].pKey[2] = 9;  // the walk has keys 0 to 4
    EXPECT_THROW(obs.Render(25, nullptr, 0, 0, 0, 0, 0), SystemError);
    m_SeqTable[0].pKey[2] = 2;
}

TEST_F(ModelTest, AnimationsWithoutFirstKeyValuesGetThemOnTheirFirstUse)
{
    // Bone 1 of this animation is scaled: it is interpolated relative to its first key.
    const int nScaled = m_Records.BoneAnim(10, 2, {0, 0}, [](uint32_t a_nBone, uint32_t a_nKey) {
        ORVMatrix m;
        m.SetTranslate(static_cast<float>(a_nKey), 0, 0);
        if (a_nBone == 1)
            m.SetScale(2, 2, 2);
        return m;
    });
    m_Seqs[1] = TestSequence(kStand, 10, {nScaled, nScaled, nScaled}, {0, 1, 2});
    ORVObsPhysique obs(&m_Orvel);
    SetUpPhysique(obs, false);
    obs.SetSequence(kStand);
    const ORVBoneAnim* pAnim = GetORVBoneAnim(nScaled);
    ASSERT_EQ(pAnim->unitdet, nullptr);
    obs.Render(5, nullptr, 0, 0, 0, 0, 0);
    ASSERT_NE(pAnim->unitdet, nullptr);
    ASSERT_NE(pAnim->firstinverse, nullptr);
    EXPECT_EQ(pAnim->unitdet[0], 1);
    EXPECT_EQ(pAnim->unitdet[1], 0);
    ExpectMatrixNear(pAnim->firstinverse[1] * pAnim->keys[1][0], Translation(0, 0, 0), 1e-6f, "inverse");
    // Bone 0 halfway from (0,0,0) to (1,0,0); bone 1 keeps its scale of 2.
    EXPECT_NEAR(m_Bones[0].m[12], 0.5f, 1e-5f);
    EXPECT_NEAR(m_Bones[1].m[0], 2.0f, 1e-5f);
}

TEST_F(ModelTest, MorphWeightsZeroAndOneAreExactAndOthersBlend)
{
    ORVVector3 base[4] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    uint16_t indices[] = {1, 3};
    ORVVector3 targets[] = {{0.3f, 1.7f, 0.1f}, {2, 2, 2}};
    OBS_VERTEX_ANIM_SET sets[] = {{4, 2, indices, targets, 0.0f}};
    ORVObsPhysique obs(&m_Orvel);
    SetUpPhysique(obs);
    EXPECT_EQ(FailedAssertion([&] { obs.VertexAnimation(4, 1.0f); }), "m_nVertexAnim > 0");
    obs.m_nVertexAnim = 1;
    obs.m_pVertexAnim = sets;
    obs.m_pBasePos = base;
    ORVPhyVertex* v = GetORVPhyMesh(m_nMesh)->vertices;
    struct Case {
        float fWeight;
        float y1, x3;
    };
    const Case cases[] = {{1.0f, 1.7f, 2.0f}, {0.0f, 1.0f, 1.0f}, {0.25f, 0.25f * 1.7f + 0.75f, 1.25f}};
    for (const Case& c : cases) {
        obs.VertexAnimation(4, c.fWeight);
        EXPECT_EQ(v[1].position[1], c.y1) << c.fWeight;
        EXPECT_EQ(v[3].position[0], c.x3) << c.fWeight;
        EXPECT_EQ(v[0].position[0], 0.0f);
        EXPECT_EQ(sets[0].weight, c.fWeight);
        EXPECT_EQ(obs.m_nCurVertexAnim, 4);
    }
    const float fBefore = v[1].position[1];
    obs.VertexAnimation(5, 1.0f);  // no such set
    EXPECT_EQ(v[1].position[1], fBefore);
    EXPECT_EQ(obs.m_nCurVertexAnim, 4);
}

TEST_F(ModelTest, MorphIndicesReachVerticesPast32767)
{
    std::vector<PhyVertexDesc> vertices(40000);
    const int nBig =
        m_Records.PhyMesh(ORVFVF_XYZ | ORVFVF_NORMAL | ORVFVF_TEX1, vertices, {{0, {0, 1, 2}}}, {{0, 0, 0}});
    std::vector<ORVVector3> base(40000, ORVVector3(0, 0, 0));
    uint16_t indices[] = {39999, 65535};  // the second lies past this mesh and is skipped
    ORVVector3 targets[] = {{1, 2, 3}, {4, 5, 6}};
    OBS_VERTEX_ANIM_SET set{1, 2, indices, targets, 0.0f};
    ORVObsPhysique obs(&m_Orvel);
    obs.m_nMesh = nBig;
    obs.m_nVertexAnim = 1;
    obs.m_pVertexAnim = &set;
    obs.m_pBasePos = base.data();
    obs.VertexAnimation(1, 1.0f);
    EXPECT_EQ(GetORVPhyMesh(nBig)->vertices[39999].position[2], 3.0f);
}

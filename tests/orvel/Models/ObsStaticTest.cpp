// The static model object: nodes that follow bones, linear key blending, submesh places across
// nodes, and its weapon trail.
#include "ModelTestSupport.h"
#include "orvel/Models/ORVSwordLightColor.h"

namespace {

// Three bones (1 under 0, 2 under 1); key k moves bone b by (b + 1, k, 0).
ORVMatrix StaticKey(uint32_t a_nBone, uint32_t a_nKey)
{
    ORVMatrix m;
    m.SetTranslate(static_cast<float>(a_nBone + 1), static_cast<float>(a_nKey), 0);
    return m;
}

// Node n of the mesh follows bone n. The root has no submeshes, so the places counted through the
// nodes are 0 and 1 on the arm and 2 on the blade.
class ObsStaticTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        m_nAnim = m_Records.BoneAnim(10, 2, {0, 0, 1}, StaticKey);
        StaticNodeDesc root;  // no geometry
        StaticNodeDesc arm;
        arm.vertexcount = 4;
        arm.submeshes = {SubMeshDesc(0, {0, 1, 2}), SubMeshDesc(0, {1, 2, 3})};
        arm.nodepos = {0, 0, 9};
        StaticNodeDesc blade;
        blade.vertexcount = 3;
        blade.submeshes = {SubMeshDesc(0, {0, 1, 2})};
        blade.nodepos = {0, 0, 8};
        m_nStaticMesh = m_Records.StaticMesh({root, arm, blade});
        // Samples of ten frames playing keys 0, 1 and 0: a bone's own y climbs to 1 at frame 10
        // and falls back toward 0 by frame 20.
        m_Seq = std::make_unique<TestSequence>(5, 10, std::vector<int>{m_nAnim, m_nAnim, m_nAnim},
                                               std::vector<int>{0, 1, 0});
    }

    void SetUpStatic(ORVObsStatic& a_rObs)
    {
        // The tables are pointed at here and not in SetUp, because a test may add commands first
        // and a growing container can move its storage.
        m_Seq->seq.pAnim = m_Seq->anims.data();
        m_Seq->seq.pKey = m_Seq->keys.data();
        m_Seq->seq.pCommand = m_Seq->commands.data();
        a_rObs.SetKindStatic();
        a_rObs.m_nMesh = m_nStaticMesh;
        // Render writes the absolute bone matrices into this array, which is how the tests read
        // the pose.
        a_rObs.animTM = m_Pose;
        a_rObs.m_nSeq = 1;
        a_rObs.m_pSeq = &m_Seq->seq;
        // Submeshes over all nodes, 2 + 1, and so the number of entries the four arrays below must
        // have.
        a_rObs.m_nSubMesh = 3;
        a_rObs.m_pGeff = m_Geff;
        a_rObs.m_pGeffLvl = m_GeffLvl;
        a_rObs.m_pCtn = m_Ctn;
        a_rObs.m_pCtnLvl = m_CtnLvl;
        // Comes last because the id is looked up in the table set above; an unknown id would leave
        // the object without a sequence.
        a_rObs.SetSequence(5);
    }

    int m_nAnim = -1;
    int m_nStaticMesh = -1;
    std::unique_ptr<TestSequence> m_Seq;
    ORVMatrix m_Pose[3];
};

}  // namespace

TEST_F(ObsStaticTest, NodesFollowTheirBonesWithLinearlyBlendedKeys)
{
    ORVObsStatic obs(&m_Orvel);
    SetUpStatic(obs);
    ORVMatrix place;
    place.SetTranslate(0, 0, 100);
    obs.Render(13, &place, 0, 0, 0, 0, 0);  // sample 1, three tenths toward key 0
    // Relative bone b: (b + 1, 0.7, 0); absolute bone 1 adds bone 0's, bone 2 bone 1's.
    const float ys[3] = {0.7f, 1.4f, 2.1f};
    const float xs[3] = {1, 3, 6};
    for (int b = 0; b < 3; ++b) {
        EXPECT_NEAR(m_Pose[b].m[12], xs[b], 1e-5f) << b;
        EXPECT_NEAR(m_Pose[b].m[13], ys[b], 1e-5f) << b;
    }
    const std::vector<RENDERINFO> draws = QueuedDraws(false);
    ASSERT_EQ(draws.size(), 3u);
    const ORVStaticMesh* pMesh = GetORVStaticMesh(m_nStaticMesh);
    const unsigned int nodes[] = {1, 1, 2};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(draws[k].vertexbuffer, pMesh->meshnodes[nodes[k]].vertexbuffer) << k;
        // x comes from the followed bone and z from the placement, so the draw matrix has to
        // combine both.
        EXPECT_NEAR(draws[k].matrix.m[12], xs[nodes[k]], 1e-5f) << k;
        EXPECT_NEAR(draws[k].matrix.m[14], 100.0f, 1e-5f) << k;
        EXPECT_EQ(draws[k].priority, 3u);
    }
}

TEST_F(ObsStaticTest, WithoutAnimatedTranslationsBonesTakeTheirNodesRestOffsets)
{
    ORVObsStatic obs(&m_Orvel);
    SetUpStatic(obs);
    obs.m_bAnimTranslate = 0;
    // Frame 10 is key 1 exactly. Bones 1 and 2 take nodepos in place of their key's translation
    // and still add up along the chain: z is 9 for the arm and 9 + 8 for the blade.
    obs.Render(10, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(m_Pose[0].m[12], 1.0f);   // bone 0 keeps its key
    EXPECT_EQ(m_Pose[1].m[14], 9.0f);   // the arm's rest offset
    EXPECT_EQ(m_Pose[2].m[14], 17.0f);  // and the blade's on top
}

TEST_F(ObsStaticTest, FrameZeroResetsEverySubmeshOfEveryNode)
{
    ORVObsStatic obs(&m_Orvel);
    SetUpStatic(obs);
    // Nonzero modes go into all three places, so a reset that covered only one node would leave a
    // 4 behind.
    for (int s = 0; s < 3; ++s)
        m_Geff[s] = m_Ctn[s] = 4;
    obs.Render(0, nullptr, 0, 0, 0, 0, 0);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(m_Geff[s] + m_Ctn[s], 0) << s;
}

TEST_F(ObsStaticTest, ChangeTextureCountsPlacesThroughTheNodes)
{
    ORVStaticMesh* pMesh = GetORVStaticMesh(m_nStaticMesh);
    // This reference is the test's own, the one still counted after each object has gone.
    const int nTexture = CreateORVTexture(77);
    struct Case {
        int nPlace;
        int nNode, nSub;  // -1: nothing changes
    };
    // Place 2 is past the arm's two submeshes and so the blade's first. Places 3 and -1 lie just
    // outside the range at either end.
    const Case cases[] = {{0, 1, 0}, {2, 2, 0}, {3, -1, -1}, {-1, -1, -1}};
    for (const Case& c : cases) {
        {
            // A new object in its own scope for each case: its destructor undoes the change before
            // the checks below and the next case run.
            ORVObsStatic obs(&m_Orvel);
            SetUpStatic(obs);
            OBS_SEQ_COMMAND cmd{};
            cmd.m_Param[0] = c.nPlace;
            cmd.m_Param[1] = nTexture;
            cmd.m_Param[2] = 55;
            obs.ChangeTexture(&cmd);
            // On success the command receives the texture that the submesh had, -1 here; a refused
            // place leaves the 55.
            EXPECT_EQ(cmd.m_Param[2], c.nNode < 0 ? 55 : -1) << c.nPlace;
            for (uint32_t n = 1; n < 3; ++n) {
                for (uint32_t j = 0; j < pMesh->meshnodes[n].submeshcount; ++j) {
                    const bool bHit = static_cast<int>(n) == c.nNode && static_cast<int>(j) == c.nSub;
                    EXPECT_EQ(pMesh->meshnodes[n].submeshes[j].texture, bHit ? nTexture : -1)
                        << c.nPlace << ": node " << n << " submesh " << j;
                }
            }
        }
        // The object gave the submesh its own texture back, and the reference it held.
        for (uint32_t n = 1; n < 3; ++n)
            for (uint32_t j = 0; j < pMesh->meshnodes[n].submeshcount; ++j)
                EXPECT_EQ(pMesh->meshnodes[n].submeshes[j].texture, -1) << c.nPlace;
        EXPECT_EQ(GetORVTexture(nTexture)->refcount, 1);
    }
    ReleaseORVTexture(nTexture);
}

TEST_F(ObsStaticTest, TheTrailIsDrawnWithTheSwitchAndRestartedWithoutIt)
{
    ORVMatrix blade;
    blade.SetIdentity();
    unsigned char white[3] = {255, 255, 255};
    ORVSwordLightColor trail(nullptr, 1, &blade, ORVVector3(0, 0, 0), ORVVector3(0, 1, 0), white, white, 0.5f);
    m_Seq->Add(0, OBS_CMD_TRAIL, {0});
    ORVObsStatic obs(&m_Orvel);
    SetUpStatic(obs);
    obs.m_pSwordLight = &trail;

    obs.Render(1, nullptr, 1, 0, 0, 0, 0);
    EXPECT_EQ(QueuedDraws(true).size(), 1u);  // the strip
    EXPECT_EQ(trail.m_bRefill, 1);            // still filling: one sample taken
    EXPECT_EQ(trail.m_nRefillCount, 1);
    EXPECT_EQ(obs.m_bSwordLight, 1);  // its own switch, from the command

    ResetRenderQueue();
    // Still sample 0 with the same command, but the third argument is now 0: no strip is queued,
    // and the sample count returns to 0, so the old history is given up.
    obs.Render(2, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(QueuedDraws(true).size(), 0u);
    EXPECT_EQ(trail.m_nRefillCount, 0);
    EXPECT_EQ(obs.m_bSwordLight, 0);
}

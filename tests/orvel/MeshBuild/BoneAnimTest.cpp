// Bone animations: sample counts, parent-relative keys, bones without samples, the repeated first
// key, the pose of a frame, absolute matrices and the frame ranges that are refused.
#include <vector>

#include "MeshTestSupport.h"
#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "orvel/MeshBuild/ORVSkinning.h"

namespace {

using datagen::SceneFile;
using datagen::SceneObject;

SceneObject Helper(const std::string& a_strName, const std::string& a_strParent, const datagen::SceneRows& a_TM,
                   const std::vector<datagen::SceneRows>& a_Samples)
{
    SceneObject object;
    object.nKind = datagen::SceneObjectKind::Helper;
    object.strName = a_strName;
    object.strParent = a_strParent;
    object.TM = a_TM;
    object.Samples = a_Samples;
    return object;
}

class BoneAnimTest : public MeshTest {
protected:
    void TearDown() override
    {
        for (int h : m_Anims)
            DeleteBoneAnim(h);
        MeshTest::TearDown();
    }

    const ORVBoneAnim& Load(MAXScene& a_rScene, unsigned int a_nId = 1)
    {
        m_Anims.push_back(LoadBoneAnim(a_nId, &a_rScene, a_rScene.trees[0].get()));
        return *GetORVBoneAnim(m_Anims.back());
    }

    std::vector<int> m_Anims;
};

}  // namespace

TEST_F(BoneAnimTest, FramesZeroToAHundredTenASampleGiveElevenSamplesAndAHundredAndTenFrames)
{
    std::vector<datagen::SceneRows> samples;
    for (int s = 0; s < 11; ++s)
        samples.push_back(Rows(0, float(s), 0, 0));
    SceneFile file;
    file.Header = Header(0, 100, 10);
    file.Objects = {Helper("R", "", Rows(0, 0, 0, 0), samples)};
    const auto pScene = LoadScene(file);
    const ORVBoneAnim& anim = Load(*pScene);
    EXPECT_EQ(anim.samplecount, 11u);
    EXPECT_EQ(anim.totalframe, 110u);
    EXPECT_EQ(anim.framepersample, 10u);
    EXPECT_EQ(anim.bonecount, 1u);
    EXPECT_EQ(anim.firstinverse, nullptr);
    EXPECT_EQ(anim.unitdet, nullptr);
    EXPECT_TRUE(MatrixNear(anim.keys[0][11], anim.keys[0][0], 0));

    ORVMatrix pose[1];
    struct Case {
        unsigned int nFrame;
        float fX;
    };
    // Frame 110 shows frame 0; 101 to 109 go from sample 10 back toward sample 0.
    for (const Case c :
         {Case{0, 0}, Case{110, 0}, Case{100, 10}, Case{105, 5}, Case{109, 1}, Case{55, 5.5f}, Case{53, 5.3f}}) {
        ORVPoseAtFrame(&anim, c.nFrame, nullptr, pose);
        EXPECT_NEAR(pose[0].m[12], c.fX, 1e-5) << c.nFrame;
    }
    ORVPoseAtFrame(&anim, 0, nullptr, pose);
    ORVMatrix again[1];
    ORVPoseAtFrame(&anim, 110, nullptr, again);
    EXPECT_TRUE(MatrixNear(pose[0], again[0], 0));
}

TEST_F(BoneAnimTest, KeysAreRelativeToTheParentsPoseAndMissingSamplesUseTheRestMatrix)
{
    // Root R turns a quarter about z in sample 1; child C has two samples, grandchild G one and
    // its parent none beyond sample 0 (so sample 1 of G is taken against R's sample 1).
    const std::vector<datagen::SceneRows> rootSamples = {Rows(0, 0, 0, 0), Rows(90, 0, 0, 0), Rows(0, 5, 0, 0)};
    SceneFile file;
    file.Header = Header(0, 20, 10);  // three samples
    file.Objects = {
        Helper("R", "", Rows(0, 0, 0, 0), rootSamples),
        Helper("C", "R", Rows(0, 1, 0, 0), {Rows(0, 1, 0, 0), Rows(90, 0, 1, 0)}),
        Helper("G", "C", Rows(0, 1, 1, 0), {Rows(0, 1, 1, 0)}),
    };
    file.Objects[2].Samples = {};  // G: no samples at all
    file.Objects.push_back(Helper("H", "C", Rows(0, 3, 0, 0), {Rows(0, 3, 0, 0), Rows(0, 4, 4, 0), Rows(0, 9, 9, 9)}));
    const auto pScene = LoadScene(file);
    ASSERT_EQ(pScene->trees[0]->names, (std::vector<std::string>{"R", "C", "G", "H"}));
    const ORVBoneAnim& anim = Load(*pScene);
    ASSERT_EQ(anim.samplecount, 3u);
    ASSERT_EQ(anim.bonecount, 4u);

    // The hierarchy.
    EXPECT_EQ(anim.bones[1].parent, 0);
    EXPECT_EQ(anim.bones[2].parent, 1);
    EXPECT_EQ(anim.bones[3].parent, 1);
    ASSERT_EQ(anim.bones[0].childcount, 1u);
    EXPECT_EQ(anim.bones[0].children[0], 1u);
    ASSERT_EQ(anim.bones[1].childcount, 2u);
    EXPECT_EQ(anim.bones[1].children[0], 2u);
    EXPECT_EQ(anim.bones[1].children[1], 3u);
    EXPECT_EQ(anim.bones[2].childcount, 0u);
    EXPECT_EQ(anim.bones[2].children, nullptr);

    // The root's keys are its samples.
    for (int s = 0; s < 3; ++s)
        EXPECT_TRUE(MatrixNear(anim.keys[0][s], MatrixOf(rootSamples[s]), 0)) << s;
    // C's sample 1 against R's sample 1: the same quarter turn, so no turn of its own, and (0, 1)
    // in the world is (1, 0) in R's turned frame.
    EXPECT_TRUE(MatrixNear(anim.keys[1][1], MatrixOf(Rows(0, 1, 0, 0)), 1e-5));
    // C has no sample 2: its rest matrix relative to R.
    EXPECT_TRUE(MatrixNear(anim.keys[1][2], MatrixOf(Rows(0, 1, 0, 0)), 1e-6));
    // G has no samples: its rest matrix relative to C.
    for (int s = 0; s < 3; ++s)
        EXPECT_TRUE(MatrixNear(anim.keys[2][s], MatrixOf(Rows(0, 0, 1, 0)), 1e-6)) << s;
    // H's sample 2 against C's world at sample 2: C has none, so R's sample 2 times C's rest
    // matrix, which puts C at (6, 0, 0).
    EXPECT_TRUE(MatrixNear(anim.keys[3][2], MatrixOf(Rows(0, 3, 9, 9)), 1e-5));
    // H's sample 1 against C's sample 1: C turned a quarter at (0, 1); H at (4, 4) is (3, -4) in
    // C's frame and turned back.
    EXPECT_TRUE(MatrixNear(anim.keys[3][1], MatrixOf(Rows(-90, 3, -4, 0)), 1e-5));
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(MatrixNear(anim.keys[i][3], anim.keys[i][0], 0)) << i;
}

TEST_F(BoneAnimTest, MakeAbsoluteMatrixComposesParentsDownTheTree)
{
    // 0 -> {1, 3}, 1 -> {2}: each bone moved by (1, 0, 0) from its parent, bone 0 by (0, 5, 0).
    uint32_t children0[] = {1, 3}, children1[] = {2};
    ORVBone bones[4] = {{0, 2, children0}, {0, 1, children1}, {1, 0, nullptr}, {0, 0, nullptr}};
    ORVMatrix matrices[4];
    matrices[0].SetTranslate(0, 5, 0);
    for (int i = 1; i < 4; ++i)
        matrices[i].SetTranslate(1, 0, 0);
    MakeAbsoluteMatrix(bones, 0, matrices, nullptr, 4);
    const float expected[4][3] = {{0, 5, 0}, {1, 5, 0}, {2, 5, 0}, {1, 5, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(matrices[i].m[12], expected[i][0]) << i;
        EXPECT_EQ(matrices[i].m[13], expected[i][1]) << i;
    }
    // With a parent matrix the subtree's root takes it too.
    ORVMatrix parent;
    parent.SetTranslate(0, 0, 7);
    ORVMatrix sub[4];
    for (ORVMatrix& m : sub)
        m.SetTranslate(1, 0, 0);
    MakeAbsoluteMatrix(bones, 1, sub, &parent, 4);
    EXPECT_EQ(sub[1].m[12], 1);
    EXPECT_EQ(sub[1].m[14], 7);
    EXPECT_EQ(sub[2].m[12], 2);
    EXPECT_EQ(sub[2].m[14], 7);
    EXPECT_EQ(sub[3].m[14], 0);  // not under bone 1
}

// A damaged animation's children lists may lead back up or name a bone the pose lacks: the walk
// passes over the missing bone and ends at the loop instead of going round it for ever.
TEST_F(BoneAnimTest, MakeAbsoluteMatrixEndsAtALoopOfChildren)
{
    // 0 -> {1}, 1 -> {2, 7}, 2 -> {1}.
    uint32_t children0[] = {1}, children1[] = {2, 7}, children2[] = {1};
    ORVBone bones[3] = {{-1, 1, children0}, {0, 2, children1}, {1, 1, children2}};
    ORVMatrix matrices[3];
    for (ORVMatrix& m : matrices)
        m.SetTranslate(1, 0, 0);
    MakeAbsoluteMatrix(bones, 0, matrices, nullptr, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(matrices[i].m[12], static_cast<float>(i + 1)) << "bone " << i << " composed once";
    // An index outside the bones does nothing.
    MakeAbsoluteMatrix(bones, 3, matrices, nullptr, 3);
    EXPECT_EQ(matrices[2].m[12], 3.0f);
}

TEST_F(BoneAnimTest, ALongChainOfBonesIsMadeAbsolute)
{
    constexpr uint32_t kBones = 200000;
    std::vector<uint32_t> next(kBones);
    std::vector<ORVBone> bones(kBones);
    std::vector<ORVMatrix> matrices(kBones);
    for (uint32_t i = 0; i < kBones; ++i) {
        next[i] = i + 1;
        bones[i] = {static_cast<int32_t>(i) - 1, i + 1 < kBones ? 1u : 0u, i + 1 < kBones ? &next[i] : nullptr};
        matrices[i].SetTranslate(1, 0, 0);
    }
    MakeAbsoluteMatrix(bones.data(), 0, matrices.data(), nullptr, kBones);
    EXPECT_EQ(matrices[kBones - 1].m[12], float(kBones));
}

TEST_F(BoneAnimTest, FrameRangesWithoutAStepOrEndingBeforeTheyStartAreRefused)
{
    struct Case {
        const char* szWhat;
        int32_t nFirst, nLast, nStep;
        const char* szMessage;
    };
    const Case cases[] = {
        {"no step", 0, 100, 0, "the scene's frame step is 0"},
        {"negative step", 0, 100, -5, "the scene's frame step is -5"},
        {"last before first", 50, 40, 10, "the scene's last frame 40 is before its first 50"},
        {"too many samples", -2000000000, 2000000000, 1,
         "4000000001 samples of 1 frames for 1 bones are more than an animation holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        SceneFile file;
        file.Header = Header(c.nFirst, c.nLast, c.nStep);
        file.Objects = {Helper("R", "", Rows(0, 0, 0, 0), {})};
        const auto pScene = LoadScene(file);
        const std::vector<std::string> messages =
            SystemErrorMessages([&] { LoadBoneAnim(5, pScene.get(), pScene->trees[0].get()); });
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0], "Scene Mesh Error : R");
        EXPECT_EQ(messages[1], c.szMessage);
        EXPECT_EQ(FindORVBoneAnim(5), -1);
    }
}

TEST_F(BoneAnimTest, ANumberLoadedTwiceIsSharedAndASingleFrameAnimationHoldsOneSample)
{
    SceneFile file;
    file.Header = Header(7, 7, 3);
    file.Objects = {Helper("R", "", Rows(0, 2, 0, 0), {})};
    const auto pScene = LoadScene(file);
    const ORVBoneAnim& anim = Load(*pScene, 4);
    EXPECT_EQ(anim.samplecount, 1u);
    EXPECT_EQ(anim.totalframe, 3u);
    EXPECT_TRUE(MatrixNear(anim.keys[0][0], MatrixOf(Rows(0, 2, 0, 0)), 0));
    EXPECT_EQ(&Load(*pScene, 4), &anim);
    EXPECT_EQ(anim.refcount, 2);
}

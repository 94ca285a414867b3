// Bone animations by number: read once, borrowed by copies, checked before a pose is walked.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "QXAlpha/Engine/ModelRes/QXBoneAnimObj.h"
#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "platform/pivrel/Exception.h"
#include "tests/QXAlpha/Engine/ModelRes/ModelResTestSupport.h"

namespace {

using BoneAnimKindTest = ModelResTest;

// The header fields must survive even when there are no bones, and the arrays must be null rather
// than empty. Code that reads them has to look at bonecount first.
TEST_F(BoneAnimKindTest, FileWithoutBonesGivesNullArrays)
{
    datagen::AniFile file = FlatAni(0, 3);
    file.nTotalFrames = 33;
    file.nFramesPerSample = 11;
    WriteAni(4, file);
    QXBoneAnimObj* pObj = g_pOM->CreateBoneAnimObj(4, 1, 0, 0);
    ASSERT_NE(pObj, nullptr);
    EXPECT_EQ(pObj->nKey, 4);
    ASSERT_NE(pObj->pAnim, nullptr);
    EXPECT_EQ(pObj->pAnim->totalframe, 33u);
    EXPECT_EQ(pObj->pAnim->framepersample, 11u);
    EXPECT_EQ(pObj->pAnim->samplecount, 3u);
    EXPECT_EQ(pObj->pAnim->bonecount, 0u);
    EXPECT_EQ(pObj->pAnim->keys, nullptr);
    EXPECT_EQ(pObj->pAnim->bones, nullptr);
    EXPECT_EQ(pObj->pAnim->firstinverse, nullptr);
    EXPECT_EQ(pObj->pAnim->unitdet, nullptr);
    g_pOM->ReleaseBoneAnimObj(pObj);
    // The slot must be given back although there were no arrays to free.
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetUsedCount(), 0u);
}

TEST_F(BoneAnimKindTest, PosesBonesAndFirstPoseValuesAreRead)
{
    // Two samples mean three poses a bone, at indices 0 to 2, because the starting pose is stored
    // as well.
    datagen::AniFile file = FlatAni(3, 2);
    // The children are deliberately out of order, to show that the list keeps the order of the
    // file.
    file.Bones[0].Children = {2, 1};
    file.Bones[1].nParent = 0;
    file.Bones[2].nParent = 0;
    // Bone 1 starts scaled by 2 along X: determinant 2.
    file.Bones[1].Poses[0] = datagen::AniIdentity();
    file.Bones[1].Poses[0][0] = 2.0f;
    // Elements 12 to 14 hold the translation, so this bone also starts 4 along X.
    file.Bones[1].Poses[0][12] = 4.0f;
    file.Bones[2].Poses[0] = datagen::AniIdentity();
    WriteAni(7, file);

    QXBoneAnimObj* pObj = g_pOM->CreateBoneAnimObj(7, 1, 0, 0);
    const ORVBoneAnim& anim = *pObj->pAnim;
    ASSERT_EQ(anim.bonecount, 3u);
    // Sample 2 of bone 0 is the translation (0, 2, 0); of bone 2 (2, 1, 0) at sample 1.
    EXPECT_FLOAT_EQ(anim.keys[0][2].m[13], 2.0f);
    EXPECT_FLOAT_EQ(anim.keys[2][1].m[12], 2.0f);
    EXPECT_FLOAT_EQ(anim.keys[2][1].m[13], 1.0f);
    ASSERT_EQ(anim.bones[0].childcount, 2u);
    EXPECT_EQ(anim.bones[0].children[0], 2u);
    EXPECT_EQ(anim.bones[0].children[1], 1u);
    EXPECT_EQ(anim.bones[1].childcount, 0u);
    // A bone without children has a null list, so childcount must be checked before the list is
    // used.
    EXPECT_EQ(anim.bones[1].children, nullptr);

    // Bone 0 starts as a translation, bone 2 as the identity: flag 1; the scaled bone 1: flag 0.
    EXPECT_EQ(anim.unitdet[0], 1);
    // The flag tells whether the first pose has determinant 1, not whether it is the identity: the
    // translated bone 0 has it too.
    EXPECT_EQ(anim.unitdet[1], 0);
    EXPECT_EQ(anim.unitdet[2], 1);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            EXPECT_FLOAT_EQ(anim.firstinverse[2].m[i * 4 + j], i == j ? 1.0f : 0.0f);
    }
    EXPECT_FLOAT_EQ(anim.firstinverse[1].m[0], 0.5f);
    // The inverse must undo the scale as well as the move: -4 * 0.5 = -2, not -4.
    EXPECT_FLOAT_EQ(anim.firstinverse[1].m[12], -2.0f);
    g_pOM->ReleaseBoneAnimObj(pObj);
}

TEST_F(BoneAnimKindTest, SecondCreateCopiesWithoutReadingAgain)
{
    WriteAni(12, FlatAni(2, 1));
    QXBoneAnimObj* pFirst = g_pOM->CreateBoneAnimObj(12, 1, 0, 0);
    // With the file gone, the second create can succeed only by borrowing the poses already in
    // memory.
    std::filesystem::remove(Work() / "Ainim/0012.ani");
    QXBoneAnimObj* pSecond = g_pOM->CreateBoneAnimObj(12, 1, 0, 0);
    ASSERT_NE(pSecond, nullptr);
    // The two holders are separate objects that share one pAnim, so releasing one must not free
    // what the other still uses.
    EXPECT_NE(pSecond, pFirst);
    EXPECT_EQ(pSecond->nKey, 12);
    EXPECT_EQ(pSecond->pAnim, pFirst->pAnim);
    // Slot 0 counts both holders, the first object and its copy.
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetRef(0), 2u);
    // The copy goes back alone; the poses stay with the first holder.
    g_pOM->ReleaseBoneAnimObj(pSecond);
    EXPECT_EQ(pFirst->pAnim->keys[1][1].m[12], 1.0f);
    g_pOM->ReleaseBoneAnimObj(pFirst);
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetUsedCount(), 0u);
    // Only the last release frees the poses, and the slot's pointer is cleared so that a later
    // create cannot pick up freed memory.
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->SlotObj(0)->pAnim, nullptr);
}

TEST_F(BoneAnimKindTest, ReadTreeWalksFromTheRoot)
{
    datagen::AniFile file = datagen::HumanoidAni(2, 4, 0.5f);
    WriteAni(3, file);
    QXBoneAnimObj* pObj = g_pOM->CreateBoneAnimObj(3, 1, 0, 0);
    const ORVBoneAnim& anim = *pObj->pAnim;
    std::vector<ORVMatrix> pose(anim.bonecount);
    // The walk needs one matrix for each bone, relative to its parent, and replaces it in place
    // with the absolute one. The keys are therefore copied into pose first, which leaves the
    // shared animation unchanged.
    for (uint32_t b = 0; b < anim.bonecount; ++b)
        pose[b] = anim.keys[b][0];
    MakeAbsoluteMatrix(anim.bones, 0, pose.data(), nullptr, anim.bonecount);
    // The head sits on the spine on the hips: 10 + 10 + 8 up.
    EXPECT_FLOAT_EQ(pose[2].m[13], 28.0f);
    g_pOM->ReleaseBoneAnimObj(pObj);
}

// A file is made by a function instead of being stored as bytes, so it is built only when its case
// runs.
struct BadAni {
    const char* szWhat;
    std::vector<uint8_t> (*Make)();
};

std::vector<uint8_t> Tree(std::vector<std::vector<uint32_t>> a_Children)
{
    // Bone i gets the list a_Children[i], and the indices are not checked here, so a test can
    // describe a broken tree.
    datagen::AniFile file = FlatAni(static_cast<uint32_t>(a_Children.size()), 1);
    for (size_t i = 0; i < a_Children.size(); ++i)
        file.Bones[i].Children = a_Children[i];
    return datagen::WriteAni(file);
}

// The offsets used below follow the file layout: a 20-byte header with the sample count at byte 12
// and the bone count at 16, then all poses of 64 bytes each, then the bone records. Numbers are
// little-endian.
const BadAni kBadFiles[] = {
    {"child outside the skeleton",
     [] {
         // Three bones have indices 0 to 2, so child 3 is the first one outside.
         return Tree({{1, 3}, {}, {}});
     }},
    {"root as a child",
     [] {
         // Bone 0 is the child of its own child, so a walk from the root would never end.
         return Tree({{1}, {0}});
     }},
    {"bone with two parents",
     [] {
         // Bone 2 would be reached through both 0 and 1, and its matrix would be combined with a
         // parent twice.
         return Tree({{1, 2}, {2}, {}});
     }},
    {"loop away from the root",
     [] {
         // Bones 1 and 2 point at each other but bone 0 reaches neither, so a check that only
         // walks from the root would miss the loop.
         return Tree({{}, {2}, {1}});
     }},
    {"truncated poses",
     [] {
         std::vector<uint8_t> b = datagen::WriteAni(FlatAni(2, 2));
         // Two bones with three poses each need six matrices, and the cut leaves only four.
         b.resize(20 + 64 * 4);
         return b;
     }},
    {"truncated header", [] { return std::vector<uint8_t>(12, 0); }},
    {"bone count past the file",
     [] {
         std::vector<uint8_t> b = datagen::WriteAni(FlatAni(1, 0));
         // The count becomes 0xffff = 65535 bones in a file that holds one.
         b[16] = 0xff;
         b[17] = 0xff;
         return b;
     }},
    {"huge sample count",
     [] {
         std::vector<uint8_t> b = datagen::WriteAni(FlatAni(1, 0));
         // The count becomes 0x7fffffff. One more for the starting pose, times 64 bytes, is a
         // multiple of 2^32, so a size worked out in 32 bits would wrap to 0 and seem to fit.
         b[12] = b[13] = b[14] = 0xff;
         b[15] = 0x7f;
         return b;
     }},
    {"child count past the file",
     [] {
         std::vector<uint8_t> b = Tree({{}, {}});
         // The poses take 2 bones * 2 poses * 64 bytes, and the child count of the first bone lies
         // 4 bytes into its record.
         b[20 + 2 * 2 * 64 + 4] = 0xff;
         b[20 + 2 * 2 * 64 + 5] = 0xff;
         return b;
     }},
};

TEST_F(BoneAnimKindTest, MalformedFilesAreRefusedAndTheSlotGoesBack)
{
    // Each case gets its own number, so none can be answered by an animation already loaded under
    // that number.
    int32_t nID = 100;
    for (const BadAni& bad : kBadFiles) {
        SCOPED_TRACE(bad.szWhat);
        WriteAniBytes(nID, bad.Make());
        const std::vector<std::string> messages = SystemErrorMessages([&] { g_pOM->CreateBoneAnimObj(nID, 1, 0, 0); });
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages[0].find("Ainim"), std::string::npos) << messages[0];
        // A failed read must give back the slot taken for it, or the slots would run out after
        // enough bad files.
        EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetUsedCount(), 0u);
        ++nID;
    }
    // A good file is still read after the failures.
    WriteAni(100, FlatAni(1, 1));
    QXBoneAnimObj* pObj = g_pOM->CreateBoneAnimObj(100, 1, 0, 0);
    EXPECT_EQ(pObj->pAnim->bonecount, 1u);
    g_pOM->ReleaseBoneAnimObj(pObj);
}

TEST_F(BoneAnimKindTest, DamagedFilesReadOrThrowWithoutHarm)
{
    // Bytes of a good file changed at random (the same every run): each either reads into a tree
    // that walks from bone 0 or is refused; the sanitizers see the rest.
    const std::vector<uint8_t> good = datagen::WriteAni(datagen::HumanoidAni(2, 4, 0.5f));
    // The standard fixes the output of mt19937 for a given seed, so a failing round can be
    // repeated.
    std::mt19937 random(33);
    int nRefused = 0;
    for (int n = 0; n < 300; ++n) {
        std::vector<uint8_t> bytes = good;
        // Most new bytes are 0 to 5, which pass as believable counts and indices and get past the
        // first checks; about one in eight is 0xff.
        for (int k = 0; k < 3; ++k)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random() % 8 == 0 ? 0xff : random() % 6);
        // Every seventh file is also cut to a shorter length, possibly to nothing.
        if (n % 7 == 0)
            bytes.resize(random() % bytes.size());
        WriteAniBytes(1, bytes);
        // The reader is called directly on an open file, so the test must close the file itself,
        // whether the read succeeds or throws.
        CFILE* pFile = Cfopen("Ainim\\0001.ani", "rb");
        try {
            ORVBoneAnim* pAnim = QXReadBoneAnim(pFile);
            std::vector<ORVMatrix> pose(pAnim->bonecount);
            // The last pose is at index samplecount, so this also touches the end of each bone's
            // keys.
            for (uint32_t b = 0; b < pAnim->bonecount; ++b)
                pose[b] = pAnim->keys[b][pAnim->samplecount];
            // Without bones there is no root to start from, so the walk is skipped.
            if (pAnim->bonecount > 0)
                MakeAbsoluteMatrix(pAnim->bones, 0, pose.data(), nullptr, pAnim->bonecount);
            QXFreeBoneAnim(pAnim);
        } catch (const SystemError&) {
            // Only SystemError counts as a refusal; another exception leaves the loop and fails
            // the test.
            ++nRefused;
        }
        Cfclose(pFile);
    }
    // Both outcomes must occur. If all files were refused or all were read, the loop would have
    // exercised only one path.
    EXPECT_GT(nRefused, 0);
    EXPECT_LT(nRefused, 300);
}

using BoneAnimKindDeathTest = ModelResTest;

// A missing file ends the process with exit code 1 instead of throwing as a damaged one does, so
// it needs a death test.
TEST_F(BoneAnimKindDeathTest, MissingFileIsCritical)
{
    // The threadsafe style runs the test binary again for the child process instead of continuing
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The message is matched as a regular expression, so the dot after Ainim accepts whichever
    // path separator is printed.
    EXPECT_EXIT(g_pOM->CreateBoneAnimObj(42, 1, 0, 0), ::testing::ExitedWithCode(1),
                "Bone Animation Open Error! Ainim.0042.ani");
}

}  // namespace

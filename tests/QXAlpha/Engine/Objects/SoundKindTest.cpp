// Sound effects and music: files read once per number, shared by holders, freed by the last.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/QXAlpha/Engine/Objects/ObjectsTestSupport.h"

namespace {

using SoundKindTest = ObjectsTest;

// Takes music objects too, since a music object's pointer converts to this type. The bytes are
// copied, so the result stays valid after the object is released.
std::vector<uint8_t> Data(const QXSndObj* a_pObj)
{
    return std::vector<uint8_t>(a_pObj->pData, a_pObj->pData + a_pObj->nDataLength);
}

TEST_F(SoundKindTest, FileIsReadOnceAndSharedUntilTheLastHolder)
{
    const std::vector<uint8_t> samples = TestBytes(300, 7);
    WriteSound(7, samples);
    QXSndObj* pFirst = g_pOM->CreateSndObj(7, 1);
    // The second holder must not read the file again.
    std::filesystem::remove(Work() / "SED/0007.sed");
    QXSndObj* pSecond = g_pOM->CreateSndObj(7, 1);
    EXPECT_EQ(pFirst, g_pOM->SlotObjSnd(0));
    EXPECT_NE(pSecond, pFirst);
    EXPECT_EQ(g_pOM->ObjSlotSnd()->GetRef(0), 2u);
    EXPECT_EQ(pSecond->pData, pFirst->pData);
    EXPECT_EQ(pSecond->nDataLength, 300);
    EXPECT_EQ(pSecond->nHeader1, 0u);  // copies hold key and data only
    // The first holder is the slot's own object, yet releasing it only lowers the count from 2 to
    // 1; the data must survive for the copy.
    g_pOM->ReleaseSndObj(pFirst);
    EXPECT_EQ(Data(pSecond), samples);
    g_pOM->ReleaseSndObj(pSecond);
    EXPECT_EQ(g_pOM->ObjSlotSnd()->GetRef(0), 0u);
    // The last release empties the slot's object but leaves it in the table, so it can still be
    // looked at here.
    EXPECT_EQ(g_pOM->SlotObjSnd(0)->pData, nullptr);
    EXPECT_EQ(g_pOM->SlotObjSnd(0)->nDataLength, 0);
}

TEST_F(SoundKindTest, HeaderFieldsComeFromTheirOffsets)
{
    // Each value is different, so a field read from the wrong offset shows: 1000 + 12, 2000 + 12,
    // and a block running from 12 to 12 + 39 = 51.
    WriteMusic(12, {9, 8, 7});
    QXBGMObj* pObj = g_pOM->CreateBGMObj(12, 1);
    EXPECT_EQ(pObj->nKey, 12);
    EXPECT_EQ(pObj->nHeader1, 1012u);
    EXPECT_EQ(pObj->nHeader2, 2012u);
    EXPECT_EQ(pObj->Header[0], 12);
    EXPECT_EQ(pObj->Header[39], 51);
    EXPECT_EQ(Data(pObj), (std::vector<uint8_t>{9, 8, 7}));
    g_pOM->ReleaseBGMObj(pObj);
}

TEST_F(SoundKindTest, FileOfHeaderOnlyHasNoData)
{
    WriteSound(3, {});  // exactly 56 bytes
    QXSndObj* pObj = g_pOM->CreateSndObj(3, 1);
    EXPECT_EQ(pObj->nDataLength, 0);
    // Even with no samples the pointer is set, unlike in a slot that was released, where it is
    // null.
    EXPECT_NE(pObj->pData, nullptr);
    g_pOM->ReleaseSndObj(pObj);
}

TEST_F(SoundKindTest, KeyZeroAndReloadIntoTheLowestFreeSlot)
{
    // Number 0 is a valid key and must not be mistaken for a free slot.
    for (int32_t n : {0, 1, 2})
        WriteSound(n, TestBytes(10, static_cast<unsigned>(n)));
    QXSndObj* p0 = g_pOM->CreateSndObj(0, 1);
    QXSndObj* p1 = g_pOM->CreateSndObj(1, 1);
    EXPECT_EQ(p0, g_pOM->SlotObjSnd(0));
    EXPECT_EQ(Data(p0), TestBytes(10, 0));
    g_pOM->ReleaseSndObj(p0);
    // Slot 0 was just freed while slot 1 is still held, so number 2 goes into slot 0.
    QXSndObj* p2 = g_pOM->CreateSndObj(2, 1);
    EXPECT_EQ(p2, g_pOM->SlotObjSnd(0));
    g_pOM->ReleaseSndObj(p1);
    // Number 0 has lost its old slot to number 2; it is read from its file again and lands in slot
    // 1, the lowest one free now.
    QXSndObj* pAgain = g_pOM->CreateSndObj(0, 1);
    EXPECT_EQ(pAgain, g_pOM->SlotObjSnd(1));
    EXPECT_EQ(Data(pAgain), TestBytes(10, 0));
    g_pOM->ReleaseSndObj(pAgain);
    g_pOM->ReleaseSndObj(p2);
}

TEST_F(SoundKindTest, MissingFileLeavesNoSlotTaken)
{
    // A missing file is reported as a system error that the caller can catch, whereas a file that
    // is too short ends the process, as the death test below shows.
    const std::vector<std::string> messages = SystemErrorMessages([] { (void)g_pOM->CreateSndObj(44, 1); });
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find("SED"), std::string::npos) << messages[0];
    EXPECT_EQ(g_pOM->ObjSlotSnd()->GetUsedCount(), 0u);
}

using SoundKindDeathTest = ObjectsTest;

TEST_F(SoundKindDeathTest, FileShorterThanItsHeaderIsCritical)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 55 bytes is one short of the 56-byte header, the largest size that must be refused; the
    // empty file below is the other extreme.
    WriteLoose(Work(), "SED/0005.sed", TestBytes(55, 1));
    EXPECT_EXIT((void)g_pOM->CreateSndObj(5, 1), ::testing::ExitedWithCode(1), "\\[SED.0005.sed\\] Loading Failed!!");
    WriteLoose(Work(), "SMD/0006.smd", {});
    EXPECT_EXIT((void)g_pOM->CreateBGMObj(6, 1), ::testing::ExitedWithCode(1), "\\[SMD.0006.smd\\] Loading Failed!!");
}

TEST_F(SoundKindDeathTest, SixthMusicPieceHeldAtOnceIsCritical)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Six files for the five music slots set up by the fixture: the sixth exists, so only the full
    // table can stop it.
    for (int32_t n = 1; n <= 6; ++n)
        WriteMusic(n, {1});
    // Held to the process's end: the table stays full.
    for (int32_t n = 1; n <= 5; ++n)
        (void)g_pOM->CreateBGMObj(n, 1);
    // A second holder of a piece already held needs no slot.
    QXBGMObj* pCopy = g_pOM->CreateBGMObj(3, 1);
    g_pOM->ReleaseBGMObj(pCopy);
    EXPECT_EXIT((void)g_pOM->CreateBGMObj(6, 1), ::testing::ExitedWithCode(1),
                "Object Slot Not Found! - GetObjSlot\\[ 3 \\]");
}

}  // namespace

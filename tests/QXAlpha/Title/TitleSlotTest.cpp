// The title's list of save slots: its rows from the save files, the confirm window of a chosen row,
// loading the chosen slot, and the way back to the menu.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "tests/QXAlpha/Title/TitleTestSupport.h"
#include "tests/support/RecordingOrvel.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Field/SaveWriter.h"

namespace {

class TitleSlotTest : public ::testing::Test {
protected:
    void SetUp() override { m_pWorld = std::make_unique<TitleWorld>(&m_Orvel); }
    void TearDown() override { m_pWorld.reset(); }

    TitleWorld& World() { return *m_pWorld; }
    QXTitleMenu& Menu() { return World().Menu(); }
    // From the idle menu through Load to the open list.
    void OpenList()
    {
        World().StartTitle(-1);
        ASSERT_TRUE(World().TickUntilState(QXTS_IDLE));
        World().Click(Menu().GetButton(QXOID_TITLE_LOAD));
        ASSERT_EQ(World().Scene().GetState(), QXTS_SLOT_FADE);
        ASSERT_TRUE(World().TickUntilState(QXTS_SLOT_LIST, 40));
    }
    std::vector<QXGameObj2*> Rows()
    {
        std::vector<QXGameObj2*> rows;
        for (QXGameObj2* p = Menu().GetSlotList()->m_pChildTail; p != nullptr; p = p->m_pPrevious)
            rows.push_back(p);
        return rows;
    }

    RecordingOrvel m_Orvel;
    std::unique_ptr<TitleWorld> m_pWorld;
};

TEST(TitleSlotText, PlayTimeShowsAsHoursAndMinutes)
{
    struct Case {
        uint32_t nPlayTime;
        const char* szText;
    };
    const Case cases[] = {
        // Minutes in two figures, hours in as many as they take.
        {3723000, "       Old Mill (1:02)"},         // 1 h 2 min 3 s
        {59999, "       Old Mill (0:00)"},           // under a minute
        {120000, "       Old Mill (0:02)"},          // two minutes
        {3599999, "       Old Mill (0:59)"},         // just under an hour
        {36000000, "       Old Mill (10:00)"},       // ten hours
        {2147483647u, "       Old Mill (596:31)"},   // the largest time a save can hold
        {4294967295u, "       Old Mill (1193:02)"},  // the largest time the header's word holds
    };
    for (const Case& c : cases) {
        QXSaveHeader header;
        std::snprintf(header.Name, sizeof(header.Name), "Old Mill");
        header.PlayTime = c.nPlayTime;
        EXPECT_EQ(QXSaveFile::FormatSlotText(&header), c.szText) << c.nPlayTime;
    }
    EXPECT_EQ(QXSaveFile::FormatSlotText(nullptr), " ");
}

TEST_F(TitleSlotTest, ReadSlotHeaderKeepsTheFieldOfEachSlot)
{
    World().WriteSave(2, "Quarry", 655, 3723000);
    World().StartTitle(-1);
    EXPECT_EQ(Menu().ReadSlotHeader(2), "       Quarry (1:02)");
    EXPECT_EQ(Menu().GetSlotFieldID(2), 655);
    EXPECT_EQ(Menu().IsSlotEmpty(2), 0);
    EXPECT_EQ(Menu().ReadSlotHeader(3), " ");
    EXPECT_EQ(Menu().GetSlotFieldID(3), -1);
    EXPECT_EQ(Menu().IsSlotEmpty(3), 1);
}

TEST_F(TitleSlotTest, WithoutSavesTheListIsEmptyAndARightClickReturnsToTheMenu)
{
    OpenList();
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(Menu().GetSlotList()->IsDisabled());
    EXPECT_TRUE(Menu().IsDisabled());
    World().RightClick(Menu().GetSlotList());
    EXPECT_EQ(World().Scene().GetState(), QXTS_FADE_IN);
    EXPECT_TRUE(Menu().GetSlotList()->IsDisabled());
    EXPECT_FALSE(Menu().IsDisabled());
    EXPECT_TRUE(World().TickUntilState(QXTS_IDLE, 40));
    EXPECT_FALSE(g_JobManager.HasNextJob());
}

TEST_F(TitleSlotTest, RowsListTheSlotsThatHoldSavesInSlotOrder)
{
    World().WriteSave(4, "Quarry", 655, 120000);
    World().WriteSave(0, "Harbour", 652, 3723000);
    World().WriteSave(10, "Summit", 690, 60000);
    OpenList();
    const std::vector<QXGameObj2*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    struct Row {
        int ID;
        float fY;
        const char* szText;
    };
    const Row expected[3] = {{QXOID_TITLE_SLOT_ITEM + 0, 72.0f, "       Harbour (1:02)"},
                             {QXOID_TITLE_SLOT_ITEM + 4, 195.0f, "       Quarry (0:02)"},
                             {QXOID_TITLE_SLOT_ITEM + 10, 345.0f, "       Summit (0:01)"}};
    const float fListX = static_cast<float>((640 - 250) / 2), fListY = static_cast<float>((480 - 405) / 2);
    for (int i = 0; i < 3; ++i) {
        auto* pRow = static_cast<QXButton*>(rows[i]);
        EXPECT_EQ(pRow->m_ID, expected[i].ID);
        EXPECT_FLOAT_EQ(pRow->GetWorldPos().x, fListX + 25.0f);
        EXPECT_FLOAT_EQ(pRow->GetWorldPos().y, fListY + expected[i].fY);
        EXPECT_NE(pRow->GetNameObj(), nullptr);
    }
    EXPECT_EQ(Menu().GetSlotFieldID(4), 655);
}

TEST_F(TitleSlotTest, ChoosingARowAndConfirmingLoadsThatSlot)
{
    World().WriteSave(4, "Quarry", 655, 120000);
    World().WriteSave(7, "Cellar", 661, 120000);
    OpenList();
    std::vector<QXGameObj2*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    World().Click(rows[0]);
    EXPECT_EQ(g_nTitleSlot, 4);
    QXWindow* pFirst = Menu().GetConfirm();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->m_pParent, &Menu());
    // A second row replaces the confirm window; the slot follows the last click.
    World().Click(rows[1]);
    EXPECT_EQ(g_nTitleSlot, 7);
    ASSERT_NE(Menu().GetConfirm(), nullptr);
    int nConfirms = 0;
    for (QXGameObj2* p = Menu().m_pChildHead; p != nullptr; p = p->m_pNext)
        nConfirms += p->m_ID == QXOID_TITLE_CONFIRM ? 1 : 0;
    EXPECT_EQ(nConfirms, 1);

    World().Click(Menu().GetConfirm()->FindChild(QXOID_TITLE_CONFIRM_OK));
    EXPECT_EQ(World().Scene().GetState(), QXTS_LEAVE);
    EXPECT_TRUE(TookLoadJob(661, 7));
    World().Tick();
    EXPECT_TRUE(World().Scene().IsFinished());
}

// The save the field is handed is the one the list read, though the slot's file was written again
// (another save of the same field) before the yes.
TEST_F(TitleSlotTest, ConfirmingHandsTheFieldTheSaveTheListReadThoughTheFileChangedSince)
{
    World().WriteSave(4, "Quarry", 655, 120000);
    OpenList();
    const std::vector<QXGameObj2*> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    World().Click(rows[0]);
    ASSERT_NE(Menu().GetConfirm(), nullptr);
    World().WriteSave(4, "Quarry", 655, 7380000);
    World().Click(Menu().GetConfirm()->FindChild(QXOID_TITLE_CONFIRM_OK));
    const TakenJob job = TakeNextJob();
    EXPECT_EQ(job.nNumber, 655);
    ASSERT_NE(job.pSave, nullptr);
    EXPECT_EQ(job.pSave->Game.FieldID, 655);
    EXPECT_EQ(job.pSave->Game.Party.m_PlayTime, 120000);
}

TEST_F(TitleSlotTest, TheListMarksSlotsWhoseFilesDoNotCheckAndLoadingOneEndsTheGameNamingIt)
{
    World().WriteSave(2, "Quarry", 655, 120000);
    World().WriteSave(5, "Cellar", 661, 120000);
    TitleWorld::DamageSave(5, 22);
    World().WriteSave(7, "Summit", 690, 60000, 3);
    OpenList();
    const std::vector<QXGameObj2*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1]->m_ID, QXOID_TITLE_SLOT_ITEM + 5);
    EXPECT_EQ(Menu().ReadSlotHeader(2), "       Quarry (0:02)");
    EXPECT_EQ(Menu().ReadSlotHeader(5), QXSaveFile::FormatDamagedText());
    EXPECT_EQ(Menu().ReadSlotHeader(7), QXSaveFile::FormatVersionText(3));
    EXPECT_EQ(Menu().IsSlotEmpty(5), 0);

    World().Click(rows[1]);
    ASSERT_NE(Menu().GetConfirm(), nullptr);
    QXGameObj2* pOK = Menu().GetConfirm()->FindChild(QXOID_TITLE_CONFIRM_OK);
    // The object manager's loader thread runs: the dying child starts afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(World().Click(pOK), testing::ExitedWithCode(1),
                "Save File이 손상되었거나 조작되었습니다!(.|\n)*QX05\\.sav");
    EXPECT_FALSE(g_JobManager.HasNextJob());
}

// A save whose CRC holds but whose party cannot be played is damaged: the list marks it, and
// Continue or Load ends the game naming its file before any field is asked for.
class TitleRefusedPartyTest : public TitleSlotTest {
protected:
    // The single member, who walks the field, is character a_nWalker in slots 0 and 4.
    void ExpectRefusedFromContinueAndLoad(int32_t a_nWalker)
    {
        for (const int32_t nSlot : {0, 4}) {
            datagen::SaveDesc save = datagen::SlotSave("Quarry", 655, 120000);
            save.ActorID[0] = a_nWalker;
            datagen::WriteFileBytes(QXSaveFile::GetPath(nSlot), datagen::EncodeSave(save));
        }
        OpenList();
        const std::vector<QXGameObj2*> rows = Rows();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(Menu().ReadSlotHeader(4), QXSaveFile::FormatDamagedText());
        EXPECT_EQ(Menu().GetSlotFieldID(4), -1);
        World().Click(rows[1]);
        ASSERT_NE(Menu().GetConfirm(), nullptr);
        QXGameObj2* pOK = Menu().GetConfirm()->FindChild(QXOID_TITLE_CONFIRM_OK);
        // The object manager's loader thread runs: the dying child starts afresh.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(World().Click(pOK), testing::ExitedWithCode(1),
                    "Save File이 손상되었거나 조작되었습니다!(.|\n)*QX04\\.sav");

        World().RightClick(Menu().GetSlotList());
        ASSERT_TRUE(World().TickUntilState(QXTS_IDLE, 40));
        EXPECT_EXIT(World().Click(Menu().GetButton(QXOID_TITLE_CONTINUE)), testing::ExitedWithCode(1),
                    "Save File이 손상되었거나 조작되었습니다!(.|\n)*QX00\\.sav");
        EXPECT_FALSE(g_JobManager.HasNextJob());
    }
};

TEST_F(TitleRefusedPartyTest, ASaveNamingACharacterTheGameLacksIsRefusedFromContinueAndLoadNamingItsFile)
{
    ExpectRefusedFromContinueAndLoad(9999);
}

// Fault mended: the demo's enemy as the walking member (count, order and CRC right) was listed as a
// good save, and Continue ended the game when the field could not find its figure.
TEST_F(TitleRefusedPartyTest, ASaveWhoseWalkerIsNoPartyCharacterIsRefusedFromContinueAndLoadNamingItsFile)
{
    ExpectRefusedFromContinueAndLoad(datagen::DEMO_ENEMY_ID);
}

// A folder or a named pipe where a save would be is listed as a slot that cannot be read; its row
// opens nothing and play goes on: the list, another slot's load, Continue back to the menu.
TEST_F(TitleSlotTest, AFolderOrAPipeAtASlotsPathIsListedAsUnreadableAndCannotBeChosen)
{
    World().WriteSave(4, "Quarry", 655, 120000);
    std::filesystem::create_directories(QXSaveFile::GetPath(2));
    datagen::WriteFileBytes(QXSaveFile::GetPath(2) + "/note", {1, 2, 3});
    for (const int32_t nSlot : {0, 6})
        ASSERT_EQ(::mkfifo(QXSaveFile::GetPath(nSlot).c_str(), 0600), 0);

    OpenList();
    const std::vector<QXGameObj2*> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    const int32_t slots[4] = {0, 2, 4, 6};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(slots[i]);
        auto* pRow = static_cast<QXButton*>(rows[i]);
        EXPECT_EQ(pRow->m_ID, QXOID_TITLE_SLOT_ITEM + slots[i]);
        const bool bReadable = slots[i] == 4;
        EXPECT_EQ(Menu().ReadSlotHeader(slots[i]),
                  bReadable ? "       Quarry (0:02)" : QXSaveFile::FormatUnreadableText());
        EXPECT_EQ(Menu().IsSlotEmpty(slots[i]), bReadable ? 0 : 1);
        EXPECT_EQ(Menu().GetSlotFieldID(slots[i]), bReadable ? 655 : -1);
        EXPECT_EQ(pRow->m_pFocusWindow != nullptr, bReadable);
        if (!bReadable) {
            World().Click(pRow);
            EXPECT_EQ(Menu().GetConfirm(), nullptr);
        }
    }
    EXPECT_EQ(World().Scene().GetState(), QXTS_SLOT_LIST);
    EXPECT_FALSE(g_JobManager.HasNextJob());
    World().Click(rows[2]);
    ASSERT_NE(Menu().GetConfirm(), nullptr);
    World().Click(Menu().GetConfirm()->FindChild(QXOID_TITLE_CONFIRM_OK));
    const TakenJob job = TakeNextJob();
    EXPECT_EQ(job.nNumber, 655);
    EXPECT_EQ(job.nValue, 4);

    // Continue finds nothing to load in slot 0 and leaves the menu waiting.
    World().StartTitle(-1);
    ASSERT_TRUE(World().TickUntilState(QXTS_IDLE));
    World().Click(Menu().GetButton(QXOID_TITLE_CONTINUE));
    EXPECT_EQ(World().Scene().GetState(), QXTS_IDLE);
    EXPECT_FALSE(g_JobManager.HasNextJob());
}

TEST_F(TitleSlotTest, CancelClosesTheConfirmWindowAndTheListStays)
{
    World().WriteSave(4, "Quarry", 655, 120000);
    OpenList();
    World().Click(Rows()[0]);
    ASSERT_NE(Menu().GetConfirm(), nullptr);
    World().Click(Menu().GetConfirm()->FindChild(QXOID_TITLE_CONFIRM_CANCEL));
    EXPECT_TRUE(Menu().GetConfirm()->IsDisabled());
    EXPECT_EQ(World().Scene().GetState(), QXTS_SLOT_LIST);
    EXPECT_FALSE(g_JobManager.HasNextJob());
    // A right click on a row leaves the list as well, and the confirm window goes.
    World().RightClick(Rows()[0]);
    EXPECT_EQ(Menu().GetConfirm(), nullptr);
    EXPECT_EQ(World().Scene().GetState(), QXTS_FADE_IN);
}

}  // namespace

// The field menu's save and load screens: their rows from the save files, the box that asks before
// a save or a load, the dealer's save behind its yes button renaming the row at once, the load
// request, and save files that are short or not this game's.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "tests/QXAlpha/Field/Menu/FieldMenuTestSupport.h"
#include "tests/support/GameWindowInput.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"
#include "tools/datagen/lib/Field/SaveWriter.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

constexpr int kLeftUp = QXMOUSE_LEFT + QXKS_RELEASED;
constexpr int kRightUp = QXMOUSE_RIGHT + QXKS_RELEASED;
constexpr int32_t kField = 23;
constexpr int32_t kPlayerChr = 2;
// The screen is 640 x 480: the screens stand at (195, 37), the box at (230, 200).
constexpr float kScreenX = 195, kScreenY = 37;

std::string NameOf(const QXFrame* a_pFrame)
{
    if (a_pFrame == nullptr || a_pFrame->GetNameObj() == nullptr)
        return "<no name>";
    const QXFontObj* pFont = a_pFrame->GetNameObj()->GetFontObj();
    return pFont->pString != nullptr ? std::string(pFont->pString.get(), static_cast<size_t>(pFont->nLength)) : "";
}

std::vector<QXButton*> Rows(const QXWindow* a_pScreen)
{
    std::vector<QXButton*> rows;
    for (QXGameObj2* p = a_pScreen->m_pChildTail; p != nullptr; p = p->m_pPrevious)
        rows.push_back(dynamic_cast<QXButton*>(p));
    return rows;
}

class SaveMenuTest : public FieldMenuTest {
protected:
    void SetUp() override
    {
        FieldMenuTest::SetUp();
        MakeDataManager(SavedCharacters());
        datagen::WriteDataFile(Work(), datagen::PLAY_BOOK_FILE, 0, datagen::EncodePlayBook({}));
        datagen::FieldDesc field;
        field.strName = "Harbour";
        datagen::WriteDataFile(Work(), datagen::FIELD_FILE, kField, datagen::EncodeField(field));
        m_pGlobal = std::make_unique<QXEvent>(nullptr, nullptr, 6);
        m_pGlobal->Create(2000, 150, 10);
        g_pEvent = m_pGlobal.get();

        m_pDealer = std::make_unique<MenuFldDealer>();
        m_pDealer->LoadField(kField);
        m_pDealer->MakeEvent();
        m_pDealer->AddPlayer(kPlayerChr, {30, 40, 0});
        MakePartyOfOne(&m_pDealer->GetParty(), kPlayerChr);
        m_pMenu = m_pDealer->MakeMenu();
    }
    void TearDown() override
    {
        int32_t nJob = 0, nNumber = 0;
        void* pParam = nullptr;
        g_JobManager.TakeNextJob(&nJob, &nNumber, &pParam);
        delete static_cast<QXFieldParam*>(pParam);
        WindowSystem()->DeleteChildren();
        m_pDealer.reset();
        g_pEvent = nullptr;
        m_pGlobal.reset();
        FieldMenuTest::TearDown();
    }

    void WriteSave(int32_t a_nSlot, const std::string& a_strName, uint32_t a_nPlayTime, int32_t a_nFieldID = kField,
                   int32_t a_nVersion = 4)
    {
        datagen::SaveDesc save = datagen::SlotSave(a_strName, a_nFieldID, a_nPlayTime);
        save.nVersion = a_nVersion;
        datagen::WriteFileBytes(QXSaveFile::GetPath(a_nSlot), datagen::EncodeSave(save));
        // A save is taken only where the game has its field.
        if (a_nFieldID != kField)
            datagen::WriteDataFile(Work(), datagen::FIELD_FILE, a_nFieldID, datagen::EncodeField({}));
    }
    // The system menu's entry, as the player picks it.
    void Choose(int a_nKey)
    {
        m_pMenu->SetMenuMode(QXFMM_SYSTEM);
        m_pMenu->OnReceive(m_pMenu->m_pSystemMenu, QXWL_CHOSEN, a_nKey, 0);
    }
    void Click(QXGameObj2* a_pWindow, int a_nCode = kLeftUp)
    {
        ASSERT_NE(a_pWindow, nullptr);
        m_pMenu->OnReceive(a_pWindow, a_nCode, 0, 0);
    }
    QXGameObj2* BoxChild(int a_ID) const
    {
        return m_pMenu->m_pConfirmBox != nullptr ? m_pMenu->m_pConfirmBox->FindChild(a_ID) : nullptr;
    }

    std::unique_ptr<QXEvent> m_pGlobal;
    std::unique_ptr<MenuFldDealer> m_pDealer;
    QXFldMenu* m_pMenu = nullptr;
};

TEST_F(SaveMenuTest, WithoutSavesTheSaveScreenHasElevenBlankRowsAndTheLoadScreenNone)
{
    Choose(QXFM_KEY_SAVE);
    EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_SAVE);
    std::vector<QXButton*> rows = Rows(m_pMenu->m_pSaveMenu);
    ASSERT_EQ(rows.size(), 11u);
    for (int32_t nSlot = 0; nSlot < 11; ++nSlot) {
        SCOPED_TRACE(nSlot);
        QXButton* pRow = rows[static_cast<size_t>(nSlot)];
        ASSERT_NE(pRow, nullptr);
        EXPECT_EQ(pRow->m_ID, 79 + nSlot);
        EXPECT_EQ(pRow->GetOwner(), m_pMenu);
        EXPECT_EQ(pRow->GetSize().sx, ScreenSize(114).first);
        EXPECT_EQ(NameOf(pRow), " ");
        const ORVVector3 at = pRow->GetWorldPos() - m_pMenu->m_pSaveMenu->GetWorldPos();
        EXPECT_FLOAT_EQ(at.x, 25);
        EXPECT_FLOAT_EQ(at.y, nSlot == 0 ? 72.0f : 120.0f + 25.0f * static_cast<float>(nSlot - 1));
        // The automatic save's row has no hover picture: it cannot be chosen.
        EXPECT_EQ(pRow->m_pFocusWindow != nullptr, nSlot != 0);
    }
    EXPECT_FLOAT_EQ(m_pMenu->m_pSaveMenu->GetWorldPos().x, kScreenX);
    EXPECT_FLOAT_EQ(m_pMenu->m_pSaveMenu->GetWorldPos().y, kScreenY);

    Choose(QXFM_KEY_LOAD);
    EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_LOAD);
    EXPECT_TRUE(Rows(m_pMenu->m_pLoadMenu).empty());
    // Filling one list empties the other.
    EXPECT_TRUE(Rows(m_pMenu->m_pSaveMenu).empty());
}

TEST_F(SaveMenuTest, RowsShowTheFieldAndPlayTimeOfEachSaveAndTheLoadScreenOnlyThoseSlots)
{
    WriteSave(0, "Harbour", 3723000);
    WriteSave(4, "Quarry", 120000);
    WriteSave(10, "Summit", 36000000);
    m_pMenu->FillSaveList();
    std::vector<QXButton*> rows = Rows(m_pMenu->m_pSaveMenu);
    ASSERT_EQ(rows.size(), 11u);
    for (int32_t nSlot = 0; nSlot < 11; ++nSlot) {
        const char* szText = nSlot == 0    ? "       Harbour (1:02)"
                             : nSlot == 4  ? "       Quarry (0:02)"
                             : nSlot == 10 ? "       Summit (10:00)"
                                           : " ";
        EXPECT_EQ(NameOf(rows[static_cast<size_t>(nSlot)]), szText) << nSlot;
        // The title lists the slot with the same text.
        EXPECT_EQ(NameOf(rows[static_cast<size_t>(nSlot)]), QXSaveFile::GetSlotText(nSlot)) << nSlot;
    }
    // The hover picture shows the same text as the row.
    EXPECT_EQ(NameOf(rows[4]->m_pFocusWindow), "       Quarry (0:02)");

    m_pMenu->FillLoadList();
    rows = Rows(m_pMenu->m_pLoadMenu);
    ASSERT_EQ(rows.size(), 3u);
    const int32_t slots[3] = {0, 4, 10};
    const char* texts[3] = {"       Harbour (1:02)", "       Quarry (0:02)", "       Summit (10:00)"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(slots[i]);
        EXPECT_EQ(rows[static_cast<size_t>(i)]->m_ID, 94 + slots[i]);
        EXPECT_EQ(NameOf(rows[static_cast<size_t>(i)]), texts[i]);
        // Rows keep their slot's place: a missing slot leaves a gap.
        const ORVVector3 at = rows[static_cast<size_t>(i)]->GetWorldPos() - m_pMenu->m_pLoadMenu->GetWorldPos();
        EXPECT_FLOAT_EQ(at.y, static_cast<float>(QXSaveSlotRowY(slots[i])));
        EXPECT_NE(rows[static_cast<size_t>(i)]->m_pFocusWindow, nullptr);
    }
}

TEST_F(SaveMenuTest, SavingIntoSlotFourRenamesItsRowAtOnce)
{
    m_pDealer->GetParty().m_PlayTime = 3723000;
    Choose(QXFM_KEY_SAVE);
    QXButton* pRow = Rows(m_pMenu->m_pSaveMenu)[4];
    ASSERT_EQ(pRow->m_ID, 83);
    Click(pRow);
    QXWindow* pBox = m_pMenu->m_pConfirmBox;
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_ID, 90);
    EXPECT_EQ(pBox->m_pParent, m_pMenu);
    EXPECT_EQ(pBox->GetOwner(), m_pMenu);
    // The newest child of the menu, in the middle of the screen, hearing the mouse everywhere.
    EXPECT_EQ(m_pMenu->m_pChildHead, pBox);
    EXPECT_FLOAT_EQ(pBox->GetWorldPos().x, 230);
    EXPECT_FLOAT_EQ(pBox->GetWorldPos().y, 200);
    EXPECT_EQ(pBox->IsInRegion(0, 0), 1);
    EXPECT_EQ(pBox->IsInRegion(639, 479), 1);
    ASSERT_NE(BoxChild(91), nullptr);
    ASSERT_NE(BoxChild(92), nullptr);
    EXPECT_FALSE(QXSaveFile::Exists(4));

    Click(BoxChild(91));
    EXPECT_TRUE(QXSaveFile::Exists(4));
    EXPECT_EQ(pBox->IsDisabled(), 1);
    // The same row, not a rebuilt list, shows the new save in both its looks.
    std::vector<QXButton*> rows = Rows(m_pMenu->m_pSaveMenu);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[4], pRow);
    QXSaveHeader header;
    ASSERT_EQ(QXSaveFile::Check(4, &header), QXSAVE_GOOD);
    EXPECT_EQ(std::string(header.Name), "Harbour");
    EXPECT_EQ(NameOf(pRow), QXSaveFile::FormatSlotText(&header));
    EXPECT_EQ(NameOf(pRow).rfind("       Harbour (1:02", 0), 0u) << NameOf(pRow);
    EXPECT_EQ(NameOf(pRow->m_pFocusWindow), NameOf(pRow));
    for (int32_t nSlot : {0, 3, 5})
        EXPECT_EQ(NameOf(rows[static_cast<size_t>(nSlot)]), " ") << nSlot;
    EXPECT_FALSE(QXSaveFile::Exists(3));
    EXPECT_FALSE(g_JobManager.HasNextJob());
}

// A save that cannot be written (a folder has come to stand at the slot's path since the screen
// opened) warns the player and leaves the row as it was; the field and its menu go on.
TEST_F(SaveMenuTest, ASaveThatFailsWarnsAndLeavesItsRowAsItWas)
{
    WriteSave(4, "Quarry", 120000);
    Choose(QXFM_KEY_SAVE);
    QXButton* pRow = Rows(m_pMenu->m_pSaveMenu)[4];
    ASSERT_EQ(NameOf(pRow), "       Quarry (0:02)");
    Click(pRow);
    std::filesystem::remove(QXSaveFile::GetPath(4));
    std::filesystem::create_directory(QXSaveFile::GetPath(4));
    MessageBoxRecorder boxes;
    Click(BoxChild(91));
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_NE(RecordedBoxes()[0].strText.find("\nFile Write Error : " + QXSaveFile::GetPath(4)), std::string::npos)
        << RecordedBoxes()[0].strText;
    EXPECT_EQ(m_pMenu->m_pConfirmBox->IsDisabled(), 1);
    EXPECT_EQ(NameOf(pRow), "       Quarry (0:02)");
    EXPECT_EQ(NameOf(pRow->m_pFocusWindow), "       Quarry (0:02)");
    EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_SAVE);
    EXPECT_FALSE(g_JobManager.HasNextJob());
}

TEST_F(SaveMenuTest, NoCloseTheBoxAndANewRowReplacesIt)
{
    Choose(QXFM_KEY_SAVE);
    std::vector<QXButton*> rows = Rows(m_pMenu->m_pSaveMenu);
    Click(rows[2]);
    Click(BoxChild(92));
    ASSERT_NE(m_pMenu->m_pConfirmBox, nullptr);
    EXPECT_EQ(m_pMenu->m_pConfirmBox->IsDisabled(), 1);
    EXPECT_FALSE(QXSaveFile::Exists(2));

    // A second choice makes a fresh box, the only one; its yes saves the slot chosen last.
    Click(rows[7]);
    int nBoxes = 0;
    for (QXGameObj2* p = m_pMenu->m_pChildHead; p != nullptr; p = p->m_pNext)
        nBoxes += p->m_ID == 90 ? 1 : 0;
    EXPECT_EQ(nBoxes, 1);
    EXPECT_EQ(m_pMenu->m_pConfirmBox->IsDisabled(), 0);
    Click(BoxChild(91));
    EXPECT_TRUE(QXSaveFile::Exists(7));
    EXPECT_FALSE(QXSaveFile::Exists(2));
}

TEST_F(SaveMenuTest, TheAutomaticSavesRowAndOtherCodesOpenNothing)
{
    Choose(QXFM_KEY_SAVE);
    std::vector<QXButton*> rows = Rows(m_pMenu->m_pSaveMenu);
    Click(rows[0]);
    EXPECT_EQ(m_pMenu->m_pConfirmBox, nullptr);
    for (int nCode : {QXMOUSE_LEFT + QXKS_PRESSED, QXMOUSE_LEFT + QXKS_HELD, QXWND_MOUSE_ENTER})
        Click(rows[3], nCode);
    EXPECT_EQ(m_pMenu->m_pConfirmBox, nullptr);
    EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_SAVE);
}

TEST_F(SaveMenuTest, ARightReleaseOnAScreenOrRowLeavesItButNotOnTheBox)
{
    WriteSave(6, "Quarry", 0);
    struct TCase {
        int nKey;
        int nMode;
        int nRow;      // the row with the box
        bool bScreen;  // the release on the screen itself, else on the row
    };
    for (const TCase& c : {TCase{QXFM_KEY_SAVE, QXFMM_SAVE, 6, true}, TCase{QXFM_KEY_SAVE, QXFMM_SAVE, 6, false},
                           TCase{QXFM_KEY_LOAD, QXFMM_LOAD, 0, true}, TCase{QXFM_KEY_LOAD, QXFMM_LOAD, 0, false}}) {
        SCOPED_TRACE(c.nMode * 10 + (c.bScreen ? 1 : 0));
        Choose(c.nKey);
        QXWindow* pScreen = c.nMode == QXFMM_SAVE ? m_pMenu->m_pSaveMenu : m_pMenu->m_pLoadMenu;
        QXGameObj2* pRow = Rows(pScreen)[static_cast<size_t>(c.nRow)];
        // The box takes the release and keeps the screen.
        Click(pRow);
        ASSERT_NE(m_pMenu->m_pConfirmBox, nullptr);
        Click(m_pMenu->m_pConfirmBox, kRightUp);
        EXPECT_EQ(m_pMenu->GetMenuMode(), c.nMode);
        Click(c.bScreen ? pScreen : pRow, kRightUp);
        EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_ADVENTURE);
        EXPECT_EQ(pScreen->IsDisabled(), 1);
    }
}

TEST_F(SaveMenuTest, YesOnTheLoadBoxEndsTheFieldAndAsksForTheSavedField)
{
    WriteSave(3, "Cellar", 60000, 661);
    g_pDM->m_nEncounterStep = 40;
    g_pDM->m_nEncounterCnt = 7;
    Choose(QXFM_KEY_LOAD);
    std::vector<QXButton*> rows = Rows(m_pMenu->m_pLoadMenu);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->m_ID, 97);
    Click(rows[0]);
    ASSERT_NE(m_pMenu->m_pConfirmBox, nullptr);
    EXPECT_EQ(m_pMenu->m_pConfirmBox->m_ID, 105);
    ASSERT_NE(BoxChild(106), nullptr);

    // No keeps the field.
    Click(BoxChild(107));
    EXPECT_EQ(m_pMenu->m_pConfirmBox->IsDisabled(), 1);
    EXPECT_FALSE(g_JobManager.HasNextJob());
    EXPECT_EQ(m_pDealer->IsFinished(), 0);

    Click(rows[0]);
    Click(BoxChild(106));
    EXPECT_EQ(m_pDealer->GetMode(), 7);
    EXPECT_EQ(m_pDealer->HasLoadingFrame(), 1);
    EXPECT_EQ(g_pDM->m_nEncounterStep, 0);
    EXPECT_EQ(g_pDM->m_nEncounterCnt, 0);
    int32_t nJob = 0, nNumber = 0;
    void* pParam = nullptr;
    g_JobManager.TakeNextJob(&nJob, &nNumber, &pParam);
    const std::unique_ptr<QXFieldParam> pField(static_cast<QXFieldParam*>(pParam));
    EXPECT_EQ(nJob, 31);
    EXPECT_EQ(nNumber, 661);
    ASSERT_NE(pField, nullptr);
    EXPECT_EQ(pField->nKind, QXFPK_LOAD);
    EXPECT_EQ(pField->nValue, 3);
}

// The save the loaded field is handed is the one the list read, though the slot's file was written
// again (another save of the same field) before the yes.
TEST_F(SaveMenuTest, YesHandsTheFieldTheSaveTheListReadThoughTheFileChangedSince)
{
    WriteSave(3, "Cellar", 60000);
    Choose(QXFM_KEY_LOAD);
    const std::vector<QXButton*> rows = Rows(m_pMenu->m_pLoadMenu);
    ASSERT_EQ(rows.size(), 1u);
    Click(rows[0]);
    WriteSave(3, "Cellar", 7380000);
    Click(BoxChild(QXFM_LOAD_YES));
    int32_t nJob = 0, nNumber = 0;
    void* pParam = nullptr;
    g_JobManager.TakeNextJob(&nJob, &nNumber, &pParam);
    const std::unique_ptr<QXFieldParam> pField(static_cast<QXFieldParam*>(pParam));
    EXPECT_EQ(nNumber, kField);
    ASSERT_NE(pField, nullptr);
    ASSERT_NE(pField->pSave, nullptr);
    EXPECT_EQ(pField->pSave->Game.FieldID, kField);
    EXPECT_EQ(pField->pSave->Game.Party.m_PlayTime, 60000);
}

TEST_F(SaveMenuTest, FilesThatDoNotCheckAreMarkedInBothLists)
{
    // Less than a header.
    datagen::WriteFileBytes(QXSaveFile::GetPath(2), std::vector<std::uint8_t>(29, 0x41));
    // Not a save beyond its version: none of its bytes are shown.
    std::vector<std::uint8_t> foreign(64, 0xB0);
    std::fill(foreign.begin(), foreign.begin() + 4, 0);
    foreign[0] = 4;
    datagen::WriteFileBytes(QXSaveFile::GetPath(5), foreign);
    // Another version.
    WriteSave(6, "Quarry", 0, kField, 3);
    // A save whose name fills all 18 bytes.
    WriteSave(8, std::string(18, 'N'), 60000);

    m_pMenu->FillSaveList();
    std::vector<QXButton*> rows = Rows(m_pMenu->m_pSaveMenu);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(NameOf(rows[1]), " ");
    EXPECT_EQ(NameOf(rows[2]), QXSaveFile::FormatDamagedText());
    EXPECT_EQ(NameOf(rows[5]), QXSaveFile::FormatDamagedText());
    EXPECT_EQ(NameOf(rows[6]), QXSaveFile::FormatVersionText(3));
    EXPECT_EQ(NameOf(rows[8]), "       " + std::string(18, 'N') + " (0:01)");

    // The load screen lists them too, so that the player sees why they do not load.
    m_pMenu->FillLoadList();
    rows = Rows(m_pMenu->m_pLoadMenu);
    ASSERT_EQ(rows.size(), 4u);
    const int slots[4] = {2, 5, 6, 8};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[static_cast<size_t>(i)]->m_ID, 94 + slots[i]);
    EXPECT_EQ(NameOf(rows[1]), QXSaveFile::FormatDamagedText());
}

// A folder or a named pipe where a save would be: both lists open and show the slot as one that
// cannot be read; on the load screen its row opens nothing, and play goes on.
TEST_F(SaveMenuTest, AFolderOrAPipeAtASlotsPathIsListedAsUnreadableAndPlayGoesOn)
{
    std::filesystem::create_directories(QXSaveFile::GetPath(3));
    datagen::WriteFileBytes(QXSaveFile::GetPath(3) + "/note", {1, 2, 3});
    for (const int32_t nSlot : {0, 5})
        ASSERT_EQ(::mkfifo(QXSaveFile::GetPath(nSlot).c_str(), 0600), 0);
    WriteSave(7, "Quarry", 120000);

    Choose(QXFM_KEY_SAVE);
    EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_SAVE);
    std::vector<QXButton*> rows = Rows(m_pMenu->m_pSaveMenu);
    ASSERT_EQ(rows.size(), 11u);
    for (const int32_t nSlot : {0, 3, 5})
        EXPECT_EQ(NameOf(rows[static_cast<size_t>(nSlot)]), QXSaveFile::FormatUnreadableText()) << nSlot;
    EXPECT_EQ(NameOf(rows[7]), "       Quarry (0:02)");

    Choose(QXFM_KEY_LOAD);
    EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_LOAD);
    rows = Rows(m_pMenu->m_pLoadMenu);
    ASSERT_EQ(rows.size(), 4u);
    const int32_t slots[4] = {0, 3, 5, 7};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(slots[i]);
        const bool bReadable = slots[i] == 7;
        EXPECT_EQ(rows[i]->m_ID, 94 + slots[i]);
        EXPECT_EQ(NameOf(rows[i]), bReadable ? "       Quarry (0:02)" : QXSaveFile::FormatUnreadableText());
        EXPECT_EQ(rows[i]->m_pFocusWindow != nullptr, bReadable);
        Click(rows[i]);
        EXPECT_EQ(m_pMenu->m_pConfirmBox != nullptr, bReadable);
    }
    EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_LOAD);
    EXPECT_FALSE(g_JobManager.HasNextJob());
    EXPECT_EQ(m_pDealer->IsFinished(), 0);
}

TEST_F(SaveMenuTest, LoadingAFileOfAnotherVersionEndsTheGameWithItsMessage)
{
    WriteSave(5, "Quarry", 0, kField, 3);
    Choose(QXFM_KEY_LOAD);
    std::vector<QXButton*> rows = Rows(m_pMenu->m_pLoadMenu);
    ASSERT_EQ(rows.size(), 1u);
    Click(rows[0]);
    QXGameObj2* pYes = BoxChild(106);
    ASSERT_NE(pYes, nullptr);
    MessageBoxRecorder boxes(IDOK, true);
    // The object manager's loader thread runs: the dying child starts afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Click(pYes), testing::ExitedWithCode(1),
                "Save File 버젼이 다릅니다\\. \\(현재버젼:4, 파일버젼:3\\)(.|\n)*QX05\\.sav");
}

// The save and load screens' rows clicked as the player clicks them: the events in the game window's
// queue, each tick sampling them and handing them to the menu as the field's tick does. Rows 200 x 20
// that take the mouse, 25 apart.
class SaveMenuClickTest : public SaveMenuTest, public GameWindowInput {
protected:
    void SetUp() override
    {
        SaveMenuTest::SetUp();
        OpenGameWindow();
        datagen::ScreenLayout row;
        row.Size[0] = 200;
        row.Size[1] = 20;
        row.bRegion = true;
        datagen::WriteDataFile(Work(), datagen::FRAME_DATA_FILE, 114, datagen::EncodeScreen(row));
    }
    void TearDown() override
    {
        CloseGameWindow();
        SaveMenuTest::TearDown();
    }
    void Tick()
    {
        UpdateInput();
        m_pMenu->DispatchKeys();
        m_pMenu->DispatchMouse();
        WindowSystem()->ProcessTree();
    }
    // A point of a row, a_nDx from its left and 10 below its top.
    static POINT On(const QXButton* a_pRow, int a_nDx)
    {
        return POINT{static_cast<int>(a_pRow->GetWorldPos().x) + a_nDx, static_cast<int>(a_pRow->GetWorldPos().y) + 10};
    }
};

// A slot clicked with a quick flick of the mouse, the button let go and the pointer gone in the same
// instant, is the slot the box asks about, wherever the pointer went; pressed on a row and let go off
// every row in one instant, it opens no box.
TEST_F(SaveMenuClickTest, ASlotClickedAsThePointerMovesOnIsTheOneTheBoxAsksAbout)
{
    constexpr int kOffScreen = -1;
    constexpr int kNoMove = -2;
    struct TCase {
        const char* szWhat;
        bool bLoad;        // the load screen, else the save screen
        int nSlot;         // the row clicked
        bool bReleaseOff;  // let go only after the move
        int nAwaySlot;     // the row the pointer went to, or kOffScreen or kNoMove
        int nBoxSlot;      // the slot of the box that opens; -1 for none
    };
    // Slots 2 and 5 hold saves; loading one ends the field, so the load screen comes last.
    const TCase cases[] = {
        {"save: slot 4, then off the screen", false, 4, false, kOffScreen, 4},
        {"save: slot 7, then over slot 2", false, 7, false, 2, 7},
        {"save: slot 1, then over slot 10", false, 1, false, 10, 1},
        {"save: slot 3 pressed, let go off the screen", false, 3, true, kOffScreen, -1},
        {"save: slot 6 clicked without a move", false, 6, false, kNoMove, 6},
        {"load: slot 5 pressed, let go off the screen", true, 5, true, kOffScreen, -1},
        {"load: slot 2, then over slot 5", true, 2, false, 5, 2},
    };
    for (const int32_t nSlot : {2, 5})
        WriteSave(nSlot, "Quarry", 60000);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Choose(c.bLoad ? QXFM_KEY_LOAD : QXFM_KEY_SAVE);
        const int nRowID = (c.bLoad ? QXFM_LOAD_ROW : QXFM_SAVE_ROW);
        QXWindow* pScreen = c.bLoad ? m_pMenu->m_pLoadMenu : m_pMenu->m_pSaveMenu;
        auto* pRow = dynamic_cast<QXButton*>(pScreen->FindChild(nRowID + c.nSlot));
        ASSERT_NE(pRow, nullptr);
        const POINT at = On(pRow, 30 + 20 * c.nSlot);
        POINT away{630, 470};
        if (c.nAwaySlot >= 0) {
            auto* pAway = dynamic_cast<QXButton*>(pScreen->FindChild(nRowID + c.nAwaySlot));
            ASSERT_NE(pAway, nullptr);
            away = On(pAway, 150);
        }
        ASSERT_EQ(pRow->IsInRegion(at.x, at.y), 1);
        PushMotion(at.x, at.y);
        ASSERT_EQ(PumpMessages(), 1);
        Tick();
        ASSERT_EQ(pRow->IsHovered(), 1);

        PushButton(SDL_BUTTON_LEFT, true, at.x, at.y);
        if (!c.bReleaseOff)
            PushButton(SDL_BUTTON_LEFT, false, at.x, at.y);
        if (c.nAwaySlot != kNoMove)
            PushMotion(away.x, away.y);
        if (c.bReleaseOff)
            PushButton(SDL_BUTTON_LEFT, false, away.x, away.y);
        ASSERT_EQ(PumpMessages(), 1);
        for (int i = 0; i < 3; ++i)
            Tick();
        EXPECT_EQ(m_pMenu->m_pConfirmBox != nullptr, c.nBoxSlot != -1) << "a box";
        if (m_pMenu->m_pConfirmBox != nullptr && c.nBoxSlot != -1) {
            EXPECT_EQ(m_pMenu->m_pConfirmBox->m_ID, c.bLoad ? QXFM_LOAD_BOX : QXFM_SAVE_BOX);
            // Its yes acts on the slot that was clicked.
            Click(BoxChild(c.bLoad ? QXFM_LOAD_YES : QXFM_SAVE_YES));
            if (c.bLoad) {
                int32_t nJob = 0, nNumber = 0;
                void* pParam = nullptr;
                g_JobManager.TakeNextJob(&nJob, &nNumber, &pParam);
                const std::unique_ptr<QXFieldParam> pField(static_cast<QXFieldParam*>(pParam));
                ASSERT_NE(pField, nullptr);
                EXPECT_EQ(pField->nValue, c.nBoxSlot);
            } else {
                EXPECT_TRUE(QXSaveFile::Exists(c.nBoxSlot));
            }
        }
        // The screen closed, the box gone, the saves as they were, for the next case.
        m_pMenu->SetMenuMode(QXFMM_ADVENTURE);
        delete m_pMenu->m_pConfirmBox;
        m_pMenu->m_pConfirmBox = nullptr;
        for (int32_t nSlot = 1; nSlot < QX_SAVE_SLOT_COUNT; ++nSlot)
            std::filesystem::remove(QXSaveFile::GetPath(nSlot));
        for (const int32_t nSlot : {2, 5})
            WriteSave(nSlot, "Quarry", 60000);
        Tick();
    }
}

}  // namespace

// The field dealer's saves: the party copy back to the data manager with its play time, a slot
// written from the current field and its player, and a slot read into a field being set up.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "tests/QXAlpha/Field/Level/FieldStageTestSupport.h"
#include "tests/QXAlpha/Field/Play/TestFldDealer.h"
#include "platform/win32/Win32Time.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

constexpr int32_t kField = 23;
constexpr int32_t kSlot = 4;
constexpr int32_t kPlayerChr = 2;

class FieldSaveTest : public FieldStageTest {
protected:
    void SetUp() override
    {
        FieldStageTest::SetUp();
        setenv("XDG_CONFIG_HOME", m_Store.Path().c_str(), 1);
        MakeDataManager(SavedCharacters());
        datagen::WriteDataFile(Work(), datagen::PLAY_BOOK_FILE, 0, datagen::EncodePlayBook({}));
        // The screen of the characters' faces: a save is taken only where the game has it.
        datagen::WriteDataFile(Work(), datagen::FRAME_DATA_FILE, 0, datagen::EncodeFrameData({}));
        m_pGlobal = std::make_unique<QXEvent>(nullptr, nullptr, 6);
        m_pGlobal->Create(2000, 150, 10);
        g_pEvent = m_pGlobal.get();
        datagen::FieldDesc field;
        field.strName = "Harbour";
        datagen::FieldActor actor;
        actor.nActorID = 3;
        actor.nCharID = kPlayerChr;
        actor.Pos = {30, 40, 0};
        field.Actors = {actor};
        datagen::WriteDataFile(Work(), datagen::FIELD_FILE, kField, datagen::EncodeField(field));
    }
    void TearDown() override
    {
        m_pSaved.reset();
        m_pLoaded.reset();
        g_pEvent = nullptr;
        m_pGlobal.reset();
        unsetenv("XDG_CONFIG_HOME");
        FieldStageTest::TearDown();
    }

    std::unique_ptr<TestFldDealer> MakeField()
    {
        auto pDealer = std::make_unique<TestFldDealer>(-1);
        pDealer->LoadField(kField);
        pDealer->MakeActorSlots();
        pDealer->MakeEvent();
        MakePartyOfOne(&pDealer->GetParty(), kPlayerChr);
        return pDealer;
    }

    // A field whose player stands at (30, 40, 0), with switches and a party of its own, saved.
    void SaveOne()
    {
        m_pSaved = MakeField();
        m_pSaved->CreatePlayActor();
        m_pSaved->GetParty().m_PlayTime = 5000;
        m_pSaved->GetParty().m_Item[7] = 321;
        m_pSaved->Event()->m_pSwitch[12] = 99;
        m_pGlobal->m_pSwitch[1999] = 17;
        m_pSaved->Save(kSlot);
    }

    TempDir m_Store;
    std::unique_ptr<QXEvent> m_pGlobal;
    std::unique_ptr<TestFldDealer> m_pSaved;
    std::unique_ptr<TestFldDealer> m_pLoaded;
};

TEST_F(FieldSaveTest, SaveStoresThePartyWithItsPlayTimeAndWritesTheField)
{
    SaveOne();
    // The play time grew by the time since the dealer was made, and the data manager has it.
    const int32_t nPlayTime = m_pDM->m_PartyData.m_PlayTime;
    EXPECT_GE(nPlayTime, 5000);
    EXPECT_LT(nPlayTime, 5000 + 60000);
    EXPECT_EQ(m_pSaved->GetParty().m_PlayTime, nPlayTime);
    EXPECT_EQ(m_pDM->m_PartyData.m_Item[7], 321);

    QXSaveGame game;
    ASSERT_TRUE(QXSaveFile::Load(kSlot, kField, 2000, 2000, &game));
    EXPECT_EQ(std::string(game.Name), "Harbour");
    EXPECT_EQ(game.Party.m_PlayTime, nPlayTime);
    EXPECT_EQ(game.Party.m_Item[7], 321);
    EXPECT_EQ(game.LocalSwitch[12], 99);
    EXPECT_EQ(game.GlobalSwitch[1999], 17);
    EXPECT_FLOAT_EQ(game.Location.x, 30);
    EXPECT_FLOAT_EQ(game.Location.y, 40);
    EXPECT_FLOAT_EQ(game.Direction.x, m_pSaved->GetPlayActor()->GetDirection().x);
    EXPECT_FLOAT_EQ(game.Direction.y, m_pSaved->GetPlayActor()->GetDirection().y);
}

// The play time stops at the most its word holds (2^31 - 1 milliseconds, 596 hours and 31 minutes):
// it never turns into a time below none, which a save may not hold.
TEST_F(FieldSaveTest, ThePlayTimeStopsAtTheMostItsWordHolds)
{
    // Fault mended: it went on as an unsigned count, and its save was then refused.
    m_pSaved = MakeField();
    m_pSaved->CreatePlayActor();
    m_pSaved->GetParty().m_PlayTime = INT32_MAX - 10;
    m_pSaved->SetPlayStamp(timeGetTime() - 1000);
    ASSERT_TRUE(m_pSaved->Save(kSlot));
    EXPECT_EQ(m_pDM->m_PartyData.m_PlayTime, INT32_MAX);
    QXSaveHeader header;
    EXPECT_EQ(QXSaveFile::Check(kSlot, &header), QXSAVE_GOOD);
    EXPECT_EQ(header.PlayTime, static_cast<uint32_t>(INT32_MAX));
}

TEST_F(FieldSaveTest, LoadSaveTakesThePartySwitchesAndStartingPlace)
{
    SaveOne();
    m_pGlobal->m_pSwitch[1999] = 0;
    m_pLoaded = MakeField();
    ASSERT_TRUE(m_pLoaded->LoadSave(kSlot));
    EXPECT_EQ(m_pLoaded->GetParty().m_Item[7], 321);
    EXPECT_EQ(m_pLoaded->Event()->m_pSwitch[12], 99);
    EXPECT_EQ(m_pGlobal->m_pSwitch[1999], 17);
    EXPECT_FLOAT_EQ(m_pLoaded->StartPosition().x, 30);
    EXPECT_FLOAT_EQ(m_pLoaded->StartPosition().y, 40);
    EXPECT_FLOAT_EQ(m_pLoaded->StartDirection().y, m_pSaved->GetPlayActor()->GetDirection().y);
}

TEST_F(FieldSaveTest, DamagedSaveIsRefusedAndNothingIsTaken)
{
    SaveOne();
    {
        std::fstream file(QXSaveFile::GetPath(kSlot), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(200);
        file.put('\x55');
    }
    m_pLoaded = MakeField();
    EXPECT_FALSE(m_pLoaded->LoadSave(kSlot));
    EXPECT_EQ(m_pLoaded->GetParty().m_Item[7], 0);
    EXPECT_EQ(m_pLoaded->Event()->m_pSwitch[12], 0);
    EXPECT_FLOAT_EQ(m_pLoaded->StartPosition().x, 0);
}

}  // namespace

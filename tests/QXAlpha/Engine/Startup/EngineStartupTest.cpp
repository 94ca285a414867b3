// What the engine-layer start-up makes and the shut-down frees.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "orvel/Files/ORVFile.h"
#include "platform/win32/Win32Time.h"
#include "tests/QXAlpha/Engine/Startup/EngineTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoCharacters.h"

namespace {

constexpr uint32_t kClock = 987654321;
uint64_t FixedClock()
{
    return kClock;
}

using EngineStartupTest = EngineTest;

TEST_F(EngineStartupTest, SlotTablesHaveTheirCapacities)
{
    InitializeEngine();
    ASSERT_NE(g_pOM, nullptr);
    struct Case {
        const char* szKind;
        uint32_t nSlots;
        uint32_t nHave;
    };
    const Case cases[] = {
        {"Obs2", 600, g_pOM->ObjSlotObs2()->GetSlotCount()},
        {"BoneAnim", 1000, g_pOM->ObjSlotBoneAnim()->GetSlotCount()},
        {"Texture", 100, g_pOM->ObjSlotTexture()->GetSlotCount()},
        {"BGM", 5, g_pOM->ObjSlotBGM()->GetSlotCount()},
        {"Snd", 100, g_pOM->ObjSlotSnd()->GetSlotCount()},
        {"Voc", 5, g_pOM->ObjSlotVoc()->GetSlotCount()},
        {"Obs3", 200, g_pOM->ObjSlotObs3()->GetSlotCount()},
        {"Mov", 4, g_pOM->ObjSlotMov()->GetSlotCount()},
        {"Brush", 4, g_pOM->ObjSlotBrush()->GetSlotCount()},
        {"Font", 100, g_pOM->ObjSlotFont()->GetSlotCount()},
        {"Bgr", 200, g_pOM->ObjSlotBgr()->GetSlotCount()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nHave, c.nSlots) << c.szKind;
    // Only the cursors' sprite sets are held after start-up.
    EXPECT_EQ(g_pOM->ObjSlotObs2()->GetUsedCount(), static_cast<uint32_t>(QX_MOUSE_CURSOR_COUNT));
    EXPECT_EQ(g_pOM->ObjSlotTexture()->GetUsedCount(), 0u);
}

TEST_F(EngineStartupTest, AtlasesHold3452SlotsIn187Textures)
{
    InitializeEngine();
    ASSERT_EQ(g_pOM->GetTSlotBufferCount(), 187);
    int32_t nSlots = 0;
    std::vector<std::vector<int32_t>> groups;  // {slot width, slot height, atlases} in creation order
    for (int32_t i = 0; i < g_pOM->GetTSlotBufferCount(); ++i) {
        const QXTSlotBuffer* pBuffer = g_pOM->GetTSlotBuffer(i);
        EXPECT_EQ(pBuffer->GetWidth(), 256);
        EXPECT_EQ(pBuffer->GetHeight(), 256);
        nSlots += pBuffer->GetSlotCount();
        if (groups.empty() || groups.back()[0] != pBuffer->GetSlotWidth() ||
            groups.back()[1] != pBuffer->GetSlotHeight())
            groups.push_back({pBuffer->GetSlotWidth(), pBuffer->GetSlotHeight(), 0});
        ++groups.back()[2];
    }
    EXPECT_EQ(nSlots, 3452);
    const std::vector<std::vector<int32_t>> expected = {{256, 32, 5},   {128, 32, 5},    {64, 32, 5},
                                                        {256, 256, 12}, {128, 128, 150}, {16, 16, 10}};
    EXPECT_EQ(groups, expected);
    EXPECT_EQ(m_Orvel.LiveTextures(), 187u);
}

TEST_F(EngineStartupTest, EventDataMusicAndSoundAreSetUp)
{
    InitializeEngine();
    ASSERT_NE(g_pMM, nullptr);
    EXPECT_EQ(g_pMM->m_ID, 321);
    EXPECT_EQ(g_pMM->m_pParent, nullptr);
    for (int32_t nChannel = 0; nChannel < MAX_MUSIC_MANAGER_CHANNEL; ++nChannel)
        EXPECT_EQ(g_pMM->IsUsed(nChannel), 0) << nChannel;

    ASSERT_NE(g_pEvent, nullptr);
    EXPECT_EQ(g_pEvent->m_ID, -1);
    EXPECT_EQ(g_pEvent->m_pParent, nullptr);
    EXPECT_EQ(g_pEvent->m_nSwitch, 2000);
    EXPECT_EQ(g_pEvent->m_nObject, 0);
    EXPECT_EQ(g_pEvent->m_nTimer, 0);

    ASSERT_NE(g_pDM, nullptr);
    EXPECT_NE(g_pDM->FindCharacter(0), nullptr);
    // The demo party file: members 0 to 2, then empty places.
    EXPECT_EQ(g_pDM->m_PartyData.m_ActorID[1], 1);
    EXPECT_EQ(g_pDM->m_PartyData.m_ActorID[3], -1);
    EXPECT_GT(g_pDM->m_nTarget, 0);
    EXPECT_GT(g_pDM->m_nAbility, 0);
    EXPECT_GT(g_pDM->m_nItem, 0);
    EXPECT_GT(g_pDM->m_nValue, 0);
    EXPECT_GT(g_pDM->m_nParticle, 0);
    EXPECT_GT(g_pDM->m_nSingi, 0);

    EXPECT_EQ(m_Sound.GetBgmVolume(), kBgmVolume);
    EXPECT_EQ(m_Sound.GetVoiceVolume(), kVoiceVolume);
    EXPECT_EQ(m_Sound.GetEffectVolume(), kEffectVolume);
}

TEST_F(EngineStartupTest, FontsAreReadAtStartUp)
{
    InitializeEngine();
    // Nothing is left to read when the first text needs the fonts.
    const uint32_t nOpened = TotalOpened.load();
    QXFontSystem* pFonts = g_pOM->GetFontSystem();
    ASSERT_NE(pFonts, nullptr);
    EXPECT_GT(pFonts->GetTextSize("Kesta").sx, 0);
    EXPECT_EQ(TotalOpened.load(), nOpened);
}

TEST_F(EngineStartupTest, RandomNumbersAreSeededFromTheClock)
{
    SetClockSource(&FixedClock);
    SeedRand(1);
    Rand();
    InitializeEngine();
    SetClockSource(nullptr);
    EXPECT_EQ(GetRandCount(), 0u);
    std::vector<int32_t> drawn;
    for (int i = 0; i < 4; ++i)
        drawn.push_back(Rand());
    SeedRand(kClock);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(drawn[static_cast<size_t>(i)], Rand()) << i;
}

TEST_F(EngineStartupTest, ShutDownFreesEverythingAndAllowsAFreshStartUp)
{
    InitializeEngine();
    g_pOM->AddRequest(QXKIND_IMAGE, 3, 0);
    TerminateEngine();
    EXPECT_EQ(g_pOM, nullptr);
    EXPECT_EQ(g_pMM, nullptr);
    EXPECT_EQ(g_pEvent, nullptr);
    EXPECT_EQ(g_pDM, nullptr);
    EXPECT_EQ(g_pMouseCursor, nullptr);
    for (QXVObsObj* pCursor : g_pMouseCursorList)
        EXPECT_EQ(pCursor, nullptr);
    EXPECT_EQ(m_pWindowSystem->m_nChild, 0);
    EXPECT_EQ(m_Orvel.LiveTextures(), 0u);

    // Nothing of the first run is left in the way of a second.
    InitializeEngine();
    EXPECT_EQ(g_pOM->GetTSlotBufferCount(), 187);
    EXPECT_EQ(GetMouseCursorIndex(), 0);
    EXPECT_EQ(m_pWindowSystem->m_nChild, QX_MOUSE_CURSOR_COUNT);
    TerminateEngine();
    EXPECT_EQ(m_Orvel.LiveTextures(), 0u);
}

TEST_F(EngineStartupTest, StartUpAndShutDownCheckTheObjectManager)
{
    InitializeEngine();
    EXPECT_EQ(FailedAssertion([] { InitializeEngine(); }), "g_pOM == NULL");
    TerminateEngine();
    EXPECT_EQ(FailedAssertion([] { TerminateEngine(); }), "g_pOM != NULL");
}

// Every start of a mode from the start-up's data set (the title's, a field's or the test battle's
// from the command line) passes the data set's check: a new game no save could be written of (here
// character 3's face a file the data set has not) ends the game before any mode starts, with the
// critical error naming the character and the fault.
TEST_F(EngineStartupTest, ADataSetWhoseNewGameCouldNeverBeSavedEndsTheStartUp)
{
    const auto WriteCharacters = [](const std::vector<datagen::Character>& a_Characters) {
        datagen::WriteDataFile(Root(), datagen::CHAR_DATA_FILE, 0, datagen::EncodeCharacterFile(a_Characters));
    };
    std::vector<datagen::Character> characters = datagen::DemoCharacters();
    for (datagen::Character& rChr : characters) {
        if (rChr.nID == 3)
            rChr.nTalkFace = 9999;
    }
    WriteCharacters(characters);
    // The object manager's loader thread runs: the dying child starts afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(InitializeEngine(), testing::ExitedWithCode(1), "\\[CharData.0000.cha\\] Character 3 Face Error");
    // The demo's characters again for the tests after.
    WriteCharacters(datagen::DemoCharacters());
}

}  // namespace

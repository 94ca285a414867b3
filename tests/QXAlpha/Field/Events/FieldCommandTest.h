// The field's talk, screen and sound commands under test: the event field with a play book of
// numbered lines, the fonts and screens of the boxes, a camera manager, the field's curtains, the
// object its sounds play under, and a sound system on the sound library's recording stand-in with
// the music manager, music 5 and 6, sound 7 and voice 8 on disk.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "tests/QXAlpha/Field/Events/FieldEventTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

// Lines of the play book: kLine + i for i in 0 to 3.
constexpr int32_t kLine = 20;
constexpr int32_t kMusic = 5;
constexpr int32_t kMusic2 = 6;
constexpr int32_t kSound = 7;
constexpr int32_t kVoice = 8;

class FieldCommandTest : public FieldEventTest {
protected:
    void SetUp() override
    {
        FieldEventTest::SetUp();
        std::vector<datagen::PlayText> lines;
        for (int32_t i = 0; i < 4; ++i)
            lines.push_back({kLine + i, "line " + std::to_string(i)});
        datagen::WriteDataFile(Work(), datagen::PLAY_BOOK_FILE, 0, datagen::EncodePlayBook(lines));
        for (const int32_t nScreen : {15, 102, 103, 104, 106, 107, 108})
            WriteScreen(nScreen, ScreenSize(nScreen).first, ScreenSize(nScreen).second);
        // Colour table 8 black, the field's own fades; 9 for the event curtains.
        datagen::WriteDataFile(Work(), datagen::WINDI_DATA_FILE, 8, datagen::EncodeWinDiData({}));
        datagen::WriteDataFile(Work(), datagen::WINDI_DATA_FILE, 9, datagen::EncodeWinDiData({}));

        g_pOM->InitObjSlotBGM(QXKIND_BGM, 5);
        g_pOM->InitObjSlotSnd(QXKIND_SND, 20);
        g_pOM->InitObjSlotVoc(QXKIND_VOC, 5);
        UseRecordingSoundLayer();
        g_Fake = RecordingSoundLayer{};
        g_Fake.Filters = {{"Echo", {"Delay", "Mix"}}};  // the voice's filter
        ASSERT_EQ(m_pSound->Init(0), 1);
        g_pSoundSystem = m_pSound.get();
        const std::vector<uint8_t> tone = datagen::MakeWav(datagen::MakeTone(100, 1, 22050, 440.0, 0.5), 1, 22050);
        const std::vector<uint8_t> mp3 = {0xFF, 0xFB, 0x90, 0x64};
        WriteResource("SMD/%04d.smd", kMusic, mp3);
        WriteResource("SMD/%04d.smd", kMusic2, mp3);
        WriteResource("SED/%04d.sed", kSound, tone);
        const int32_t filter[10] = {};
        WriteLoose(Work(), "SVD/0008.svd", datagen::MakeSvd(0, 0, filter, tone));
        m_pMusic = std::make_unique<QXMusicManager>(nullptr, QXOID_MUSIC_MANAGER);
        g_pMM = m_pMusic.get();

        // The speakers show no portrait.
        for (const int32_t nChr : {0, 1})
            m_pDM->FindCharacter(nChr)->m_TalkFace = -1;
        m_pWorld = std::make_unique<QXWorld>();
        m_pCamera = std::make_unique<QXCamera>(m_pWorld.get());
        g_pWorld = m_pWorld.get();
        g_pCamera = m_pCamera.get();
        Build();
        m_pDealer->MakeObserver();
        m_pDealer->CreateCurtains();
        m_pDealer->MakeEnvironment();
        g_Fake.Log.clear();
    }
    void TearDown() override
    {
        m_pDealer.reset();
        g_pCamera = nullptr;
        g_pWorld = nullptr;
        m_pCamera.reset();
        m_pWorld.reset();
        g_pMM = nullptr;
        m_pMusic.reset();
        m_pSound->Shutdown();
        g_pSoundSystem = nullptr;
        UseRealSoundLayer();
        g_pOM->DestroyObjSlotVoc();
        g_pOM->DestroyObjSlotSnd();
        g_pOM->DestroyObjSlotBGM();
        FieldEventTest::TearDown();
    }

    void WriteResource(const char* a_szFormat, int32_t a_nID, const std::vector<uint8_t>& a_Data)
    {
        char szName[32];
        std::snprintf(szName, sizeof(szName), a_szFormat, a_nID);
        const std::array<uint8_t, 40> block{};
        WriteLoose(Work(), szName, datagen::MakeSoundResource(1000u, 2000u, block, a_Data));
    }
    // One tick of the interface (curtains, boxes) and the sounds' objects, then a call of the slot.
    int TickAndCall(int a_nSlot)
    {
        WindowSystem()->ProcessTree();
        m_pDealer->GetEnvironment()->ProcessTree();
        return Call(a_nSlot);
    }
    // Ticks and calls until the command ends (at most a_nLimit ticks); the ticks.
    int RunOutTicks(int a_nSlot, int a_nLimit = 1000)
    {
        int nTicks = 0;
        while (IsLive(a_nSlot) && nTicks < a_nLimit) {
            TickAndCall(a_nSlot);
            ++nTicks;
        }
        return nTicks;
    }
    QXFldMenu* Menu() const { return m_pDealer->GetMainWnd(); }

    std::unique_ptr<QXSoundSystem> m_pSound = std::make_unique<QXSoundSystem>();
    std::unique_ptr<QXMusicManager> m_pMusic;
    std::unique_ptr<QXWorld> m_pWorld;
    std::unique_ptr<QXCamera> m_pCamera;
};

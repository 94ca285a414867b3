// The field menu's sound options: the three sliders placed from the sound system's user volumes, a
// click on a track setting its volume from the cursor's x, the music playing meanwhile, and the way
// back to play.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QXAlpha/Engine/Kinds/QXVBGMObj.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/UI/QXButton.h"
#include "tests/QXAlpha/Field/Menu/FieldMenuTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"

namespace {

constexpr int kPress = QXMOUSE_LEFT + QXKS_PRESSED;

// The sound library's call that sets a sample channel to a volume.
std::string VolumeCall(QXSoundSystem& a_rSound, int32_t a_nChannel, int32_t a_nVolume)
{
    return "AIL_set_sample_volume " + HandleName(a_rSound.GetSample(a_nChannel)->Handle) + " " +
           std::to_string(QXSoundVolume(a_nVolume));
}

class SoundMenuTest : public FieldMenuTest {
protected:
    void SetUp() override
    {
        FieldMenuTest::SetUp();
        m_pDealer = std::make_unique<MenuFldDealer>();
        Sound().SetBgmVolume(30);
        Sound().SetEffectVolume(55);
        Sound().SetVoiceVolume(80);
    }
    void TearDown() override
    {
        WindowSystem()->DeleteChildren();
        m_pDealer.reset();
        FieldMenuTest::TearDown();
    }
    // The menu on the sound options; music 30, effects 55, voices 80 unless the test set others.
    QXFldMenu* Make()
    {
        m_pMenu = m_pDealer->MakeMenu();
        m_pMenu->SetMenuMode(QXFMM_SOUND);
        return m_pMenu;
    }
    QXWindow* Child(int a_ID) const { return dynamic_cast<QXWindow*>(m_pMenu->m_pSoundMenu->FindChild(a_ID)); }
    // Relative to the sound screen.
    ORVVector3 At(int a_ID) const { return Child(a_ID)->GetWorldPos() - m_pMenu->m_pSoundMenu->GetWorldPos(); }
    // A left press on the track with the cursor at screen x.
    void PressAt(int a_nTrack, int32_t a_nX)
    {
        SetInput({{{kVkLeftButton, 1}}, a_nX, 100, a_nX, 100});
        m_pMenu->OnReceive(Child(a_nTrack), kPress, 0, 0);
        SetInput({});
    }

    std::unique_ptr<MenuFldDealer> m_pDealer;
    QXFldMenu* m_pMenu = nullptr;
};

TEST_F(SoundMenuTest, TracksAndMarkersStandInTheirRowsWithMarkersAtTheUserVolumes)
{
    Make();
    struct TCase {
        int nTrack, nMarker;
        float fY, fMarkerX;
    };
    for (const TCase& c : {TCase{109, 112, 68, 130}, TCase{110, 113, 93, 155}, TCase{111, 114, 118, 180}}) {
        SCOPED_TRACE(c.nTrack);
        auto* pTrack = dynamic_cast<QXButton*>(Child(c.nTrack));
        ASSERT_NE(pTrack, nullptr);
        EXPECT_EQ(pTrack->GetOwner(), m_pMenu);
        EXPECT_EQ(pTrack->GetSize().sx, ScreenSize(114).first);
        ASSERT_NE(pTrack->m_pFocusWindow, nullptr);
        EXPECT_EQ(pTrack->m_pFocusWindow->GetSize().sx, ScreenSize(132).first);
        EXPECT_EQ(pTrack->m_pPushWindow, nullptr);
        EXPECT_FLOAT_EQ(At(c.nTrack).x, 20);
        EXPECT_FLOAT_EQ(At(c.nTrack).y, c.fY);
        QXWindow* pMarker = Child(c.nMarker);
        ASSERT_NE(pMarker, nullptr);
        EXPECT_EQ(pMarker->GetOwner(), nullptr);
        EXPECT_EQ(pMarker->GetSize().sx, ScreenSize(131).first);
        EXPECT_FLOAT_EQ(At(c.nMarker).x, c.fMarkerX);
        EXPECT_FLOAT_EQ(At(c.nMarker).y, c.fY);
    }
}

TEST_F(SoundMenuTest, AVolumeNotSetYetShowsAtTheLeftEnd)
{
    Sound().SetBgmVolume(-1);
    Sound().SetEffectVolume(100);
    Sound().SetVoiceVolume(-1);
    Make();
    EXPECT_FLOAT_EQ(At(112).x, 100);
    EXPECT_FLOAT_EQ(At(113).x, 200);
    EXPECT_FLOAT_EQ(At(114).x, 100);
}

TEST_F(SoundMenuTest, AClickSetsTheTracksVolumeFromTheCursorAndMovesItsMarker)
{
    struct TCase {
        int32_t nW, nH;
        int32_t nDX;  // from the screen's x
        int32_t nVolume;
    };
    // The screen stands at x 195 on 640 x 480 and at 275 on 800 x 600.
    const TCase cases[] = {
        {640, 480, 107, 0},   {640, 480, 207, 100}, {640, 480, 157, 50}, {640, 480, 108, 1}, {640, 480, 206, 99},
        {640, 480, 260, 100}, {640, 480, 20, 0},    {640, 480, -195, 0}, {800, 600, 107, 0}, {800, 600, 132, 25},
    };
    for (const TCase& c : cases) {
        for (int nRow = 0; nRow < 3; ++nRow) {
            SCOPED_TRACE(std::to_string(c.nW) + " +" + std::to_string(c.nDX) + " row " + std::to_string(nRow));
            SetScreen(c.nW, c.nH);
            Sound().SetBgmVolume(30);
            Sound().SetEffectVolume(55);
            Sound().SetVoiceVolume(80);
            Make();
            const int32_t nScreenX = (c.nW - 250) / 2;
            PressAt(109 + nRow, nScreenX + c.nDX);
            EXPECT_EQ(Sound().GetBgmVolume(), nRow == 0 ? c.nVolume : 30);
            EXPECT_EQ(Sound().GetEffectVolume(), nRow == 1 ? c.nVolume : 55);
            EXPECT_EQ(Sound().GetVoiceVolume(), nRow == 2 ? c.nVolume : 80);
            EXPECT_FLOAT_EQ(At(112 + nRow).x, static_cast<float>(c.nVolume + 100));
            EXPECT_FLOAT_EQ(At(112 + nRow).y, 68.0f + 25.0f * static_cast<float>(nRow));
            // The other markers stay.
            EXPECT_FLOAT_EQ(At(112 + (nRow + 1) % 3).x, nRow == 2 ? 130.0f : (nRow == 0 ? 155.0f : 180.0f));
            EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_SOUND);
            delete m_pMenu;
        }
    }
}

TEST_F(SoundMenuTest, OnlyAPressOnATrackSetsAVolume)
{
    Make();
    SetInput({{}, 195 + 190, 100, 0, 0});
    for (int nCode : {QXMOUSE_LEFT + QXKS_RELEASED, QXMOUSE_LEFT + QXKS_HELD, QXWND_MOUSE_ENTER})
        m_pMenu->OnReceive(Child(109), nCode, 0, 0);
    // The screen itself and a marker are no tracks.
    m_pMenu->OnReceive(m_pMenu->m_pSoundMenu, kPress, 0, 0);
    EXPECT_EQ(Sound().GetBgmVolume(), 30);
    EXPECT_EQ(Sound().GetEffectVolume(), 55);
    EXPECT_EQ(Sound().GetVoiceVolume(), 80);
    EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_SOUND);
}

TEST_F(SoundMenuTest, ARightReleaseAnywhereOnTheScreenReturnsToPlay)
{
    for (int nSender : {108, 109, 111}) {
        Make();
        QXGameObj2* pSender = nSender == 108 ? m_pMenu->m_pSoundMenu : Child(nSender);
        m_pMenu->OnReceive(pSender, QXMOUSE_RIGHT + QXKS_RELEASED, 0, 0);
        EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_ADVENTURE) << nSender;
        EXPECT_EQ(m_pMenu->m_pSoundMenu->IsDisabled(), 1) << nSender;
        delete m_pMenu;
    }
    // The screen hears the mouse on the whole screen.
    Make();
    EXPECT_EQ(m_pMenu->m_pSoundMenu->IsInRegion(0, 0), 1);
    EXPECT_EQ(m_pMenu->m_pSoundMenu->IsInRegion(639, 479), 1);
}

TEST_F(SoundMenuTest, PlayingMusicTakesTheNewUserVolumeAtItsOwnPercent)
{
    // An opened sound system on the sound library's recording stand-in, music on channels 0 and 1.
    UseRecordingSoundLayer();
    g_Fake = RecordingSoundLayer{};
    QXSoundSystem sound;
    ASSERT_EQ(sound.Init(0), 1);
    g_pSoundSystem = &sound;
    sound.SetBgmVolume(30);
    sound.SetEffectVolume(55);
    sound.SetVoiceVolume(80);
    sound.SetBgmCurrent(80);
    g_pOM->InitObjSlotBGM(QXKIND_BGM, 4);
    datagen::WriteFileBytes(Work() / "SMD/0005.smd", datagen::MakeSoundResource(0, 0, {}, {1, 2, 3, 4}));
    {
        QXMusicManager music(nullptr, QXOID_MUSIC_MANAGER);
        g_pMM = &music;
        music.Play(0, 5, 0);
        music.Play(1, 5, 0);
        ASSERT_EQ(music.GetMusic(0)->GetVolume(), 80);
        Make();
        const auto volumeCalls = [] { return g_Fake.Calls("AIL_set_sample_volume"); };
        g_Fake.Log.clear();
        // Music 50: channel 0's music plays at 80 % of it.
        PressAt(109, 195 + 157);
        std::vector<std::string> calls = volumeCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], VolumeCall(sound, music.GetMusic(0)->GetChannel(), 40));
        // Effects 0: channel 1's music is set again, at 80 % of the music volume.
        g_Fake.Log.clear();
        PressAt(110, 195 + 107);
        calls = volumeCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], VolumeCall(sound, music.GetMusic(1)->GetChannel(), 40));
        // Voices touch no music.
        g_Fake.Log.clear();
        PressAt(111, 195 + 190);
        EXPECT_TRUE(volumeCalls().empty());
        EXPECT_EQ(sound.GetVoiceVolume(), 83);
        g_pMM = nullptr;
    }
    WindowSystem()->DeleteChildren();
    sound.Shutdown();
    g_pSoundSystem = nullptr;
    UseRealSoundLayer();
    g_pOM->DestroyObjSlotBGM();
}

}  // namespace

// The game's settings folder as the launcher's run leaves it, the game started as a player starts
// it in a process of its own (offscreen video, no sound device): the settings the setup dialog
// stores while the game runs stay when it ends, which stores over them only the volume it changed;
// and the temporary saves that copies of the game killed while saving left there are gone after
// its start, with everything else there as it was.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Signal.h"
#include "tests/launcher/LauncherRun.h"
#include "tests/support/RegistryStoreTest.h"
#include "tests/support/StraySaveFolder.h"

namespace {

using namespace launcher_test;

std::vector<uint8_t> Bytes(const QXSetting& a_Setting)
{
    std::vector<uint8_t> bytes(sizeof a_Setting);
    std::memcpy(bytes.data(), &a_Setting, sizeof a_Setting);
    return bytes;
}

// The desktop of SDL's offscreen video, whose size the game's driver offers at 32 bits.
SDL_DisplayMode OffscreenDesktop()
{
    SDL_DisplayMode mode{};
    if (SDL_VideoInit("offscreen") == 0) {
        SDL_GetDesktopDisplayMode(0, &mode);
        SDL_VideoQuit();
    }
    return mode;
}

// The test's settings folder is the game's too.
class LauncherStore : public RegistryStoreTest {
protected:
    void SetUp() override
    {
        RegistryStoreTest::SetUp();
        SetFreeRun();
    }
    std::vector<std::string> GameEnv(std::vector<std::string> a_More = {}) const
    {
        a_More.push_back("XDG_CONFIG_HOME=" + m_strStore);
        a_More.push_back("SDL_VIDEODRIVER=offscreen");
        return a_More;
    }
};

// The game runs at its title; the setup dialog stores another screen, display mode and detail
// options; the game's music volume is changed as its sound options change it; the game ends as
// when its window is closed. What the dialog stored stays, and the new music volume is stored
// with it; the volumes the game did not change stay as stored.
TEST_F(LauncherStore, TheGameStoresTheVolumeItChangedOverTheSettingsTheDialogStoredWhileItRan)
{
    const SDL_DisplayMode desktop = OffscreenDesktop();
    ASSERT_GT(desktop.w, 0);
    ASSERT_FALSE(desktop.w == 640 && desktop.h == 480) << "no other display mode to choose";
    QXSetting started = GetDefaultSetting();
    started.nVoiceVolume = 65;
    ASSERT_EQ(WriteRegistryValue(QX_SETTING_VALUE, &started, QX_SETTING_SIZE), 1);

    LauncherRun run({"/job:51", "/file:-1"}, KR_VOLUME_PUMP, false, GameEnv({"KR_MUSIC_VOLUME=42"}));
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForError("pumping", kStartTime)) << run.Output();
    ASSERT_EQ(run.Err().find("no sound system"), std::string::npos) << run.Output();

    // The dialog's OK: its record as it read it, with the player's choices.
    QXSetting dialog = started;
    dialog.byScreenMode = 0;
    dialog.nWidth = desktop.w;
    dialog.nHeight = desktop.h;
    dialog.nColorBits = 32;
    dialog.nSpeaker = 2;
    dialog.nMipMap = 0;
    dialog.nDynamic = 0;
    dialog.nTexture = 1;
    dialog.nChar = 1;
    dialog.nPosSound = 0;
    // And a volume that another copy of the game stored meanwhile.
    dialog.nEffectVolume = 20;
    ASSERT_EQ(WriteRegistryValue(QX_SETTING_VALUE, &dialog, QX_SETTING_SIZE), 1);

    EXPECT_LT(run.EndWith(SIGTERM, kQuitGrace), kQuitGrace) << run.Output();
    EXPECT_EQ(run.ExitCode(), 0) << run.Output();
    QXSetting expected = dialog;
    expected.nBgmVolume = 42;
    EXPECT_EQ(StoredValue(QX_REGISTRY_KEY, QX_SETTING_VALUE), Bytes(expected));
}

// The game starts on a settings folder that holds, beside the slots' files and the settings, the
// temporary saves of copies killed while they saved, one just written, one another copy holds,
// and names that only look like them: the killed copies' ones are gone, nothing else.
TEST_F(LauncherStore, TheGamesStartRemovesTheTemporarySavesOfKilledCopiesAndNothingElse)
{
    const StraySaveFolder folder{std::filesystem::path(GetRegistryStoreDirectory())};
    LauncherRun run({"/job:2"}, nullptr, true, GameEnv());
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForExit(kStartTime)) << run.Output();
    EXPECT_EQ(run.ExitCode(), 0) << run.Output();
    folder.ExpectOnlyTheStraysGone();
}

}  // namespace

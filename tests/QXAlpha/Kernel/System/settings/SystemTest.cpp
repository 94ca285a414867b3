// System start-up and shut-down: the order of their steps, seen by recording stand-ins, and the
// settings written back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/Startup/QXSystemStartup.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWatchdog.h"
#include "orvel/Renderer/ORVDriver.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Window.h"
#include "tests/QXAlpha/Kernel/System/settings/MissingDrivers.h"
#include "tests/QXAlpha/Kernel/System/settings/SettingsTestSupport.h"
#include "tests/support/RecordingOrvel.h"

namespace {

std::vector<std::string> g_Log;
int g_nInitFileResult = 1;

std::string Flag(bool a_bOn, const char* a_szName)
{
    return a_bOn ? std::string(" ") + a_szName : std::string();
}

// The record as stored carries the volumes of the run.
bool VolumesStored()
{
    const auto stored = SettingsFixture::StoredSetting();
    return stored && stored->nBgmVolume == 55;
}

class LoggedOrvel : public RecordingOrvel {
public:
    ~LoggedOrvel() override { g_Log.push_back("~renderer"); }
};

class LoggedSoundSystem : public QXSoundSystem {
public:
    int32_t Init(int32_t a_nSpeakerMode) override
    {
        g_Log.push_back("sound.Init " + std::to_string(a_nSpeakerMode) + Flag(g_pWindowSystem != nullptr, "rootui"));
        return QXSoundSystem::Init(a_nSpeakerMode);
    }
    void Shutdown() override
    {
        g_Log.push_back("sound.Shutdown" + Flag(VolumesStored(), "stored"));
        QXSoundSystem::Shutdown();
    }
    int32_t GetBgmVolume() override
    {
        g_Log.push_back("sound.GetBgmVolume");
        return QXSoundSystem::GetBgmVolume();
    }
    int32_t GetVoiceVolume() override
    {
        g_Log.push_back("sound.GetVoiceVolume");
        return QXSoundSystem::GetVoiceVolume();
    }
    int32_t GetEffectVolume() override
    {
        g_Log.push_back("sound.GetEffectVolume");
        return QXSoundSystem::GetEffectVolume();
    }
    ~LoggedSoundSystem() override { g_Log.push_back("~sound" + Flag(g_pWindowSystem != nullptr, "rootui")); }
};

class LoggedMovieSystem : public QXMovieSystem {
public:
    int32_t Init() override
    {
        g_Log.push_back("movie.Init");
        return QXMovieSystem::Init();
    }
    ~LoggedMovieSystem() override { g_Log.push_back("~movie" + Flag(g_pWindowSystem != nullptr, "rootui")); }
};

ORVEL* LogCreateOrvel(const ORVCreateInfo* a_pInfo)
{
    const bool bWindow = a_pInfo->m_hWnd != nullptr && a_pInfo->m_hWnd == GetGameWindow();
    g_Log.push_back("CreateOrvel " + std::to_string(a_pInfo->m_nScreenMode) + " " + std::to_string(a_pInfo->m_nWidth) +
                    "x" + std::to_string(a_pInfo->m_nHeight) + "x" + std::to_string(a_pInfo->m_nColorBits) + "/" +
                    std::to_string(a_pInfo->m_nDepthBits) + Flag(bWindow, "window") +
                    Flag(GetDisplayModeCount() > 0, "driver") + Flag(g_pSoundSystem != nullptr, "sound"));
    return new LoggedOrvel;  // owned by the system
}

std::unique_ptr<QXSoundSystem> LogNewSoundSystem()
{
    g_Log.push_back("new sound" + Flag(gOrvel != nullptr, "renderer"));
    return std::make_unique<LoggedSoundSystem>();
}

std::unique_ptr<QXMovieSystem> LogNewMovieSystem()
{
    g_Log.push_back("new movie" + Flag(g_pSoundSystem != nullptr, "sound") +
                    Flag(g_pWindowSystem != nullptr, "rootui"));
    return std::make_unique<LoggedMovieSystem>();
}

int LogInitFile(const char* a_szCDDir, const char* a_szWorkDir, const char*, const char*)
{
    const bool bProgramDir = std::string(a_szWorkDir) == GetProgramDirectory();
    g_Log.push_back("InitFile '" + std::string(a_szCDDir) + "'" + Flag(bProgramDir, "programdir") +
                    Flag(g_pMovieSystem != nullptr && g_pMovieSystem->IsStarted(), "movie-started") +
                    Flag(g_JobTable[2] != nullptr, "jobs"));
    return g_nInitFileResult;
}

void LogStartWatchdog()
{
    g_Log.push_back("StartWatchdog" + Flag(g_JobTable[2] != nullptr, "jobs"));
}

void LogStopWatchdog()
{
    g_Log.push_back("StopWatchdog" + Flag(gOrvel != nullptr, "renderer"));
}

int LogTerminateOrvel()
{
    g_Log.push_back("TerminateOrvel" + Flag(gOrvel != nullptr, "renderer"));
    return TerminateOrvel();
}

void LogReleaseOrvelDriver()
{
    g_Log.push_back("ReleaseOrvelDriver");
    ReleaseOrvelDriver();
}

class SystemStart : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        g_Log.clear();
        g_nInitFileResult = 1;
        for (JOBENTRY& pEntry : g_JobTable)
            pEntry = nullptr;
        g_SystemCalls = QXSystemCalls{&LogCreateOrvel,    &LogNewSoundSystem,     &LogNewMovieSystem,
                                      &LogInitFile,       &LogStartWatchdog,      &LogStopWatchdog,
                                      &LogTerminateOrvel, &LogReleaseOrvelDriver, &OffFileLogged};
    }
    void TearDown() override
    {
        g_SystemCalls = GetDefaultSystemCalls();
        SettingsFixture::TearDown();
    }

    static void OffFileLogged() { g_Log.push_back("OffFile" + Flag(VolumesStored(), "stored")); }

    // The sound system's music, voice and effect volumes, as the options screen sets them.
    static void SetVolumes(int32_t a_nBgm, int32_t a_nVoice, int32_t a_nEffect)
    {
        g_pSoundSystem->SetBgmVolume(a_nBgm);
        g_pSoundSystem->SetVoiceVolume(a_nVoice);
        g_pSoundSystem->SetEffectVolume(a_nEffect);
    }

    static QXSetting Sample()
    {
        QXSetting setting = GetDefaultSetting();
        setting.byScreenMode = 0;
        setting.nWidth = 1024;
        setting.nHeight = 768;
        setting.nColorBits = 32;
        setting.nSpeaker = 3;
        return setting;
    }
};

TEST_F(SystemStart, StartsAndStopsInOrder)
{
    StoreSetting(Sample());
    ASSERT_EQ(InitSystem(nullptr), 1);
    EXPECT_EQ(g_Log, (std::vector<std::string>{
                         "CreateOrvel 1 1024x768x32/32 window driver",
                         "new sound renderer",
                         "new movie sound",
                         "sound.Init 3 rootui",
                         "movie.Init",
                         "InitFile '' programdir movie-started",
                         "StartWatchdog jobs",
                     }));
    ASSERT_NE(g_pWindowSystem, nullptr);
    EXPECT_EQ(g_pWindowSystem->m_ID, 2);
    EXPECT_EQ(g_pWindowSystem->m_pParent, nullptr);
    EXPECT_NE(GetGameWindow(), nullptr);

    // What the engine-layer start-up does with the record's volumes.
    SetVolumes(55, 66, 77);
    g_Log.clear();
    TermSystem();
    EXPECT_EQ(g_Log, (std::vector<std::string>{
                         "StopWatchdog renderer",
                         "~renderer",
                         "TerminateOrvel",
                         "ReleaseOrvelDriver",
                         "OffFile",
                         "sound.GetBgmVolume",
                         "sound.GetVoiceVolume",
                         "sound.GetEffectVolume",
                         "sound.Shutdown stored",
                         "~sound rootui",
                         "~movie",
                     }));
    QXSetting expected = Sample();
    expected.nBgmVolume = 55;
    expected.nVoiceVolume = 66;
    expected.nEffectVolume = 77;
    EXPECT_EQ(StoredValue(), SettingBytes(expected));
    EXPECT_EQ(g_pSetting, nullptr);
    EXPECT_EQ(gOrvel, nullptr);
    EXPECT_EQ(g_pSoundSystem, nullptr);
    EXPECT_EQ(g_pMovieSystem, nullptr);
    EXPECT_EQ(g_pWindowSystem, nullptr);
    EXPECT_EQ(GetGameWindow(), nullptr);
    EXPECT_EQ(GetDisplayModeCount(), 0) << "no driver bound";
}

TEST_F(SystemStart, UnsetVolumesLeaveTheStoredOnes)
{
    StoreSetting(Sample());
    ASSERT_EQ(InitSystem(nullptr), 1);
    g_pSoundSystem->SetVoiceVolume(5);
    TermSystem();
    QXSetting expected = Sample();
    expected.nVoiceVolume = 5;
    EXPECT_EQ(StoredValue(), SettingBytes(expected));
}

// What the setup dialog (or another copy of the game) stored while the game ran stays: the game's
// shut-down stores over it only the volumes that it changed, each compared with the one it started
// with. The game starts on Sample(): volumes 30, 70, 100.
TEST_F(SystemStart, SettingsStoredWhileTheGameRanStayAndOnlyTheVolumesItChangedGoOverThem)
{
    struct Case {
        const char* szName;
        QXSetting meanwhile;  // stored while the game ran
        int32_t volumes[3];   // the sound system's music, voice and effect volumes at the end
        QXSetting written;
    };
    auto volumes = [](QXSetting a_Setting, int32_t a_nBgm, int32_t a_nVoice, int32_t a_nEffect) {
        a_Setting.nBgmVolume = a_nBgm;
        a_Setting.nVoiceVolume = a_nVoice;
        a_Setting.nEffectVolume = a_nEffect;
        return a_Setting;
    };
    // The dialog's OK: another screen, display mode (one the driver offers) and every option; the
    // volumes as it read them.
    QXSetting dialog = Sample();
    dialog.byScreenMode = 1;
    dialog.nWidth = 512;
    dialog.nHeight = 384;
    dialog.nColorBits = 16;
    dialog.nSpeaker = 1;
    dialog.nMipMap = 0;
    dialog.nDynamic = 0;
    dialog.nTexture = 2;
    dialog.nChar = 1;
    dialog.nPosSound = 0;
    // The dialog's OK with the other driver and one of its modes, which the game's driver does not
    // offer: the next start-up judges it by the driver it names.
    QXSetting otherDriver = dialog;
    otherDriver.byDriver = QX_DRIVER_OPENGL;
    otherDriver.nWidth = 1280;
    otherDriver.nHeight = 1024;
    otherDriver.nColorBits = 32;
    const QXSetting otherVolumes = volumes(Sample(), 11, 22, 33);

    const Case cases[] = {
        {"the dialog's settings and the music changed", dialog, {42, 70, 100}, volumes(dialog, 42, 70, 100)},
        {"every volume changed", dialog, {0, 1, 2}, volumes(dialog, 0, 1, 2)},
        {"no volume changed", otherVolumes, {30, 70, 100}, otherVolumes},
        {"no volume received", otherVolumes, {-1, -1, -1}, otherVolumes},
        {"the voice alone changed", otherVolumes, {30, 5, 100}, volumes(otherVolumes, 11, 5, 33)},
        {"the effects alone changed", otherVolumes, {30, 70, 99}, volumes(otherVolumes, 11, 22, 99)},
        {"the other driver's mode", otherDriver, {30, 70, 100}, otherDriver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        StoreSetting(Sample());
        ASSERT_EQ(InitSystem(nullptr), 1);
        // As the engine's start-up hands the record's volumes to the sound system, unless the case
        // is one of a sound system that never received them.
        if (c.volumes[0] >= 0) {
            SetVolumes(30, 70, 100);
        }
        StoreSetting(c.meanwhile);
        if (c.volumes[0] >= 0) {
            SetVolumes(c.volumes[0], c.volumes[1], c.volumes[2]);
        }
        TermSystem();
        EXPECT_EQ(StoredValue(), SettingBytes(c.written));
    }
}

// A settings file that the game cannot read or use when it shuts down is taken as start-up takes
// it: the defaults for a missing one, one of other bytes or one that cannot be read, and for each
// value the game cannot use; the volume the game changed goes over them.
TEST_F(SystemStart, SettingsTheGameCannotReadAtItsEndAreTakenAsAtStartUp)
{
    struct Case {
        const char* szName;
        RecordFile file;              // Missing: the bytes below are stored
        std::vector<uint8_t> stored;  // nothing: no file at all
        QXSetting written;            // before the run's music volume
    };
    const QXSetting defaults = GetDefaultSetting();
    QXSetting notOffered = Sample();
    notOffered.nWidth = 1000;
    notOffered.nHeight = 700;
    QXSetting fromNotOffered = Sample();
    fromNotOffered.nWidth = 640;
    fromNotOffered.nHeight = 480;
    fromNotOffered.nColorBits = 16;
    QXSetting options = Sample();
    options.nTexture = 3;
    options.nPosSound = 2;
    options.nEffectVolume = 101;
    QXSetting fromOptions = Sample();
    fromOptions.nTexture = 0;
    fromOptions.nPosSound = 1;
    fromOptions.nEffectVolume = 100;
    const std::vector<uint8_t> record = SettingBytes(Sample());
    std::vector<uint8_t> longer = record;
    longer.push_back(0);

    const Case cases[] = {
        {"removed", RecordFile::Missing, {}, defaults},
        {"shorter", RecordFile::Missing, std::vector<uint8_t>(record.begin(), record.begin() + 40), defaults},
        {"longer", RecordFile::Missing, longer, defaults},
        {"a mode the driver does not offer", RecordFile::Missing, SettingBytes(notOffered), fromNotOffered},
        {"options and a volume out of range", RecordFile::Missing, SettingBytes(options), fromOptions},
        {"a link to itself", RecordFile::LoopingLink, {}, defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        StoreSetting(Sample());
        ASSERT_EQ(InitSystem(nullptr), 1);
        SetVolumes(30, 70, 100);
        if (c.file != RecordFile::Missing)
            PutRecordFile(c.file, Sample());
        else if (c.stored.empty())
            PutRecordFile(RecordFile::Missing, Sample());
        else
            StoreValue(c.stored.data(), c.stored.size());
        g_pSoundSystem->SetBgmVolume(55);
        TermSystem();
        QXSetting expected = c.written;
        expected.nBgmVolume = 55;
        EXPECT_EQ(StoredValue(), SettingBytes(expected));
    }
}

TEST_F(SystemStart, WindowsMustBeGoneBeforeTheRendererIs)
{
    ASSERT_EQ(InitSystem(nullptr), 1);
    auto* pWindow = new QXGameObj2(g_pWindowSystem, 100);  // owned by the root UI object
    g_Log.clear();
    try {
        TermSystem();
        FAIL() << "no assertion";
    } catch (const AssertionFailedException& e) {
        EXPECT_EQ(e.GetExpression(), "g_pWindowSystem == NULL || g_pWindowSystem->m_nChild == 0");
    }
    EXPECT_EQ(g_Log, std::vector<std::string>{"StopWatchdog renderer"}) << "the renderer still lives";
    delete pWindow;
    TermSystem();
}

TEST_F(SystemStart, MissingDriverStopsBeforeTheWindow)
{
    QXSetting setting = Sample();
    setting.byDriver = 2;
    StoreSetting(setting);
    const MissingDrivers missing({".\\Drv\\OrvD3DDrv.dll", "Drv\\OrvGlDrv.dll"});
    EXPECT_EQ(InitSystem(nullptr), 0);
    EXPECT_TRUE(g_Log.empty());
    EXPECT_EQ(GetGameWindow(), nullptr);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_NE(RecordedBoxes()[0].strText.find("Renderer driver not found"), std::string::npos);
}

TEST_F(SystemStart, FileLayerFailureIsAWarning)
{
    g_nInitFileResult = 0;
    EXPECT_EQ(InitSystem(nullptr), 0);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].strCaption, "Kesta Runel - Warning");
    EXPECT_NE(RecordedBoxes()[0].strText.find("\nInit File System Failed"), std::string::npos);
    EXPECT_EQ(g_Log.back(), "InitFile '' programdir movie-started");
    TermSystem();  // what start-up made is still there
}

// A settings file the game cannot use: the game still gets its window, in the default mode, and
// starts on the defaults of what it cannot use; the shut-down's write then stores a record that
// it can use. (52 bytes of garbage: each of the game's words out of its range.)
TEST_F(SystemStart, UnusableSettingsStartOnTheDefaults)
{
    struct Case {
        const char* szName;
        RecordFile file;  // Missing: the record below is stored
        QXSetting stored;
        QXSetting written;  // before the run's volume
    };
    const QXSetting defaults = GetDefaultSetting();
    auto mode = [](int32_t a_nWidth, int32_t a_nHeight, int32_t a_nBits) {
        QXSetting setting = Sample();
        setting.nWidth = a_nWidth;
        setting.nHeight = a_nHeight;
        setting.nColorBits = a_nBits;
        return setting;
    };
    QXSetting garbage;
    std::memset(&garbage, 0xA7, sizeof garbage);
    QXSetting fromGarbage = defaults;
    std::memcpy(&fromGarbage, &garbage, 4);  // the screen, driver and reserved bytes: 0xA7 is any driver
    QXSetting options = Sample();
    options.nSpeaker = 9;
    options.nDynamic = -1;
    options.nChar = 2;
    options.nVoiceVolume = -70;
    QXSetting fromOptions = Sample();
    fromOptions.nSpeaker = 0;
    fromOptions.nVoiceVolume = 70;

    const Case cases[] = {
        {"0 x 0", RecordFile::Missing, mode(0, 0, 32), mode(640, 480, 16)},
        {"100000 x 100000", RecordFile::Missing, mode(100000, 100000, 32), mode(640, 480, 16)},
        {"negative", RecordFile::Missing, mode(-1024, -768, 32), mode(640, 480, 16)},
        {"a mode not offered", RecordFile::Missing, mode(1000, 700, 32), mode(640, 480, 16)},
        {"garbage", RecordFile::Missing, garbage, fromGarbage},
        {"options out of range", RecordFile::Missing, options, fromOptions},
        {"a link to itself", RecordFile::LoopingLink, Sample(), defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        g_Log.clear();
        if (c.file == RecordFile::Missing)
            StoreSetting(c.stored);
        else
            PutRecordFile(c.file, c.stored);

        ASSERT_EQ(InitSystem(nullptr), 1);
        ASSERT_GE(g_Log.size(), 4u);
        EXPECT_EQ(g_Log[0], "CreateOrvel 1 " + std::to_string(c.written.nWidth) + "x" +
                                std::to_string(c.written.nHeight) + "x" + std::to_string(c.written.nColorBits) + "/" +
                                std::to_string(c.written.nColorBits) + " window driver");
        EXPECT_EQ(g_Log[3], "sound.Init " + std::to_string(c.written.nSpeaker) + " rootui");
        RECT client{};
        EXPECT_EQ(GetClientRect(GetGameWindow(), &client), 1);
        EXPECT_EQ(client.right, c.written.nWidth);
        EXPECT_EQ(client.bottom, c.written.nHeight);
        EXPECT_TRUE(RecordedBoxes().empty());

        g_pSoundSystem->SetBgmVolume(55);
        TermSystem();
        QXSetting expected = c.written;
        expected.nBgmVolume = 55;
        EXPECT_EQ(StoredValue(), SettingBytes(expected));
    }
}

}  // namespace

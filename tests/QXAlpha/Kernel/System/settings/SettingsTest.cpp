// The settings record: reading with defaults, the driver it names, applying it, the options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/System/QXDriverSetup.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVDriver.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Registry.h"
#include "tests/QXAlpha/Kernel/System/settings/MissingDrivers.h"
#include "tests/QXAlpha/Kernel/System/settings/SettingsTestSupport.h"

namespace {

using Settings = SettingsFixture;

void PutInt(std::vector<uint8_t>& a_rBytes, size_t a_nOffset, int32_t a_nValue)
{
    for (int i = 0; i < 4; ++i)
        a_rBytes[a_nOffset + i] = static_cast<uint8_t>(static_cast<uint32_t>(a_nValue) >> (8 * i));
}

QXSetting SampleSetting()
{
    QXSetting setting = GetDefaultSetting();
    setting.byScreenMode = 0;
    setting.nWidth = 1024;
    setting.nHeight = 768;
    setting.nColorBits = 32;
    setting.nSpeaker = 3;
    setting.nMipMap = 0;  // neighbours that differ, and differ from the defaults' 1 and 1
    setting.nDynamic = 1;
    setting.nTexture = 2;
    setting.nChar = 1;
    setting.nPosSound = 0;
    return setting;
}

TEST_F(Settings, FirstStartWritesTheDefaultsAndReadsThemBack)
{
    // The record as stored, byte by byte: full screen, the Direct3D driver, 640 x 480 x 16, two
    // speakers, mip-maps and dynamics on, high details, volumes 30, 70, 100, positional sound on.
    std::vector<uint8_t> expected(52, 0);
    expected[0] = 1;
    expected[1] = 0;
    const int32_t words[] = {640, 480, 16, 0, 1, 1, 0, 0, 30, 70, 100, 1};
    for (size_t i = 0; i < std::size(words); ++i)
        PutInt(expected, 4 + 4 * i, words[i]);

    {
        QXDriverSetup setup(0);
        EXPECT_EQ(SettingBytes(*setup.m_pSetting), expected);
        EXPECT_EQ(setup.GetDriverResult(), ORVDRV_BOUND);
    }
    EXPECT_EQ(StoredValue(), expected);
    ASSERT_NE(g_pSetting, nullptr);
    EXPECT_EQ(SettingBytes(*g_pSetting), expected);
    EXPECT_STREQ(g_szDriverPath, ".\\Drv\\OrvD3DDrv.dll");
    EXPECT_EQ(GetDisplayModeCount(), 5) << "the driver is bound and initialised";

    QXSetting readBack{};
    EXPECT_EQ(ReadRegistryValue(QX_SETTING_VALUE, &readBack, QX_SETTING_SIZE, nullptr), 1);
    EXPECT_EQ(SettingBytes(readBack), expected);
}

constexpr const char* kD3DPath = ".\\Drv\\OrvD3DDrv.dll";
constexpr const char* kGlPath = "Drv\\OrvGlDrv.dll";

// The driver the stored byte names is bound when its library is installed; a record that names
// one that is not installed (the 3dfx driver never is) starts with the installed one, without
// changing what is stored.
TEST_F(Settings, StoredRecordNamesItsDriver)
{
    struct Case {
        uint8_t byDriver;
        std::vector<std::string> missing;
        const char* szPath;  // what is bound
        uint8_t byInUse;
        int nModes;
    };
    const Case cases[] = {
        {0, {}, kD3DPath, 0, 5},        {1, {}, kGlPath, 1, 2},         {2, {}, kD3DPath, 0, 5},
        {255, {}, kD3DPath, 0, 5},      {1, {kGlPath}, kD3DPath, 0, 5}, {0, {kD3DPath}, kGlPath, 1, 2},
        {2, {kD3DPath}, kGlPath, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.byDriver) + " missing " + std::to_string(c.missing.size()));
        const MissingDrivers missing(c.missing);
        QXSetting setting = SampleSetting();
        setting.byDriver = c.byDriver;
        StoreSetting(setting);
        QXDriverSetup setup(0);
        EXPECT_EQ(setup.m_pSetting->byDriver, c.byDriver) << "a stored record keeps its driver byte";
        EXPECT_EQ(setup.m_bOpenGL, c.byInUse);
        EXPECT_STREQ(g_szDriverPath, c.szPath);
        EXPECT_EQ(setup.GetDriverResult(), ORVDRV_BOUND);
        EXPECT_EQ(GetDisplayModeCount(), c.nModes);
        EXPECT_EQ(StoredSetting()->byDriver, c.byDriver) << "the record is not rewritten";
    }
}

TEST_F(Settings, DriverPathsOfTheDriverBytes)
{
    EXPECT_STREQ(GetDriverPath(0), ".\\Drv\\OrvD3DDrv.dll");
    EXPECT_STREQ(GetDriverPath(1), "Drv\\OrvGlDrv.dll");
    EXPECT_STREQ(GetDriverPath(2), ".\\Drv\\Orv3dfxGl.dll");
    EXPECT_STREQ(GetDriverPath(255), ".\\Drv\\Orv3dfxGl.dll");
    EXPECT_EQ(IsDriverInstalled(GetDriverPath(0)), 1) << "the fake drivers beside the tests";
    EXPECT_EQ(IsDriverInstalled(GetDriverPath(1)), 1);
    EXPECT_EQ(IsDriverInstalled(GetDriverPath(2)), 0);
}

// The stored bytes, offset by offset, land in their fields and options. Two records whose on/off
// options are opposite, so that no two neighbouring fields hold the same value in both, each with
// a mode its driver offers.
TEST_F(Settings, StoredBytesLandInTheirFields)
{
    struct Case {
        uint8_t byScreen, byDriver;
        int32_t words[12];  // width, height, bits, speaker, mip-maps, dynamics, texture, character,
                            // music, voice, effect, positional sound
    };
    const Case cases[] = {
        {0, 1, {1280, 1024, 32, 3, 0, 1, 2, 1, 11, 22, 33, 0}},
        {1, 0, {512, 384, 16, 1, 1, 0, 1, 0, 44, 55, 66, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        std::vector<uint8_t> bytes(52, 0);
        bytes[0] = c.byScreen;
        bytes[1] = c.byDriver;
        for (size_t i = 0; i < std::size(c.words); ++i)
            PutInt(bytes, 4 + 4 * i, c.words[i]);
        StoreValue(bytes.data(), bytes.size());

        QXDriverSetup setup(0);
        const QXSetting& r = *setup.m_pSetting;
        EXPECT_EQ(r.byScreenMode, c.byScreen);
        EXPECT_EQ(r.byDriver, c.byDriver);
        const int32_t fields[] = {r.nWidth,   r.nHeight, r.nColorBits, r.nSpeaker,     r.nMipMap,       r.nDynamic,
                                  r.nTexture, r.nChar,   r.nBgmVolume, r.nVoiceVolume, r.nEffectVolume, r.nPosSound};
        for (size_t i = 0; i < std::size(fields); ++i)
            EXPECT_EQ(fields[i], c.words[i]) << "word at offset " << 4 + 4 * i;

        setup.Apply();
        EXPECT_EQ(g_CreateInfo.m_nWidth, c.words[0]);
        EXPECT_EQ(g_CreateInfo.m_nHeight, c.words[1]);
        EXPECT_EQ(g_CreateInfo.m_nColorBits, c.words[2]);
        EXPECT_EQ(GetSpeakerMode(), c.words[3]);
        EXPECT_EQ(GetMipMapMode(), c.words[4]);
        EXPECT_EQ(GetDynamicMode(), c.words[5]);
        EXPECT_EQ(GetTextureDetail(), c.words[6]);
        EXPECT_EQ(GetCharDetail(), c.words[7]);
        EXPECT_EQ(GetPosSoundMode(), c.words[11]);
    }
}

TEST_F(Settings, LongerValueCountsAsMissing)
{
    std::vector<uint8_t> longer(53, 0x11);
    StoreValue(longer.data(), longer.size());
    QXDriverSetup setup(0);
    EXPECT_EQ(SettingBytes(*setup.m_pSetting), SettingBytes(GetDefaultSetting()));
    EXPECT_EQ(StoredValue(), SettingBytes(GetDefaultSetting())) << "replaced by the defaults";
}

// A record file that is no record: the game runs on the defaults. Only a missing value is written
// at once (an empty folder gives way to it); one that cannot be read is left until the next write
// replaces it; a folder with anything in it is never removed, and no write takes its place.
TEST_F(Settings, RecordFileThatIsNoRecordStartsOnTheDefaults)
{
    struct Case {
        RecordFile file;
        bool bWrittenAtOnce;
        bool bNextWriteTakes;
    };
    const Case cases[] = {
        {RecordFile::Missing, true, true},           {RecordFile::EmptyFolder, true, true},
        {RecordFile::FolderWithAFile, false, false}, {RecordFile::LoopingLink, false, true},
        {RecordFile::NoReadPermission, false, true},
    };
    const QXSetting defaults = GetDefaultSetting();
    const std::string strPath = GetRegistryValuePath(QX_REGISTRY_KEY, QX_SETTING_VALUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(RecordFileName(c.file));
        PutRecordFile(c.file, SampleSetting());
        const PermissionsHold permissions;
        if (c.file == RecordFile::NoReadPermission) {
            ASSERT_FALSE(std::ifstream(strPath).is_open()) << "the permissions hold";
        }

        const std::filesystem::file_status before = std::filesystem::symlink_status(strPath);
        {
            QXDriverSetup setup(0);
            EXPECT_EQ(SettingBytes(*setup.m_pSetting), SettingBytes(defaults));
        }
        ASSERT_NE(g_pSetting, nullptr);
        EXPECT_EQ(SettingBytes(*g_pSetting), SettingBytes(defaults));
        const std::filesystem::file_status after = std::filesystem::symlink_status(strPath);
        if (c.bWrittenAtOnce) {
            EXPECT_EQ(StoredValue(), SettingBytes(defaults));
        } else {
            EXPECT_EQ(after.type(), before.type()) << "left as it is";
            EXPECT_EQ(after.permissions(), before.permissions());
        }

        // The next write: the volumes at shut-down, say.
        g_pSetting->nBgmVolume = 55;
        EXPECT_EQ(WriteRegistryValue(QX_SETTING_VALUE, g_pSetting.get(), QX_SETTING_SIZE), c.bNextWriteTakes ? 1 : 0);
        if (c.bNextWriteTakes) {
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(strPath)));
            EXPECT_EQ(StoredValue(), SettingBytes(*g_pSetting));
        } else {
            EXPECT_TRUE(std::filesystem::is_regular_file(strPath + "/inside")) << "the folder's file stays";
        }
        std::filesystem::remove_all(strPath);
    }
}

// A stored value shorter than the record is not a record: the game runs on the defaults and the
// value stays as it is. A reader without defaults gets the bytes there are.
TEST_F(Settings, ShorterValueIsNotTheRecord)
{
    const QXSetting sample = SampleSetting();
    const QXSetting defaults = GetDefaultSetting();
    for (const size_t nStored : {size_t{0}, size_t{8}, size_t{51}}) {
        SCOPED_TRACE(nStored);
        StoreValue(&sample, nStored);
        std::vector<uint8_t> buffer(52, 0xAB);
        EXPECT_EQ(ReadRegistryValue(QX_SETTING_VALUE, buffer.data(), 52, &defaults), 1);
        EXPECT_EQ(buffer, SettingBytes(defaults));
        EXPECT_EQ(StoredValue()->size(), nStored) << "what is stored is not rewritten";

        QXDriverSetup setup(0);
        EXPECT_EQ(SettingBytes(*setup.m_pSetting), SettingBytes(defaults)) << "never a 0 x 0 x 0 screen";
        ASSERT_NE(g_pSetting, nullptr);
        EXPECT_EQ(g_pSetting->nHeight, 480);
        EXPECT_EQ(StoredValue()->size(), nStored);
    }

    StoreValue(&sample, 8);  // screen, driver, reserved and the width
    std::vector<uint8_t> buffer(52, 0xAB);
    EXPECT_EQ(ReadRegistryValue(QX_SETTING_VALUE, buffer.data(), 52, nullptr), 1);
    const std::vector<uint8_t> bytes = SettingBytes(sample);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 8, buffer.begin()));
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 8, buffer.end()), std::vector<uint8_t>(44, 0xAB));
}

TEST_F(Settings, KeyIsCreatedOnlyWhileFreeRunIsOn)
{
    ClearFreeRun();
    const QXSetting defaults = GetDefaultSetting();
    QXSetting setting{};
    EXPECT_EQ(ReadRegistryValue(QX_SETTING_VALUE, &setting, QX_SETTING_SIZE, &defaults), 0);
    EXPECT_EQ(WriteRegistryValue(QX_SETTING_VALUE, &defaults, QX_SETTING_SIZE), 0);
    {
        // Neither opened nor created: the defaults stand in, and nothing is written.
        QXDriverSetup setup(0);
        EXPECT_EQ(SettingBytes(*setup.m_pSetting), SettingBytes(defaults));
        EXPECT_EQ(setup.GetDriverResult(), ORVDRV_BOUND);
    }
    EXPECT_FALSE(std::filesystem::exists(m_strStore + "/KestaRunel"));

    // An existing key is opened without free-run.
    SetFreeRun();
    StoreSetting(SampleSetting());
    ClearFreeRun();
    EXPECT_EQ(ReadRegistryValue(QX_SETTING_VALUE, &setting, QX_SETTING_SIZE, &defaults), 1);
    EXPECT_EQ(setting.nWidth, 1024);
    EXPECT_EQ(WriteRegistryValue(QX_SETTING_VALUE, &defaults, QX_SETTING_SIZE), 1);
    EXPECT_EQ(StoredSetting()->nWidth, 640);
}

TEST_F(Settings, OptionAccessorsStoreAndReturn)
{
    struct Accessor {
        const char* szName;
        void (*pSet)(int32_t);
        int32_t (*pGet)();
    };
    const Accessor accessors[] = {
        {"speaker", SetSpeakerMode, GetSpeakerMode}, {"texture", SetTextureDetail, GetTextureDetail},
        {"dynamic", SetDynamicMode, GetDynamicMode}, {"char", SetCharDetail, GetCharDetail},
        {"mipmap", SetMipMapMode, GetMipMapMode},    {"possound", SetPosSoundMode, GetPosSoundMode},
    };
    for (size_t i = 0; i < std::size(accessors); ++i)
        accessors[i].pSet(static_cast<int32_t>(100 + i));
    for (size_t i = 0; i < std::size(accessors); ++i)
        EXPECT_EQ(accessors[i].pGet(), static_cast<int32_t>(100 + i)) << accessors[i].szName;
}

TEST_F(Settings, ApplyAlwaysStartsInFullScreen)
{
    StoreSetting(SampleSetting());  // screen byte 0: window
    g_CreateInfo = ORVCreateInfo{};
    QXDriverSetup setup(0);
    setup.Apply();
    EXPECT_EQ(g_CreateInfo.m_nScreenMode, 1);
    EXPECT_EQ(g_CreateInfo.m_nWidth, 1024);
    EXPECT_EQ(g_CreateInfo.m_nHeight, 768);
    EXPECT_EQ(g_CreateInfo.m_nColorBits, 32);
    EXPECT_EQ(g_CreateInfo.m_nDepthBits, 32);
    EXPECT_EQ(GetSpeakerMode(), 3);
    EXPECT_EQ(GetMipMapMode(), 0);
    EXPECT_EQ(GetDynamicMode(), 1);
    EXPECT_EQ(GetTextureDetail(), 2);
    EXPECT_EQ(GetCharDetail(), 1);
    EXPECT_EQ(GetPosSoundMode(), 0);
    EXPECT_EQ(StoredSetting()->byScreenMode, 0) << "the record is not changed";
}

TEST_F(Settings, LoadSettingsStartsWithTheInstalledDriverAndSaysSoOnce)
{
    QXSetting setting = SampleSetting();
    setting.byDriver = QX_DRIVER_OPENGL;
    StoreSetting(setting);
    const MissingDrivers missing({kGlPath});
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSettings(), 1);
    const std::string strOutput = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(RecordedBoxes().empty()) << "no box: the game starts";
    EXPECT_STREQ(g_szDriverPath, kD3DPath);
    EXPECT_EQ(GetDisplayModeCount(), 5);
    EXPECT_EQ(g_CreateInfo.m_nWidth, 1024);
    const std::string strLine = "Renderer driver not installed: " + MapModulePath(kGlPath) + "; starting with " +
                                MapModulePath(kD3DPath) + "\n";
    EXPECT_EQ(strOutput, strLine) << "said once, through the debug output";
    EXPECT_EQ(StoredSetting()->byDriver, QX_DRIVER_OPENGL) << "the record is left as it is";
}

TEST_F(Settings, LoadSettingsStopsWhenNoDriverIsInstalled)
{
    QXSetting setting = SampleSetting();
    setting.byDriver = 2;
    StoreSetting(setting);
    {
        const MissingDrivers missing({kD3DPath, kGlPath});
        EXPECT_EQ(LoadSettings(), 0);
    }
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].strCaption, "Kesta Runel - Warning");
    EXPECT_NE(RecordedBoxes()[0].strText.find("Renderer driver not found: "), std::string::npos)
        << RecordedBoxes()[0].strText;
    EXPECT_NE(RecordedBoxes()[0].strText.find("/Drv/libOrv3dfxGl.so"), std::string::npos) << RecordedBoxes()[0].strText;

    RecordedBoxes().clear();
    StoreSetting(SampleSetting());
    EXPECT_EQ(LoadSettings(), 1);
    EXPECT_TRUE(RecordedBoxes().empty());
    EXPECT_EQ(g_CreateInfo.m_nWidth, 1024);
}

size_t OffsetOf(int32_t QXSetting::*a_pField)
{
    const QXSetting setting{};
    return static_cast<size_t>(reinterpret_cast<const char*>(&(setting.*a_pField)) -
                               reinterpret_cast<const char*>(&setting));
}

// A record whose every value differs from the default and from its neighbours, with the screen
// and reserved bytes at values the dialog never writes.
QXSetting KeptSetting()
{
    QXSetting setting = SampleSetting();
    setting.byScreenMode = 7;
    setting.byReserved[0] = 0x5A;
    setting.byReserved[1] = 0xA5;
    setting.nBgmVolume = 11;
    setting.nVoiceVolume = 22;
    setting.nEffectVolume = 33;
    return setting;
}

// Each option and volume outside what the game gives it is taken as its default, and only that
// field: every value the game can use stays as the player set it.
TEST_F(Settings, ValueOutsideItsRangeIsItsDefault)
{
    struct Case {
        int32_t QXSetting::*pField;
        int32_t nStored;
        int32_t nTaken;
    };
    const Case cases[] = {
        {&QXSetting::nSpeaker, -1, 0},
        {&QXSetting::nSpeaker, 3, 3},
        {&QXSetting::nSpeaker, 4, 0},
        {&QXSetting::nMipMap, -1, 1},
        {&QXSetting::nMipMap, 0, 0},
        {&QXSetting::nMipMap, 2, 1},
        {&QXSetting::nDynamic, 0, 0},
        {&QXSetting::nDynamic, 2, 1},
        {&QXSetting::nDynamic, INT32_MIN, 1},
        {&QXSetting::nTexture, -1, 0},
        {&QXSetting::nTexture, 1, 1},
        {&QXSetting::nTexture, 2, 2},
        {&QXSetting::nTexture, 3, 0},
        {&QXSetting::nChar, -1, 0},
        {&QXSetting::nChar, 1, 1},
        {&QXSetting::nChar, 2, 0},
        {&QXSetting::nPosSound, -1, 1},
        {&QXSetting::nPosSound, 0, 0},
        {&QXSetting::nPosSound, 2, 1},
        {&QXSetting::nBgmVolume, -1, 30},
        {&QXSetting::nBgmVolume, 0, 0},
        {&QXSetting::nBgmVolume, 100, 100},
        {&QXSetting::nBgmVolume, 101, 30},
        {&QXSetting::nVoiceVolume, -1, 70},
        {&QXSetting::nVoiceVolume, 0, 0},
        {&QXSetting::nVoiceVolume, 100, 100},
        {&QXSetting::nVoiceVolume, 101, 70},
        {&QXSetting::nEffectVolume, INT32_MIN, 100},
        {&QXSetting::nEffectVolume, 0, 0},
        {&QXSetting::nEffectVolume, 1000, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << OffsetOf(c.pField) << " stored " << c.nStored);
        QXSetting stored = KeptSetting();
        stored.*c.pField = c.nStored;
        StoreSetting(stored);
        QXSetting expected = KeptSetting();
        expected.*c.pField = c.nTaken;

        QXDriverSetup setup(0);
        EXPECT_EQ(SettingBytes(*setup.m_pSetting), SettingBytes(expected));
        ASSERT_NE(g_pSetting, nullptr);
        EXPECT_EQ(SettingBytes(*g_pSetting), SettingBytes(expected));
        EXPECT_EQ(StoredValue(), SettingBytes(stored)) << "what is stored waits for the next write";
    }
}

// A display mode is usable when the bound driver offers it; otherwise the game starts in the
// default 640 x 480 x 16, or where the driver does not offer that, in the first mode it does.
// With no driver bound only a size or depth that no display has is known to be unusable.
TEST_F(Settings, DisplayModeTheDriverDoesNotOfferIsTheDefault)
{
    struct Case {
        uint8_t byDriver;  // 0 the Direct3D double, 1 the OpenGL one, 2 none installed
        DISPMODEINFO stored;
        DISPMODEINFO taken;
    };
    const Case cases[] = {
        // Direct3D: 320x240x8, 512x384x16, 640x480x8, 640x480x16, 1024x768x32.
        {0, {1024, 768, 32}, {1024, 768, 32}},
        {0, {512, 384, 16}, {512, 384, 16}},
        {0, {0, 0, 16}, {640, 480, 16}},
        {0, {100000, 100000, 32}, {640, 480, 16}},
        {0, {-1024, -768, 32}, {640, 480, 16}},
        {0, {768, 1024, 32}, {640, 480, 16}},
        {0, {1024, 768, 16}, {640, 480, 16}},
        {0, {1024, 768, 0}, {640, 480, 16}},
        {0, {640, 480, 8}, {640, 480, 16}},
        {0, {320, 240, 8}, {640, 480, 16}},
        // OpenGL: 640x480x32, 1280x1024x32.
        {1, {1280, 1024, 32}, {1280, 1024, 32}},
        {1, {1024, 768, 32}, {640, 480, 32}},
        {1, {0, 0, 0}, {640, 480, 32}},
        // No driver at all.
        {2, {1024, 768, 32}, {1024, 768, 32}},
        {2, {100000, 100000, 32}, {100000, 100000, 32}},
        {2, {0, 480, 16}, {640, 480, 16}},
        {2, {640, -480, 16}, {640, 480, 16}},
        {2, {1024, 768, 8}, {640, 480, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "driver " << int{c.byDriver} << " mode " << c.stored.m_nWidth << "x"
                                        << c.stored.m_nHeight << "x" << c.stored.m_nBpp);
        const MissingDrivers missing(c.byDriver == 2 ? std::vector<std::string>{kD3DPath, kGlPath}
                                                     : std::vector<std::string>{});
        QXSetting stored = KeptSetting();
        stored.byDriver = c.byDriver;
        stored.nWidth = c.stored.m_nWidth;
        stored.nHeight = c.stored.m_nHeight;
        stored.nColorBits = c.stored.m_nBpp;
        StoreSetting(stored);
        QXSetting expected = stored;
        expected.nWidth = c.taken.m_nWidth;
        expected.nHeight = c.taken.m_nHeight;
        expected.nColorBits = c.taken.m_nBpp;

        QXDriverSetup setup(0);
        EXPECT_EQ(SettingBytes(*setup.m_pSetting), SettingBytes(expected));
        setup.Apply();
        EXPECT_EQ(g_CreateInfo.m_nWidth, c.taken.m_nWidth);
        EXPECT_EQ(g_CreateInfo.m_nHeight, c.taken.m_nHeight);
        EXPECT_EQ(g_CreateInfo.m_nColorBits, c.taken.m_nBpp);
        EXPECT_EQ(g_CreateInfo.m_nDepthBits, c.taken.m_nBpp);
    }
}

// Bytes of any kind: each field the game gives meaning to is either as stored, when the game can
// use that, or its default. Half the fields are drawn from what the game can use, so that both
// sides of every check are met; the rest are any 32 bits.
TEST_F(Settings, AnyBytesStartOnUsableValues)
{
    struct Field {
        int32_t QXSetting::*pField;
        int32_t nLeast, nMost;
    };
    const Field fields[] = {
        {&QXSetting::nSpeaker, 0, 3},     {&QXSetting::nMipMap, 0, 1},        {&QXSetting::nDynamic, 0, 1},
        {&QXSetting::nTexture, 0, 2},     {&QXSetting::nChar, 0, 1},          {&QXSetting::nPosSound, 0, 1},
        {&QXSetting::nBgmVolume, 0, 100}, {&QXSetting::nVoiceVolume, 0, 100}, {&QXSetting::nEffectVolume, 0, 100},
    };
    // What the Direct3D double offers, and beside it what it does not.
    const DISPMODEINFO offered[] = {{512, 384, 16}, {640, 480, 16}, {1024, 768, 32}};
    const DISPMODEINFO refused[] = {{640, 480, 8}, {1024, 768, 16}, {768, 1024, 32}};
    const QXSetting defaults = GetDefaultSetting();
    const uint32_t nFirstSeed = std::random_device{}();
    for (uint32_t nSeed = nFirstSeed; nSeed != nFirstSeed + 200; ++nSeed) {
        SCOPED_TRACE(testing::Message() << "seed " << nSeed);
        std::mt19937 random(nSeed);
        std::vector<uint8_t> bytes(52);
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(random());
        bytes[1] = static_cast<uint8_t>(random() % 2);  // a driver that is installed: its modes are known
        QXSetting stored;
        std::memcpy(&stored, bytes.data(), sizeof stored);
        for (const Field& field : fields) {
            if (random() % 2 == 0)
                stored.*field.pField = field.nLeast + static_cast<int32_t>(random() % (field.nMost - field.nLeast + 1));
        }
        if (stored.byDriver == QX_DRIVER_D3D) {
            const DISPMODEINFO& mode = random() % 2 == 0 ? offered[random() % 3] : refused[random() % 3];
            stored.nWidth = mode.m_nWidth;
            stored.nHeight = mode.m_nHeight;
            stored.nColorBits = mode.m_nBpp;
        }
        StoreSetting(stored);

        QXDriverSetup setup(0);
        const QXSetting& taken = *setup.m_pSetting;
        EXPECT_EQ(taken.byScreenMode, stored.byScreenMode);
        EXPECT_EQ(taken.byDriver, stored.byDriver);
        EXPECT_EQ(taken.byReserved[0], stored.byReserved[0]);
        EXPECT_EQ(taken.byReserved[1], stored.byReserved[1]);
        for (const Field& field : fields) {
            const int32_t nStored = stored.*field.pField;
            const bool bUsable = nStored >= field.nLeast && nStored <= field.nMost;
            EXPECT_EQ(taken.*field.pField, bUsable ? nStored : defaults.*field.pField)
                << "offset " << OffsetOf(field.pField);
        }
        const std::vector<DISPMODEINFO> modes = stored.byDriver == QX_DRIVER_D3D
                                                    ? std::vector<DISPMODEINFO>(std::begin(offered), std::end(offered))
                                                    : std::vector<DISPMODEINFO>{{640, 480, 32}, {1280, 1024, 32}};
        const bool bOffered = std::any_of(modes.begin(), modes.end(), [&](const DISPMODEINFO& m) {
            return m.m_nWidth == stored.nWidth && m.m_nHeight == stored.nHeight && m.m_nBpp == stored.nColorBits;
        });
        const DISPMODEINFO expected = bOffered ? DISPMODEINFO{stored.nWidth, stored.nHeight, stored.nColorBits}
                                      : stored.byDriver == QX_DRIVER_D3D ? DISPMODEINFO{640, 480, 16}
                                                                         : DISPMODEINFO{640, 480, 32};
        EXPECT_EQ(taken.nWidth, expected.m_nWidth);
        EXPECT_EQ(taken.nHeight, expected.m_nHeight);
        EXPECT_EQ(taken.nColorBits, expected.m_nBpp);
        if (HasFailure())
            break;
    }
}

}  // namespace

// The settings record: reading with defaults, the driver it names, applying it, the options.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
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
// options are opposite, so that no two neighbouring fields hold the same value in both.
TEST_F(Settings, StoredBytesLandInTheirFields)
{
    struct Case {
        uint8_t byScreen, byDriver;
        int32_t words[12];  // width, height, bits, speaker, mip-maps, dynamics, texture, character,
                            // music, voice, effect, positional sound
    };
    const Case cases[] = {
        {0, 1, {800, 600, 32, 3, 0, 1, 2, 1, 11, 22, 33, 0}},
        {1, 0, {1024, 768, 16, 1, 1, 0, 1, 0, 44, 55, 66, 1}},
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

TEST_F(Settings, UnreadableValueIsNotOverwritten)
{
    const QXSetting sample = SampleSetting();
    StoreSetting(sample);
    // A value that exists but cannot be read (here a link that loops on itself).
    const std::string strValue = GetRegistryValuePath(QX_REGISTRY_KEY, QX_SETTING_VALUE);
    std::filesystem::remove(strValue);
    std::filesystem::create_symlink(strValue, strValue);

    QXSetting setting{};
    const QXSetting defaults = GetDefaultSetting();
    EXPECT_EQ(ReadRegistryValue(QX_SETTING_VALUE, &setting, QX_SETTING_SIZE, &defaults), 1);
    EXPECT_EQ(SettingBytes(setting), SettingBytes(defaults)) << "the game runs on the defaults";
    EXPECT_TRUE(std::filesystem::is_symlink(strValue)) << "what is stored is left alone";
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

}  // namespace

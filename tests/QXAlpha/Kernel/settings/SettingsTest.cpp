// The settings record: reading with defaults, the driver it names, applying it, the options.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/QXDriverSetup.h"
#include "QXAlpha/Kernel/QXJobManager.h"
#include "QXAlpha/Kernel/QXSystem.h"
#include "orvel/ORVDriver.h"
#include "platform/win32/Win32Registry.h"
#include "tests/QXAlpha/Kernel/settings/SettingsTestSupport.h"

namespace {

using Settings = SettingsFixture;

// Writes the value low byte first, whatever the byte order of the machine: 640 is 0x280 and
// becomes 80 02 00 00. The cast to unsigned keeps the shift plain for negative values.
void PutInt(std::vector<uint8_t>& a_rBytes, size_t a_nOffset, int32_t a_nValue)
{
    for (int i = 0; i < 4; ++i)
        a_rBytes[a_nOffset + i] = static_cast<uint8_t>(static_cast<uint32_t>(a_nValue) >> (8 * i));
}

// A record whose set fields all differ from the defaults, so a test can tell a stored record from
// one that fell back. The driver byte and the volumes keep their default values.
QXSetting SampleSetting()
{
    QXSetting setting = GetDefaultSetting();
    setting.byScreenMode = 0;
    setting.nWidth = 1024;
    setting.nHeight = 768;
    setting.nColorBits = 32;
    setting.nSpeaker = 3;
    setting.nMipMap = 0;
    setting.nDynamic = 0;
    setting.nTexture = 2;
    setting.nChar = 1;
    setting.nPosSound = 0;
    return setting;
}

// With nothing stored, constructing the setup must write the defaults, bind their driver and
// publish the record through the globals. The expected bytes are built by hand rather than from
// GetDefaultSetting, so a change of layout or of a default shows up here.
TEST_F(Settings, FirstStartWritesTheDefaultsAndReadsThemBack)
{
    // The record as stored, byte by byte: full screen, the Direct3D driver, 640 x 480 x 16, two
    // speakers, mip-maps and dynamics on, high details, volumes 30, 70, 100, positional sound on.
    std::vector<uint8_t> expected(52, 0);
    expected[0] = 1;
    expected[1] = 0;
    const int32_t words[] = {640, 480, 16, 0, 1, 1, 0, 0, 30, 70, 100, 1};
    // Four single bytes come first, then twelve words: the last one starts at 4 + 4 * 11 = 48 and
    // ends the record at 52.
    for (size_t i = 0; i < std::size(words); ++i)
        PutInt(expected, 4 + 4 * i, words[i]);

    {
        QXDriverSetup setup(0);
        EXPECT_EQ(SettingBytes(*setup.m_pSetting), expected);
        EXPECT_EQ(setup.GetDriverResult(), ORVDRV_BOUND);
    }
    EXPECT_EQ(StoredValue(), expected);
    // Read after the setup has been destroyed: the global record must stay usable without it.
    ASSERT_NE(g_pSetting, nullptr);
    EXPECT_EQ(SettingBytes(*g_pSetting), expected);
    EXPECT_STREQ(g_szDriverPath, ".\\Drv\\OrvD3DDrv.dll");
    EXPECT_EQ(GetDisplayModeCount(), 5) << "the driver is bound and initialised";

    QXSetting readBack{};
    // No defaults are passed, so a result of 1 with these bytes can only come from the store.
    EXPECT_EQ(ReadRegistryValue(QX_SETTING_VALUE, &readBack, QX_SETTING_SIZE, nullptr), 1);
    EXPECT_EQ(SettingBytes(readBack), expected);
}

// The stored driver byte picks the library: 0 and 1 have their own, and the other values tried, 2
// and 255, both lead to the third path. That library cannot be loaded here, which leaves no
// display modes but still gives a usable setup object to ask for the result.
TEST_F(Settings, StoredRecordNamesItsDriver)
{
    struct Case {
        uint8_t byDriver;
        const char* szPath;
        int nResult;
        int nModes;
    };
    const Case cases[] = {
        {0, ".\\Drv\\OrvD3DDrv.dll", ORVDRV_BOUND, 5},
        {1, "Drv\\OrvGlDrv.dll", ORVDRV_BOUND, 2},
        {2, ".\\Drv\\Orv3dfxGl.dll", ORVDRV_NOT_LOADED, 0},
        {255, ".\\Drv\\Orv3dfxGl.dll", ORVDRV_NOT_LOADED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byDriver));
        QXSetting setting = SampleSetting();
        setting.byDriver = c.byDriver;
        StoreSetting(setting);
        QXDriverSetup setup(0);
        EXPECT_EQ(setup.m_pSetting->byDriver, c.byDriver) << "a stored record keeps its driver byte";
        // The member holds the raw driver byte and not a yes or no, so 255 is expected back as
        // 255.
        EXPECT_EQ(setup.m_bOpenGL, c.byDriver);
        EXPECT_STREQ(g_szDriverPath, c.szPath);
        EXPECT_EQ(setup.GetDriverResult(), c.nResult);
        EXPECT_EQ(GetDisplayModeCount(), c.nModes);
        EXPECT_EQ(StoredSetting()->byDriver, c.byDriver);
    }
}

TEST_F(Settings, LongerValueCountsAsMissing)
{
    // One byte more than the 52 of a record. The value is not cut to fit; it is treated as if
    // nothing were stored, and so it is overwritten.
    std::vector<uint8_t> longer(53, 0x11);
    StoreValue(longer.data(), longer.size());
    QXDriverSetup setup(0);
    EXPECT_EQ(SettingBytes(*setup.m_pSetting), SettingBytes(GetDefaultSetting()));
    EXPECT_EQ(StoredValue(), SettingBytes(GetDefaultSetting())) << "replaced by the defaults";
}

// Unlike a missing or too long value, one that fails to read must survive. The caller still gets 1
// and the defaults, so the return value does not tell that the stored record was passed over.
TEST_F(Settings, UnreadableValueIsNotOverwritten)
{
    const QXSetting sample = SampleSetting();
    StoreSetting(sample);
    // A value that exists but cannot be read (here a link that loops on itself).
    const std::string strValue = GetRegistryValuePath(QX_REGISTRY_KEY, QX_SETTING_VALUE);
    std::filesystem::remove(strValue);
    // Opening a link that points to itself fails with an error other than "not found", which is
    // what separates this case from a first start.
    std::filesystem::create_symlink(strValue, strValue);

    QXSetting setting{};
    const QXSetting defaults = GetDefaultSetting();
    EXPECT_EQ(ReadRegistryValue(QX_SETTING_VALUE, &setting, QX_SETTING_SIZE, &defaults), 1);
    EXPECT_EQ(SettingBytes(setting), SettingBytes(defaults)) << "the game runs on the defaults";
    // is_symlink looks at the link itself without following it, so the loop does not matter here.
    EXPECT_TRUE(std::filesystem::is_symlink(strValue)) << "what is stored is left alone";
}

// A short value is copied as far as it goes. The defaults do not fill the gap, even when they are
// passed in.
TEST_F(Settings, ShorterValueLeavesTheRest)
{
    const QXSetting sample = SampleSetting();
    StoreValue(&sample, 8);  // screen, driver, reserved and the width
    // The 0xAB filling marks bytes that were not written: 8 come from the store and the other 44
    // must still hold it.
    std::vector<uint8_t> buffer(52, 0xAB);
    const QXSetting defaults = GetDefaultSetting();
    EXPECT_EQ(ReadRegistryValue(QX_SETTING_VALUE, buffer.data(), 52, &defaults), 1);
    const std::vector<uint8_t> bytes = SettingBytes(sample);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 8, buffer.begin()));
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 8, buffer.end()), std::vector<uint8_t>(44, 0xAB));
    EXPECT_EQ(StoredValue()->size(), 8u) << "a value that was read is not rewritten";

    QXDriverSetup setup(0);
    EXPECT_EQ(setup.m_pSetting->nWidth, 1024);
    // Zero, not the default 480: the stored 8 bytes end after the width, and the rest of the
    // record keeps its initial zeros.
    EXPECT_EQ(setup.m_pSetting->nHeight, 0) << "the record starts zeroed";
}

// Free-run decides whether a missing key may be created. Without it, reading and writing both
// return 0 while the key is missing, even with defaults at hand, and both work once the key
// exists.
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
    // Stored while free-run is on, because this is the step that has to create the key.
    StoreSetting(SampleSetting());
    ClearFreeRun();
    EXPECT_EQ(ReadRegistryValue(QX_SETTING_VALUE, &setting, QX_SETTING_SIZE, &defaults), 1);
    EXPECT_EQ(setting.nWidth, 1024);
    EXPECT_EQ(WriteRegistryValue(QX_SETTING_VALUE, &defaults, QX_SETTING_SIZE), 1);
    // The width is back from 1024 to the default 640, so the write really reached the existing
    // key.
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
        {"speaker", SetSpeakerMode, GetSpeakerMode},   {"texture", SetTextureDetail, GetTextureDetail},
        {"dynamic", SetDynamicMode, GetDynamicMode},   {"char", SetCharDetail, GetCharDetail},
        {"mipmap", SetMipMapMode, GetMipMapMode},      {"possound", SetPosSoundMode, GetPosSoundMode},
    };
    // All six are set before the first is read, each to its own value from 100 to 105. Two options
    // that shared storage would show up, as would a setter that limits its range.
    for (size_t i = 0; i < std::size(accessors); ++i)
        accessors[i].pSet(static_cast<int32_t>(100 + i));
    for (size_t i = 0; i < std::size(accessors); ++i)
        EXPECT_EQ(accessors[i].pGet(), static_cast<int32_t>(100 + i)) << accessors[i].szName;
}

TEST_F(Settings, ApplyAlwaysStartsInFullScreen)
{
    StoreSetting(SampleSetting());  // screen byte 0: window
    // Cleared first, so that values left by another test cannot satisfy the checks below.
    g_CreateInfo = ORVCreateInfo{};
    QXDriverSetup setup(0);
    setup.Apply();
    // The record asks for a window with 0, but the create info gets 1. The size and colour depth
    // do come from the record.
    EXPECT_EQ(g_CreateInfo.m_nScreenMode, 1);
    EXPECT_EQ(g_CreateInfo.m_nWidth, 1024);
    EXPECT_EQ(g_CreateInfo.m_nHeight, 768);
    EXPECT_EQ(g_CreateInfo.m_nColorBits, 32);
    EXPECT_EQ(g_CreateInfo.m_nDepthBits, 32);
    EXPECT_EQ(GetSpeakerMode(), 3);
    EXPECT_EQ(GetMipMapMode(), 0);
    EXPECT_EQ(GetDynamicMode(), 0);
    EXPECT_EQ(GetTextureDetail(), 2);
    EXPECT_EQ(GetCharDetail(), 1);
    EXPECT_EQ(GetPosSoundMode(), 0);
    EXPECT_EQ(StoredSetting()->byScreenMode, 0) << "the record is not changed";
}

// Driver byte 2 names a library that is not there, so loading returns 0 and shows exactly one
// warning box. A record with a driver that binds then loads with no box.
TEST_F(Settings, LoadSettingsStopsWhenTheDriverIsMissing)
{
    QXSetting setting = SampleSetting();
    setting.byDriver = 2;
    StoreSetting(setting);
    EXPECT_EQ(LoadSettings(), 0);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].strCaption, "Kesta Runel - Warning");
    EXPECT_NE(RecordedBoxes()[0].strText.find("Renderer driver not found: "), std::string::npos)
        << RecordedBoxes()[0].strText;
    // The message gives the path of the library as looked up on this platform, with forward
    // slashes and a .so name, not the .dll path the driver byte selects.
    EXPECT_NE(RecordedBoxes()[0].strText.find("/Drv/libOrv3dfxGl.so"), std::string::npos) << RecordedBoxes()[0].strText;

    // The boxes pile up across calls; without this the check for none below would see the first
    // call's warning.
    RecordedBoxes().clear();
    StoreSetting(SampleSetting());
    EXPECT_EQ(LoadSettings(), 1);
    EXPECT_TRUE(RecordedBoxes().empty());
    EXPECT_EQ(g_CreateInfo.m_nWidth, 1024);
}

}  // namespace

// The setup dialog's logic, driven headless by the messages its window would send.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/System/QXDriverSetup.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVDriver.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Module.h"
#include "tests/QXAlpha/Kernel/System/settings/MissingDrivers.h"
#include "tests/QXAlpha/Kernel/System/settings/SettingsTestSupport.h"

namespace {

// A record that differs from the defaults everywhere the dialog shows it.
QXSetting WindowedSetting()
{
    QXSetting setting = GetDefaultSetting();
    setting.byScreenMode = 0;
    setting.byDriver = 0;
    setting.nWidth = 1024;
    setting.nHeight = 768;
    setting.nColorBits = 32;
    setting.nSpeaker = 2;
    setting.nMipMap = 0;
    setting.nDynamic = 0;
    setting.nTexture = 1;
    setting.nChar = 1;
    setting.nPosSound = 0;
    // Three different volumes, so that a mix-up between the fields shows in the byte comparisons.
    setting.nBgmVolume = 11;
    setting.nVoiceVolume = 22;
    setting.nEffectVolume = 33;
    return setting;
}

// Opens the dialog on a stored record and lets a test click its buttons and read back what it
// shows. The dialog holds the raw address of m_pSetup, so the setup object has to outlive it.
class SetupDialog : public SettingsFixture {
protected:
    void Open(const QXSetting& a_Setting)
    {
        // Stored before the setup object and the dialog are made, since what they show comes from
        // the registry record.
        StoreSetting(a_Setting);
        m_pSetup = std::make_unique<QXDriverSetup>(0);
        m_pDialog.reset(
            CreateDialogIndirectParam(&g_SetupDialog, SetupDlgProc, reinterpret_cast<intptr_t>(m_pSetup.get())));
        m_hList = GetDlgItem(m_pDialog.get(), IDC_MODELIST);
    }
    void TearDown() override
    {
        // The dialog goes first because it was given m_pSetup's address; the base then lets go of
        // the driver and the store.
        m_pDialog.reset();
        m_pSetup.reset();
        SettingsFixture::TearDown();
    }

    // The result is 1 for a click that was handled and 0 for one on a disabled button.
    intptr_t Click(int a_nID) { return SendDialogCommand(m_pDialog.get(), a_nID, BN_CLICKED); }
    // The ids of the marked buttons among these.
    std::vector<int> Marked(std::initializer_list<int> a_IDs)
    {
        std::vector<int> marked;
        for (int nID : a_IDs) {
            if (IsDlgButtonChecked(m_pDialog.get(), nID) == BST_CHECKED)
                marked.push_back(nID);
        }
        return marked;
    }
    // Joins each item's text with its item data, so "640x480x16 #3" is a listed mode that the
    // driver knows by index 3.
    std::vector<std::string> ListedModes()
    {
        std::vector<std::string> modes;
        for (int i = 0; i < ComboBox_GetCount(m_hList); ++i)
            modes.push_back(ComboBox_GetText(m_hList, i) + " #" + std::to_string(ComboBox_GetItemData(m_hList, i)));
        return modes;
    }
    std::string SelectedMode() { return ComboBox_GetText(m_hList, ComboBox_GetCurSel(m_hList)); }

    std::unique_ptr<QXDriverSetup> m_pSetup;
    DialogPtr m_pDialog;
    HCTL m_hList = nullptr;
};

// In ascending order. Marked() returns ids in the order it is given them, so the expected lists
// have to ascend too.
const std::initializer_list<int> kAllButtons = {201,  202,  203,  204,  1001, 1002, 1003, 1004, 1005, 1006,
                                                1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015};

TEST_F(SetupDialog, StartShowsTheRecord)
{
    Open(WindowedSetting());
    // The speaker, texture and char groups count up from their first button: nSpeaker 2 marks 1001
    // + 2 = 1003, and nTexture 1 marks 1010. The on/off groups put "on" first, so nMipMap 0 marks
    // 1006, nDynamic 0 marks 1008 and nPosSound 0 marks 1015.
    EXPECT_EQ(Marked(kAllButtons), (std::vector<int>{202, 204, 1003, 1006, 1008, 1010, 1013, 1015}));
    // 8-bit modes are not listed; each item keeps the driver's own index.
    EXPECT_EQ(ListedModes(), (std::vector<std::string>{"512x384x16 #1", "640x480x16 #3", "1024x768x32 #4"}));
    EXPECT_EQ(SelectedMode(), "1024x768x32");
    EXPECT_EQ(m_pSetup->m_bFullScreen, 0) << "OK stores the screen mode that is shown";
    // A result of 0 means that the dialog has not been ended yet.
    EXPECT_EQ(GetDialogResult(m_pDialog.get(), nullptr), 0);

    Open(GetDefaultSetting());
    EXPECT_EQ(Marked(kAllButtons), (std::vector<int>{201, 204, 1001, 1005, 1007, 1009, 1012, 1014}));
    EXPECT_EQ(SelectedMode(), "640x480x16") << "the record's mode, not the first listed";
}

TEST_F(SetupDialog, ClicksChangeTheChoices)
{
    Open(WindowedSetting());
    struct Case {
        int nID;
        std::initializer_list<int> group;
    };
    // The order matters: each click lands on a button that is not marked at that moment, so every
    // step has to move the mark. For example, the record marks 1003, then 1004 takes the mark,
    // then 1001 takes it from 1004.
    const Case cases[] = {
        {201, {201, 202}},
        {1004, {1001, 1002, 1003, 1004}},
        {1001, {1001, 1002, 1003, 1004}},
        {1005, {1005, 1006}},
        {1007, {1007, 1008}},
        {1011, {1009, 1010, 1011}},
        {1009, {1009, 1010, 1011}},
        {1012, {1012, 1013}},
        {1014, {1014, 1015}},
        {202, {201, 202}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        EXPECT_EQ(Click(c.nID), 1);
        EXPECT_EQ(Marked(c.group), std::vector<int>{c.nID});
    }
    // The fields hold the last click of each group: the speaker went 2, 3, 0 and the texture 1, 2,
    // 0.
    EXPECT_EQ(m_pSetup->m_nSpeaker, 0);
    EXPECT_EQ(m_pSetup->m_nMipMap, 1);
    EXPECT_EQ(m_pSetup->m_nDynamic, 1);
    EXPECT_EQ(m_pSetup->m_nTexture, 0);
    EXPECT_EQ(m_pSetup->m_nChar, 0);
    EXPECT_EQ(m_pSetup->m_nPosSound, 1);
    EXPECT_EQ(m_pSetup->m_bFullScreen, 0);
    EXPECT_EQ(m_pSetup->m_nScreenRadio, -1);
}

TEST_F(SetupDialog, DriverButtonsBindTheStartUpDrivers)
{
    Open(WindowedSetting());
    const std::string strD3D = MapModulePath(".\\Drv\\OrvD3DDrv.dll");

    EXPECT_EQ(Click(203), 1);
    EXPECT_STREQ(g_szDriverPath, "Drv\\OrvGlDrv.dll");
    EXPECT_EQ(m_pSetup->m_bOpenGL, 1);
    EXPECT_EQ(Marked({203, 204}), std::vector<int>{203});
    EXPECT_EQ(ListedModes(), (std::vector<std::string>{"640x480x32 #0", "1280x1024x32 #1"}));
    EXPECT_EQ(SelectedMode(), "640x480x32");
    // The driver bound before was terminated and released, not left loaded.
    EXPECT_EQ(dlopen(strD3D.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);

    EXPECT_EQ(Click(204), 1);
    EXPECT_STREQ(g_szDriverPath, ".\\Drv\\OrvD3DDrv.dll");
    EXPECT_EQ(m_pSetup->m_bOpenGL, 0);
    EXPECT_EQ(Marked({203, 204}), std::vector<int>{204});
    EXPECT_EQ(ListedModes().size(), 3u);
    // The record asks for 1024x768x32, which is in this list again, yet coming back to this driver
    // does not return to it.
    EXPECT_EQ(SelectedMode(), "640x480x16") << "the Direct3D button selects 640 x 480 x 16";
    EXPECT_EQ(dlopen(MapModulePath("Drv\\OrvGlDrv.dll").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(SetupDialog, OkStoresTheChoices)
{
    Open(WindowedSetting());
    // Cleared so that values left by an earlier start cannot satisfy the checks after OK.
    g_CreateInfo = ORVCreateInfo{};
    Click(203);  // OpenGL: 640x480x32 selected
    // Picks item 1 of the OpenGL list, 1280x1024x32, in place of the 640x480x32 that the driver
    // button selected.
    SendDialogCommand(m_pDialog.get(), IDC_MODELIST, CBN_SELCHANGE, 1);
    Click(1004);
    Click(1005);
    Click(1011);
    EXPECT_EQ(Click(IDOK), 1);

    intptr_t nResult = 0;
    ASSERT_EQ(GetDialogResult(m_pDialog.get(), &nResult), 1);
    EXPECT_EQ(nResult, IDOK);
    // Starts from the opened record and changes only what was clicked: 203 gives driver 1, 1004
    // gives speaker 3, 1005 gives mip map 1 and 1011 gives texture 2. Whatever else differs in the
    // stored bytes is an error.
    QXSetting expected = WindowedSetting();
    expected.byDriver = 1;
    expected.nWidth = 1280;
    expected.nHeight = 1024;
    expected.nColorBits = 32;
    expected.nSpeaker = 3;
    expected.nMipMap = 1;
    expected.nTexture = 2;
    const auto stored = StoredSetting();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(SettingBytes(*stored), SettingBytes(expected)) << "the volumes stay as read";
    ASSERT_NE(g_pSetting, nullptr);
    EXPECT_EQ(SettingBytes(*g_pSetting), SettingBytes(expected));
    EXPECT_EQ(g_CreateInfo.m_nScreenMode, 0) << "the window that was shown";
    EXPECT_EQ(g_CreateInfo.m_nWidth, 1280);
    EXPECT_EQ(g_CreateInfo.m_nDepthBits, 32);
    EXPECT_EQ(GetSpeakerMode(), 3);
    EXPECT_EQ(GetTextureDetail(), 2);
    EXPECT_EQ(GetMipMapMode(), 1);

    // The next start still runs in full screen.
    QXDriverSetup next(0);
    // Apply puts full screen into the create info only; the record it read keeps the windowed
    // choice, as the last check shows.
    next.Apply();
    EXPECT_EQ(g_CreateInfo.m_nScreenMode, 1);
    EXPECT_EQ(next.m_pSetting->byScreenMode, 0);
}

// A driver whose library is not installed is shown but cannot be chosen; a record that names it
// shows the driver in use instead, which OK then stores.
TEST_F(SetupDialog, DriverButtonOfAMissingLibraryIsDisabled)
{
    QXSetting setting = WindowedSetting();
    setting.byDriver = QX_DRIVER_OPENGL;
    {
        // The comparison case: with both libraries there, the same record enables both buttons and
        // marks OpenGL. What differs below therefore comes from the absent library.
        Open(setting);
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(m_pDialog.get(), 203)), 1) << "both installed";
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(m_pDialog.get(), 204)), 1);
        EXPECT_EQ(Marked({203, 204}), std::vector<int>{203});
    }
    const MissingDrivers missing({"Drv\\OrvGlDrv.dll"});
    Open(setting);
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(m_pDialog.get(), 203)), 0) << "OpenGL's library is absent";
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(m_pDialog.get(), 204)), 1);
    EXPECT_EQ(Marked({203, 204}), std::vector<int>{204}) << "the driver in use";
    EXPECT_EQ(ListedModes().size(), 3u) << "the Direct3D driver's modes";
    // A disabled button sends nothing, so nothing changes.
    EXPECT_EQ(Click(203), 0);
    EXPECT_STREQ(g_szDriverPath, ".\\Drv\\OrvD3DDrv.dll");
    EXPECT_EQ(Marked({203, 204}), std::vector<int>{204});
    EXPECT_EQ(m_pSetup->m_bOpenGL, QX_DRIVER_D3D);
    EXPECT_EQ(Click(IDOK), 1);
    EXPECT_EQ(StoredSetting()->byDriver, QX_DRIVER_D3D) << "OK stores a driver that starts";
}

TEST_F(SetupDialog, OkWithoutModesKeepsTheRecordsMode)
{
    QXSetting setting = WindowedSetting();
    setting.byDriver = 2;  // no driver installed at all: no modes
    const MissingDrivers missing({".\\Drv\\OrvD3DDrv.dll", "Drv\\OrvGlDrv.dll"});
    Open(setting);
    EXPECT_EQ(ComboBox_GetCount(m_hList), 0);
    Click(201);
    Click(IDOK);
    // With an empty list OK has no mode to take, so 1024x768x32 and even driver 2 must come
    // through unchanged. Only the click on 201 shows in the record.
    QXSetting expected = setting;
    expected.byScreenMode = 1;
    EXPECT_EQ(StoredValue(), SettingBytes(expected));
}

TEST_F(SetupDialog, CancelStoresNothing)
{
    Open(WindowedSetting());
    const auto before = StoredValue();
    // Changes the screen mode, the speaker and the bound driver, so that Cancel has something of
    // each kind to leave unstored.
    Click(201);
    Click(1001);
    Click(203);
    EXPECT_EQ(Click(IDCANCEL), 1);
    intptr_t nResult = 0;
    ASSERT_EQ(GetDialogResult(m_pDialog.get(), &nResult), 1);
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(StoredValue(), before);
    // The running record is untouched as well: it still says windowed although 201 was clicked.
    EXPECT_EQ(g_pSetting->byScreenMode, 0);
}

TEST_F(SetupDialog, CommandResults)
{
    Open(WindowedSetting());
    HDLG hDlg = m_pDialog.get();
    // The raw message carries only the control id and the notification code, so the selection has
    // to be set beforehand.
    ComboBox_SetCurSel(m_hList, 1);
    EXPECT_EQ(SendDialogMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_MODELIST, CBN_SELCHANGE), 0), 1);
    EXPECT_EQ(SelectedMode(), "640x480x16");
    EXPECT_EQ(SendDialogMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_MODELIST, 3), 0), 0) << "other notifications";
    EXPECT_EQ(SendDialogMessage(hDlg, WM_COMMAND, MAKEWPARAM(999, BN_CLICKED), 0), 1) << "any click";
    EXPECT_EQ(SendDialogMessage(hDlg, 0x0200, 0, 0), 0) << "other messages";
    EXPECT_EQ(GetDialogResult(hDlg, nullptr), 0);
}

// A value outside its choice ends the game with the level-1 box. A stored record never brings one
// (it is taken as the default when read), so the values are put into the dialog's state.
TEST_F(SetupDialog, RefreshRejectsUnknownValues)
{
    struct Case {
        int32_t QXDriverSetup::*pMember;
        int32_t nValue;
        const char* szText;
    };
    // The values lie outside what the buttons offer, mostly by one step: speakers run from 0 to 3,
    // so 4 is tried; texture details run from 0 to 2, so -1 is.
    const Case cases[] = {
        {&QXDriverSetup::m_nSpeaker, 4, "Unknown Speaker Mode!"},
        {&QXDriverSetup::m_nMipMap, 2, "Unknown MipMap Mode!"},
        {&QXDriverSetup::m_nTexture, -1, "Unknown Texture Detail Mode!"},
        {&QXDriverSetup::m_nChar, 2, "Unknown Char Detail Mode!"},
        {&QXDriverSetup::m_nDynamic, -1, "Unknown Dynamic Mode!"},
        {&QXDriverSetup::m_nPosSound, 7, "Unknown Pos Sound Mode!"},
    };
    Open(GetDefaultSetting());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szText);
        // The block runs in a child process, so the bad value never reaches this process's
        // m_pSetup and the next case starts from the defaults again. The pattern is matched
        // against standard error, where the fixture's recorder also writes the box text.
        EXPECT_EXIT(
            {
                m_pSetup.get()->*c.pMember = c.nValue;
                m_pSetup->Refresh();
            },
            ::testing::ExitedWithCode(1),
            std::string("Kesta Runel - Critical: [^\n]*\\( Error Level 1 \\)\n\n") + c.szText + "\n");
    }
}

// A stored record the game cannot use opens the dialog on the defaults of what it cannot use, and
// OK stores a record the game can use.
TEST_F(SetupDialog, UnusableRecordShowsAndStoresTheDefaults)
{
    // Breaks some fields and leaves others usable, to show that the record is repaired piece by
    // piece and not dropped whole.
    QXSetting setting = WindowedSetting();
    setting.nWidth = 0;
    setting.nHeight = 0;
    setting.nSpeaker = 4;
    setting.nTexture = -1;
    setting.nPosSound = 7;
    setting.nVoiceVolume = 101;
    Open(setting);
    // Buttons 202, 1006, 1008 and 1013 still show the record's own values. Speaker 4 falls back to
    // 1001, texture -1 to 1009 and positional sound 7 to 1014.
    EXPECT_EQ(Marked(kAllButtons), (std::vector<int>{202, 204, 1001, 1006, 1008, 1009, 1013, 1014}));
    EXPECT_EQ(SelectedMode(), "640x480x16");
    EXPECT_EQ(StoredValue(), SettingBytes(setting)) << "nothing written before OK";

    EXPECT_EQ(Click(IDOK), 1);
    QXSetting expected = WindowedSetting();
    expected.nWidth = 640;
    expected.nHeight = 480;
    // Size and colour depth are replaced together: the 32 bits were usable alone, but the mode
    // with size 0 x 0 gives way to 640x480x16 as a whole.
    expected.nColorBits = 16;
    expected.nSpeaker = 0;
    expected.nTexture = 0;
    expected.nPosSound = 1;
    // Volume 101 becomes the default 70 and is not clamped to 100; the other two volumes stay at
    // 11 and 33.
    expected.nVoiceVolume = 70;
    EXPECT_EQ(StoredValue(), SettingBytes(expected));
}

TEST_F(SetupDialog, ShowDialogWithoutDisplayFails)
{
    // Both variables go, since either one could name a display to open the window on. ShowDialog
    // then has to report -1 to its caller, which differs from both IDOK and IDCANCEL.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    StoreSetting(WindowedSetting());
    QXDriverSetup setup(0);
    EXPECT_EQ(setup.ShowDialog(), -1);
}

}  // namespace

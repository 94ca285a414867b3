/*
 * Runs each settings test against its own temporary store and records message boxes instead of
 * showing them. SetUp points XDG_CONFIG_HOME at a new directory before the test begins, and
 * TearDown undoes it. StoreValue goes through the registry calls, while StoredValue reads the
 * value's file directly, so a test can check what was really written. The boxes gather in
 * g_ShownBoxes, shared by all tests and emptied at each SetUp.
 */
#include "tests/QXAlpha/Kernel/settings/SettingsTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "QXAlpha/Kernel/QXJobManager.h"
#include "orvel/ORVDriver.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Registry.h"

std::vector<ShownBox> g_ShownBoxes;

namespace {
int RecordBox(const char* a_szCaption, const char* a_szText, uint32_t /*a_uType*/)
{
    g_ShownBoxes.push_back({a_szCaption, a_szText});
    std::fprintf(stderr, "%s: %s\n", a_szCaption, a_szText);
    return IDOK;
}
}  // namespace

void SettingsFixture::SetUp()
{
    m_pStore = std::make_unique<TempDir>();
    m_strStore = m_pStore->Path().string();
    setenv("XDG_CONFIG_HOME", m_strStore.c_str(), 1);
    g_ShownBoxes.clear();
    SetMessageBoxSink(&RecordBox);
    SetFreeRun();
}

void SettingsFixture::TearDown()
{
    // The driver and the setting go first, while the recorder and the directory still stand.
    TerminateOrvel();
    ReleaseOrvelDriver();
    g_pSetting.reset();
    SetMessageBoxSink(nullptr);
    SetFreeRun();
    unsetenv("XDG_CONFIG_HOME");
    m_pStore.reset();
}

// An empty file gives an empty vector; nullopt means it could not be opened.
std::optional<std::vector<uint8_t>> SettingsFixture::StoredValue(const char* a_szName)
{
    std::ifstream file(GetRegistryValuePath(QX_REGISTRY_KEY, a_szName), std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void SettingsFixture::StoreValue(const void* a_pData, size_t a_nSize, const char* a_szName)
{
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyEx(QX_REGISTRY_KEY, &hKey), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(hKey, a_szName, REG_BINARY, a_pData, static_cast<uint32_t>(a_nSize)), ERROR_SUCCESS);
    RegCloseKey(hKey);
}

std::optional<QXSetting> SettingsFixture::StoredSetting()
{
    const auto value = StoredValue();
    // Any other size is refused, since the copy below takes exactly sizeof(QXSetting) bytes.
    if (!value || value->size() != sizeof(QXSetting))
        return std::nullopt;
    QXSetting setting;
    std::memcpy(&setting, value->data(), sizeof setting);
    return setting;
}

/*
 * Points XDG_CONFIG_HOME at a temporary folder for the length of a test. StoreValue writes through
 * the registry calls, while StoredValue reads the file named by GetRegistryValuePath, so a check
 * does not depend on the registry's own reading code.
 */
#include "tests/support/RegistryStoreTest.h"

#include "platform/win32/Win32Registry.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

void RegistryStoreTest::SetUp()
{
    m_pStore = std::make_unique<TempDir>();
    m_strStore = m_pStore->Path().string();
    setenv("XDG_CONFIG_HOME", m_strStore.c_str(), 1);
}

void RegistryStoreTest::TearDown()
{
    unsetenv("XDG_CONFIG_HOME");
    m_pStore.reset();
}

std::optional<std::vector<uint8_t>> RegistryStoreTest::StoredValue(const char* a_szKey, const char* a_szName)
{
    std::ifstream file(GetRegistryValuePath(a_szKey, a_szName), std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void RegistryStoreTest::StoreValue(const char* a_szKey, const char* a_szName, const void* a_pData, size_t a_nSize)
{
    HKEY hKey = nullptr;
    // A failed ASSERT returns from StoreValue only; the calling test carries on.
    ASSERT_EQ(RegCreateKeyEx(a_szKey, &hKey), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(hKey, a_szName, REG_BINARY, a_pData, static_cast<uint32_t>(a_nSize)), ERROR_SUCCESS);
    RegCloseKey(hKey);
}

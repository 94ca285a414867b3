// A registry store of the test's own: XDG_CONFIG_HOME names a fresh temporary folder while the test
// runs, so no test reads or writes the store of whoever runs it.
#pragma once

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // The stored bytes of a value; nothing when the value is missing.
    static std::optional<std::vector<uint8_t>> StoredValue(const char* a_szKey, const char* a_szName);
    static void StoreValue(const char* a_szKey, const char* a_szName, const void* a_pData, size_t a_nSize);

protected:
    std::unique_ptr<TempDir> m_pStore;  // the temporary XDG_CONFIG_HOME
    std::string m_strStore;             // its path
};

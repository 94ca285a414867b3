// Shared by the settings tests: a registry store in a temporary folder, the message boxes shown,
// and the stored settings record.
#pragma once

#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RegistryStoreTest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "QXAlpha/Kernel/System/QXSetting.h"

// The bytes of a record, as stored.
inline std::vector<uint8_t> SettingBytes(const QXSetting& a_Setting)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&a_Setting);
    return std::vector<uint8_t>(p, p + sizeof a_Setting);
}

// Boxes shown while a SettingsFixture runs are in RecordedBoxes(); each is also written to standard
// error, so that a death test sees the text of the box that ended the process.
class SettingsFixture : public RegistryStoreTest {
protected:
    void SetUp() override;
    // Lets go of the driver, the running record and the store.
    void TearDown() override;

public:
    // The stored bytes of a value of the game's key; nothing when the value is missing.
    static std::optional<std::vector<uint8_t>> StoredValue(const char* a_szName = QX_SETTING_VALUE)
    {
        return RegistryStoreTest::StoredValue(QX_REGISTRY_KEY, a_szName);
    }
    static void StoreValue(const void* a_pData, size_t a_nSize, const char* a_szName = QX_SETTING_VALUE)
    {
        RegistryStoreTest::StoreValue(QX_REGISTRY_KEY, a_szName, a_pData, a_nSize);
    }
    static std::optional<QXSetting> StoredSetting();
    static void StoreSetting(const QXSetting& a_Setting) { StoreValue(&a_Setting, sizeof a_Setting); }

private:
    std::unique_ptr<MessageBoxRecorder> m_pBoxes;
};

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

// What stands at the path of the record's file instead of a record.
enum class RecordFile {
    Missing,
    EmptyFolder,
    FolderWithAFile,   // a folder with a file in it
    LoopingLink,       // a link to itself: there, but never readable
    NoReadPermission,  // a record of the sample's bytes that its owner may not read
};
const char* RecordFileName(RecordFile a_File);

// While it lives, this thread is refused what file permissions refuse, root too (root passes
// them by its capabilities CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH, which it gives up here).
class PermissionsHold {
public:
    PermissionsHold();
    ~PermissionsHold();
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

private:
    uint32_t m_nSavedEffective = 0;
    bool m_bDropped = false;
};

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
    // Puts that at the record's path (a_Sample's bytes for a file that cannot be read).
    static void PutRecordFile(RecordFile a_File, const QXSetting& a_Sample);

private:
    std::unique_ptr<MessageBoxRecorder> m_pBoxes;
};

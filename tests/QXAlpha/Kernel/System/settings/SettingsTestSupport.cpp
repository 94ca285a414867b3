/*
 * Gives the settings tests a known game state and puts a settings record, or something that blocks
 * one, at the registry value's file path. SettingsFixture sets up and clears the shared globals
 * around each test, while PutRecordFile builds each obstacle from a freshly stored record. The
 * case without read permission also needs a live PermissionsHold when the tests run as root,
 * because root's capabilities pass over file modes.
 */
#include "tests/QXAlpha/Kernel/System/settings/SettingsTestSupport.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "orvel/Renderer/ORVDriver.h"
#include "platform/win32/Win32Registry.h"

namespace {

constexpr uint32_t kPermissionCaps = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool GetCaps(__user_cap_data_struct (&a_Data)[2])
{
    // Version 3 spreads the capability bits over two data structs, hence the array of two; pid 0
    // means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, a_Data) == 0;
}

bool SetCaps(__user_cap_data_struct (&a_Data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, a_Data) == 0;
}

}  // namespace

const char* RecordFileName(RecordFile a_File)
{
    switch (a_File) {
    case RecordFile::Missing:
        return "missing";
    case RecordFile::EmptyFolder:
        return "an empty folder";
    case RecordFile::FolderWithAFile:
        return "a folder with a file in it";
    case RecordFile::LoopingLink:
        return "a link to itself";
    case RecordFile::NoReadPermission:
        return "no read permission";
    }
    return "?";
}

PermissionsHold::PermissionsHold()
{
    __user_cap_data_struct data[2]{};
    if (!GetCaps(data))
        return;
    m_nSavedEffective = data[0].effective;
    // Only the effective set loses the bits. The permitted set keeps them, which is what lets the
    // destructor raise them again.
    data[0].effective &= ~kPermissionCaps;
    m_bDropped = SetCaps(data);
}

PermissionsHold::~PermissionsHold()
{
    __user_cap_data_struct data[2]{};
    if (m_bDropped && GetCaps(data)) {
        data[0].effective = m_nSavedEffective;
        SetCaps(data);
    }
}

void SettingsFixture::SetUp()
{
    RegistryStoreTest::SetUp();
    m_pBoxes = std::make_unique<MessageBoxRecorder>(IDOK, true);
    SetFreeRun();
}

void SettingsFixture::TearDown()
{
    // The driver is terminated before it is released, and the base fixture goes last because SetUp
    // started it first.
    TerminateOrvel();
    ReleaseOrvelDriver();
    g_pSetting.reset();
    m_pBoxes.reset();
    SetFreeRun();
    RegistryStoreTest::TearDown();
}

std::optional<QXSetting> SettingsFixture::StoredSetting()
{
    const auto value = StoredValue();
    // A value of another size is no record, and copying from a shorter one would read past its
    // end.
    if (!value || value->size() != sizeof(QXSetting))
        return std::nullopt;
    QXSetting setting;
    std::memcpy(&setting, value->data(), sizeof setting);
    return setting;
}

void SettingsFixture::PutRecordFile(RecordFile a_File, const QXSetting& a_Sample)
{
    namespace fs = std::filesystem;
    const std::string strPath = GetRegistryValuePath(QX_REGISTRY_KEY, QX_SETTING_VALUE);
    // Stored for every case, so the removals below have a file to remove and NoReadPermission
    // keeps the sample's bytes.
    StoreSetting(a_Sample);
    switch (a_File) {
    case RecordFile::Missing:
        fs::remove(strPath);
        break;
    case RecordFile::EmptyFolder:
        fs::remove(strPath);
        fs::create_directory(strPath);
        break;
    case RecordFile::FolderWithAFile:
        fs::remove(strPath);
        fs::create_directory(strPath);
        std::ofstream(strPath + "/inside", std::ios::binary)
            .write(reinterpret_cast<const char*>(&a_Sample), sizeof a_Sample);
        break;
    case RecordFile::LoopingLink:
        fs::remove(strPath);
        fs::create_symlink(strPath, strPath);
        break;
    case RecordFile::NoReadPermission:
        // Replaces the whole mode, leaving 0200: the owner may write but not read.
        fs::permissions(strPath, fs::perms::owner_write);
        break;
    }
}

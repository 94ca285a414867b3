// The window layer's registry store: keys are folders, values files with their exact bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32/Win32Registry.h"
#include "tests/support/FifoGuard.h"
#include "tests/support/RegistryStoreTest.h"

namespace {

namespace fs = std::filesystem;
using Registry = RegistryStoreTest;

// Each backslash in the key becomes a folder boundary in the store, so this key is three folders
// deep.
constexpr const char* kKey = "SOFTWARE\\Plovane\\KestaRunel";

// Closes its handle when the scope ends, which also covers an ASSERT that returns early from the
// test. A handle still null, as after a failed open, is left alone.
struct Key {
    HKEY h = nullptr;
    ~Key()
    {
        if (h != nullptr)
            RegCloseKey(h);
    }
};

TEST_F(Registry, StoreLivesUnderTheConfigFolder)
{
    // The folder name comes back with its closing slash, so a key's path can be appended to it
    // directly.
    EXPECT_EQ(GetRegistryStoreDirectory(), m_strStore + "/KestaRunel/");
    EXPECT_EQ(GetRegistryValuePath(kKey, "QXSetting"),
              m_strStore + "/KestaRunel/SOFTWARE/Plovane/KestaRunel/QXSetting");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules say.
    const char* szHome = std::getenv("HOME");
    // Copied before setenv runs, since changing the environment may invalidate the pointer that
    // getenv returned.
    const std::string strHome = szHome != nullptr ? szHome : "";
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", "/home/player", 1);
    // The changed variables show in the very next call, so the folder is worked out from the
    // environment each time and not kept from the first call.
    EXPECT_EQ(GetRegistryStoreDirectory(), "/home/player/.config/KestaRunel/");
    setenv("HOME", strHome.c_str(), 1);
}

TEST_F(Registry, OpenFindsOnlyCreatedKeys)
{
    Key key;
    // This open has to come before the create: it shows that a missing key is reported, leaves the
    // handle null and makes no folder on the way.
    EXPECT_EQ(RegOpenKeyEx(kKey, &key.h), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key.h, nullptr);
    EXPECT_FALSE(fs::exists(m_strStore + "/KestaRunel")) << "opening creates nothing";
    ASSERT_EQ(RegCreateKeyEx(kKey, &key.h), ERROR_SUCCESS);
    EXPECT_TRUE(fs::is_directory(m_strStore + "/KestaRunel/SOFTWARE/Plovane/KestaRunel"));
    // A second handle on the same key, opened while the first is still open; each is closed by its
    // own Key.
    Key again;
    EXPECT_EQ(RegOpenKeyEx(kKey, &again.h), ERROR_SUCCESS);
}

TEST_F(Registry, ValuesKeepTheirBytesExactly)
{
    Key key;
    ASSERT_EQ(RegCreateKeyEx(kKey, &key.h), ERROR_SUCCESS);
    // The zeros would cut short a value handled as a C string, and 0x0A and 0x0D would change
    // under newline translation.
    const std::array<uint8_t, 6> bytes = {0x00, 0xFF, 0x0A, 0x0D, 0x00, 0x80};
    ASSERT_EQ(RegSetValueEx(key.h, "Blob", REG_BINARY, bytes.data(), bytes.size()), ERROR_SUCCESS);
    // Two bytes longer than the value and filled with a marker, so a write past the sixth byte
    // shows in buffer[6] or buffer[7].
    std::array<uint8_t, 8> buffer;
    buffer.fill(0xEE);
    // The size goes both ways: in as the buffer's room, 8, and out as the value's length, 6.
    uint32_t nSize = buffer.size();
    uint32_t nType = 0;
    ASSERT_EQ(RegQueryValueEx(key.h, "Blob", &nType, buffer.data(), &nSize), ERROR_SUCCESS);
    EXPECT_EQ(nSize, 6u);
    EXPECT_EQ(nType, REG_BINARY);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), buffer.begin()));
    EXPECT_EQ(buffer[6], 0xEE) << "a shorter value leaves the rest of the buffer";
    EXPECT_EQ(buffer[7], 0xEE);
    EXPECT_EQ(StoredValue(kKey, "Blob"), std::vector<uint8_t>(bytes.begin(), bytes.end()));

    // Rewritten shorter: the file holds the new bytes only, and no temporary file stays behind.
    ASSERT_EQ(RegSetValueEx(key.h, "Blob", REG_BINARY, bytes.data(), 2), ERROR_SUCCESS);
    EXPECT_EQ(StoredValue(kKey, "Blob"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2));
    // Counts whatever lies in the key's folder. The value's own file makes 1, so a leftover
    // temporary file would make it 2.
    int nFiles = 0;
    for ([[maybe_unused]] const auto& entry :
         fs::directory_iterator(m_strStore + "/KestaRunel/SOFTWARE/Plovane/KestaRunel"))
        ++nFiles;
    EXPECT_EQ(nFiles, 1);
}

// Names of the files and folders directly in a_strFolder. They are sorted because
// directory_iterator gives no fixed order and the tests compare whole lists.
std::vector<std::string> KeyFolderEntries(const std::string& a_strFolder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(a_strFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A rewrite replaces the value's file whole: a reader that opened it before still reads the old
// bytes. A write that cannot be made returns its error and leaves no temporary file behind.
TEST_F(Registry, RewriteReplacesTheFileAndAFailedWriteLeavesNothing)
{
    Key key;
    ASSERT_EQ(RegCreateKeyEx(kKey, &key.h), ERROR_SUCCESS);
    const std::array<uint8_t, 4> oldBytes = {1, 2, 3, 4};
    const std::array<uint8_t, 2> newBytes = {9, 8};
    ASSERT_EQ(RegSetValueEx(key.h, "Blob", REG_BINARY, oldBytes.data(), oldBytes.size()), ERROR_SUCCESS);
    // Opened before the rewrite but read only after it. Bytes 1 2 3 4 mean that a new file took
    // the old one's place; a file overwritten in place would give 9 8.
    std::ifstream reader(GetRegistryValuePath(kKey, "Blob"), std::ios::binary);
    ASSERT_TRUE(reader.is_open());
    ASSERT_EQ(RegSetValueEx(key.h, "Blob", REG_BINARY, newBytes.data(), newBytes.size()), ERROR_SUCCESS);
    const std::vector<uint8_t> read{std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()};
    EXPECT_EQ(read, std::vector<uint8_t>(oldBytes.begin(), oldBytes.end())) << "the opened file is not rewritten";
    EXPECT_EQ(StoredValue(kKey, "Blob"), std::vector<uint8_t>(newBytes.begin(), newBytes.end()));

    // The value's path is a folder that is not empty: the new file cannot take its place.
    const std::string strFolder = m_strStore + "/KestaRunel/SOFTWARE/Plovane/KestaRunel";
    // The inner folder is what makes the write fail, because a file cannot be renamed over a
    // folder that has something in it.
    fs::create_directories(GetRegistryValuePath(kKey, "Taken") + "/inside");
    EXPECT_EQ(RegSetValueEx(key.h, "Taken", REG_BINARY, newBytes.data(), newBytes.size()), ERROR_ACCESS_DENIED);
    EXPECT_EQ(KeyFolderEntries(strFolder), (std::vector<std::string>{"Blob", "Taken"})) << "no temporary file";
    EXPECT_TRUE(fs::is_directory(GetRegistryValuePath(kKey, "Taken") + "/inside"));

    // An empty folder holds nothing and gives way to the value.
    fs::create_directories(GetRegistryValuePath(kKey, "Empty"));
    EXPECT_EQ(RegSetValueEx(key.h, "Empty", REG_BINARY, newBytes.data(), newBytes.size()), ERROR_SUCCESS);
    EXPECT_EQ(StoredValue(kKey, "Empty"), std::vector<uint8_t>(newBytes.begin(), newBytes.end()));
    EXPECT_EQ(KeyFolderEntries(strFolder), (std::vector<std::string>{"Blob", "Empty", "Taken"}));
}

TEST_F(Registry, LongerValueIsNotCopied)
{
    Key key;
    ASSERT_EQ(RegCreateKeyEx(kKey, &key.h), ERROR_SUCCESS);
    const std::array<uint8_t, 5> bytes = {1, 2, 3, 4, 5};
    ASSERT_EQ(RegSetValueEx(key.h, "Blob", REG_BINARY, bytes.data(), bytes.size()), ERROR_SUCCESS);
    // One byte too short for the stored value, with contents that differ from it, so even a
    // partial copy would show.
    std::array<uint8_t, 4> buffer = {9, 9, 9, 9};
    uint32_t nSize = buffer.size();
    EXPECT_EQ(RegQueryValueEx(key.h, "Blob", nullptr, buffer.data(), &nSize), ERROR_MORE_DATA);
    // The size now tells the room needed, 5, though nothing was copied, so a caller can allocate
    // that much and ask again.
    EXPECT_EQ(nSize, 5u);
    EXPECT_EQ(buffer, (std::array<uint8_t, 4>{9, 9, 9, 9}));
    // The failed query left 5 here, so the true size of the buffer has to be set again before the
    // next call.
    nSize = buffer.size();
    EXPECT_EQ(RegQueryValueEx(key.h, "Missing", nullptr, buffer.data(), &nSize), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, NamesCannotLeaveTheStore)
{
    const std::string strRoot = m_strStore + "/KestaRunel/";
    // Parent steps at the start and in the middle, a leading dot, a lone dot, a leading slash and
    // a colon. Such names are accepted and escaped, not refused, so both calls below must succeed.
    for (const char* szKey : {"..\\..\\..\\etc", "a\\..\\b", ".hidden\\.", "/abs\\x:y"}) {
        SCOPED_TRACE(szKey);
        Key key;
        ASSERT_EQ(RegCreateKeyEx(szKey, &key.h), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueEx(key.h, "../v/..", REG_BINARY, "x", 1), ERROR_SUCCESS);
        // Resolves any parent step or link left in the path, so a name that escaped the store
        // would show its real place in the prefix check.
        const fs::path file = fs::weakly_canonical(GetRegistryValuePath(szKey, "../v/.."));
        EXPECT_TRUE(fs::is_regular_file(file));
        // rfind from position 0 tests for a prefix. The slash at its end keeps a sibling folder
        // whose name merely begins the same way from passing.
        EXPECT_EQ(file.string().rfind(fs::weakly_canonical(m_strStore + "/KestaRunel").string() + "/", 0), 0u) << file;
    }
    // The key part made of two dots has both escaped, as %2E%2E. In the value name the first dot
    // and the slash are escaped, which is enough to leave one plain file name.
    EXPECT_EQ(GetRegistryValuePath("a\\..\\b", "../v"), strRoot + "a/%2E%2E/b/%2E.%2Fv");
}

TEST_F(Registry, ValueThatIsNoFileIsNotThere)
{
    Key key;
    ASSERT_EQ(RegCreateKeyEx(kKey, &key.h), ERROR_SUCCESS);
    std::array<uint8_t, 4> buffer = {9, 9, 9, 9};
    uint32_t nSize = buffer.size();
    {
        // A FIFO would block a plain open until something writes to it.
        FifoGuard fifo(GetRegistryValuePath(kKey, "Fifo"));
        EXPECT_EQ(RegQueryValueEx(key.h, "Fifo", nullptr, buffer.data(), &nSize), ERROR_FILE_NOT_FOUND);
        EXPECT_FALSE(fifo.Unblocked());
    }
    // A folder standing where the value's file would be reads as a missing value, not as an access
    // error.
    fs::create_directories(GetRegistryValuePath(kKey, "Folder"));
    EXPECT_EQ(RegQueryValueEx(key.h, "Folder", nullptr, buffer.data(), &nSize), ERROR_FILE_NOT_FOUND);
    // Neither failed query may have touched the buffer.
    EXPECT_EQ(buffer, (std::array<uint8_t, 4>{9, 9, 9, 9}));
}

}  // namespace

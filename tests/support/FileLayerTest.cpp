/*
 * Makes repeatable byte fixtures, reads files back from disk or through the file layer's handles,
 * and starts and stops that layer around each test.
 */
#include "tests/support/FileLayerTest.h"

#include "platform/pivrel/Exception.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

// The i >> 8 term keeps 256-byte blocks from repeating: with seed 1, byte 0 is 31 and byte 256 is
// 32.
std::vector<std::uint8_t> TestBytes(size_t a_nSize, unsigned int a_nSeed)
{
    std::vector<std::uint8_t> bytes(a_nSize);
    for (size_t i = 0; i < a_nSize; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + a_nSeed * 31 + (i >> 8));
    return bytes;
}

std::vector<std::uint8_t> TextBytes(const std::string& a_strText)
{
    return std::vector<std::uint8_t>(a_strText.begin(), a_strText.end());
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& a_Path)
{
    std::ifstream in(a_Path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> ReadAll(CFILE* a_pFile)
{
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    // A short read does not end the loop; only a count of 0 does.
    for (std::uint32_t nRead; (nRead = Cfread(chunk, 1, sizeof(chunk), a_pFile)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + nRead);
    return bytes;
}

std::vector<std::string> SystemErrorMessages(const std::function<void()>& a_Call)
{
    try {
        a_Call();
    } catch (const SystemError& error) {
        return error.GetMessages();
    }
    // Reached only when a_Call returns normally; an exception of another type passes on to the
    // caller.
    ADD_FAILURE() << "no SystemError thrown";
    return {};
}

void FileLayerTest::SetUp()
{
    std::filesystem::create_directories(Work());
    std::filesystem::create_directories(CD());
    ASSERT_EQ(ORVInitFile(CD().c_str(), Work().c_str(), nullptr, nullptr), 1);
}

// gtest calls this before it destroys the fixture, so the layer is shut down while m_Temp still
// exists.
void FileLayerTest::TearDown()
{
    ORVOffFile();
    ORVSetRoots("", "");
}

void FileLayerTest::WriteLoose(const std::filesystem::path& a_Root, const std::string& a_strName,
                               const std::vector<std::uint8_t>& a_Bytes)
{
    datagen::WriteFileBytes(a_Root / a_strName, a_Bytes);
}

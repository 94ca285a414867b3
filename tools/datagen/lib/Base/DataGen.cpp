/*
 * Builds the paths of numbered data files and the headers that several formats share; the bytes
 * themselves reach the disk through WriteFileBytes, which also creates the folders.
 */
#include "tools/datagen/lib/Base/DataGen.h"

#include "tools/datagen/lib/Base/ByteWriter.h"
#include "tools/datagen/lib/Base/PackWriter.h"

#include <cstdio>
#include <string>

namespace datagen {

namespace {

// Ignored words carry a pattern, so that a reader that takes them for data is caught.
constexpr std::int32_t kIgnoredWord = 0x5A5A5A5A;

}  // namespace

std::filesystem::path DataFilePath(const std::filesystem::path& a_Root, const char* a_szFormat, int a_nNumber)
{
    char szName[260];
    std::snprintf(szName, sizeof(szName), a_szFormat, a_nNumber);
    std::string strName = szName;
    // Game formats use backslashes, which elsewhere than on Windows would become part of the file
    // name instead of separating folders.
    for (char& c : strName) {
        if (c == '\\')
            c = '/';
    }
    return a_Root / strName;
}

void WriteDataFile(const std::filesystem::path& a_Root, const char* a_szFormat, int a_nNumber,
                   const std::vector<std::uint8_t>& a_Bytes)
{
    WriteFileBytes(DataFilePath(a_Root, a_szFormat, a_nNumber), a_Bytes);
}

void PutTableHeader(std::vector<std::uint8_t>& a_Bytes, size_t a_nRows, std::optional<std::int32_t> a_nCount)
{
    // A given count replaces the real one unchecked, so a header can disagree with its rows.
    PutI32(a_Bytes, a_nCount.value_or(static_cast<std::int32_t>(a_nRows)));
    PutI32(a_Bytes, kIgnoredWord);
}

void PutIgnoredHeader(std::vector<std::uint8_t>& a_Bytes)
{
    for (int i = 0; i < 3; ++i)
        PutI32(a_Bytes, kIgnoredWord + i);
}

}  // namespace datagen

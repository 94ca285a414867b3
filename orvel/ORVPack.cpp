/*
 * Finds files stored inside pack archives, without reading their contents. A lookup splits the
 * requested name into folder and file part, derives the index path from the folder, and walks the
 * index entry by entry until a member name matches. The filled member then yields the data-file
 * paths to try, and can be checked against the size of the data file. The reader is used as Open,
 * then Next until it returns false; no state is kept between lookups. A missing index is a plain
 * false, while a malformed one throws SystemError.
 */
#include "orvel/ORVPack.h"

#include "orvel/ORVByteMap.h"
#include "orvel/ORVFile.h"
#include "orvel/ORVFilePath.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Path.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstring>

namespace {

[[noreturn]] __attribute__((format(printf, 2, 3))) void ThrowIndexError(const std::string& a_strPath,
                                                                         const char* a_szFormat, ...)
{
    SystemError error;
    error.PushMessagef("Pack Index Error : %s", a_strPath.c_str());
    va_list args;
    va_start(args, a_szFormat);
    error.PushMessagev(a_szFormat, args);
    va_end(args);
    throw error;
}

// The same error with "File Open Error : <name>" in front, for the callers of Cfopen.
[[noreturn]] void RethrowForName(const SystemError& a_Cause, const char* a_szName)
{
    // A fresh object takes the name first and then the cause's messages in their order, so the
    // index detail stays readable below the name.
    SystemError error;
    error.PushMessagef("File Open Error : %s", a_szName);
    for (const std::string& strMessage : a_Cause.GetMessages())
        error.PushMessage(strMessage);
    throw error;
}

std::uint32_t ReadU32(const std::uint8_t* a_pBytes)
{
    // Each byte is widened before its shift, so a high top byte cannot land in the sign bit of an
    // int. Bytes 10 02 00 00 (hex) give 0x210.
    return static_cast<std::uint32_t>(a_pBytes[0]) | static_cast<std::uint32_t>(a_pBytes[1]) << 8 |
           static_cast<std::uint32_t>(a_pBytes[2]) << 16 | static_cast<std::uint32_t>(a_pBytes[3]) << 24;
}

// The decoded name of a field, or false when the field holds no terminating zero.
bool DecodeName(const std::uint8_t* a_pField, std::uint32_t a_nWidth, std::string& a_strName)
{
    // Sized for the wider of the two name fields; a_nWidth must not exceed it.
    std::uint8_t decoded[ORV_PACK_DATA_NAME_FIELD];
    ORVDecodeBytes(decoded, a_pField, a_nWidth);
    // The terminator is stored transformed as well, so it can be searched for only after decoding.
    // A zero in the first byte gives an empty name, which is accepted here.
    const void* pZero = std::memchr(decoded, 0, a_nWidth);
    if (pZero == nullptr)
        return false;
    a_strName.assign(reinterpret_cast<const char*>(decoded), static_cast<const std::uint8_t*>(pZero) - decoded);
    return true;
}

}  // namespace

bool ORVPackIndexReader::Open(const std::string& a_strPath)
{
    // Drops any earlier index and resets both counters, so one reader can be reopened.
    Close();
    std::FILE* pStream = std::fopen(a_strPath.c_str(), "rb");
    if (pStream == nullptr)
        return false;
    m_pStream.reset(pStream);
    m_strPath = a_strPath;

    // Opening a directory for reading can succeed, so anything but a regular file is treated as no
    // index.
    struct stat st;
    if (::fstat(fileno(pStream), &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    const std::uint64_t nFileSize = static_cast<std::uint64_t>(st.st_size);
    std::uint8_t header[ORV_PACK_HEADER_SIZE];
    if (nFileSize < ORV_PACK_HEADER_SIZE || std::fread(header, sizeof(header), 1, pStream) != 1)
        ThrowIndexError(m_strPath, "The index is shorter than its header (%llu bytes)",
                        static_cast<unsigned long long>(nFileSize));
    m_nCount = ReadU32(header + 2);
    // Computed in 64 bits because a large count times 36 would wrap in 32. Three entries need 6 +
    // 3 * 36 = 114 bytes; extra bytes at the end are tolerated.
    const std::uint64_t nNeeded = ORV_PACK_HEADER_SIZE + static_cast<std::uint64_t>(m_nCount) * ORV_PACK_ENTRY_SIZE;
    if (nNeeded > nFileSize)
        ThrowIndexError(m_strPath, "%u entries do not fit in %llu bytes", m_nCount,
                        static_cast<unsigned long long>(nFileSize));
    return true;
}

void ORVPackIndexReader::Close()
{
    m_pStream.reset();
    m_nCount = 0;
    m_nRead = 0;
}

bool ORVPackIndexReader::Next(ORVPackEntry& a_Entry)
{
    if (!m_pStream || m_nRead >= m_nCount)
        return false;
    std::uint8_t entry[ORV_PACK_ENTRY_SIZE];
    // The file may have shrunk since it was measured; end of file ends the entries.
    if (std::fread(entry, sizeof(entry), 1, m_pStream.get()) != 1)
        ThrowIndexError(m_strPath, "The index ends inside entry %u", m_nRead);
    // Counted before the names are decoded, so messages carry the zero-based entry number.
    const std::uint32_t nIndex = m_nRead++;

    a_Entry.nOffset = ReadU32(entry + 2);
    a_Entry.nLast = ReadU32(entry + 8);
    if (!DecodeName(entry + 14, ORV_PACK_NAME_FIELD, a_Entry.strName))
        ThrowIndexError(m_strPath, "Entry %u: the member name is not terminated", nIndex);
    if (!DecodeName(entry + 23, ORV_PACK_DATA_NAME_FIELD, a_Entry.strDataFile))
        ThrowIndexError(m_strPath, "Entry %u: the data file name is not terminated", nIndex);
    // This name is later appended to the folder, so a separator or ".." in it could lead out of
    // that folder.
    if (!ORVPackIsBareName(a_Entry.strDataFile))
        ThrowIndexError(m_strPath, "Entry %u: the data file \"%s\" is not a bare file name", nIndex,
                        a_Entry.strDataFile.c_str());
    return true;
}

bool ORVPackIsBareName(const std::string& a_strName)
{
    if (a_strName.empty() || a_strName.size() > ORV_PACK_DATA_NAME_FIELD - 1)
        return false;
    if (a_strName.find_first_of("/\\:") != std::string::npos)
        return false;
    // Two dots in a row are refused anywhere, so "a..b" fails too.
    return a_strName != "." && a_strName.find("..") == std::string::npos;
}

bool ORVPackFind(const char* a_szName, ORVPackMember& a_Member)
{
    const std::string strFolder = ORVGetPathOnly(a_szName);
    const std::string strFile = ORVGetFileOnly(a_szName);
    // A name without a folder has no index to look in.
    if (strFolder.empty() || strFile.empty())
        return false;

    // The folder part ends in a backslash, which is cut before the extension: "A\B\" gives
    // "A\B\A\B.idx".
    const std::string strIndexName = strFolder + strFolder.substr(0, strFolder.size() - 1) + ".idx";
    // Kept outside the try block because its error already names a_szName and would otherwise
    // carry the name twice.
    const std::string strIndexPath = ORVComposePath(WorkDir, strIndexName, a_szName);
    try {
        ORVPackIndexReader reader;
        if (!reader.Open(strIndexPath))
            return false;
        ORVPackEntry entry;
        while (reader.Next(entry)) {
            // The scan stops at the first match, so later duplicates are ignored and malformed
            // entries after it go unnoticed.
            if (Win32EqualNoCase(entry.strName, strFile)) {
                a_Member.Entry = entry;
                a_Member.strFolder = strFolder;
                a_Member.strIndexPath = strIndexPath;
                return true;
            }
        }
    } catch (const SystemError& error) {
        RethrowForName(error, a_szName);
    }
    return false;
}

std::vector<std::string> ORVPackDataPaths(const ORVPackMember& a_Member, const char* a_szName)
{
    const std::string strName = a_Member.strFolder + a_Member.Entry.strDataFile;
    std::vector<std::string> paths;
    paths.push_back(ORVComposePath(WorkDir, strName, a_szName));
    // An empty CDDir means no second root, and the list then holds one path.
    if (CDDir[0] != '\0')
        paths.push_back(ORVComposePath(CDDir, strName, a_szName));
    return paths;
}

void ORVPackCheckMember(const ORVPackMember& a_Member, const std::string& a_strDataPath, std::uint64_t a_nFileSize,
                        const char* a_szName)
{
    // One past the member's last byte, summed in 64 bits so that large fields cannot wrap. Offset
    // 100 with last index 49 gives 150: a 150-byte file passes, a 149-byte file throws.
    const std::uint64_t nEnd = static_cast<std::uint64_t>(a_Member.Entry.nOffset) + a_Member.Entry.nLast + 1;
    if (nEnd <= a_nFileSize)
        return;
    SystemError error;
    error.PushMessagef("File Open Error : %s", a_szName);
    error.PushMessagef("Pack Index Error : %s", a_Member.strIndexPath.c_str());
    error.PushMessagef("Member %s (bytes %u to %llu) lies outside %s (%llu bytes)", a_Member.Entry.strName.c_str(),
                       a_Member.Entry.nOffset, static_cast<unsigned long long>(nEnd - 1), a_strDataPath.c_str(),
                       static_cast<unsigned long long>(a_nFileSize));
    throw error;
}

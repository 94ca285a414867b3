/*
 * Finds the pack member that stands for a file name and checks that its index entry can be used.
 * ORVPackFind derives the index path from the name's folder, walks the entries with
 * ORVPackIndexReader and fills an ORVPackMember, which then serves ORVPackDataPaths and, once the
 * size of a data file is known, ORVPackCheckMember. The reader throws for an index it cannot read,
 * and ORVPackFind turns that into a Damaged result. Damage reports pass through a process-wide set
 * behind a mutex.
 */
#include "orvel/Files/ORVPack.h"

#include "orvel/Files/ORVByteMap.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Files/ORVFilePath.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Debug.h"
#include "platform/win32/Win32Path.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace {

// 9 + 13 = 22 bytes are decoded into it, so 10 zeros follow even when neither field holds its own.
constexpr size_t NAME_BUFFER_SIZE = 32;  // both name fields, zero-filled behind them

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

// Replaces earlier damage with two lines, the index path and the formatted text; the text is cut
// at 511 characters.
__attribute__((format(printf, 3, 4))) void SetDamage(ORVPackMember& a_Member, const std::string& a_strIndexPath,
                                                     const char* a_szFormat, ...)
{
    char szText[512];
    va_list args;
    va_start(args, a_szFormat);
    std::vsnprintf(szText, sizeof(szText), a_szFormat, args);
    va_end(args);
    a_Member.Damage = {"Pack Index Error : " + a_strIndexPath, szText};
}

// The bytes are widened before they are shifted: as a plain int, a top byte of 0x80 or more would
// reach the sign bit. The hex bytes 34 12 00 00 give 0x1234 whatever the byte order of the host.
std::uint32_t ReadU32(const std::uint8_t* a_pBytes)
{
    return static_cast<std::uint32_t>(a_pBytes[0]) | static_cast<std::uint32_t>(a_pBytes[1]) << 8 |
           static_cast<std::uint32_t>(a_pBytes[2]) << 16 | static_cast<std::uint32_t>(a_pBytes[3]) << 24;
}

// Guards the set returned by Reported(); hold it for as long as that set is in use.
std::mutex g_ReportedLock;
std::set<std::string>& Reported()
{
    static std::set<std::string> reported;
    return reported;
}

}  // namespace

bool ORVPackIndexReader::Open(const std::string& a_strPath)
{
    // Dropping the former state first lets one reader open several indexes in turn, and makes
    // Next() answer false after a failed open.
    Close();
    std::uint64_t nFileSize = 0;
    const int fd = Win32OpenRegularFile(a_strPath, O_RDONLY, &nFileSize);
    if (fd < 0)
        return false;
    std::FILE* pStream = ::fdopen(fd, "rb");
    // A failed fdopen has not taken over the descriptor, so it still has to be closed here.
    if (pStream == nullptr) {
        ::close(fd);
        return false;
    }
    // The member owns the stream from here on, so the throws below do not leak it.
    m_pStream.reset(pStream);
    m_strPath = a_strPath;

    std::uint8_t header[ORV_PACK_HEADER_SIZE];
    if (nFileSize < ORV_PACK_HEADER_SIZE || std::fread(header, sizeof(header), 1, pStream) != 1)
        ThrowIndexError(m_strPath, "The index is shorter than its header (%llu bytes)",
                        static_cast<unsigned long long>(nFileSize));
    m_nCount = ReadU32(header + 2);
    // Computed in 64 bits because the count comes from the file: 119304648 entries of 36 bytes
    // would wrap to 32 in 32 bits and seem to fit a tiny file. Two entries need 6 + 72 = 78 bytes;
    // extra bytes behind them are accepted.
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
    // The file may have shrunk since it was measured.
    if (std::fread(entry, sizeof(entry), 1, m_pStream.get()) != 1)
        ThrowIndexError(m_strPath, "The index ends inside entry %u", m_nRead);
    ++m_nRead;

    // The skipped 16-bit fields lie at 0, 6 and 12, which puts the names at 14; 14 + 22 makes up
    // the 36 bytes of an entry.
    a_Entry.nOffset = ReadU32(entry + 2);
    a_Entry.nLast = ReadU32(entry + 8);
    char names[NAME_BUFFER_SIZE] = {};
    ORVDecodeBytes(reinterpret_cast<std::uint8_t*>(names), entry + 14, ORV_PACK_NAME_FIELD + ORV_PACK_DATA_NAME_FIELD);
    a_Entry.strName = names;  // the buffer's zero fill ends a name that runs on
    const char* pData = names + ORV_PACK_NAME_FIELD;
    const void* pZero = std::memchr(pData, 0, ORV_PACK_DATA_NAME_FIELD);
    a_Entry.bDataFileTerminated = pZero != nullptr;
    a_Entry.strDataFile.assign(pData, pZero != nullptr ? static_cast<const char*>(pZero) - pData
                                                       : static_cast<std::ptrdiff_t>(ORV_PACK_DATA_NAME_FIELD));
    return true;
}

bool ORVPackIsBareName(const std::string& a_strName)
{
    if (a_strName.empty() || a_strName.size() > ORV_PACK_DATA_NAME_FIELD - 1)
        return false;
    // The name gets appended to the member's folder in ORVPackDataPaths, so a separator or a drive
    // colon would lead to some other place.
    if (a_strName.find_first_of("/\\:") != std::string::npos)
        return false;
    return a_strName != "." && a_strName != "..";
}

ORVPackLookup ORVPackFind(const char* a_szName, ORVPackMember& a_Member)
{
    // Clears the result of an earlier lookup; the test of Damage near the end counts on it being
    // empty here.
    a_Member = ORVPackMember();
    const std::string strFolder = ORVGetPathOnly(a_szName);
    const std::string strFile = ORVGetFileOnly(a_szName);
    // A name without a folder has no index to look in.
    if (strFolder.empty() || strFile.empty())
        return ORVPackLookup::NotListed;

    // The substr drops the trailing separator: "Txrs\" gives "Txrs\Txrs.idx".
    const std::string strIndexName = strFolder + strFolder.substr(0, strFolder.size() - 1) + ".idx";
    // Stands outside the try block, so a path that is too long reaches the caller as an exception
    // and does not count as damage.
    const std::string strIndexPath = ORVComposePath(WorkDir, strIndexName, a_szName);
    a_Member.strFolder = strFolder;
    a_Member.strIndexPath = strIndexPath;
    ORVPackEntry entry;
    std::uint32_t nEntry = 0;
    try {
        ORVPackIndexReader reader;
        if (!reader.Open(strIndexPath))
            return ORVPackLookup::NotListed;
        bool bFound = false;
        // bFound is tested before Next() so that a match stays in entry, and so that a file cut
        // off behind the match does no harm.
        while (!bFound && reader.Next(entry))
            bFound = Win32EqualNoCase(entry.strName, strFile);
        if (!bFound)
            return ORVPackLookup::NotListed;
        // GetIndex() counts entries already read, so a match in the third one is reported as entry
        // 2, the same zero-based numbering the reader uses in its own message.
        nEntry = reader.GetIndex() - 1;
    } catch (const SystemError& error) {
        // The index cannot be read as a whole: as if it were not there.
        a_Member.Damage = error.GetMessages();
        ORVPackReportDamage(a_Member.Damage);
        return ORVPackLookup::Damaged;
    }

    a_Member.Entry = entry;
    if (!entry.bDataFileTerminated) {
        SetDamage(a_Member, strIndexPath, "Entry %u: the data file name is not terminated", nEntry);
    } else if (!ORVPackIsBareName(entry.strDataFile)) {
        SetDamage(a_Member, strIndexPath, "Entry %u: the data file \"%s\" is not a bare file name", nEntry,
                  entry.strDataFile.c_str());
    }
    if (!a_Member.Damage.empty()) {
        ORVPackReportDamage(a_Member.Damage);
        return ORVPackLookup::Damaged;
    }
    return ORVPackLookup::Found;
}

std::vector<std::string> ORVPackDataPaths(const ORVPackMember& a_Member, const char* a_szName)
{
    const std::string strName = a_Member.strFolder + a_Member.Entry.strDataFile;
    std::vector<std::string> paths;
    paths.push_back(ORVComposePath(WorkDir, strName, a_szName));
    if (CDDir[0] != '\0')
        paths.push_back(ORVComposePath(CDDir, strName, a_szName));
    return paths;
}

bool ORVPackCheckMember(ORVPackMember& a_Member, const std::string& a_strDataPath, std::uint64_t a_nFileSize)
{
    // One past the last byte, in 64 bits so that two large fields cannot wrap. Offset 100 with
    // nLast 49 ends at 150: a file of 150 bytes passes, one of 149 does not. As nLast is the
    // length minus one, a member has at least one byte.
    const std::uint64_t nEnd = static_cast<std::uint64_t>(a_Member.Entry.nOffset) + a_Member.Entry.nLast + 1;
    if (nEnd <= a_nFileSize)
        return true;
    SetDamage(a_Member, a_Member.strIndexPath, "Member %s (bytes %u to %llu) lies outside %s (%llu bytes)",
              a_Member.Entry.strName.c_str(), a_Member.Entry.nOffset, static_cast<unsigned long long>(nEnd - 1),
              a_strDataPath.c_str(), static_cast<unsigned long long>(a_nFileSize));
    ORVPackReportDamage(a_Member.Damage);
    return false;
}

void ORVPackReportDamage(const std::vector<std::string>& a_Damage)
{
    std::string strText;
    for (const std::string& strLine : a_Damage)
        strText += strLine + "\n";
    {
        std::lock_guard<std::mutex> lock(g_ReportedLock);
        // The joined text is the key, so another entry of the same index is still reported. The
        // lock is released before the output call.
        if (!Reported().insert(strText).second)
            return;
    }
    OutputDebugString(strText.c_str());
}

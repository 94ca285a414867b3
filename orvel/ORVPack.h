// Pack archives. A data folder F may hold an index F\F.idx (for a nested folder A\B it is
// A\B\A\B.idx) listing members, each stored in a data file beside the index. Index layout,
// little-endian, no alignment:
//   header (6 bytes):  u16 ignored, u32 entry count
//   entry (36 bytes):  u16 ignored, u32 offset of the first byte in the data file, u16 ignored,
//                      u32 last-byte index (length - 1), u16 ignored, 9-byte member name,
//                      13-byte data-file name; both names zero-terminated and stored through the
//                      per-byte transform (ORVByteMap.h)
// An index is untrusted: its count must fit the file, both names must be terminated inside their
// fields, the data-file name must be a bare file name, and a member must lie inside its data file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

constexpr std::uint32_t ORV_PACK_HEADER_SIZE = 6;
constexpr std::uint32_t ORV_PACK_ENTRY_SIZE = 36;
constexpr std::uint32_t ORV_PACK_NAME_FIELD = 9;       // member name: 8 characters and a zero
constexpr std::uint32_t ORV_PACK_DATA_NAME_FIELD = 13;  // data-file name: 12 characters and a zero

struct ORVPackEntry {
    std::uint32_t nOffset = 0;  // first byte in the data file
    std::uint32_t nLast = 0;    // length minus one
    std::string strName;        // member name
    std::string strDataFile;    // data file, a bare name in the index's folder
};

// Reads one index in file order.
class ORVPackIndexReader {
public:
    // Opens the index at an operating-system path: false when it does not open. Throws
    // SystemError when the file is too short for its header or for the entries it announces.
    bool Open(const std::string& a_strPath);
    void Close();

    std::uint32_t GetCount() const { return m_nCount; }
    const std::string& GetPath() const { return m_strPath; }

    // The next entry: false after the last. Throws SystemError on a malformed entry.
    bool Next(ORVPackEntry& a_Entry);

private:
    struct StreamCloser {
        void operator()(std::FILE* a_pStream) const { std::fclose(a_pStream); }
    };
    std::unique_ptr<std::FILE, StreamCloser> m_pStream;
    std::string m_strPath;
    std::uint32_t m_nCount = 0;
    std::uint32_t m_nRead = 0;
};

// True when a_strName may be a data-file name in an index: non-empty, at most 12 characters,
// without separators, drive colons or "..".
bool ORVPackIsBareName(const std::string& a_strName);

// Where a name lies in a pack.
struct ORVPackMember {
    ORVPackEntry Entry;
    std::string strFolder;     // the name's folder part with its trailing backslash
    std::string strIndexPath;  // the index that listed it
};

// Looks the name up in the index of its folder under the work root: true with the first entry
// whose member name equals the name's file part (ASCII case ignored). False when the name has no
// folder or no file part, when there is no index, or when it lists no such member. Throws
// SystemError (naming a_szName first) on a corrupt index.
bool ORVPackFind(const char* a_szName, ORVPackMember& a_Member);

// The paths of the member's data file to try in order: under the work root, then under the second
// root when there is one.
std::vector<std::string> ORVPackDataPaths(const ORVPackMember& a_Member, const char* a_szName);

// Throws SystemError (naming a_szName first) unless the member lies inside its data file.
void ORVPackCheckMember(const ORVPackMember& a_Member, const std::string& a_strDataPath, std::uint64_t a_nFileSize,
                        const char* a_szName);

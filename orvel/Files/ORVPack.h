// Pack archives. A data folder F may hold an index F\F.idx (for a nested folder A\B it is
// A\B\A\B.idx) listing members, each stored in a data file beside the index. Index layout,
// little-endian, no alignment:
//   header (6 bytes):  u16 ignored, u32 entry count
//   entry (36 bytes):  u16 ignored, u32 offset of the first byte in the data file, u16 ignored,
//                      u32 last-byte index (length - 1), u16 ignored, 9-byte member name,
//                      13-byte data-file name; both names zero-terminated and stored through the
//                      per-byte transform (ORVByteMap.h)
// An index is untrusted. Its count must fit the file; otherwise (or when it cannot be read to its
// end) the index is damaged as a whole. An entry is only checked when its member name matches:
// its data-file name must be terminated inside its field and be a bare file name, and the member
// must lie inside its data file. A damaged index or matching entry never blocks the name: the
// lookup goes on as if there were no index, and the damage is written once to the debug output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

constexpr std::uint32_t ORV_PACK_HEADER_SIZE = 6;
constexpr std::uint32_t ORV_PACK_ENTRY_SIZE = 36;
constexpr std::uint32_t ORV_PACK_NAME_FIELD = 9;        // member name: 8 characters and a zero
constexpr std::uint32_t ORV_PACK_DATA_NAME_FIELD = 13;  // data-file name: 12 characters and a zero

struct ORVPackEntry {
    std::uint32_t nOffset = 0;  // first byte in the data file
    std::uint32_t nLast = 0;    // length minus one
    // The member name as it is compared: both name fields are read into one zero-filled buffer, so
    // a member-name field without a zero runs on into the data-file name.
    std::string strName;
    std::string strDataFile;           // data file, up to its zero or the end of its field
    bool bDataFileTerminated = false;  // the data-file field holds its zero
};

// Reads one index in file order.
class ORVPackIndexReader {
public:
    // Opens the index at an operating-system path: false when there is no index (nothing there, or
    // no regular file). Throws SystemError when the file is too short for its header or for the
    // entries it announces.
    bool Open(const std::string& a_strPath);
    void Close();

    std::uint32_t GetCount() const { return m_nCount; }
    std::uint32_t GetIndex() const { return m_nRead; }  // entries read so far
    const std::string& GetPath() const { return m_strPath; }

    // The next entry: false after the last. Throws SystemError when the file ends inside it.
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
// without separators or drive colons, and neither "." nor "..".
bool ORVPackIsBareName(const std::string& a_strName);

// Where a name lies in a pack, or why its pack could not be used.
struct ORVPackMember {
    ORVPackEntry Entry;
    std::string strFolder;            // the name's folder part with its trailing backslash
    std::string strIndexPath;         // the index that listed it
    std::vector<std::string> Damage;  // why the index or the entry cannot be used
};

enum class ORVPackLookup {
    NotListed,  // no index, or no entry of the name
    Found,      // a_Member holds the entry
    Damaged,    // the index or the name's entry is damaged; a_Member.Damage says how
};

// Looks the name up in the index of its folder under the work root: the first entry whose member
// name equals the name's file part (ASCII case ignored). A name without a folder or a file part
// is not listed anywhere.
ORVPackLookup ORVPackFind(const char* a_szName, ORVPackMember& a_Member);

// The paths of the member's data file to try in order: under the work root, then under the second
// root when there is one.
std::vector<std::string> ORVPackDataPaths(const ORVPackMember& a_Member, const char* a_szName);

// True when the member lies inside its data file of a_nFileSize bytes; otherwise false with the
// damage recorded in a_Member (and reported).
bool ORVPackCheckMember(ORVPackMember& a_Member, const std::string& a_strDataPath, std::uint64_t a_nFileSize);

// Writes each damage once per process to the debug output.
void ORVPackReportDamage(const std::vector<std::string>& a_Damage);

/*
 * Writes a pack as two files: the members' bytes joined together, and an index that tells where
 * each one lies. WritePack runs CheckPack first, then builds the entries and the data in one pass,
 * so that each offset is the data's size before its member is added. EncodePackIndex checks
 * nothing itself; limits on names and sizes hold only for packs that come through CheckPack.
 */
#include "tools/datagen/lib/Base/PackWriter.h"

#include "orvel/Files/ORVByteMap.h"
#include "orvel/Files/ORVPack.h"
#include "platform/win32/Win32Path.h"
#include "tools/datagen/lib/Base/ByteWriter.h"

#include <fstream>
#include <set>
#include <stdexcept>

namespace datagen {

namespace {

// The zero padding is encoded along with the name, so the whole field goes through the transform.
// a_nField must not exceed ORV_PACK_DATA_NAME_FIELD, the size of both local buffers.
void PutName(std::vector<std::uint8_t>& a_Bytes, const std::string& a_strName, size_t a_nField)
{
    std::uint8_t field[ORV_PACK_DATA_NAME_FIELD] = {};
    for (size_t i = 0; i < a_nField && i < a_strName.size(); ++i)
        field[i] = static_cast<std::uint8_t>(a_strName[i]);
    std::uint8_t encoded[ORV_PACK_DATA_NAME_FIELD];
    ORVEncodeBytes(encoded, field, a_nField);
    a_Bytes.insert(a_Bytes.end(), encoded, encoded + a_nField);
}

// Folds ASCII letters only, independent of the locale; other bytes stay as they are. CheckPack
// uses the result for comparing, while the index keeps the name as given.
std::string Folded(const std::string& a_strName)
{
    std::string strFolded = a_strName;
    for (char& c : strFolded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return strFolded;
}

void CheckName(const std::string& a_strKind, const std::string& a_strName, size_t a_nMax)
{
    if (a_strName.empty() || a_strName.size() > a_nMax)
        throw std::invalid_argument(a_strKind + " \"" + a_strName + "\" must have 1 to " + std::to_string(a_nMax) +
                                    " characters");
    // A single "." needs its own test because the search for ".." misses it. An embedded zero byte
    // could not be told from the field's padding.
    if (a_strName.find_first_of("/\\:") != std::string::npos || a_strName.find("..") != std::string::npos ||
        a_strName == "." || a_strName.find('\0') != std::string::npos)
        throw std::invalid_argument(a_strKind + " \"" + a_strName + "\" must be a bare file name");
}

// The folder with '/' between its parts and no trailing separator.
std::string SlashFolder(const std::string& a_strFolder)
{
    std::string strFolder = Win32Slashes(a_strFolder);
    // Without this, the folder "A/" would give an index named "A/.idx" instead of "A.idx".
    while (!strFolder.empty() && strFolder.back() == '/')
        strFolder.pop_back();
    return strFolder;
}

}  // namespace

std::vector<std::uint8_t> EncodePackIndex(const std::vector<PackIndexEntry>& a_Entries,
                                          std::optional<std::uint32_t> a_nCount)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(ORV_PACK_HEADER_SIZE + ORV_PACK_ENTRY_SIZE * a_Entries.size());
    PutU16(bytes, 0);
    PutU32(bytes, a_nCount.value_or(static_cast<std::uint32_t>(a_Entries.size())));
    // An entry takes 2 + 4 + 2 + 4 + 2 + 9 + 13 = 36 bytes, and the order of these calls is its
    // layout.
    for (const PackIndexEntry& entry : a_Entries) {
        PutU16(bytes, 0);
        PutU32(bytes, entry.nOffset);
        PutU16(bytes, 0);
        PutU32(bytes, entry.nLast);
        PutU16(bytes, 0);
        PutName(bytes, entry.strName, ORV_PACK_NAME_FIELD);
        PutName(bytes, entry.strDataFile, ORV_PACK_DATA_NAME_FIELD);
    }
    return bytes;
}

void CheckPack(const std::string& a_strFolder, const std::string& a_strDataFile,
               const std::vector<PackMember>& a_Members)
{
    if (a_strFolder.empty() || a_strFolder.front() == '/' || a_strFolder.front() == '\\' ||
        a_strFolder.find(':') != std::string::npos || a_strFolder.find("..") != std::string::npos)
        throw std::invalid_argument("folder \"" + a_strFolder + "\" must be a relative path without \"..\"");
    CheckName("data file", a_strDataFile, PACK_MAX_DATA_NAME);
    std::set<std::string> names;
    std::uint64_t nOffset = 0;
    for (const PackMember& member : a_Members) {
        CheckName("member", member.strName, PACK_MAX_NAME);
        if (member.Data.empty())
            throw std::invalid_argument("member \"" + member.strName + "\" is empty");
        // insert reports false when the folded name is already there, so "A.txr" and "a.TXR"
        // clash.
        if (!names.insert(Folded(member.strName)).second)
            throw std::invalid_argument("member \"" + member.strName + "\" is listed twice");
        // Only a member's start and its size less one are stored, so these are what must fit: a
        // size of exactly 0x100000000 still gives a last byte of 0xFFFFFFFF. The 64-bit sum keeps
        // the test from wrapping.
        if (nOffset > 0xFFFFFFFFu || member.Data.size() > 0x100000000u)
            throw std::invalid_argument("member \"" + member.strName + "\" does not fit in a 32-bit data file");
        nOffset += member.Data.size();
    }
}

std::filesystem::path PackFolderPath(const std::filesystem::path& a_Root, const std::string& a_strFolder)
{
    return a_Root / SlashFolder(a_strFolder);
}

std::filesystem::path PackIndexPath(const std::filesystem::path& a_Root, const std::string& a_strFolder)
{
    const std::string strFolder = SlashFolder(a_strFolder);
    // The whole folder path is repeated below the folder, so a nested folder's index lies deeper
    // than its data file.
    return a_Root / strFolder / (strFolder + ".idx");
}

std::vector<PackIndexEntry> WritePack(const std::filesystem::path& a_Root, const std::string& a_strFolder,
                                      const std::string& a_strDataFile, const std::vector<PackMember>& a_Members)
{
    CheckPack(a_strFolder, a_strDataFile, a_Members);
    std::vector<PackIndexEntry> entries;
    std::vector<std::uint8_t> data;
    for (const PackMember& member : a_Members) {
        PackIndexEntry entry;
        entry.nOffset = static_cast<std::uint32_t>(data.size());
        // nLast counts from the member's own start, not from the file's: members of 3 and 5 bytes
        // get offsets 0 and 3 and last values 2 and 4. CheckPack has refused empty members, for
        // which the subtraction would wrap.
        entry.nLast = static_cast<std::uint32_t>(member.Data.size() - 1);
        entry.strName = member.strName;
        entry.strDataFile = a_strDataFile;
        entries.push_back(entry);
        data.insert(data.end(), member.Data.begin(), member.Data.end());
    }
    // The data file goes first, so if writing it throws, no new index is written that points into
    // it.
    WriteFileBytes(PackFolderPath(a_Root, a_strFolder) / a_strDataFile, data);
    WriteFileBytes(PackIndexPath(a_Root, a_strFolder), EncodePackIndex(entries));
    return entries;
}

void WriteFileBytes(const std::filesystem::path& a_Path, const std::vector<std::uint8_t>& a_Bytes)
{
    if (a_Path.has_parent_path())
        std::filesystem::create_directories(a_Path.parent_path());
    std::ofstream out(a_Path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(a_Bytes.data()), static_cast<std::streamsize>(a_Bytes.size()));
    // Closing flushes the buffered bytes, so the stream is tested only afterwards; a full disk may
    // not show before that.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + a_Path.string());
}

}  // namespace datagen

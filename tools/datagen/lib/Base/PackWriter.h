// Writer of pack archives: a folder's index (<Folder>\<Folder>.idx, names through the per-byte
// transform) and the data file that holds the members.
#pragma once

#include "orvel/Files/ORVPack.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace datagen {

struct PackMember {
    std::string strName;             // member name: at most 8 characters
    std::vector<std::uint8_t> Data;  // its bytes, at least one
};

// One index entry as stored; EncodePackIndex writes any values, so tests can write bad ones.
struct PackIndexEntry {
    std::uint32_t nOffset = 0;
    std::uint32_t nLast = 0;
    std::string strName;      // cut or zero-padded to 9 bytes (9 characters leave no terminator)
    std::string strDataFile;  // cut or zero-padded to 13 bytes
};

constexpr size_t PACK_MAX_NAME = ORV_PACK_NAME_FIELD - 1;
constexpr size_t PACK_MAX_DATA_NAME = ORV_PACK_DATA_NAME_FIELD - 1;

// The bytes of an index: the header announcing a_nCount entries (the entries' number when not
// given), then the entries. The ignored 16-bit words are written as zero.
std::vector<std::uint8_t> EncodePackIndex(const std::vector<PackIndexEntry>& a_Entries,
                                          std::optional<std::uint32_t> a_nCount = std::nullopt);

// Throws std::invalid_argument unless the pack can be written: the folder is a relative path
// without "..", the data-file name has 1 to 12 characters, each member has a name of 1 to 8
// characters and at least one byte, names hold no separators, colons or "..", no two members
// share a name (ASCII case ignored), and every offset fits in 32 bits.
void CheckPack(const std::string& a_strFolder, const std::string& a_strDataFile,
               const std::vector<PackMember>& a_Members);

// The operating-system path of a folder (given with '\' or '/', possibly nested) under a root, and
// of its index: for the folder A\B, a_Root/A/B and a_Root/A/B/A/B.idx.
std::filesystem::path PackFolderPath(const std::filesystem::path& a_Root, const std::string& a_strFolder);
std::filesystem::path PackIndexPath(const std::filesystem::path& a_Root, const std::string& a_strFolder);

// Checks the pack (CheckPack), then writes the data file a_strDataFile with the members one after
// the other and the folder's index listing them in the given order. Returns the entries written.
std::vector<PackIndexEntry> WritePack(const std::filesystem::path& a_Root, const std::string& a_strFolder,
                                      const std::string& a_strDataFile, const std::vector<PackMember>& a_Members);

// Writes a whole file, creating its folders; throws std::runtime_error when it cannot.
void WriteFileBytes(const std::filesystem::path& a_Path, const std::vector<std::uint8_t>& a_Bytes);

}  // namespace datagen

// The seed inputs of the fuzz targets, written with the data writers so that they follow every
// change of a format. Beside each fuzz target a seed writer (kr_add_fuzz's SEED_WRITER) registers
// itself for its target; the fuzz_seeds program writes each target's seeds into a folder of its
// own (<folder>/<target>/), which the target's replay test runs and from which a fuzzer's corpus
// starts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One target's seed folder.
class FuzzSeedFolder {
public:
    explicit FuzzSeedFolder(std::filesystem::path a_Path) : m_Path(std::move(a_Path)) {}

    // Writes one seed under a_strName (a plain file name, unique in the folder).
    void Add(const std::string& a_strName, const std::vector<uint8_t>& a_Bytes);
    // The same with a byte in front: for targets whose first byte chooses what the rest is.
    void Add(const std::string& a_strName, uint8_t a_nFirst, const std::vector<uint8_t>& a_Bytes);
    void AddText(const std::string& a_strName, std::string_view a_strText);
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

using FuzzSeedWriter = void (*)(FuzzSeedFolder& a_rFolder);

// A static object of the seed writer's source: registers the writer of the target's seeds.
class FuzzSeedRegistration {
public:
    FuzzSeedRegistration(const char* a_szTarget, FuzzSeedWriter a_pWriter);
};

// Writes the seeds of every registered target, or only those named, each into a_Root/<target>/
// emptied first; false (after naming it on standard error) when a name is no registered target.
bool WriteFuzzSeeds(const std::filesystem::path& a_Root, const std::vector<std::string>& a_Targets);

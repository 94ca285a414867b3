// One fuzz target's seed folder, as its seed writer (FuzzSeeds.h) fills it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

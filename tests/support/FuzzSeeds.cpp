#include "tests/support/FuzzSeeds.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

namespace {

std::map<std::string, FuzzSeedWriter>& Writers()
{
    static std::map<std::string, FuzzSeedWriter> writers;
    return writers;
}

}  // namespace

void FuzzSeedFolder::Add(const std::string& a_strName, const std::vector<uint8_t>& a_Bytes)
{
    const std::filesystem::path path = m_Path / a_strName;
    if (a_strName.empty() || a_strName.find('/') != std::string::npos || std::filesystem::exists(path))
        throw std::runtime_error("seed name " + a_strName + " is empty, has a folder or is taken");
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(a_Bytes.data()), static_cast<std::streamsize>(a_Bytes.size()));
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

void FuzzSeedFolder::Add(const std::string& a_strName, uint8_t a_nFirst, const std::vector<uint8_t>& a_Bytes)
{
    std::vector<uint8_t> bytes{a_nFirst};
    bytes.insert(bytes.end(), a_Bytes.begin(), a_Bytes.end());
    Add(a_strName, bytes);
}

void FuzzSeedFolder::AddText(const std::string& a_strName, std::string_view a_strText)
{
    Add(a_strName, std::vector<uint8_t>(a_strText.begin(), a_strText.end()));
}

FuzzSeedRegistration::FuzzSeedRegistration(const char* a_szTarget, FuzzSeedWriter a_pWriter)
{
    if (!Writers().emplace(a_szTarget, a_pWriter).second) {
        std::fprintf(stderr, "fuzz_seeds: two seed writers for %s\n", a_szTarget);
        std::abort();
    }
}

bool WriteFuzzSeeds(const std::filesystem::path& a_Root, const std::vector<std::string>& a_Targets)
{
    std::vector<std::pair<std::string, FuzzSeedWriter>> chosen;
    for (const std::string& strTarget : a_Targets) {
        const auto it = Writers().find(strTarget);
        if (it == Writers().end()) {
            std::fprintf(stderr, "fuzz_seeds: no seed writer for %s\n", strTarget.c_str());
            return false;
        }
        chosen.emplace_back(*it);
    }
    if (a_Targets.empty())
        chosen.assign(Writers().begin(), Writers().end());
    for (const auto& [strTarget, pWriter] : chosen) {
        FuzzSeedFolder folder(a_Root / strTarget);
        std::filesystem::remove_all(folder.Path());
        std::filesystem::create_directories(folder.Path());
        pWriter(folder);
    }
    return true;
}

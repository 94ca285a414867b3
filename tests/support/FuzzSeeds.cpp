/*
 * Collects seed writers by target name as static objects are constructed, then runs the chosen
 * ones, each on its own freshly emptied folder.
 */
#include "tests/support/FuzzSeeds.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

std::map<std::string, FuzzSeedWriter>& Writers()
{
    // Built on first use, so registrations from the static objects of other sources work in
    // whatever order those are initialised.
    static std::map<std::string, FuzzSeedWriter> writers;
    return writers;
}

}  // namespace

FuzzSeedRegistration::FuzzSeedRegistration(const char* a_szTarget, FuzzSeedWriter a_pWriter)
{
    if (!Writers().emplace(a_szTarget, a_pWriter).second) {
        std::fprintf(stderr, "fuzz_seeds: two seed writers for %s\n", a_szTarget);
        std::abort();
    }
}

bool WriteFuzzSeeds(const std::filesystem::path& a_Root, const std::vector<std::string>& a_Targets)
{
    // Every name is looked up before any folder is touched, so an unknown one leaves the existing
    // seeds as they were.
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

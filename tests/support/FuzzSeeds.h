// The seed inputs of the fuzz targets, written with the data writers so that they follow every
// change of a format. Beside each fuzz target a seed writer (kr_add_fuzz's SEED_WRITER) registers
// itself for its target; the fuzz_seeds program writes each target's seeds into a folder of its
// own (<folder>/<target>/), which the target's replay test runs and from which a fuzzer's corpus
// starts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/FuzzSeedFolder.h"

using FuzzSeedWriter = void (*)(FuzzSeedFolder& a_rFolder);

// A static object of the seed writer's source: registers the writer of the target's seeds.
class FuzzSeedRegistration {
public:
    FuzzSeedRegistration(const char* a_szTarget, FuzzSeedWriter a_pWriter);
};

// Writes the seeds of every registered target, or only those named, each into a_Root/<target>/
// emptied first; false (after naming it on standard error) when a name is no registered target.
bool WriteFuzzSeeds(const std::filesystem::path& a_Root, const std::vector<std::string>& a_Targets);

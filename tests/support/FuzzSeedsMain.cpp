// Writes the fuzz targets' seeds: fuzz_seeds <folder> [<target>...], each target's into
// <folder>/<target>/ (every registered target's unless some are named).
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tests/support/FuzzSeeds.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [<fuzz target>...]\n", argv[0]);
        return 2;
    }
    try {
        return WriteFuzzSeeds(argv[1], std::vector<std::string>(argv + 2, argv + argc)) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
    }
}

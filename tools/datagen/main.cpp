// Writes the demo data set: datagen <folder>
// or only the window icon, as the build does: datagen --icon <folder>
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Media/IconWriter.h"

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    const bool bIconOnly = argc == 3 && std::strcmp(argv[1], "--icon") == 0;
    if (argc != 2 && !bIconOnly) {
        std::fprintf(stderr, "usage: %s <folder>\n       %s --icon <folder>\n", argv[0], argv[0]);
        return 2;
    }
    try {
        if (bIconOnly)
            datagen::WriteGameIcon(argv[2]);
        else
            datagen::WriteDemoData(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}

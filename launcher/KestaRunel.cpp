// Stands in for the program that starts the game: loads libQXAlpha.so from the folder of this
// executable and calls GameMain with the command line (LauncherCommandLine.h). "--setup" alone
// stands in for the setup program: it shows the driver setup dialog of the game library instead,
// and exits.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "QXAlpha/QXAlphaEntry.h"
#include "launcher/LauncherCommandLine.h"
#include "platform/win32/Win32ProgramDirectory.h"

int main(int argc, char** argv)
{
    const std::string strLibrary = GetProgramDirectory() + "libQXAlpha.so";
    void* const hLibrary = dlopen(strLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (hLibrary == nullptr) {
        std::fprintf(stderr, "KestaRunel: cannot load the game library %s: %s\n", strLibrary.c_str(), dlerror());
        return 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--setup") == 0) {
        const auto pRunDriverSetup = reinterpret_cast<RUNDRIVERSETUP>(dlsym(hLibrary, RUNDRIVERSETUP_NAME));
        if (pRunDriverSetup == nullptr) {
            std::fprintf(stderr, "KestaRunel: the game library %s has no entry %s\n", strLibrary.c_str(),
                         RUNDRIVERSETUP_NAME);
            return 1;
        }
        return pRunDriverSetup();
    }
    const auto pGameMain = reinterpret_cast<GAMEMAIN>(dlsym(hLibrary, GAMEMAIN_NAME));
    if (pGameMain == nullptr) {
        std::fprintf(stderr, "KestaRunel: the game library %s has no entry %s\n", strLibrary.c_str(), GAMEMAIN_NAME);
        return 1;
    }

    const std::string strCommandLine = BuildCommandLine(argc, argv);
    return pGameMain(0, hLibrary, strCommandLine.c_str(), 0);
}

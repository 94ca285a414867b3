// The game library's entry functions, exported as plain C symbols. The launcher includes this
// header for the types alone and looks the entries up at run time.
#pragma once

#include <cstdint>

// The first and fourth arguments are ignored; the second is the game library's module handle,
// the third the command line ("/job:" names the first job, "/file:" the number passed to it).
// Failures have been shown to the player by then. Returns 1 (EXIT_FAILURE, as a critical error
// ends the process) after a failure that ended the run, else 0, also when the system could not
// start; the launcher hands it on as its exit status.
using GAMEMAIN = int (*)(intptr_t a_nUnused0, void* a_hInstance, const char* a_szCommandLine, intptr_t a_nUnused3);

constexpr const char* GAMEMAIN_NAME = "GameMain";

extern "C" __attribute__((visibility("default"))) int GameMain(intptr_t a_nUnused0, void* a_hInstance,
                                                               const char* a_szCommandLine, intptr_t a_nUnused3);

// The driver setup dialog, for the setup program: reads the settings, lets the player edit them and
// stores them on OK. 0 when the dialog ran (OK or Cancel), 1 when it could not be shown.
using RUNDRIVERSETUP = int (*)();

constexpr const char* RUNDRIVERSETUP_NAME = "RunDriverSetup";

extern "C" __attribute__((visibility("default"))) int RunDriverSetup();

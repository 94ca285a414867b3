// The game library's entry function, exported as the plain C symbol "GameMain". The launcher
// includes this header for the type alone and looks the entry up at run time.
#pragma once

#include <cstdint>

// The first and fourth arguments are ignored; the second is the game library's module handle,
// the third the command line ("/job:" names the first job, "/file:" the number passed to it).
// Returns 0 in every case; failures have been shown to the player by then.
using GAMEMAIN = int (*)(intptr_t a_nUnused0, void* a_hInstance, const char* a_szCommandLine, intptr_t a_nUnused3);

constexpr const char* GAMEMAIN_NAME = "GameMain";

extern "C" __attribute__((visibility("default"))) int GameMain(intptr_t a_nUnused0, void* a_hInstance,
                                                               const char* a_szCommandLine, intptr_t a_nUnused3);

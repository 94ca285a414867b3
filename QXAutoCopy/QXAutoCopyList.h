// What the updater copies: the program files (by their names on this system) and the data folders.
#pragma once

#include <span>

struct QXAutoCopyFolder {
    const char* szSource;
    const char* szDestination;
};

// In copy order. Names the game's own build does not make (the separate setup program and two
// libraries of other products) stay in the list, are skipped when missing and reported.
std::span<const char* const> GetUpdateProgramFiles();
std::span<const QXAutoCopyFolder> GetUpdateDataFolders();

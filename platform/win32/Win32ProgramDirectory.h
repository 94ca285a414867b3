// The folder of the running program, where the game finds its libraries, drivers and data.
// Inline, so that the launcher, which links none of the game's libraries (it loads them from this
// folder and must report a missing one itself), uses the same rule.
#pragma once

#include <unistd.h>

#include <string>

// The directory of the running program's executable, ending with '/'.
inline std::string GetProgramDirectory()
{
    std::string strPath(4096, '\0');
    const ssize_t nLength = readlink("/proc/self/exe", strPath.data(), strPath.size());
    if (nLength <= 0 || static_cast<size_t>(nLength) >= strPath.size())
        return "./";  // still a path, so that a module name is never searched for
    strPath.resize(static_cast<size_t>(nLength));
    strPath.resize(strPath.rfind('/') + 1);
    return strPath;
}

#include "platform/win32/Win32Process.h"

#include <unistd.h>

#include <cstdlib>

int IsMainThread()
{
    // The main thread's id is the process id.
    return gettid() == getpid() ? 1 : 0;
}

void EndProcess(int a_nExitCode)
{
    if (IsMainThread())
        std::exit(a_nExitCode);
    std::_Exit(a_nExitCode);
}

#include "platform/win32/Win32Process.h"

#include "platform/win32/Win32Window.h"

#include <unistd.h>

#include <cstdio>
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
    LeaveFullScreenForExit();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(a_nExitCode);
}

#include "QXAlpha/QXAlphaEntry.h"

#include "QXAlpha/Kernel/QXError.h"
#include "QXAlpha/Kernel/QXJobManager.h"
#include "QXAlpha/Kernel/QXSystem.h"
#include "QXAlpha/QXCommandLine.h"

extern "C" int GameMain(intptr_t /*a_nUnused0*/, void* a_hInstance, const char* a_szCommandLine,
                        intptr_t /*a_nUnused3*/)
{
    // Whatever ends the run early is shown to the player; the system is not shut down after it.
    try {
        if (!InitSystem(a_hInstance))
            return 0;
        const int32_t nNumber = ParseFileOption(a_szCommandLine);
        const int32_t JobID = ParseJobOption(a_szCommandLine);
        RunJobLoop(JobID, nNumber);
        TermSystem();
    } catch (...) {
        ShowCurrentException();
    }
    return 0;
}

#include "QXAlpha/QXAlphaEntry.h"

#include <cstdlib>

#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Kernel/Startup/QXSystemStartup.h"
#include "QXAlpha/Kernel/System/QXDriverSetup.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/QXCommandLine.h"

namespace {

constexpr int32_t kBattleJob = 41;
constexpr int32_t kTestBattleJob = 42;

}  // namespace

extern "C" int GameMain(intptr_t /*a_nUnused0*/, void* a_hInstance, const char* a_szCommandLine,
                        intptr_t /*a_nUnused3*/)
{
    // Whatever ends the run early is shown to the player; the system is not shut down after it,
    // and the status says that the game failed.
    try {
        if (!InitSystem(a_hInstance))
            return 0;
        QXSaveFile::RemoveStrayTemps();
        const int32_t nNumber = ParseFileOption(a_szCommandLine);
        const int32_t JobID = ParseJobOption(a_szCommandLine);
        // The battle the game plays is started by the field with its encounter's parameter, which a
        // command line cannot give: without it the stage has no enemy group and no field to go back to.
        if (JobID == kBattleJob)
            ErrorCritical(
                "/job:%d is the battle that an encounter of the field starts; it needs the field's "
                "battle parameter, which a command line cannot give.\nStart a battle stage as the test "
                "battle instead: /job:%d /file:<stage>, with the party, map and enemies of \"Affect.dat\".",
                kBattleJob, kTestBattleJob);
        if (g_EngineCalls.pInitialize == nullptr)
            g_EngineCalls = QXEngineCalls{&InitializeEngine, &TerminateEngine};
        RunJobLoop(JobID, nNumber);
        TermSystem();
    } catch (...) {
        ShowCurrentException();
        return EXIT_FAILURE;
    }
    return 0;
}

extern "C" int RunDriverSetup()
{
    return RunDriverSetupDialog();
}

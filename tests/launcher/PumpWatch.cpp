// Loaded into the launcher's process (LD_PRELOAD) by its process tests: it says "pumping" on
// standard error once the game's message pump has run a number of times, so that a test knows the
// game goes round its frame loop (past the first frames, which load what they show). Built as
// DeafPump (KR_DEAF_PUMP), it also keeps every quit signal from the pump, as for a game whose main
// thread is held up elsewhere: only the signal watcher can end it then.
#include <dlfcn.h>

#include <cstdio>

#include "platform/win32/Win32Signal.h"

namespace {

constexpr int kPumpsBeforeAnnounced = 30;

}  // namespace

// The pump asks first thing whether a quit signal came; only the main thread pumps.
int GetQuitSignal()
{
    static int s_nPumps = 0;
    if (++s_nPumps == kPumpsBeforeAnnounced)
        std::fputs("pumping\n", stderr);
#ifdef KR_DEAF_PUMP
    return 0;
#else
    // The window layer is loaded with the game, apart from the launcher's own names: its own
    // answer is found through its handle.
    static void* const s_hLayer = dlopen("libWin32.so", RTLD_NOW | RTLD_NOLOAD);
    static const auto s_pOwn =
        reinterpret_cast<int (*)()>(s_hLayer != nullptr ? dlsym(s_hLayer, "_Z13GetQuitSignalv") : nullptr);
    return s_pOwn != nullptr && s_pOwn != &GetQuitSignal ? s_pOwn() : 0;
#endif
}

// Loaded into the launcher's process (LD_PRELOAD) by its process tests: it says "pumping" on
// standard error once the game's message pump has run a number of times, so that a test knows the
// game goes round its frame loop (past the first frames, which load what they show). Built as
// DeafPump (KR_DEAF_PUMP), it also keeps every quit signal from the pump, as for a game whose main
// thread is held up elsewhere: only the signal watcher can end it then. Built as VolumePump
// (KR_VOLUME_PUMP), it first sets the music volume to KR_MUSIC_VOLUME as the field's sound options
// set it when their track is clicked: the sound system's user volume.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "platform/win32/Win32Signal.h"
#ifdef KR_VOLUME_PUMP
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#endif

namespace {

constexpr int kPumpsBeforeAnnounced = 30;

#ifdef KR_VOLUME_PUMP
// The game library is loaded apart from the launcher's own names: its sound system is found
// through its handle.
void SetMusicVolume()
{
    const char* szVolume = std::getenv("KR_MUSIC_VOLUME");
    void* const hGame = dlopen("libQXAlpha.so", RTLD_NOW | RTLD_NOLOAD);
    auto* const ppSound = static_cast<QXSoundSystem**>(hGame != nullptr ? dlsym(hGame, "g_pSoundSystem") : nullptr);
    if (szVolume == nullptr || ppSound == nullptr || *ppSound == nullptr) {
        std::fputs("no sound system to set the music volume of\n", stderr);
        return;
    }
    (*ppSound)->SetBgmVolume(std::atoi(szVolume));
}
#endif

}  // namespace

// The pump asks first thing whether a quit signal came; only the main thread pumps.
int GetQuitSignal()
{
    static int s_nPumps = 0;
    if (++s_nPumps == kPumpsBeforeAnnounced) {
#ifdef KR_VOLUME_PUMP
        SetMusicVolume();
#endif
        std::fputs("pumping\n", stderr);
    }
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

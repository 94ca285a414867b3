#include "platform/win32/Win32Signal.h"

#include "platform/win32/Win32Process.h"

#include <pthread.h>
#include <semaphore.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// How often the watcher looks again while it waits for that.
constexpr std::chrono::milliseconds kWatchStep{10};
constexpr int kSignalExitBase = 128;

std::atomic<int> g_nQuitSignal{0};
std::atomic<int> g_nSignals{0};
std::atomic<int> g_nPlayerWaits{0};
// Posted by the handlers (sem_post is safe in a signal handler), waited on by the watcher.
sem_t g_Wake;
std::atomic<pid_t> g_nForkingParent{0};
std::once_flag g_Installed;

void OnQuitSignal(int a_nSignal)
{
    int nNone = 0;
    g_nQuitSignal.compare_exchange_strong(nNone, a_nSignal);
    g_nSignals.fetch_add(1);
    sem_post(&g_Wake);
}

[[noreturn]] void WatchQuit()
{
    while (sem_wait(&g_Wake) != 0) {}
    const auto deadline = std::chrono::steady_clock::now() + kQuitGrace;
    for (;;) {
        const char* szNote = nullptr;
        if (g_nPlayerWaits.load() > 0)
            szNote = kQuitPlayerWaitNote;
        else if (g_nSignals.load() > 1)
            szNote = kQuitSecondSignalNote;
        else if (std::chrono::steady_clock::now() >= deadline)
            szNote = kQuitGraceNote;
        if (szNote != nullptr) {
            // Straight to the descriptor: the thread that holds the game up may hold the stream's lock.
            [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, szNote, std::strlen(szNote));
            EndProcess(kSignalExitBase + g_nQuitSignal.load());
        }
        std::this_thread::sleep_for(kWatchStep);
    }
}

// A process forked while a thread waits on the player is the message box's own (the desktop's box
// runs apart from the game): it must not outlive the game.
void BeforeFork()
{
    g_nForkingParent = getpid();
}

void InForkedChild()
{
    if (g_nPlayerWaits.load() == 0)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The game may have ended between the fork and the line above.
    if (getppid() != g_nForkingParent)
        _exit(0);
}

void Install()
{
    if (sem_init(&g_Wake, 0, 0) != 0)
        return;
    // Without its watcher the signals keep their usual effect.
    try {
        std::thread(&WatchQuit).detach();
    } catch (const std::system_error&) {
        return;
    }
    pthread_atfork(&BeforeFork, nullptr, &InForkedChild);
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

void InstallQuitSignals()
{
    std::call_once(g_Installed, &Install);
}

int GetQuitSignal()
{
    return g_nQuitSignal.load();
}

TPlayerWait::TPlayerWait()
{
    g_nPlayerWaits.fetch_add(1);
}

TPlayerWait::~TPlayerWait()
{
    g_nPlayerWaits.fetch_sub(1);
}

#include "QXAlpha/Kernel/System/QXWatchdog.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "QXAlpha/Kernel/System/QXInput.h"
#include "platform/pivrel/TThread.h"

namespace {

constexpr std::chrono::milliseconds kWatchdogPeriod{100};

std::atomic<int32_t> g_bWatchdogRun{0};
std::mutex g_WatchdogMutex;
std::condition_variable g_WatchdogWake;

int WatchdogThread()
{
    std::unique_lock<std::mutex> lock(g_WatchdogMutex);
    for (;;) {
        if (g_WatchdogWake.wait_for(lock, kWatchdogPeriod, [] { return g_bWatchdogRun.load() == 0; }))
            break;
        // _Exit, not exit: the main thread is still running, and nothing of the game may be torn
        // down under it (nor may this thread wait for itself in a destructor).
        if (IsAsyncKeyDown(VK_MENU) && IsAsyncKeyDown(VK_DELETE))
            std::_Exit(0);
    }
    return 0;
}

class QXWatchdog : public TThread {
public:
    // At process exit too: a thread left running would keep the exit waiting.
    ~QXWatchdog() override { Stop(); }

    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(g_WatchdogMutex);
            g_bWatchdogRun = 0;
        }
        g_WatchdogWake.notify_all();
        Wait();
    }

protected:
    int Main() override { return WatchdogThread(); }
};

std::unique_ptr<QXWatchdog> g_hWatchdog;

}  // namespace

void StartWatchdog()
{
    if (g_hWatchdog != nullptr)
        return;
    g_bWatchdogRun = 1;
    auto pWatchdog = std::make_unique<QXWatchdog>();
    if (!pWatchdog->Run()) {
        g_bWatchdogRun = 0;
        return;
    }
    g_hWatchdog = std::move(pWatchdog);
}

void StopWatchdog()
{
    if (g_hWatchdog == nullptr)
        return;
    g_hWatchdog->Stop();
    g_hWatchdog.reset();
}

int32_t IsWatchdogRunning()
{
    return g_hWatchdog != nullptr ? 1 : 0;
}

// Helper program of the system tests: a critical error raised on a second thread while the main
// thread goes on with its frames in full screen, as when the sound library's file callback finds a
// file missing. The process must end with the box's exit code 1, tearing down nothing under the
// main thread; 3 means it was not ended, 4 that the window could not go full screen.
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/win32/Win32Window.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the main thread touches every frame: objects that an exit from the other thread would
// destroy under it.
std::vector<std::string> g_Frame;
std::atomic<int> g_nFrames{0};

}  // namespace

int main()
{
    g_CreateInfo = ORVCreateInfo{1, nullptr, 640, 480, 16, 16, 0};
    CreateMainWindow();
    if (SetWindowFullScreen(GetMainWindow(), 1) != 1)
        return 4;
    std::thread([] {
        while (g_nFrames.load() < 3)
            std::this_thread::yield();
        ErrorCritical("[%s] Fiile Open Error", "Sound\\0001.wav");
    }).detach();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        PumpMessages();
        g_Frame.assign(64, std::string(40, 'f'));
        ++g_nFrames;
    }
    return 3;
}

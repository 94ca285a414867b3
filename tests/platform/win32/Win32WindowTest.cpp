/*
 * Drives the window layer with real SDL windows and reads the outcome back mostly through SDL, so
 * that a call's return value and its effect are checked separately. The fixture opens a 640 by 480
 * window before a test body and destroys whatever m_hWnd holds after it, so a test that replaces
 * the window must store the new handle there. The tests that end the process run in a child and
 * report what they saw through its exit code.
 */
#include "Win32TestWindow.h"

#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Process.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Win32Window = Win32WindowFixture;

TEST_F(Win32Window, OpensCentredWithTitleSizeAndOpenGL)
{
    EXPECT_EQ(GetGameWindow(), m_hWnd);
    EXPECT_STREQ(SDL_GetWindowTitle(m_hWnd), "Kesta Runel");
    int nWidth = 0;
    int nHeight = 0;
    SDL_GetWindowSize(m_hWnd, &nWidth, &nHeight);
    EXPECT_EQ(nWidth, 640);
    EXPECT_EQ(nHeight, 480);
    const Uint32 uFlags = SDL_GetWindowFlags(m_hWnd);
    EXPECT_NE(uFlags & SDL_WINDOW_OPENGL, 0u);
    EXPECT_NE(uFlags & SDL_WINDOW_SHOWN, 0u);
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(m_hWnd), &bounds), 0);
    int nX = 0;
    int nY = 0;
    SDL_GetWindowPosition(m_hWnd, &nX, &nY);
    // On a display of 1920 by 1080 that starts at 0, 0 the corner is expected at 640, 300. The
    // origin of the bounds is added because a second display starts elsewhere.
    EXPECT_EQ(nX, bounds.x + (bounds.w - 640) / 2);
    EXPECT_EQ(nY, bounds.y + (bounds.h - 480) / 2);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

TEST_F(Win32Window, OnlyOneMainWindowAndDestroyingTwiceIsHarmless)
{
    EXPECT_THROW(CreateGameWindow("Second", 320, 200, nullptr), SystemError);
    EXPECT_EQ(DestroyWindow(m_hWnd), 1);
    EXPECT_EQ(GetGameWindow(), nullptr);
    EXPECT_EQ(DestroyWindow(m_hWnd), 0);
    EXPECT_EQ(ShowWindow(m_hWnd, SW_HIDE), 0);
    // No window is open at this point, so the exception comes from the zero width and not from the
    // rule of one main window.
    EXPECT_THROW(CreateGameWindow("Bad", 0, 480, nullptr), SystemError);
    // Kept in m_hWnd so that TearDown destroys this window and not the handle that is already
    // gone.
    m_hWnd = CreateGameWindow("Again", 320, 200, nullptr);
    EXPECT_EQ(GetGameWindow(), m_hWnd);
}

TEST_F(Win32Window, ClientRectIsTheDrawingAreaSize)
{
    // The -1 values show that the call writes left and top too, which a rectangle of zeros would
    // hide.
    RECT rect{-1, -1, -1, -1};
    ASSERT_EQ(GetClientRect(m_hWnd, &rect), 1);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 640);
    EXPECT_EQ(rect.bottom, 480);
    SDL_SetWindowSize(m_hWnd, 400, 300);
    ASSERT_EQ(GetClientRect(m_hWnd, &rect), 1);
    EXPECT_EQ(rect.right, 400);
    EXPECT_EQ(rect.bottom, 300);
    RECT untouched{1, 2, 3, 4};
    EXPECT_EQ(GetClientRect(nullptr, &untouched), 0);
    EXPECT_EQ(untouched.right, 3);
    EXPECT_EQ(GetClientRect(m_hWnd, nullptr), 0);
}

// The build writes the icon into the program's folder, where the main window looks for it.
TEST_F(Win32Window, IconFromTheProgramFolderOfTheBuild)
{
    const std::string strIcon = std::string(KR_BIN_DIR) + "/KestaRunel.bmp";
    EXPECT_EQ(LoadWindowIcon(m_hWnd, strIcon.c_str()), 1);
    SDL_Surface* pIcon = SDL_LoadBMP(strIcon.c_str());
    ASSERT_NE(pIcon, nullptr) << SDL_GetError();
    EXPECT_EQ(pIcon->w, 32);
    EXPECT_EQ(pIcon->h, 32);
    SDL_FreeSurface(pIcon);

    // The process id keeps test runs that share the temporary folder apart. The path is tried
    // first with no file and then with one that is no bitmap, so both ways of failing are covered.
    const std::string strMissing =
        (std::filesystem::temp_directory_path() / ("win32_icon_" + std::to_string(getpid()) + ".bmp")).string();
    EXPECT_EQ(LoadWindowIcon(m_hWnd, strMissing.c_str()), 0);
    {
        std::FILE* pFile = std::fopen(strMissing.c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        std::fputs("not a picture", pFile);
        std::fclose(pFile);
    }
    EXPECT_EQ(LoadWindowIcon(m_hWnd, strMissing.c_str()), 0);
    std::filesystem::remove(strMissing);
    EXPECT_EQ(LoadWindowIcon(m_hWnd, nullptr), 0);
    // Only one main window may exist, so the fixture's has to go before one is created with an
    // icon path.
    DestroyWindow(m_hWnd);
    m_hWnd = CreateGameWindow("Kesta Runel", 320, 240, strIcon.c_str());
    EXPECT_NE(m_hWnd, nullptr);
}

TEST(Win32WindowTitle, Cp949TitleIsShownAsUtf8)
{
    HWND hWnd = CreateGameWindow("\xC7\xD1\xB1\xDB", 320, 240, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(hWnd), "한글");
    DestroyWindow(hWnd);
}

TEST_F(Win32Window, ShowHideAndFullScreenSwitching)
{
    // The result tells whether the window was visible before the call, not whether the call
    // worked: 1 for hiding a shown window, 0 for showing a hidden one.
    EXPECT_EQ(ShowWindow(m_hWnd, SW_HIDE), 1);
    EXPECT_EQ(SDL_GetWindowFlags(m_hWnd) & SDL_WINDOW_SHOWN, 0u);
    EXPECT_EQ(ShowWindow(m_hWnd, SW_SHOW), 0);
    EXPECT_NE(SDL_GetWindowFlags(m_hWnd) & SDL_WINDOW_SHOWN, 0u);
    EXPECT_EQ(SetWindowFullScreen(m_hWnd, 1), 1);
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so the whole mask is
    // compared to tell it from a change of display mode. After leaving, the shared bit alone rules
    // out both.
    EXPECT_EQ(SDL_GetWindowFlags(m_hWnd) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(SetWindowFullScreen(m_hWnd, 0), 1);
    EXPECT_EQ(SDL_GetWindowFlags(m_hWnd) & SDL_WINDOW_FULLSCREEN, 0u);
}

Uint32 g_nExitWindowId = 0;

// Registered before the window, so it runs after the window layer's exit hook.
void CheckRestoredAtExit()
{
    const bool bRestored = GetGameWindow() == nullptr && SDL_GetWindowFromID(g_nExitWindowId) == nullptr;
    std::fflush(nullptr);
    // The verdict replaces the 3 passed to std::exit. _exit does not flush the standard streams,
    // hence the fflush before it.
    _exit(bRestored ? 7 : 8);
}

TEST(Win32WindowDeathTest, ExitBeforeShutDownLeavesFullScreenAndClosesTheWindow)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(CheckRestoredAtExit);
            HWND hWnd = CreateGameWindow("Kesta Runel", 640, 480, nullptr);
            g_nExitWindowId = SDL_GetWindowID(hWnd);
            if (g_nExitWindowId == 0 || SetWindowFullScreen(hWnd, 1) != 1)
                _exit(9);
            std::exit(3);
        },
        testing::ExitedWithCode(7), "");
}

// How a process ending from another thread ends, and what shows that it did something else.
constexpr int kEndedCode = 5;
// Apart from 5, each code names one way to go wrong: 6 for a window event raised on another
// thread, 7 for a main thread that slept its ten seconds because the end did not come.
constexpr int kEventOffTheMainThread = 6;
constexpr int kHeldUp = 7;

// Every window call that changes the window sends its event from the thread that makes it.
int EndOnEventOffTheMainThread(void*, SDL_Event*)
{
    if (IsMainThread() == 0)
        _exit(kEventOffTheMainThread);
    return 0;
}

// The main thread may be inside SDL or inside a write to a standard stream when another thread
// ends the process: the end touches neither the full-screen window nor the streams, and it comes
// at once however long the main thread holds them.
TEST(Win32ProcessDeathTest, AnEndFromAnotherThreadLeavesTheWindowAndTheStreamsAlone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The main thread holds the locks of both streams while it sleeps, so an end that flushed them
    // would wait and let 7 come out. SDL calls an event watch on the thread that adds the event,
    // so a window change made by the ending thread gives 6.
    EXPECT_EXIT(
        {
            HWND hWnd = CreateGameWindow("Kesta Runel", 640, 480, nullptr);
            if (SetWindowFullScreen(hWnd, 1) != 1)
                _exit(9);
            SDL_AddEventWatch(&EndOnEventOffTheMainThread, nullptr);
            flockfile(stdout);
            flockfile(stderr);
            std::thread([] { EndProcess(kEndedCode); }).detach();
            std::this_thread::sleep_for(std::chrono::seconds(10));
            _exit(kHeldUp);
        },
        testing::ExitedWithCode(kEndedCode), "");
}

TEST(Win32Process, OnlyTheFirstThreadIsTheMainThread)
{
    EXPECT_EQ(IsMainThread(), 1);
    // The async policy forces a new thread. Without it the call could be deferred and run inside
    // get() on the main thread, which would return 1.
    EXPECT_EQ(std::async(std::launch::async, [] { return IsMainThread(); }).get(), 0);
}

TEST_F(Win32Window, CursorFollowsThePointerInClientAndScreenCoordinates)
{
    int nX = 0;
    int nY = 0;
    // Motion events carry client coordinates and GetCursorPos gives screen coordinates, so the
    // window's corner is the difference: with the window at 100, 50 the motion to 10, 20 reads as
    // 110, 70.
    SDL_GetWindowPosition(m_hWnd, &nX, &nY);
    PushMotion(10, 20);
    EXPECT_EQ(Pump(), 1);
    POINT point{};
    EXPECT_EQ(GetCursorPos(&point), 1);
    EXPECT_EQ(point.x, nX + 10);
    EXPECT_EQ(point.y, nY + 20);
    EXPECT_EQ(ScreenToClient(m_hWnd, &point), 1);
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 20);
    EXPECT_EQ(ClientToScreen(m_hWnd, &point), 1);
    EXPECT_EQ(point.x, nX + 10);

    EXPECT_EQ(SetCursorPos(nX + 320, nY + 240), 1);
    EXPECT_EQ(GetCursorPos(&point), 1);
    EXPECT_EQ(point.x, nX + 320);
    EXPECT_EQ(point.y, nY + 240);
    EXPECT_EQ(ClipCursor(nullptr), 1);
    EXPECT_EQ(SDL_GetWindowGrab(m_hWnd), SDL_FALSE);
}

TEST_F(Win32Window, ShowCursorCountsAndPointerMovesHideTheCursor)
{
    // The cursor is shown while the counter is 0 and hidden at -1. The motion pumped at the end
    // hides it although ShowCursor was not called again.
    EXPECT_EQ(ShowCursor(0), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(1), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    PushMotion(1, 1);
    Pump();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

}  // namespace

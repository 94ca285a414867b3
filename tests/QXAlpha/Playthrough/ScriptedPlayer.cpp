#include "tests/QXAlpha/Playthrough/ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/win32/Win32FullScreen.h"

void ScriptedPlayer::Then(std::string a_strName, int32_t a_nTicks, Step a_Step)
{
    m_Steps.push_back({std::move(a_strName), a_nTicks, std::move(a_Step)});
}

void ScriptedPlayer::Tick()
{
    if (m_bClosed)
        return;
    // Several ticks may run between two looks at the input (a slow frame catches up): what the
    // script put in the queue is taken before it acts again, so no press is lost in between.
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        return;
    // The game's window exists once the system is up, before the first job ticks.
    SetEventWindow(static_cast<HWND>(g_CreateInfo.m_hWnd));
    if (!IsDone()) {
        Entry& step = m_Steps[m_nStep];
        if (step.Run()) {
            ++m_nStep;
            m_nStepTick = 0;
        } else if (++m_nStepTick > step.nTicks) {
            m_strFailed = step.strName;
            ADD_FAILURE() << "the step \"" << step.strName << "\" did not finish within " << step.nTicks << " ticks";
        }
    }
    if (IsDone() || !m_strFailed.empty()) {
        PushClose();
        m_bClosed = true;
    }
}

void ScriptedPlayer::SetKey(SDL_Scancode a_nScancode, bool a_bDown)
{
    const auto it = std::find(m_HeldKeys.begin(), m_HeldKeys.end(), a_nScancode);
    if (a_bDown == (it != m_HeldKeys.end()))
        return;
    if (a_bDown)
        m_HeldKeys.push_back(a_nScancode);
    else
        m_HeldKeys.erase(it);
    PushKey(a_nScancode, a_bDown);
}

void ScriptedPlayer::TapNow(SDL_Scancode a_nScancode)
{
    PushKey(a_nScancode, true);
    PushKey(a_nScancode, false);
}

void ScriptedPlayer::ClickNow(int a_nX, int a_nY, int a_nButton)
{
    const POINT window = PictureToWindow(static_cast<HWND>(g_CreateInfo.m_hWnd), POINT{a_nX, a_nY});
    PushMotion(window.x, window.y);
    PushButton(a_nButton, true, window.x, window.y);
    PushButton(a_nButton, false, window.x, window.y);
}

ScriptedPlayer::Step ScriptedPlayer::Tap(SDL_Scancode a_nScancode)
{
    return Hold(a_nScancode, 1);
}

ScriptedPlayer::Step ScriptedPlayer::Hold(SDL_Scancode a_nScancode, int32_t a_nTicks)
{
    auto nTick = std::make_shared<int32_t>(0);
    return [this, a_nScancode, a_nTicks, nTick] {
        if (*nTick == 0)
            PushKey(a_nScancode, true);
        if (++*nTick <= a_nTicks)
            return false;
        PushKey(a_nScancode, false);
        *nTick = 0;
        return true;
    };
}

ScriptedPlayer::Step ScriptedPlayer::ClickAt(int a_nX, int a_nY, int a_nButton)
{
    // The pointer rests on the point for a tick before the button goes down, and the button is
    // held for two ticks, as a hand would.
    return PressAt(a_nX, a_nY, 2, a_nButton);
}

ScriptedPlayer::Step ScriptedPlayer::MoveTo(int a_nX, int a_nY)
{
    return [this, a_nX, a_nY] {
        const POINT window = PictureToWindow(static_cast<HWND>(g_CreateInfo.m_hWnd), POINT{a_nX, a_nY});
        PushMotion(window.x, window.y);
        return true;
    };
}

ScriptedPlayer::Step ScriptedPlayer::PressAt(int a_nX, int a_nY, int32_t a_nTicks, int a_nButton)
{
    // The events carry window points; in full screen the picture sits scaled between bars.
    auto nTick = std::make_shared<int32_t>(0);
    return [this, a_nX, a_nY, a_nTicks, a_nButton, nTick] {
        const POINT window = PictureToWindow(static_cast<HWND>(g_CreateInfo.m_hWnd), POINT{a_nX, a_nY});
        const int32_t n = (*nTick)++;
        if (n == 0) {
            PushMotion(window.x, window.y);
            return false;
        }
        if (n == 1)
            PushButton(a_nButton, true, window.x, window.y);
        if (n <= a_nTicks)
            return false;
        PushButton(a_nButton, false, window.x, window.y);
        *nTick = 0;
        return true;
    };
}

bool ScriptedPlayer::FindMiddle(const QXWindow* a_pWindow, int* a_pX, int* a_pY)
{
    if (a_pWindow == nullptr)
        return false;
    // On a grid of 2 pixels.
    long nSumX = 0, nSumY = 0, nCount = 0;
    for (int y = 0; y < g_CreateInfo.m_nHeight; y += 2) {
        for (int x = 0; x < g_CreateInfo.m_nWidth; x += 2) {
            if (a_pWindow->IsInRegion(x, y) != 0) {
                nSumX += x;
                nSumY += y;
                ++nCount;
            }
        }
    }
    if (nCount == 0)
        return false;
    *a_pX = static_cast<int>(nSumX / nCount);
    *a_pY = static_cast<int>(nSumY / nCount);
    return true;
}

ScriptedPlayer::Step ScriptedPlayer::Click(const std::function<QXWindow*()>& a_GetWindow)
{
    auto Point = std::make_shared<std::pair<int, int>>(-1, -1);
    auto Clicking = std::make_shared<Step>();
    return [this, a_GetWindow, Point, Clicking]() -> bool {
        if (!*Clicking) {
            int nX = 0, nY = 0;
            if (!FindMiddle(a_GetWindow(), &nX, &nY))
                return false;
            *Clicking = ClickAt(nX, nY);
        }
        if (!(*Clicking)())
            return false;
        *Clicking = nullptr;
        return true;
    };
}

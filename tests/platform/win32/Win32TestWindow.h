// A main window for the tests of the window layer, with the helpers that put SDL events in its queue.
#pragma once

#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Message.h"
#include "platform/win32/Win32Window.h"
#include "tests/support/SdlEventPusher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct TRecordedMessage {
    int32_t nMessage;
    int32_t nWParam;
    int32_t nLParam;
};

class Win32WindowFixture : public ::testing::Test, public SdlEventPusher {
protected:
    static std::vector<TRecordedMessage>& Messages()
    {
        static std::vector<TRecordedMessage> s_Messages;
        return s_Messages;
    }
    static void Record(int32_t a_nMessage, int32_t a_nWParam, int32_t a_nLParam)
    {
        Messages().push_back({a_nMessage, a_nWParam, a_nLParam});
    }

    void SetUp() override
    {
        // Nor does a quit or a window event an earlier test left in the queue reach this one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        m_hWnd = CreateGameWindow("Kesta Runel", 640, 480, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        SetEventWindow(m_hWnd);
        // The key table is the process's: every test starts with nothing held.
        for (int nScancode = 0; nScancode < SDL_NUM_SCANCODES; ++nScancode)
            SetScancodeState(nScancode, false);
        for (int nButton = SDL_BUTTON_LEFT; nButton <= SDL_BUTTON_X2; ++nButton)
            SetMouseButtonState(nButton, false);
        // What the window's creation queued is not the tests' business.
        Pump();
        Messages().clear();
        SetMessageDispatcher(&Record);
    }
    void TearDown() override
    {
        SetMessageDispatcher(nullptr);
        DestroyWindow(m_hWnd);
    }

    int Pump(bool a_bFullScreen = false) { return PumpWindowMessages(a_bFullScreen ? 1 : 0, &m_nWheel, &m_bClosed); }

    HWND m_hWnd = nullptr;
    int32_t m_nWheel = -99;
    int32_t m_bClosed = 0;
};

#include "QXAlpha/Kernel/System/QXInput.h"

#include <climits>
#include <cstring>

#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Time.h"

uint8_t g_KeyState[256];
int32_t g_KeyCount[256];
POINT g_CursorPos{0, 0};
POINT g_PrevCursorPos{0, 0};

namespace {

// Keys held over a change: they read up until the sampled state lets them go.
bool g_bHeldOver[256];
// Keys whose press of the last sample a window has been given.
bool g_bTaken[256];

bool IsValidKey(int32_t a_nKey)
{
    return a_nKey >= 0 && a_nKey < 256;
}

}  // namespace

void UpdateInput()
{
    // A catch-up tick sees the keys as they were at the moment it stands for.
    SampleKeyboardState(g_KeyState, g_JobManager.GetTickMoment());

    // A button is judged where it went down or up, not where the pointer has gone since.
    POINT point{0, 0};
    if (!GetSampledButtonPos(&point))
        GetCursorPos(&point);
    if (!IsFullScreen())
        ScreenToClient(GetMainWindow(), &point);
    g_PrevCursorPos = g_CursorPos;
    g_CursorPos = point;

    for (int i = 0; i < 256; ++i) {
        g_bTaken[i] = false;
        int32_t& nCount = g_KeyCount[i];
        if (g_bHeldOver[i]) {
            if ((g_KeyState[i] & 0x80) != 0)
                g_KeyState[i] = 0;
            else
                g_bHeldOver[i] = false;
            nCount = 0;
            continue;
        }
        // A key that went up in the last sample starts again at 1, not at 0.
        if ((g_KeyState[i] & 0x80) != 0)
            nCount = nCount <= 0 ? 1 : (nCount < INT32_MAX ? nCount + 1 : nCount);  // held for ever stays held
        else
            nCount = nCount > 0 ? -1 : 0;
    }
}

void ResetInput()
{
    POINT center{g_CreateInfo.m_nWidth / 2, g_CreateInfo.m_nHeight / 2};
    POINT point = center;
    // A windowed game's client point is not a screen point, whether free-run is on or not.
    if (!IsFullScreen())
        ClientToScreen(GetMainWindow(), &point);
    SetCursorPos(point.x, point.y);
    g_CursorPos = center;
    std::memset(g_KeyState, 0, sizeof(g_KeyState));
    std::memset(g_KeyCount, 0, sizeof(g_KeyCount));
    std::memset(g_bHeldOver, 0, sizeof(g_bHeldOver));
    std::memset(g_bTaken, 0, sizeof(g_bTaken));
}

void IgnoreHeldKeys()
{
    // A press in the change's own sample that no window has acted on yet (a key pressed together
    // with the one that moved the focus, or as a turn begins) belongs to the window now taking
    // the input; one that a window took may be what made the change.
    for (int i = 0; i < 256; ++i) {
        if (g_KeyCount[i] > 1 || (g_KeyCount[i] == 1 && g_bTaken[i]))
            g_bHeldOver[i] = true;
    }
}

void NoteKeyTaken(int32_t a_nKey)
{
    ASSERT(IsValidKey(a_nKey));
    g_bTaken[a_nKey] = true;
}

int32_t IsKeyDown(int32_t a_nKey)
{
    ASSERT(IsValidKey(a_nKey));
    return g_KeyCount[a_nKey] > 0 ? 1 : 0;
}

int32_t IsKeyUp(int32_t a_nKey)
{
    ASSERT(IsValidKey(a_nKey));
    return g_KeyCount[a_nKey] == 0 ? 1 : 0;
}

int32_t IsKeyPressed(int32_t a_nKey)
{
    ASSERT(IsValidKey(a_nKey));
    return g_KeyCount[a_nKey] == 1 ? 1 : 0;
}

int32_t IsKeyReleased(int32_t a_nKey)
{
    ASSERT(IsValidKey(a_nKey));
    return g_KeyCount[a_nKey] == -1 ? 1 : 0;
}

int32_t IsAsyncKeyDown(int32_t a_nKey)
{
    return GetAsyncKeyState(a_nKey) < 0 ? 1 : 0;
}

int32_t IsAsyncKeyUp(int32_t a_nKey)
{
    return IsAsyncKeyDown(a_nKey) ? 0 : 1;
}

int32_t WaitKeyPress(int32_t a_nKey)
{
    ASSERT(IsValidKey(a_nKey));
    // The key state only changes as messages are taken, so the wait must take them.
    for (const int32_t bWantDown : {0, 1}) {
        while (IsAsyncKeyDown(a_nKey) != bWantDown) {
            if (!PumpMessages())
                return 0;
            if (IsAsyncKeyDown(a_nKey) != bWantDown)
                Sleep(1);
        }
    }
    return 1;
}

POINT GetCursorPosition()
{
    return g_CursorPos;
}

void GetCursorPosition(POINT* a_pPoint)
{
    ASSERT(a_pPoint != nullptr);
    *a_pPoint = g_CursorPos;
}

POINT GetPrevCursorPosition()
{
    return g_PrevCursorPos;
}

int32_t IsCursorMoved()
{
    return g_CursorPos.x != g_PrevCursorPos.x || g_CursorPos.y != g_PrevCursorPos.y ? 1 : 0;
}

int16_t GetWheelDelta()
{
    return static_cast<int16_t>(g_nWheel);
}

void SetCursorPosition(int32_t a_nX, int32_t a_nY)
{
    POINT point{a_nX, a_nY};
    if (!IsFullScreen())
        ClientToScreen(GetMainWindow(), &point);
    SetCursorPos(point.x, point.y);
    g_CursorPos = POINT{a_nX, a_nY};
}

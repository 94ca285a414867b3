#include "Win32TestWindow.h"

#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32KeyMap.h"

#include <array>
#include <future>

namespace {

using Win32Pump = Win32WindowFixture;

bool KeyBit(const std::array<uint8_t, 256>& a_Table, int a_nKey)
{
    return (a_Table[static_cast<size_t>(a_nKey)] & 0x80) != 0;
}

std::array<uint8_t, 256> KeyTable()
{
    std::array<uint8_t, 256> table{};
    EXPECT_EQ(GetKeyboardState(table.data()), 1);
    return table;
}

TEST(Win32KeyMap, ScancodesGiveWindowsVirtualKeys)
{
    struct TCase {
        SDL_Scancode nScancode;
        int nKey;
    };
    const TCase cases[] = {
        {SDL_SCANCODE_A, 'A'}, {SDL_SCANCODE_Z, 'Z'}, {SDL_SCANCODE_1, '1'}, {SDL_SCANCODE_9, '9'},
        {SDL_SCANCODE_0, '0'}, {SDL_SCANCODE_F1, 0x70}, {SDL_SCANCODE_F12, 0x7B}, {SDL_SCANCODE_F13, 0x7C},
        {SDL_SCANCODE_KP_0, 0x60}, {SDL_SCANCODE_KP_9, 0x69}, {SDL_SCANCODE_RETURN, VK_RETURN},
        {SDL_SCANCODE_KP_ENTER, VK_RETURN}, {SDL_SCANCODE_ESCAPE, VK_ESCAPE}, {SDL_SCANCODE_SPACE, VK_SPACE},
        {SDL_SCANCODE_TAB, VK_TAB}, {SDL_SCANCODE_LEFT, VK_LEFT}, {SDL_SCANCODE_DOWN, VK_DOWN},
        {SDL_SCANCODE_DELETE, VK_DELETE}, {SDL_SCANCODE_LSHIFT, VK_LSHIFT}, {SDL_SCANCODE_RCTRL, VK_RCONTROL},
        {SDL_SCANCODE_RALT, VK_RMENU}, {SDL_SCANCODE_SEMICOLON, 0xBA}, {SDL_SCANCODE_LANG1, 0x15},
        {SDL_SCANCODE_UNKNOWN, 0}, {SDL_SCANCODE_AUDIOPLAY, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ScancodeToVirtualKey(c.nScancode), c.nKey) << SDL_GetScancodeName(c.nScancode);
    EXPECT_EQ(ScancodeToVirtualKey(-1), 0);
    EXPECT_EQ(ScancodeToVirtualKey(SDL_NUM_SCANCODES), 0);
}

TEST_F(Win32Pump, KeysSetBit7AndGenericModifiersFollowEitherSide)
{
    PushKey(SDL_SCANCODE_A, true);
    PushKey(SDL_SCANCODE_RSHIFT, true);
    EXPECT_EQ(Pump(), 1);
    auto table = KeyTable();
    EXPECT_EQ(table['A'], 0x80);
    EXPECT_TRUE(KeyBit(table, VK_RSHIFT));
    EXPECT_TRUE(KeyBit(table, VK_SHIFT));
    EXPECT_FALSE(KeyBit(table, VK_LSHIFT));
    EXPECT_FALSE(KeyBit(table, 'B'));

    PushKey(SDL_SCANCODE_LSHIFT, true);
    PushKey(SDL_SCANCODE_RSHIFT, false);
    PushKey(SDL_SCANCODE_A, false);
    PushKey(SDL_SCANCODE_LCTRL, true);
    EXPECT_EQ(Pump(), 1);
    table = KeyTable();
    EXPECT_FALSE(KeyBit(table, 'A'));
    EXPECT_TRUE(KeyBit(table, VK_SHIFT)) << "the left side still holds it";
    EXPECT_TRUE(KeyBit(table, VK_CONTROL));
    EXPECT_TRUE(KeyBit(table, VK_LCONTROL));

    PushKey(SDL_SCANCODE_LSHIFT, false);
    PushKey(SDL_SCANCODE_LCTRL, false);
    EXPECT_EQ(Pump(), 1);
    table = KeyTable();
    EXPECT_FALSE(KeyBit(table, VK_SHIFT));
    EXPECT_FALSE(KeyBit(table, VK_CONTROL));
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetAsyncKeyState(-1), 0);
    EXPECT_EQ(GetAsyncKeyState(256), 0);
}

TEST_F(Win32Pump, MouseButtonsAreKeysOneAndTwo)
{
    PushButton(SDL_BUTTON_LEFT, true);
    EXPECT_EQ(Pump(), 1);
    EXPECT_TRUE(KeyBit(KeyTable(), VK_LBUTTON));
    EXPECT_FALSE(KeyBit(KeyTable(), VK_RBUTTON));
    PushButton(SDL_BUTTON_LEFT, false);
    PushButton(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(Pump(), 1);
    EXPECT_FALSE(KeyBit(KeyTable(), VK_LBUTTON));
    EXPECT_TRUE(KeyBit(KeyTable(), VK_RBUTTON));
    EXPECT_LT(GetAsyncKeyState(VK_RBUTTON), 0);
}

TEST_F(Win32Pump, WheelNotchesOfOnePumpAddUpTowardThePlayerPositive)
{
    PushWheel(-1);
    PushWheel(-2);
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(m_nWheel, 3);
    PushWheel(1);
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(m_nWheel, -1);
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(m_nWheel, 0) << "a pump without wheel messages reads 0";
}

TEST_F(Win32Pump, CloseRequestSetsTheFlagAndStopsThePump)
{
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    PushKey(SDL_SCANCODE_A, true);
    EXPECT_EQ(Pump(), 0);
    EXPECT_EQ(m_bClosed, 1);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().nMessage, WM_CLOSE);
    EXPECT_EQ(SDL_GetWindowFlags(m_hWnd) & SDL_WINDOW_SHOWN, 0u) << "hidden, kept for the renderer";
    EXPECT_EQ(GetGameWindow(), m_hWnd);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1) << "the key waits";
}

TEST_F(Win32Pump, QuitClosesToo)
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_EQ(Pump(), 0);
    EXPECT_EQ(m_bClosed, 1);
}

TEST_F(Win32Pump, AltF4DoesNotClose)
{
    PushKey(SDL_SCANCODE_LALT, true);
    PushKey(SDL_SCANCODE_F4, true);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(m_bClosed, 0);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0].nMessage, WM_SYSKEYDOWN);
    EXPECT_EQ(Messages()[0].nWParam, VK_MENU);
    EXPECT_EQ(Messages()[1].nMessage, WM_SYSKEYDOWN);
    EXPECT_EQ(Messages()[1].nWParam, VK_F4);
}

TEST_F(Win32Pump, EventsReachTheDispatcherAsWindowsMessages)
{
    PushKey(SDL_SCANCODE_RSHIFT, true);
    PushKey(SDL_SCANCODE_B, true);
    PushKey(SDL_SCANCODE_B, false);
    PushKey(SDL_SCANCODE_RSHIFT, false);
    PushKey(SDL_SCANCODE_F10, true);
    PushKey(SDL_SCANCODE_F10, false);
    PushKey(SDL_SCANCODE_LALT, true);
    PushKey(SDL_SCANCODE_X, true);
    PushKey(SDL_SCANCODE_LALT, false);
    PushMotion(30, 40);
    PushButton(SDL_BUTTON_LEFT, true, 31, 41);
    PushButton(SDL_BUTTON_LEFT, false, 31, 41);
    PushButton(SDL_BUTTON_LEFT, true, 31, 41, 2);
    PushButton(SDL_BUTTON_LEFT, false, 31, 41);
    PushButton(SDL_BUTTON_RIGHT, true, 5, 6);
    PushButton(SDL_BUTTON_RIGHT, false, 5, 6);
    PushWheel(-1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Pump(), 1);

    int nX = 0;
    int nY = 0;
    SDL_GetWindowPosition(m_hWnd, &nX, &nY);
    const int32_t kUp = static_cast<int32_t>(0xC0000001u);  // key data: was down, going up
    const int32_t kAltUp = static_cast<int32_t>(0xE0000001u);
    const TRecordedMessage expected[] = {
        {WM_KEYDOWN, VK_SHIFT, 1},
        {WM_KEYDOWN, 'B', 1},
        {WM_KEYUP, 'B', kUp},
        {WM_KEYUP, VK_SHIFT, kUp},
        {WM_SYSKEYDOWN, VK_F10, 1},
        {WM_SYSKEYUP, VK_F10, kUp},
        {WM_SYSKEYDOWN, VK_MENU, 1 | (1 << 29)},
        {WM_SYSKEYDOWN, 'X', 1 | (1 << 29)},
        {WM_SYSKEYUP, VK_MENU, kAltUp},
        {WM_MOUSEMOVE, MK_LBUTTON * 0, MakeLParam(30, 40)},
        {WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(31, 41)},
        {WM_LBUTTONUP, 0, MakeLParam(31, 41)},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, MakeLParam(31, 41)},
        {WM_LBUTTONUP, 0, MakeLParam(31, 41)},
        {WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(5, 6)},
        {WM_RBUTTONUP, 0, MakeLParam(5, 6)},
        {WM_MOUSEWHEEL, MakeLParam(0, -120), MakeLParam(nX + 5, nY + 6)},
        {WM_KILLFOCUS, 0, 0},
        {WM_SETFOCUS, 0, 0},
    };
    ASSERT_EQ(Messages().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Messages()[i].nMessage, expected[i].nMessage) << "message " << i;
        EXPECT_EQ(Messages()[i].nWParam, expected[i].nWParam) << "message " << i;
        EXPECT_EQ(Messages()[i].nLParam, expected[i].nLParam) << "message " << i;
    }
    EXPECT_EQ(m_nWheel, 1);
    EXPECT_EQ(m_bClosed, 0);
}

TEST_F(Win32Pump, AltAndDeleteAreVisibleToAnotherThread)
{
    auto altDeleteDown = [] {
        return std::async(std::launch::async, [] {
                   return GetAsyncKeyState(VK_MENU) < 0 && GetAsyncKeyState(VK_DELETE) < 0;
               }).get();
    };
    PushKey(SDL_SCANCODE_RALT, true);
    EXPECT_EQ(Pump(), 1);
    EXPECT_FALSE(altDeleteDown());
    PushKey(SDL_SCANCODE_DELETE, true);
    EXPECT_EQ(Pump(), 1);
    EXPECT_TRUE(altDeleteDown());
    PushKey(SDL_SCANCODE_RALT, false);
    EXPECT_EQ(Pump(), 1);
    EXPECT_FALSE(altDeleteDown());
}

}  // namespace

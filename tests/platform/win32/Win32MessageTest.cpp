/*
 * Pushes SDL events into the queue, pumps them and checks what the game would see: Windows
 * messages in order, the key table, the wheel count and the closed flag. State changes only show
 * after a pump, so the tests push first, call Pump, and then read. Further tests check the
 * scancode table and the full-screen arithmetic, which maps between window points and pixels of a
 * 640 x 480 picture in both directions. The full-screen tests resize the window and set its
 * picture before they use the pointer.
 */
#include "Win32TestWindow.h"

#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32FullScreen.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32KeyMap.h"

#include <array>
#include <future>
#include <string>

namespace {

using Win32Pump = Win32WindowFixture;

// Bit 7 of a key's byte means that it is down. The other bits are masked off, so they cannot make
// a key look pressed.
bool KeyBit(const std::array<uint8_t, 256>& a_Table, int a_nKey)
{
    return (a_Table[static_cast<size_t>(a_nKey)] & 0x80) != 0;
}

// A copy of the key table as it stands now; call it again after each pump. It starts zeroed, so a
// failed call reads as no key down.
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
    // The digits and keypad rows test both ends because the orders differ: SDL puts 0 after 9,
    // while Windows puts it before 1. F12 and F13 are neighbours in Windows but not in SDL. Keys
    // without a Windows counterpart give 0.
    const TCase cases[] = {
        {SDL_SCANCODE_A, 'A'},
        {SDL_SCANCODE_Z, 'Z'},
        {SDL_SCANCODE_1, '1'},
        {SDL_SCANCODE_9, '9'},
        {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_F1, 0x70},
        {SDL_SCANCODE_F12, 0x7B},
        {SDL_SCANCODE_F13, 0x7C},
        {SDL_SCANCODE_KP_0, 0x60},
        {SDL_SCANCODE_KP_9, 0x69},
        {SDL_SCANCODE_RETURN, VK_RETURN},
        {SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDL_SCANCODE_SPACE, VK_SPACE},
        {SDL_SCANCODE_TAB, VK_TAB},
        {SDL_SCANCODE_LEFT, VK_LEFT},
        {SDL_SCANCODE_DOWN, VK_DOWN},
        {SDL_SCANCODE_DELETE, VK_DELETE},
        {SDL_SCANCODE_LSHIFT, VK_LSHIFT},
        {SDL_SCANCODE_RCTRL, VK_RCONTROL},
        {SDL_SCANCODE_RALT, VK_RMENU},
        {SDL_SCANCODE_SEMICOLON, 0xBA},
        {SDL_SCANCODE_LANG1, 0x15},
        {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_AUDIOPLAY, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ScancodeToVirtualKey(c.nScancode), c.nKey) << SDL_GetScancodeName(c.nScancode);
    // One below the first scancode and one past the last: both give 0 and must not index a table.
    EXPECT_EQ(ScancodeToVirtualKey(-1), 0);
    EXPECT_EQ(ScancodeToVirtualKey(SDL_NUM_SCANCODES), 0);
}

TEST_F(Win32Pump, KeysSetBit7AndGenericModifiersFollowEitherSide)
{
    PushKey(SDL_SCANCODE_A, true);
    PushKey(SDL_SCANCODE_RSHIFT, true);
    EXPECT_EQ(Pump(), 1);
    auto table = KeyTable();
    // The whole byte is compared here, so no bit besides bit 7 may be set.
    EXPECT_EQ(table['A'], 0x80);
    EXPECT_TRUE(KeyBit(table, VK_RSHIFT));
    EXPECT_TRUE(KeyBit(table, VK_SHIFT));
    EXPECT_FALSE(KeyBit(table, VK_LSHIFT));
    EXPECT_FALSE(KeyBit(table, 'B'));

    // Left Shift goes down before right Shift comes up, all in one pump. The generic VK_SHIFT must
    // follow the two sides together and not simply the latest Shift event.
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
    // Keys outside 0 to 255 read as up, since the table has 256 entries.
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
    // GetAsyncKeyState returns a signed 16-bit value with the down state in its top bit, so a held
    // key reads as negative.
    EXPECT_LT(GetAsyncKeyState(VK_RBUTTON), 0);
}

TEST_F(Win32Pump, WheelNotchesOfOnePumpAddUpTowardThePlayerPositive)
{
    // SDL counts a turn toward the player as negative, and the sum here has the opposite sign: -1
    // and -2 give 3.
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
    // The close is queued ahead of the key on purpose: the pump has to stop at it and leave the
    // key unread.
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    PushKey(SDL_SCANCODE_A, true);
    EXPECT_EQ(Pump(), 0);
    EXPECT_EQ(m_bClosed, 1);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().nMessage, WM_CLOSE);
    EXPECT_EQ(SDL_GetWindowFlags(m_hWnd) & SDL_WINDOW_SHOWN, 0u) << "hidden, kept for the renderer";
    EXPECT_EQ(GetGameWindow(), m_hWnd);
    // Peeking with a null array counts the matching events without taking them from the queue.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1) << "the key waits";

    // Closed for the rest of the run, whatever comes after.
    const size_t nHandedOn = Messages().size();
    // In an open window both of these events would produce messages, so an unchanged count proves
    // that the pump handles nothing after the close.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushMotion(3, 4);
    for (int nCall = 0; nCall < 3; ++nCall)
        EXPECT_EQ(Pump(), 0) << "call " << nCall;
    EXPECT_EQ(Messages().size(), nHandedOn) << "nothing more is handed on";
    EXPECT_EQ(m_bClosed, 1);
}

// Losing the focus minimises a full-screen game (the desktop is the player's again), not a
// windowed one; the desktop's restoring ends it.
TEST_F(Win32Pump, LosingFocusInFullScreenMinimises)
{
    // Both rounds use the same window, so the restore at the end of one also sets up the next.
    for (const bool bFullScreen : {false, true}) {
        SCOPED_TRACE(bFullScreen ? "full screen" : "window");
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        EXPECT_EQ(Pump(bFullScreen), 1);
        EXPECT_EQ(IsIconic(m_hWnd), bFullScreen ? 1 : 0);
        ASSERT_FALSE(Messages().empty());
        // The focus message is handed on in both modes; only the minimising depends on full
        // screen.
        EXPECT_EQ(Messages().back().nMessage, WM_KILLFOCUS);
        PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        EXPECT_EQ(Pump(bFullScreen), 1);
        EXPECT_EQ(IsIconic(m_hWnd), 0);
    }
}

TEST_F(Win32Pump, QuitClosesToo)
{
    // A quit event names no window, yet it must end the pump and set the flag just as closing the
    // window does.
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
    // A desktop answers Alt+F4 with a close request of its own. With both keys held it is dropped:
    // the pump goes on, and the two key messages are all that arrives.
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
    // Each event pushed here gives exactly one row of the expected list, in the same order. When
    // adding an event, add its row at the same place.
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
    // The last argument is the click count; 2 turns the press into WM_LBUTTONDBLCLK in place of a
    // second WM_LBUTTONDOWN.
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
    // Needed for the wheel row alone: its point is in screen coordinates, the window's corner plus
    // the last pointer position (5, 6), while the other mouse rows hold client points.
    SDL_GetWindowPosition(m_hWnd, &nX, &nY);
    // Bits 31 and 30 are set and the repeat count in the low word is 1.
    const int32_t kUp = static_cast<int32_t>(0xC0000001u);  // key data: was down, going up
    // The same with bit 29 added, which says that Alt was held: 0xC becomes 0xE.
    const int32_t kAltUp = static_cast<int32_t>(0xE0000001u);
    // Right Shift arrives as the generic VK_SHIFT. F10 is a system key even without Alt, so its
    // bit 29 stays clear, while Alt and X carry it. The wheel row keeps SDL's sign, one notch
    // being -120 in the high word, although m_nWheel reads 1.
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
    // Has to stop the test on a mismatch, since the loop indexes both lists by the same count.
    ASSERT_EQ(Messages().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Messages()[i].nMessage, expected[i].nMessage) << "message " << i;
        EXPECT_EQ(Messages()[i].nWParam, expected[i].nWParam) << "message " << i;
        EXPECT_EQ(Messages()[i].nLParam, expected[i].nLParam) << "message " << i;
    }
    EXPECT_EQ(m_nWheel, 1);
    EXPECT_EQ(m_bClosed, 0);
}

TEST(Win32FullScreen, PictureFitsBetweenBarsKeepingItsShape)
{
    struct TCase {
        int nAreaWidth, nAreaHeight;
        TPictureFit fit;
    };
    // The smaller of the two ratios is the scale, and half of what is left over is the bar. For
    // 1280 x 768 the ratios are 2 and 1.6, so the picture is 1024 wide and (1280 - 1024) / 2 = 128
    // remains on each side.
    const TCase cases[] = {
        {1024, 768, {1.6f, 0, 0, 1024, 768}},    // the desktop's shape: no bars
        {1280, 768, {1.6f, 128, 0, 1024, 768}},  // wider: bars left and right
        {1024, 960, {1.6f, 0, 96, 1024, 768}},   // taller: bars above and below
        {500, 300, {0.625f, 50, 0, 400, 300}},   // smaller than the game
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nAreaWidth) + "x" + std::to_string(c.nAreaHeight));
        const TPictureFit fit = FitPicture(640, 480, c.nAreaWidth, c.nAreaHeight);
        EXPECT_FLOAT_EQ(fit.fScale, c.fit.fScale);
        EXPECT_EQ(fit.nLeft, c.fit.nLeft);
        EXPECT_EQ(fit.nTop, c.fit.nTop);
        EXPECT_EQ(fit.nWidth, c.fit.nWidth);
        EXPECT_EQ(fit.nHeight, c.fit.nHeight);
    }
    // An area without width gives scale 0, so code that divides by the scale has to handle this
    // case first.
    EXPECT_EQ(FitPicture(640, 480, 0, 768).fScale, 0.0f);
}

// Full screen on a desktop larger than the game: the window covers the desktop and shows the
// 640 x 480 picture scaled between bars. Pointer positions, in messages and in the cursor, are
// the picture's pixels; a point over a bar reads the picture's nearest edge.
TEST_F(Win32Pump, FullScreenPointerReadsInPicturePixels)
{
    struct TCase {
        int nWindowWidth, nWindowHeight;
        POINT window, picture;
    };
    // The bar is subtracted, the rest is divided by 1.6 and rounded down, and the result is held
    // inside the picture. Point (100, 700) gives 62.5 and 437.5, so (62, 437). At x = 1279 with a
    // bar of 128, 1151 / 1.6 is 719, held to 639.
    const TCase cases[] = {
        {1024, 768, {512, 384}, {320, 240}},
        {1024, 768, {0, 0}, {0, 0}},
        {1024, 768, {1023, 767}, {639, 479}},
        {1024, 768, {100, 700}, {62, 437}},
        // Bars of 128 pixels left and right.
        {1280, 768, {640, 384}, {320, 240}},
        {1280, 768, {128, 0}, {0, 0}},
        {1280, 768, {127, 5}, {0, 3}},
        {1280, 768, {1151, 767}, {639, 479}},
        {1280, 768, {1279, 384}, {639, 240}},
        // Bars of 96 pixels above and below.
        {1024, 960, {512, 480}, {320, 240}},
        {1024, 960, {0, 95}, {0, 0}},
        {1024, 960, {1023, 863}, {639, 479}},
        {1024, 960, {300, 959}, {187, 479}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nWindowWidth) + "x" + std::to_string(c.nWindowHeight) + " at " +
                     std::to_string(c.window.x) + "," + std::to_string(c.window.y));
        SDL_SetWindowSize(m_hWnd, c.nWindowWidth, c.nWindowHeight);
        SetFullScreenPicture(m_hWnd, 640, 480);
        Pump(true);  // the resize's own messages
        // Clears what the resize produced, so that exactly the move, the press and the release are
        // counted below.
        Messages().clear();
        PushMotion(c.window.x, c.window.y);
        PushButton(SDL_BUTTON_LEFT, true, c.window.x, c.window.y);
        PushButton(SDL_BUTTON_LEFT, false, c.window.x, c.window.y);
        EXPECT_EQ(Pump(true), 1);
        ASSERT_EQ(Messages().size(), 3u);
        for (const TRecordedMessage& message : Messages())
            EXPECT_EQ(message.nLParam, MakeLParam(c.picture.x, c.picture.y)) << "message " << message.nMessage;
        // In full screen the picture is the whole screen: screen and client points agree.
        POINT point{};
        EXPECT_EQ(GetCursorPos(&point), 1);
        EXPECT_EQ(point.x, c.picture.x);
        EXPECT_EQ(point.y, c.picture.y);
        EXPECT_EQ(ScreenToClient(m_hWnd, &point), 1);
        EXPECT_EQ(point.x, c.picture.x);
    }
    int nWidth = 0;
    int nHeight = 0;
    EXPECT_EQ(GetFullScreenPicture(m_hWnd, &nWidth, &nHeight), 1);
    EXPECT_EQ(nWidth, 640);
    EXPECT_EQ(nHeight, 480);

    // Back in the window, points are the window's own again.
    SetFullScreenPicture(m_hWnd, 0, 0);
    // Null pointers are accepted for the size when only the answer whether a picture is set
    // matters.
    EXPECT_EQ(GetFullScreenPicture(m_hWnd, nullptr, nullptr), 0);
    Pump();
    Messages().clear();
    // Lies outside 640 x 480, so a point still scaled or held to the picture would come out
    // different.
    PushMotion(700, 500);
    EXPECT_EQ(Pump(), 1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].nLParam, MakeLParam(700, 500));
}

// Moving the cursor to a picture pixel puts the pointer over that pixel's centre in the window.
TEST_F(Win32Pump, FullScreenCursorMovesToThePicturePixel)
{
    struct TCase {
        int nWindowWidth, nWindowHeight;
        POINT picture, window;
    };
    // Half a pixel is added before scaling, and the result is rounded down: row 479 gives 479.5 *
    // 1.6 = 767.2, so 767. Without the half it would be 766, which maps back to row 478 and breaks
    // the round trip below.
    const TCase cases[] = {
        {1024, 768, {320, 240}, {512, 384}}, {1024, 768, {0, 479}, {0, 767}},     {1280, 768, {320, 240}, {640, 384}},
        {1280, 768, {639, 0}, {1151, 0}},    {1024, 960, {320, 240}, {512, 480}}, {1024, 960, {10, 479}, {16, 863}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nWindowWidth) + "x" + std::to_string(c.nWindowHeight) + " to " +
                     std::to_string(c.picture.x) + "," + std::to_string(c.picture.y));
        SDL_SetWindowSize(m_hWnd, c.nWindowWidth, c.nWindowHeight);
        SetFullScreenPicture(m_hWnd, 640, 480);
        const POINT window = PictureToWindow(m_hWnd, c.picture);
        EXPECT_EQ(window.x, c.window.x);
        EXPECT_EQ(window.y, c.window.y);
        const POINT back = WindowToPicture(m_hWnd, window);
        EXPECT_EQ(back.x, c.picture.x);
        EXPECT_EQ(back.y, c.picture.y);

        // Goes through the public cursor calls, which take and return picture pixels; the SDL
        // query further down reads the raw window position behind them.
        ASSERT_EQ(SetCursorPos(c.picture.x, c.picture.y), 1);
        POINT point{};
        GetCursorPos(&point);
        EXPECT_EQ(point.x, c.picture.x);
        EXPECT_EQ(point.y, c.picture.y);
        int nX = -1;
        int nY = -1;
        SDL_GetMouseState(&nX, &nY);
        EXPECT_EQ(nX, c.window.x) << "the pointer itself";
        EXPECT_EQ(nY, c.window.y);
    }
    // A destroyed window takes its picture with it: a new window shows its client area again.
    DestroyWindow(m_hWnd);
    // Stored in the fixture's own handle, because the old one is no longer valid.
    m_hWnd = CreateGameWindow("Kesta Runel", 640, 480, nullptr);
    EXPECT_EQ(GetFullScreenPicture(m_hWnd, nullptr, nullptr), 0);
    EXPECT_EQ(WindowToPicture(m_hWnd, POINT{700, 500}).x, 700);
}

TEST_F(Win32Pump, AltAndDeleteAreVisibleToAnotherThread)
{
    // Reads both keys on a thread of its own and waits for the answer, so the query never overlaps
    // a pump. Right Alt counts, since VK_MENU stands for either side.
    auto altDeleteDown = [] {
        return std::async(std::launch::async,
                          [] { return GetAsyncKeyState(VK_MENU) < 0 && GetAsyncKeyState(VK_DELETE) < 0; })
            .get();
    };
    PushKey(SDL_SCANCODE_RALT, true);
    EXPECT_EQ(Pump(), 1);
    EXPECT_FALSE(altDeleteDown());
    PushKey(SDL_SCANCODE_DELETE, true);
    EXPECT_EQ(Pump(), 1);
    EXPECT_TRUE(altDeleteDown());
    PushKey(SDL_SCANCODE_RALT, false);
    EXPECT_EQ(Pump(), 1);
    // Delete is still held here, so one key of the pair is not enough.
    EXPECT_FALSE(altDeleteDown());
}

}  // namespace

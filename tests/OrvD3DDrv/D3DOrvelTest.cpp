// The renderer object: creation in a window and in full screen, clearing, viewport, presentation,
// text output, descriptions, capabilities and the window given back.
#include <GL/gl.h>
#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/DriverTestSupport.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Window.h"

namespace {

// Colours are 0xAARRGGBB with full alpha. The blue byte 0x80 of kDarkBlue is 128, which is why the
// tests that use it clear with 128.0f / 255.0f.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kDarkBlue = 0xFF000080;

// GetClientRect reports left and top as zero, so right and bottom can be read as the client width
// and height.
RECT ClientRect(HWND a_hWnd)
{
    RECT rect{};
    GetClientRect(a_hWnd, &rect);
    return rect;
}

// ClientToScreen rewrites the client point (0, 0) in place as screen coordinates, so the result
// changes whenever the window's client area moves.
POINT ClientOrigin(HWND a_hWnd)
{
    POINT origin{0, 0};
    ClientToScreen(a_hWnd, &origin);
    return origin;
}

// Turns a failed creation into text that a test can compare. If creation succeeds, the returned
// sentence matches no expected error and the unique_ptr deletes the object at once, so it does not
// keep the window.
std::string CreateError(const ORVCreateInfo& a_Info)
{
    try {
        std::unique_ptr<ORVEL> pOrvel(CreateOrvel(&a_Info));
        return "an object was made";
    } catch (const Exception& e) {
        return e.GetText();
    }
}

TEST_F(D3DOrvelTest, IsTheDriversClassOnTheRendererInterface)
{
    ASSERT_NE(MakeOrvel(16), nullptr);
    EXPECT_STREQ(m_pOrvel->GetClassNameA(), "D3DOrvel");
    // Class records are compared by address here, so a second record with the same name would not
    // pass.
    EXPECT_EQ(m_pOrvel->GetBaseClass(), &ORVEL::ClassInfo);
    EXPECT_STREQ(m_pOrvel->GetClass()->m_szName, "D3DOrvel");
    EXPECT_TRUE(m_pOrvel->IsKindOf(&ORVEL::ClassInfo));
    EXPECT_TRUE(m_pOrvel->IsKindOf(&TObject::ClassInfo));
    EXPECT_TRUE(m_pOrvel->IsKindOf(m_pOrvel->GetClass()));
}

TEST_F(D3DOrvelTest, WindowModeClearsAndPresentsAtTheClientSize)
{
    ASSERT_NE(MakeOrvel(16), nullptr);
    BackBufferImage image;
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    // The back buffer takes the client area's size, not the 640 x 480 asked for; it starts black.
    EXPECT_EQ(image.nWidth, kClientWidth);
    EXPECT_EQ(image.nHeight, kClientHeight);
    EXPECT_EQ(image.CountOther(kBlack, {0, 0, kClientWidth, kClientHeight}), 0);

    m_pOrvel->orvClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    m_pOrvel->orvClearDepth(1.0);
    m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The back buffer is read after the frame is shown, so this also requires a window-mode
    // present to leave the back buffer's contents in place.
    EXPECT_EQ(m_pOrvel->UpdateFrame(), 1) << LastOrvelError();
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    EXPECT_EQ(image.CountOther(kGreen, {0, 0, kClientWidth, kClientHeight}), 0);

    // Only the colour bit clears colour; components outside [0, 1] are clamped.
    m_pOrvel->orvClearColor(2.0f, -1.0f, 0.0f, 1.0f);
    // The clear colour is already the clamped red (2 becomes 1, -1 becomes 0), yet a depth-only
    // clear has to leave the pixels green. The colour clear below then uses it.
    m_pOrvel->orvClear(GL_DEPTH_BUFFER_BIT);
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    EXPECT_TRUE(ColorNear(image.At(10, 10), kGreen));
    m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    EXPECT_TRUE(ColorNear(image.At(10, 10), kRed));
}

// OpenGL's viewport counts rows from the bottom of the back buffer, which in a window is the
// client area's height (240), not the height asked for (480).
TEST_F(D3DOrvelTest, ViewportCountsRowsFromTheBackBuffersBottom)
{
    ASSERT_NE(MakeOrvel(16), nullptr);
    m_pOrvel->orvClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT);
    // With a height of 240 the rectangle starts at row 240 - 0 - 120 = 120 from the top and ends
    // at the last row. Counting from 480 would put its top at row 360, outside the buffer.
    m_pOrvel->orvViewport(0, 0, kClientWidth / 2, kClientHeight / 2);
    m_pOrvel->orvClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    // The clear is expected to stay inside the viewport, whereas plain OpenGL's glClear ignores
    // the viewport.
    m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT);

    BackBufferImage image;
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    constexpr int w = kClientWidth, h = kClientHeight;
    // Rectangles are left, top, right, bottom in top-down rows, with right and bottom exclusive.
    // The red quarter is the lower left; the upper half and the lower right must keep the first
    // clear's black.
    EXPECT_EQ(image.CountOther(kRed, {0, h / 2, w / 2, h}), 0);
    EXPECT_EQ(image.CountOther(kBlack, {0, 0, w, h / 2}), 0);
    EXPECT_EQ(image.CountOther(kBlack, {w / 2, h / 2, w, h}), 0);

    // The whole target again.
    m_pOrvel->orvViewport(0, 0, w, h);
    // The clear colour is still red from before, so only the viewport decides what this fills.
    m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    EXPECT_EQ(image.CountOther(kRed, {0, 0, w, h}), 0);
}

TEST_F(D3DOrvelTest, BackOutWritesTextAtItsPlace)
{
    ASSERT_NE(MakeOrvel(0), nullptr);
    m_pOrvel->orvClearColor(0.0f, 0.0f, 128.0f / 255.0f, 1.0f);
    m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(m_pOrvel->BackOut(40, 30, "Frame %d", 12), 1) << LastOrvelError();

    BackBufferImage image;
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    // Eight characters of 8 x 16 pixels from (40, 30).
    const RECT text{40, 30, 40 + 8 * 8, 30 + 16};
    // The box holds 64 x 16 = 1024 pixels. The low thresholds ask only that text appears, without
    // tying the test to exact glyph shapes.
    EXPECT_GT(image.CountOther(kDarkBlue, text), 20);
    int nWhite = 0;
    for (int y = text.top; y < text.bottom; ++y)
        for (int x = text.left; x < text.right; ++x)
            nWhite += ColorNear(image.At(x, y), 0xFFFFFFFF) ? 1 : 0;
    EXPECT_GT(nWhite, 20);
    // Transparent background: nothing else changed.
    EXPECT_EQ(image.CountOther(kDarkBlue, {0, 0, kClientWidth, text.top}), 0);
    EXPECT_EQ(image.CountOther(kDarkBlue, {0, text.bottom, kClientWidth, kClientHeight}), 0);
    // The two rectangles above span the full width; this one and the next fill the sides of the
    // text's rows, so together the four cover everything outside the box.
    EXPECT_EQ(image.CountOther(kDarkBlue, {0, text.top, text.left, text.bottom}), 0);
    EXPECT_EQ(image.CountOther(kDarkBlue, {text.right, text.top, kClientWidth, text.bottom}), 0);

    // Text longer than 255 characters is cut, not overrun.
    const std::string strLong(1000, 'x');
    EXPECT_EQ(m_pOrvel->BackOut(0, 0, "%s", strLong.c_str()), 1);
    EXPECT_EQ(m_pOrvel->PrimaryOut(0, 0, "%s", strLong.c_str()), 1);
    // Text from PrimaryOut goes over the next frame shown, so this call takes the long string
    // through that path as well.
    EXPECT_EQ(m_pOrvel->UpdateFrame(), 1);
}

// The window as last shown: client pixels as 0xRRGGBB, top row first.
std::vector<uint32_t> ReadShownWindow(HWND a_hWnd, int* a_pnWidth, int* a_pnHeight)
{
    // The window handle is passed straight to SDL, so in this platform layer an HWND has to be
    // usable as an SDL_Window pointer.
    SDL_GL_GetDrawableSize(a_hWnd, a_pnWidth, a_pnHeight);
    const int w = *a_pnWidth, h = *a_pnHeight;
    std::vector<uint32_t> bottomUp(static_cast<size_t>(w) * h);
    // Reading the front buffer needs the window's GL context current on this thread, and shows
    // what the last UpdateFrame put there.
    glReadBuffer(GL_FRONT);
    // GL_BGRA with the reversed 8-8-8-8 type packs each pixel as the integer 0xAARRGGBB. At four
    // bytes a pixel, the default pack alignment adds no padding between rows.
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
    std::vector<uint32_t> pixels(bottomUp.size());
    // glReadPixels delivers the bottom row first, so rows are swapped: with h = 240, row 0 comes
    // from row 239. The mask drops alpha, which leaves values such as 0x000080 to compare exactly.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] = bottomUp[static_cast<size_t>(h - 1 - y) * w + x] & 0xFFFFFF;
    return pixels;
}

// PrimaryOut writes on the visible surface, over the next frame shown: blue text on the opaque
// white background, at (10 - x, 10 - y) of the client area for the screen point (x, y).
TEST_F(D3DOrvelTest, PrimaryOutWritesBlueTextOnWhiteAtItsPlace)
{
    ASSERT_NE(MakeOrvel(0), nullptr);
    m_pOrvel->orvClearColor(0.0f, 0.0f, 128.0f / 255.0f, 1.0f);
    m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT);
    // The screen point (2, -4) lands at (10 - 2, 10 + 4) = (8, 14). Unequal offsets with different
    // signs expose swapped axes or a wrong sign.
    EXPECT_EQ(m_pOrvel->PrimaryOut(2, -4, "Frame %d", 12), 1) << LastOrvelError();
    EXPECT_EQ(m_pOrvel->UpdateFrame(), 1) << LastOrvelError();

    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = ReadShownWindow(m_hWnd, &w, &h);
    // The text box below is given in unscaled pixels, so the drawable has to match the client area
    // one to one.
    ASSERT_EQ(w, kClientWidth);
    ASSERT_EQ(h, kClientHeight);
    // Eight characters of 8 x 16 pixels from (8, 14).
    const RECT text{8, 14, 8 + 8 * 8, 14 + 16};
    int nBlue = 0, nWhite = 0, nOther = 0, nOutside = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t color = pixels[static_cast<size_t>(y) * w + x];
            const bool bInside = x >= text.left && x < text.right && y >= text.top && y < text.bottom;
            if (!bInside)
                nOutside += color != 0x000080 ? 1 : 0;
            else if (color == 0x0000FF)
                ++nBlue;
            else if (color == 0xFFFFFF)
                ++nWhite;
            else
                ++nOther;
        }
    }
    EXPECT_GT(nBlue, 40) << "the text";
    EXPECT_GT(nWhite, 200) << "its opaque background";
    // Each pixel in the box must be exactly blue or exactly white, so smoothed glyph edges would
    // fail here.
    EXPECT_EQ(nOther, 0);
    EXPECT_EQ(nOutside, 0) << "the frame elsewhere";
}

TEST_F(D3DOrvelTest, DepthBufferOnlyWhenDepthBitsAreAsked)
{
    for (int32_t nDepthBits : {0, 16, 24}) {
        ASSERT_NE(MakeOrvel(nDepthBits), nullptr);
        // This checks only whether a depth buffer exists, not how many bits it received.
        EXPECT_EQ(HasZBuffer(m_pOrvel.get()), nDepthBits != 0) << nDepthBits;
        // Clearing depth without a depth buffer is harmless.
        m_pOrvel->orvClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        BackBufferImage image;
        ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
        EXPECT_TRUE(ColorNear(image.At(5, 5), kGreen)) << nDepthBits;
        // The object is deleted before the next pass creates another on the same window.
        m_pOrvel.reset();
    }
}

TEST_F(D3DOrvelTest, DescriptionsAndCapabilities)
{
    ASSERT_NE(MakeOrvel(16), nullptr);
    EXPECT_STREQ(m_pOrvel->GetOrvelDesc(), "Generic DirectX7.0 Support");
    EXPECT_GT(std::strlen(m_pOrvel->GetHWDrvDesc()), 0u);
    int a = -1, b = -1, c = -1, d = -1;
    // A result of 4 means that four numbers separated by dots were read; their values depend on
    // the machine and are not checked.
    EXPECT_EQ(std::sscanf(m_pOrvel->GetHWDrvVersion(), "%d.%d.%d.%d", &a, &b, &c, &d), 4)
        << m_pOrvel->GetHWDrvVersion();
    EXPECT_FALSE(m_pOrvel->GetOrvelCaps(0));
    EXPECT_FALSE(m_pOrvel->GetOrvelCaps(1));

    D3DDEVICEDESC7 caps{};
    ASSERT_EQ(DeviceOf(m_pOrvel.get())->GetCaps(&caps), D3D_OK);
    // The expected answer comes from the device itself, so the checks on the initial state hold
    // with or without multitexturing.
    const bool bMultiTexture = caps.wMaxSimultaneousTextures > 1;
    EXPECT_EQ(m_pOrvel->GetInternalCapsCnt(), 1u);
    EXPECT_STREQ(m_pOrvel->GetInternalCapsName(0), "Single-Pass Multi Texturing");
    EXPECT_EQ(m_pOrvel->GetInternalCaps(0), bMultiTexture);
    EXPECT_EQ(m_pOrvel->GetInternalCapsEnabled(0), bMultiTexture);
    // The enabled flag is a switch apart from the capability: it starts equal to it and then
    // follows these calls.
    m_pOrvel->EnableInternalCaps(0, false);
    EXPECT_FALSE(m_pOrvel->GetInternalCapsEnabled(0));
    m_pOrvel->EnableInternalCaps(0, true);
    EXPECT_TRUE(m_pOrvel->GetInternalCapsEnabled(0));

    // The table has one row: other indices answer nothing and change nothing.
    for (ORVuint nIndex : {1u, 2u, 0xFFFFFFFFu}) {
        // Index 1 is the first past the end, and 0xFFFFFFFF would pass a bounds check made on
        // signed values. Enabling comes first, so the queries would reveal a stored flag.
        m_pOrvel->EnableInternalCaps(nIndex, true);
        EXPECT_FALSE(m_pOrvel->GetInternalCaps(nIndex)) << nIndex;
        EXPECT_FALSE(m_pOrvel->GetInternalCapsEnabled(nIndex)) << nIndex;
        EXPECT_STREQ(m_pOrvel->GetInternalCapsName(nIndex), "") << nIndex;
    }
}

TEST_F(D3DOrvelTest, WindowModeLeavesTheWindowAsItWas)
{
    const RECT before = ClientRect(m_hWnd);
    const POINT origin = ClientOrigin(m_hWnd);
    // The second round shows that a deleted object leaves the window fit for another, and that no
    // small shift in size or position builds up.
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(MakeOrvel(16), nullptr);
        m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(m_pOrvel->UpdateFrame(), 1);
        m_pOrvel.reset();
        EXPECT_EQ(ClientRect(m_hWnd).right, before.right);
        EXPECT_EQ(ClientRect(m_hWnd).bottom, before.bottom);
        EXPECT_EQ(ClientOrigin(m_hWnd).x, origin.x);
        EXPECT_EQ(ClientOrigin(m_hWnd).y, origin.y);
    }
}

TEST_F(D3DOrvelTest, FullScreenDrawsAtTheModeAndDeletionGivesTheWindowBack)
{
    // The position is taken before creation, because full screen changes the window.
    const POINT origin = ClientOrigin(m_hWnd);
    const ORVCreateInfo info = Request(m_hWnd, 1, 16, 640, 480, 16);
    m_pOrvel.reset(CreateOrvel(&info));
    // The window covers the desktop while the game's mode is drawn and scaled onto it.
    EXPECT_NE(ClientRect(m_hWnd).right, kClientWidth);

    m_pOrvel->orvClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(m_pOrvel->UpdateFrame(), 1) << LastOrvelError();
    BackBufferImage image;
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    EXPECT_EQ(image.nWidth, 640);
    EXPECT_EQ(image.nHeight, 480);
    // The frame has been shown since the last clear, so the buffer is cleared again before its
    // colour is checked; nothing here relies on its contents surviving a full-screen present.
    m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    EXPECT_EQ(image.CountOther(kRed, {0, 0, 640, 480}), 0);
    EXPECT_TRUE(HasZBuffer(m_pOrvel.get()));

    // Deletion is what restores the window, so the size and position checks have to follow it.
    m_pOrvel.reset();
    EXPECT_EQ(ClientRect(m_hWnd).right, kClientWidth);
    EXPECT_EQ(ClientRect(m_hWnd).bottom, kClientHeight);
    EXPECT_EQ(ClientOrigin(m_hWnd).x, origin.x);
    EXPECT_EQ(ClientOrigin(m_hWnd).y, origin.y);
}

TEST_F(D3DOrvelTest, FailedCreationNamesTheStepAndUndoesWhatItMade)
{
    // A mode the display does not list.
    const ORVCreateInfo info = Request(m_hWnd, 1, 16, 123, 77, 16);
    // The text joins the DirectDraw error name and the step that failed. The size checks after it
    // show that the failed attempt left the window at its windowed size.
    EXPECT_EQ(CreateError(info), "DDERR_INVALIDMODE - SetDisplayMode");
    EXPECT_EQ(ClientRect(m_hWnd).right, kClientWidth);
    EXPECT_EQ(ClientRect(m_hWnd).bottom, kClientHeight);

    // The window works for the next object.
    ASSERT_NE(MakeOrvel(16), nullptr);
    // Presenting, not just creating, shows that the failed attempt left nothing behind that blocks
    // a new object.
    EXPECT_EQ(m_pOrvel->UpdateFrame(), 1);
}

}  // namespace

// Exclusive full screen, emulated: the desktop's mode stays, the game's resolution is scaled
// to fit the window with black bars, and the window comes back as it was.
#include <SDL.h>

#include "D3D7Fixture.h"

#include "platform/win32/Win32FullScreen.h"

namespace {

class FullScreenTest : public D3D7Test {
protected:
    static constexpr int kWindowWidth = 500;
    static constexpr int kWindowHeight = 300;

    // The driver's full-screen set-up: exclusive level, mode, flip chain, device.
    void CreateFullScreen(DWORD bits)
    {
        ASSERT_NE(MakeWindow(70, 40, kWindowWidth, kWindowHeight), nullptr);
        ASSERT_EQ(DirectDrawCreateEx(nullptr, m_dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
        ASSERT_EQ(m_dd->SetCooperativeLevel(m_window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
        ASSERT_EQ(m_dd->SetDisplayMode(640, 480, bits, 0, 0), DD_OK);
        DDSURFACEDESC2 desc = MakeDesc(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                       DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE);
        desc.dwBackBufferCount = 1;
        ASSERT_EQ(m_dd->CreateSurface(&desc, m_primary.Put(), nullptr), DD_OK);
        DDSCAPS2 caps{DDSCAPS_BACKBUFFER, 0, 0, 0};
        ASSERT_EQ(m_primary->GetAttachedSurface(&caps, &m_chainBack), DD_OK);
        ASSERT_EQ(m_dd->QueryInterface(IID_IDirect3D7, m_d3d.PutVoid()), DD_OK);
        ASSERT_EQ(m_d3d->CreateDevice(IID_IDirect3DTnLHalDevice, m_chainBack, m_device.Put()), D3D_OK);
    }

    // As the driver does, the chain's back buffer is not released on its own.
    IDirectDrawSurface7* m_chainBack = nullptr;
};

TEST_F(FullScreenTest, ModeGivesAFlipChainOfTheGamesResolution)
{
    CreateFullScreen(16);
    DDSURFACEDESC2 desc = MakeDesc(0, 0);
    ASSERT_EQ(m_chainBack->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 640u);
    EXPECT_EQ(desc.dwHeight, 480u);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
    EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_BACKBUFFER);
    ASSERT_EQ(m_primary->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 640u);
    DDSURFACEDESC2 mode = MakeDesc(0, 0);
    ASSERT_EQ(m_dd->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.dwWidth, 640u);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 16u);
    // The desktop keeps its mode; the window covers it (SDL's offscreen driver has no borders
    // to take away).
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    int x = -1, y = -1, w = 0, h = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    SDL_GetWindowSize(m_window, &w, &h);
    EXPECT_EQ(x, bounds.x);
    EXPECT_EQ(y, bounds.y);
    EXPECT_EQ(w, bounds.w);
    EXPECT_EQ(h, bounds.h);
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &desktop), 0);
    EXPECT_EQ(desktop.w, bounds.w);
    // A sixteen-bit back buffer locks as sixteen-bit pixels.
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_chainBack->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(desc.lPitch, 1280);
    EXPECT_EQ(static_cast<uint16_t*>(desc.lpSurface)[0], 0xF800);
    ASSERT_EQ(m_chainBack->Unlock(nullptr), DD_OK);
}

TEST_F(FullScreenTest, FlipScalesToFitWithBlackBars)
{
    CreateFullScreen(32);
    // An offscreen window keeps the drawing surface it was made with; giving the window that
    // size again stands for a desktop of another shape than the game's.
    SDL_SetWindowSize(m_window, kWindowWidth, kWindowHeight);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    D3DRECT topLeft{0, 0, 320, 240};
    ASSERT_EQ(m_device->Clear(1, &topLeft, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    ASSERT_EQ(m_primary->Flip(nullptr, 0), DD_OK);
    int w = 0, h = 0;
    const std::vector<uint32_t> p = ReadWindow(&w, &h);
    // The 640 x 480 picture fits the height: scaled by h / 480, centred between bars.
    const int shown = h * 640 / 480;
    const int bar = (w - shown) / 2;
    ASSERT_GT(bar, 4);
    auto at = [&](int x, int y) { return p[static_cast<size_t>(y) * w + x]; };
    EXPECT_TRUE(ColorNear(at(bar / 2, h / 2), 0x000000, 0));
    EXPECT_TRUE(ColorNear(at(w - 1 - bar / 2, h / 2), 0x000000, 0));
    EXPECT_TRUE(ColorNear(at(bar + 3, 3), 0x0000FF));
    EXPECT_TRUE(ColorNear(at(w - bar - 4, h - 4), 0xFF0000));
    EXPECT_TRUE(ColorNear(at(bar + shown / 2 + 4, h / 2 - 4), 0xFF0000));
    EXPECT_TRUE(ColorNear(at(bar + shown / 2 - 4, h / 2 - 4), 0x0000FF));

    // The window layer maps the pointer through the same fit: every window pixel of a row shows
    // the colour of the picture pixel the pointer reads there.
    int pictureWidth = 0, pictureHeight = 0;
    ASSERT_EQ(GetFullScreenPicture(m_window, &pictureWidth, &pictureHeight), 1);
    EXPECT_EQ(pictureWidth, 640);
    EXPECT_EQ(pictureHeight, 480);
    for (int x = bar; x < w - bar; ++x) {
        const POINT pixel = WindowToPicture(m_window, POINT{x, h / 4});
        // Pixels next to the quarter's edge may blend with the scaling.
        if (pixel.x < 318) {
            EXPECT_TRUE(ColorNear(at(x, h / 4), 0x0000FF)) << "window " << x << ", picture " << pixel.x;
        } else if (pixel.x > 321) {
            EXPECT_TRUE(ColorNear(at(x, h / 4), 0xFF0000)) << "window " << x << ", picture " << pixel.x;
        }
    }
    EXPECT_EQ(WindowToPicture(m_window, POINT{bar, h - 1}).x, 0);
    EXPECT_EQ(WindowToPicture(m_window, POINT{w - bar - 1, h - 1}).y, 479);
}

TEST_F(FullScreenTest, FlipIsForTheChainOnly)
{
    CreateWindowed();
    EXPECT_EQ(m_primary->Flip(nullptr, 0), DDERR_NOTFLIPPABLE);
    DDSURFACEDESC2 desc = MakeDesc(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                   DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE);
    desc.dwBackBufferCount = 1;
    IDirectDrawSurface7* chain = nullptr;
    EXPECT_EQ(m_dd->CreateSurface(&desc, &chain, nullptr), DDERR_NOEXCLUSIVEMODE);
}

TEST_F(FullScreenTest, RestoringTheModeGivesTheWindowBack)
{
    CreateFullScreen(16);
    EXPECT_EQ(GetFullScreenPicture(m_window, nullptr, nullptr), 1);
    ASSERT_EQ(m_dd->RestoreDisplayMode(), DD_OK);
    EXPECT_EQ(GetFullScreenPicture(m_window, nullptr, nullptr), 0) << "the pointer reads window pixels again";
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    SDL_GetWindowSize(m_window, &w, &h);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(w, kWindowWidth);
    EXPECT_EQ(h, kWindowHeight);
}

// The driver puts the window's old rectangle back before it restores the mode; what it set
// stays.
TEST_F(FullScreenTest, WindowPlacedDuringFullScreenKeepsThatPlace)
{
    CreateFullScreen(16);
    SDL_SetWindowPosition(m_window, 20, 30);
    SDL_SetWindowSize(m_window, 400, 200);
    ASSERT_EQ(m_dd->RestoreDisplayMode(), DD_OK);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    SDL_GetWindowSize(m_window, &w, &h);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 200);
}

TEST_F(FullScreenTest, ReleasingEverythingGivesTheWindowBack)
{
    CreateFullScreen(16);
    ReleaseAll();
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    SDL_GetWindowSize(m_window, &w, &h);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(w, kWindowWidth);
    EXPECT_EQ(h, kWindowHeight);
}

TEST_F(FullScreenTest, NormalLevelLeavesFullScreen)
{
    CreateFullScreen(32);
    ReleaseAll();
    ASSERT_EQ(DirectDrawCreateEx(nullptr, m_dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    ASSERT_EQ(m_dd->SetCooperativeLevel(m_window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
    ASSERT_EQ(m_dd->SetDisplayMode(640, 480, 32, 0, 0), DD_OK);
    ASSERT_EQ(m_dd->SetCooperativeLevel(m_window, DDSCL_NORMAL), DD_OK);
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    EXPECT_EQ(w, kWindowWidth);
}

}  // namespace

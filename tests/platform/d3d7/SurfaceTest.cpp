// Surfaces in a window: read-back, write-back, fills, text, the Z buffer and presentation.
#include <SDL.h>

#include "D3D7Fixture.h"
#include "platform/d3d7/gdi.h"

namespace {

// Exercises surfaces through two routes to their pixels, the device's clears and draws and the
// surface's own Lock, Blt and GetDC, then reads the pixels back and compares. Each test builds its
// window, surfaces and device anew with CreateWindowed, so none depends on another. Lock and GetDC
// both hold the surface until Unlock or ReleaseDC, which must come before the read-back. The last
// two tests also blit the back buffer to the primary and read the window itself.
constexpr uint32_t kGrey = 0xFF404040;

class SurfaceTest : public D3D7Test {};

TEST_F(SurfaceTest, BackBufferTakesTheDisplaysFormatAndSize)
{
    CreateWindowed();
    DDSURFACEDESC2 desc = MakeDesc(0, 0);
    ASSERT_EQ(m_back->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, static_cast<DWORD>(kWidth));
    EXPECT_EQ(desc.dwHeight, static_cast<DWORD>(kHeight));
    DDSURFACEDESC2 mode = MakeDesc(0, 0);
    ASSERT_EQ(m_dd->GetDisplayMode(&mode), DD_OK);
    // Compared with the current display mode and not with a constant, so the test holds at
    // whatever depth the display reports.
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, mode.ddpfPixelFormat.dwRGBBitCount);
    EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_3DDEVICE);
}

TEST_F(SurfaceTest, LockWritesAreSeenAfterUnlock)
{
    CreateWindowed();
    DDSURFACEDESC2 desc = MakeDesc(0, 0);
    // Right and bottom are exclusive: this is one row of two pixels, (10, 20) and (11, 20).
    RECT rect{10, 20, 12, 21};
    ASSERT_EQ(m_back->Lock(&rect, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // Refused even with DDLOCK_WAIT. The failed call is given the same desc, which must go on
    // describing the first lock, because the write below goes through its lpSurface.
    EXPECT_EQ(m_back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    ASSERT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 32u);
    // lpSurface points at the corner of the locked rectangle, not of the surface, so index 1 is x
    // = 10 + 1.
    static_cast<uint32_t*>(desc.lpSurface)[1] = 0x00ABCDEF;  // pixel (11, 20)
    ASSERT_EQ(m_back->Unlock(nullptr), DD_OK);
    EXPECT_EQ(m_back->Unlock(nullptr), DDERR_NOTLOCKED);
    EXPECT_TRUE(ColorNear(Pixel(11, 20), 0xABCDEF, 0));
    EXPECT_TRUE(ColorNear(Pixel(10, 20), 0x000000, 0));  // a new back buffer is black
}

TEST_F(SurfaceTest, ColorFillUsesTheSurfaceFormat)
{
    CreateWindowed();
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0x00112233;
    RECT rect{5, 5, 15, 15};
    ASSERT_EQ(m_back->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_TRUE(ColorNear(Pixel(5, 5), 0x112233, 0));
    // The fill leaves out the right and bottom edges: its last pixel is (14, 14).
    EXPECT_TRUE(ColorNear(Pixel(15, 15), 0x000000, 0));
    // A rectangle that does not fit the surface is refused, not clipped.
    RECT outside{300, 200, 400, 300};
    EXPECT_EQ(m_back->Blt(&outside, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDPARAMS);
}

TEST_F(SurfaceTest, TextOutDrawsAtItsPlaceOnTheBackBuffer)
{
    CreateWindowed();
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, kGrey, 1.0f, 0), D3D_OK);
    HDC dc = nullptr;
    ASSERT_EQ(m_back->GetDC(&dc), DD_OK);
    DDSURFACEDESC2 desc = MakeDesc(0, 0);
    // An open device context keeps the surface busy just as a lock does.
    EXPECT_EQ(m_back->Lock(nullptr, &desc, 0, nullptr), DDERR_SURFACEBUSY);
    SetTextColor(dc, 0x00FFFFFF);
    // Without this each cell would be filled with GDI's white background, which the count below
    // could not tell from the white text.
    SetBkMode(dc, TRANSPARENT);
    const char text[] = "Kesta 1.0";
    ASSERT_TRUE(TextOutA(dc, 50, 60, text, 9));
    ASSERT_EQ(m_back->ReleaseDC(dc), DD_OK);

    int w = 0;
    const std::vector<uint32_t> p = ReadSurface(m_back.Get(), &w);
    // Nine characters in cells of 8 x 16 from (50, 60) cover x 50 to 121 and y 60 to 75. White is
    // counted inside and outside that box; any other pixel must be exactly the clear colour, so
    // smoothed glyph edges would fail as well.
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t c = p[static_cast<size_t>(y) * w + x] & 0xFFFFFF;
            const bool text = x >= 50 && x < 50 + 9 * 8 && y >= 60 && y < 60 + 16;
            if (c == 0xFFFFFF)
                (text ? inside : outside) += 1;
            else
                EXPECT_TRUE(ColorNear(c, kGrey, 0)) << x << "," << y;
        }
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(SurfaceTest, OpaqueTextFillsItsCells)
{
    CreateWindowed();
    HDC dc = nullptr;
    ASSERT_EQ(m_back->GetDC(&dc), DD_OK);
    // A COLORREF has blue in its high byte, 0x00BBGGRR, while pixels are read back as 0xRRGGBB:
    // this value is 0x0000FF below.
    SetTextColor(dc, 0x00FF0000);                    // blue
    ASSERT_TRUE(TextOutA(dc, 0, 0, "\xB0\xA1", 2));  // one two-byte character: a box two cells wide
    ASSERT_EQ(m_back->ReleaseDC(dc), DD_OK);
    EXPECT_TRUE(ColorNear(Pixel(0, 0), 0xFFFFFF, 0));  // GDI's white background
    EXPECT_TRUE(ColorNear(Pixel(1, 8), 0x0000FF, 0));  // the box's left side
    // (15, 15) is the last pixel of the two cells and shows background; (16, 8) is just past them
    // and is still black.
    EXPECT_TRUE(ColorNear(Pixel(15, 15), 0xFFFFFF, 0));
    EXPECT_TRUE(ColorNear(Pixel(16, 8), 0x000000, 0));
    EXPECT_EQ(m_back->ReleaseDC(dc), DDERR_NODC);
}

TEST_F(SurfaceTest, NoDepthBitsMeansNoZBuffer)
{
    CreateWindowed(0);
    DDSCAPS2 caps{DDSCAPS_ZBUFFER, 0, 0, 0};
    ComPtr<IDirectDrawSurface7> z;
    EXPECT_EQ(m_back->GetAttachedSurface(&caps, z.Put()), DDERR_NOTFOUND);
    // Starts at 1, so the 0 expected below must have been written by the call.
    DWORD zEnable = 1;
    ASSERT_EQ(m_device->GetRenderState(D3DRENDERSTATE_ZENABLE, &zEnable), D3D_OK);
    EXPECT_EQ(zEnable, 0u);
    // Clearing depth has nothing to clear; the colour still clears. Later triangles win.
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGrey, 1.0f, 0), D3D_OK);
    // Turning the test on must not matter without a buffer: the green triangle is farther, 0.9
    // against 0.2, and a working depth test would keep the red one.
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE), D3D_OK);
    const float tri[3][2] = {{10, 10}, {60, 10}, {10, 60}};
    DrawScreenTriangle(tri, 0.2f, 0xFFFF0000);
    DrawScreenTriangle(tri, 0.9f, 0xFF00FF00);
    EXPECT_TRUE(ColorNear(Pixel(15, 15), 0x00FF00));
}

TEST_F(SurfaceTest, ZBufferAttachesOnceAndDetaches)
{
    CreateWindowed();
    DDSCAPS2 caps{DDSCAPS_ZBUFFER, 0, 0, 0};
    ComPtr<IDirectDrawSurface7> z;
    ASSERT_EQ(m_back->GetAttachedSurface(&caps, z.Put()), DD_OK);
    EXPECT_EQ(z.Get(), m_z.Get());
    EXPECT_EQ(m_back->AddAttachedSurface(m_z.Get()), DDERR_SURFACEALREADYATTACHED);
    // The buffer can be detached once and then attached again; the references in z and m_z keep it
    // alive in between.
    EXPECT_EQ(m_back->DeleteAttachedSurface(0, m_z.Get()), DD_OK);
    EXPECT_EQ(m_back->DeleteAttachedSurface(0, m_z.Get()), DDERR_SURFACENOTATTACHED);
    EXPECT_EQ(m_back->AddAttachedSurface(m_z.Get()), DD_OK);
}

// In a window the driver blits the back buffer to the primary at the client area's screen
// position; the picture lands in the client area.
TEST_F(SurfaceTest, BlitToThePrimaryShowsInTheWindow)
{
    CreateWindowed();
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    // The red corner gives the picture a direction: shown upside down, (5, 5) would be green.
    D3DRECT corner{0, 0, 10, 10};
    ASSERT_EQ(m_device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(m_window, &wx, &wy);
    // The primary is addressed in screen coordinates, so the window's position is added to the
    // back buffer's size.
    RECT dest{wx, wy, wx + kWidth, wy + kHeight};
    RECT source{0, 0, kWidth, kHeight};
    ASSERT_EQ(m_primary->Blt(&dest, m_back.Get(), &source, 0, nullptr), DD_OK);
    int w = 0, h = 0;
    const std::vector<uint32_t> p = ReadWindow(&w, &h);
    ASSERT_EQ(w, kWidth);
    EXPECT_TRUE(ColorNear(p[5 * w + 5], 0xFF0000));
    EXPECT_TRUE(ColorNear(p[static_cast<size_t>(h - 1) * w + w - 1], 0x00FF00));
}

TEST_F(SurfaceTest, TextOnThePrimaryShowsWithTheNextFrame)
{
    CreateWindowed();
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, kGrey, 1.0f, 0), D3D_OK);
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(m_window, &wx, &wy);
    // The text goes to the primary before the frame does. The blit below covers the same place,
    // and the text must still lie on top of it.
    HDC dc = nullptr;
    ASSERT_EQ(m_primary->GetDC(&dc), DD_OK);
    SetTextColor(dc, 0x00FF0000);
    ASSERT_TRUE(TextOutA(dc, wx + 20, wy + 30, "Z", 1));
    ASSERT_EQ(m_primary->ReleaseDC(dc), DD_OK);
    RECT dest{wx, wy, wx + kWidth, wy + kHeight};
    ASSERT_EQ(m_primary->Blt(&dest, m_back.Get(), nullptr, 0, nullptr), DD_OK);
    int w = 0, h = 0;
    const std::vector<uint32_t> p = ReadWindow(&w, &h);
    int blue = 0, white = 0;
    // One cell of 8 x 16 at (20, 30). The background mode is left opaque here, so both the blue
    // glyph and its white background must show.
    for (int y = 30; y < 46; ++y)
        for (int x = 20; x < 28; ++x) {
            blue += p[static_cast<size_t>(y) * w + x] == 0x0000FF;
            white += p[static_cast<size_t>(y) * w + x] == 0xFFFFFF;
        }
    EXPECT_GT(blue, 10);
    EXPECT_GT(white, 10);
    EXPECT_TRUE(ColorNear(p[static_cast<size_t>(60) * w + 60], kGrey));
}

}  // namespace

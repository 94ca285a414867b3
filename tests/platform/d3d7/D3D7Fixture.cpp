/*
 * Builds the DirectDraw and Direct3D 7 objects for a windowed renderer and reads their pixels back
 * for comparison. SetUp starts SDL video only; a test calls CreateWindowed to get the device,
 * draws, and then reads the back buffer through ReadSurface or Pixel, or the presented image
 * through ReadWindow. TearDown releases the objects before the window and SDL's video part. The
 * creation steps build on one another, so their order matters.
 */
#include "D3D7Fixture.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32/Win32LeakScope.h"

::testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance)
{
    // The shifts 0, 8 and 16 cover blue, green and red. Alpha is not compared, so 0xFF102030 and
    // 0x00112233 are near each other at tolerance 3.
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X is not 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

DDSURFACEDESC2 MakeDesc(DWORD flags, DWORD caps, DWORD width, DWORD height)
{
    DDSURFACEDESC2 desc;
    // Fields that the flags do not name stay zero. DirectDraw checks dwSize to recognise the
    // structure, so it has to be set before each use.
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = flags;
    desc.ddsCaps.dwCaps = caps;
    desc.dwWidth = width;
    desc.dwHeight = height;
    return desc;
}

void D3D7Test::SetUp()
{
    LeakScope scope;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
}

void D3D7Test::TearDown()
{
    // The clipper and the surfaces work on the window, so they have to go before it is destroyed.
    ReleaseAll();
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Window* D3D7Test::MakeWindow(int x, int y, int width, int height)
{
    LeakScope scope;
    // The fixture owns the window through m_window and TearDown destroys it, so a caller must not.
    m_window = SDL_CreateWindow("d3d7", x, y, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    return m_window;
}

void D3D7Test::CreateWindowed(int zBits)
{
    // A test may make its own window first, with another place or size. The back buffer keeps
    // kWidth by kHeight either way.
    if (!m_window) {
        ASSERT_NE(MakeWindow(100, 50, kWidth, kHeight), nullptr) << SDL_GetError();
    }
    ASSERT_EQ(DirectDrawCreateEx(nullptr, m_dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    ASSERT_EQ(m_dd->SetCooperativeLevel(m_window, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC2 desc = MakeDesc(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE);
    ASSERT_EQ(m_dd->CreateSurface(&desc, m_primary.Put(), nullptr), DD_OK);
    ASSERT_EQ(m_dd->CreateClipper(0, m_clipper.Put(), nullptr), DD_OK);
    ASSERT_EQ(m_clipper->SetHWnd(0, m_window), DD_OK);
    ASSERT_EQ(m_primary->SetClipper(m_clipper.Get()), DD_OK);
    desc = MakeDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT,
                    DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY, kWidth, kHeight);
    ASSERT_EQ(m_dd->CreateSurface(&desc, m_back.Put(), nullptr), DD_OK);
    ASSERT_EQ(m_dd->QueryInterface(IID_IDirect3D7, m_d3d.PutVoid()), DD_OK);
    if (zBits) {
        // The zeroed flags show below whether a format was found, since the enumeration can
        // succeed without picking one.
        DDPIXELFORMAT found{};
        // The lambda captures nothing, so that it converts to the plain callback pointer. The
        // result travels through the context argument instead.
        auto pick = [](DDPIXELFORMAT* pf, void* context) -> HRESULT {
            // The exact match on the flags passes over formats with stencil bits.
            if (pf->dwFlags == DDPF_ZBUFFER && pf->dwZBufferBitDepth >= 16) {
                *static_cast<DDPIXELFORMAT*>(context) = *pf;
                return D3DENUMRET_CANCEL;
            }
            return D3DENUMRET_OK;
        };
        ASSERT_EQ(m_d3d->EnumZBufferFormats(IID_IDirect3DHALDevice, pick, &found), D3D_OK);
        ASSERT_EQ(found.dwFlags, DDPF_ZBUFFER);
        desc = MakeDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT, DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY,
                        kWidth, kHeight);
        desc.ddpfPixelFormat = found;
        ASSERT_EQ(m_dd->CreateSurface(&desc, m_z.Put(), nullptr), DD_OK);
        // The Z buffer must be attached before CreateDevice, because the device takes up the depth
        // surface it finds on its render target.
        ASSERT_EQ(m_back->AddAttachedSurface(m_z.Get()), DD_OK);
    }
    ASSERT_EQ(m_d3d->CreateDevice(IID_IDirect3DTnLHalDevice, m_back.Get(), m_device.Put()), D3D_OK);
    // Lighting is on by default in Direct3D 7. Without this, untransformed vertices would be lit
    // and lose their plain vertex colours.
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE), D3D_OK);
}

void D3D7Test::ReleaseAll()
{
    // The device goes first because it renders into the surfaces. The Z buffer is then detached
    // before either surface is let go. Both pointers are tested, as setup may have stopped early
    // or made no Z buffer.
    m_device.Reset();
    m_d3d.Reset();
    m_clipper.Reset();
    if (m_z && m_back)
        m_back->DeleteAttachedSurface(0, m_z.Get());
    m_z.Reset();
    m_back.Reset();
    m_primary.Reset();
    m_dd.Reset();
}

std::vector<uint32_t> D3D7Test::ReadSurface(IDirectDrawSurface7* surface, int* width, int* height)
{
    DDSURFACEDESC2 desc = MakeDesc(0, 0);
    std::vector<uint32_t> pixels;
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) != DD_OK) {
        ADD_FAILURE() << "Lock failed";
        return pixels;
    }
    const int w = static_cast<int>(desc.dwWidth), h = static_cast<int>(desc.dwHeight);
    const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
    pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // Rows are found by pitch, which can be larger than the width in bytes.
        const auto* row = static_cast<const uint8_t*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch;
        for (int x = 0; x < w; ++x) {
            uint32_t argb;
            if (bits == 16) {
                const uint32_t v = row[x * 2] | (row[x * 2 + 1] << 8);
                // Widens 5-6-5 to 8 bits per channel and sets alpha to full. Green 32 gives 32 *
                // 255 / 63 = 129, and 31 in red or blue gives 255.
                argb = 0xFF000000 | (((v >> 11) * 255 / 31) << 16) | ((((v >> 5) & 63) * 255 / 63) << 8) |
                       ((v & 31) * 255 / 31);
            } else {
                // Pixels of other depths are copied as 4 bytes, alpha or unused byte included.
                std::memcpy(&argb, row + x * 4, 4);
            }
            pixels[static_cast<size_t>(y) * w + x] = argb;
        }
    }
    surface->Unlock(nullptr);
    if (width)
        *width = w;
    if (height)
        *height = h;
    return pixels;
}

uint32_t D3D7Test::Pixel(IDirectDrawSurface7* surface, int x, int y)
{
    int w = 0;
    const std::vector<uint32_t> pixels = ReadSurface(surface, &w);
    // Alpha is masked off. A failed lock gives 0, which looks like black, but ReadSurface has
    // already recorded the failure. Each call copies the whole surface.
    return pixels.empty() ? 0 : pixels[static_cast<size_t>(y) * w + x] & 0xFFFFFF;
}

uint32_t D3D7Test::Pixel(int x, int y)
{
    return Pixel(m_back.Get(), x, y);
}

std::vector<uint32_t> D3D7Test::ReadWindow(int* width, int* height)
{
    SDL_GL_GetDrawableSize(m_window, width, height);
    std::vector<uint32_t> bottomUp(static_cast<size_t>(*width) * *height);
    glReadBuffer(GL_FRONT);
    // This format and type pair yields 0xAARRGGBB in a uint32_t, the same layout as ReadSurface.
    // OpenGL delivers the bottom row first, so the loop below turns the rows over.
    glReadPixels(0, 0, *width, *height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
    std::vector<uint32_t> pixels(bottomUp.size());
    for (int y = 0; y < *height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * *width], &bottomUp[static_cast<size_t>(*height - 1 - y) * *width],
                    static_cast<size_t>(*width) * 4);
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

void D3D7Test::DrawScreenTriangle(const float (*xy)[2], float z, uint32_t color)
{
    D3DTLVERTEX v[3] = {};
    for (int i = 0; i < 3; ++i)
        v[i] = {xy[i][0], xy[i][1], z, 1.0f, color, 0, 0, 0};
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, 0), D3D_OK);
}

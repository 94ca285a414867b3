// Enumeration of drivers, display modes, the 3-D device and Z-buffer formats.
#include <SDL.h>

#include <algorithm>
#include <tuple>

#include "D3D7Fixture.h"
#include "platform/win32/Win32LeakScope.h"

namespace {

// Asks the DirectDraw layer what it offers and checks the answers, mostly without drawing
// anything. Enumerations answer through C callbacks: a lambda without captures gets the test's
// vector or counter as the context pointer and adds to it, and the assertions on the collected
// result run afterwards. The interfaces build on one another, so m_dd is made first and m_d3d is
// queried from it. Mode keeps the size and depth of a surface description, compared member by
// member, so that lists can be searched and compared whole.
struct Mode {
    DWORD width, height, bits;
    bool operator==(const Mode&) const = default;
};

// Passes no template, so the whole mode list is collected. The result code is checked with EXPECT
// because ASSERT needs a function returning void; after a failure the caller gets whatever was
// collected, perhaps nothing.
std::vector<Mode> ListModes(IDirectDraw7* dd)
{
    std::vector<Mode> modes;
    auto collect = [](DDSURFACEDESC2* desc, void* context) -> HRESULT {
        static_cast<std::vector<Mode>*>(context)->push_back(
            {desc->dwWidth, desc->dwHeight, desc->ddpfPixelFormat.dwRGBBitCount});
        return DDENUMRET_OK;
    };
    EXPECT_EQ(dd->EnumDisplayModes(0, nullptr, &modes, collect), DD_OK);
    return modes;
}

class DisplayTest : public D3D7Test {};

TEST_F(DisplayTest, EnumeratesThePrimaryDriverOnly)
{
    int calls = 0;
    auto callback = [](GUID* guid, char* description, char*, void* context, HMONITOR) -> BOOL {
        EXPECT_EQ(guid, nullptr);
        EXPECT_STRNE(description, "");
        ++*static_cast<int*>(context);
        // TRUE asks for the next driver, so a second one would be counted too and fail the check
        // for 1.
        return TRUE;
    };
    EXPECT_EQ(DirectDrawEnumerateExA(callback, &calls, 7), DD_OK);
    EXPECT_EQ(calls, 1);
}

TEST_F(DisplayTest, ModesAreSortedAndOfferTheGamesDefaultAtBothDepths)
{
    ASSERT_EQ(DirectDrawCreateEx(nullptr, m_dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    const std::vector<Mode> modes = ListModes(m_dd.Get());
    // Both loops below would pass on an empty list without checking anything.
    ASSERT_FALSE(modes.empty());
    for (size_t i = 1; i < modes.size(); ++i) {
        // Tuples compare width first, then height, then bits: {640, 480, 16} comes before {640,
        // 480, 32}, and that before {800, 600, 16}. The strict less-than also rejects duplicates.
        const auto a = std::tie(modes[i - 1].width, modes[i - 1].height, modes[i - 1].bits);
        const auto b = std::tie(modes[i].width, modes[i].height, modes[i].bits);
        EXPECT_LT(a, b) << "at " << i;
    }
    for (const Mode& mode : modes)
        EXPECT_TRUE(mode.bits == 16 || mode.bits == 24 || mode.bits == 32) << mode.bits;
    EXPECT_NE(std::find(modes.begin(), modes.end(), Mode{640, 480, 16}), modes.end());
    EXPECT_NE(std::find(modes.begin(), modes.end(), Mode{640, 480, 32}), modes.end());
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    // The desktop's own size has to be listed at 16 bits, whatever depth the desktop itself runs
    // at.
    const Mode desktop16{static_cast<DWORD>(desktop.w), static_cast<DWORD>(desktop.h), 16};
    EXPECT_NE(std::find(modes.begin(), modes.end(), desktop16), modes.end());
}

TEST_F(DisplayTest, ModeTemplateNarrowsTheList)
{
    ASSERT_EQ(DirectDrawCreateEx(nullptr, m_dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    // Width and height are flagged as valid but no pixel format is, so both depths of this size
    // match.
    DDSURFACEDESC2 filter = MakeDesc(DDSD_WIDTH | DDSD_HEIGHT, 0, 640, 480);
    std::vector<Mode> modes;
    auto collect = [](DDSURFACEDESC2* desc, void* context) -> HRESULT {
        static_cast<std::vector<Mode>*>(context)->push_back(
            {desc->dwWidth, desc->dwHeight, desc->ddpfPixelFormat.dwRGBBitCount});
        return DDENUMRET_OK;
    };
    ASSERT_EQ(m_dd->EnumDisplayModes(0, &filter, &modes, collect), DD_OK);
    // Compared whole: order counts, and a 24-bit entry of this size would fail here although the
    // test of the full list accepts that depth.
    EXPECT_EQ(modes, (std::vector<Mode>{{640, 480, 16}, {640, 480, 32}}));
}

TEST_F(DisplayTest, DriverCapsSayItRendersInAWindow)
{
    ASSERT_EQ(DirectDrawCreateEx(nullptr, m_dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    DDCAPS driver{}, emulation{};
    driver.dwSize = emulation.dwSize = sizeof(DDCAPS);
    ASSERT_EQ(m_dd->GetCaps(&driver, &emulation), DD_OK);
    // Pins the structure's size as well as the call leaving dwSize alone.
    EXPECT_EQ(driver.dwSize, 380u);
    EXPECT_TRUE(driver.dwCaps2 & DDCAPS2_CANRENDERWINDOWED);
}

TEST_F(DisplayTest, OneHardwareTransformAndLightingDevice)
{
    ASSERT_EQ(DirectDrawCreateEx(nullptr, m_dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    ASSERT_EQ(m_dd->QueryInterface(IID_IDirect3D7, m_d3d.PutVoid()), DD_OK);
    std::vector<D3DDEVICEDESC7> devices;
    auto collect = [](char*, char*, D3DDEVICEDESC7* desc, void* context) -> HRESULT {
        static_cast<std::vector<D3DDEVICEDESC7>*>(context)->push_back(*desc);
        return D3DENUMRET_OK;
    };
    ASSERT_EQ(m_d3d->EnumDevices(collect, &devices), D3D_OK);
    ASSERT_EQ(devices.size(), 1u);
    const D3DDEVICEDESC7& device = devices[0];
    EXPECT_EQ(device.deviceGUID, IID_IDirect3DTnLHalDevice);
    EXPECT_TRUE(device.dwDevCaps & D3DDEVCAPS_HWRASTERIZATION);
    EXPECT_TRUE(device.dwDevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_EQ(device.dwDeviceRenderBitDepth & (DDBD_16 | DDBD_32), DDBD_16 | DDBD_32);
    EXPECT_GE(device.wMaxSimultaneousTextures, 2);
    EXPECT_GE(device.dwMaxTextureWidth, 256u);
}

TEST_F(DisplayTest, FirstZBufferFormatIsAPlainSixteenBitOne)
{
    ASSERT_EQ(DirectDrawCreateEx(nullptr, m_dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    ASSERT_EQ(m_dd->QueryInterface(IID_IDirect3D7, m_d3d.PutVoid()), DD_OK);
    std::vector<DDPIXELFORMAT> formats;
    auto collect = [](DDPIXELFORMAT* pf, void* context) -> HRESULT {
        static_cast<std::vector<DDPIXELFORMAT>*>(context)->push_back(*pf);
        return D3DENUMRET_OK;
    };
    ASSERT_EQ(m_d3d->EnumZBufferFormats(IID_IDirect3DHALDevice, collect, &formats), D3D_OK);
    ASSERT_GE(formats.size(), 2u);
    // Equality, not a bit test: a stencil flag beside the depth flag would fail. Code that takes
    // the first format offered thus gets depth alone.
    EXPECT_EQ(formats[0].dwFlags, DDPF_ZBUFFER);
    EXPECT_EQ(formats[0].dwZBufferBitDepth, 16u);
    EXPECT_EQ(formats.back().dwFlags, DDPF_ZBUFFER | DDPF_STENCILBUFFER);
}

TEST_F(DisplayTest, DisplayModeNeedsExclusiveAccessAndAListedMode)
{
    ASSERT_NE(MakeWindow(10, 10, 200, 100), nullptr);
    ASSERT_EQ(DirectDrawCreateEx(nullptr, m_dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    ASSERT_EQ(m_dd->SetCooperativeLevel(m_window, DDSCL_NORMAL), DD_OK);
    // The mode itself is a listed one, so the refusal comes from the cooperative level.
    EXPECT_EQ(m_dd->SetDisplayMode(640, 480, 16, 0, 0), DDERR_NOEXCLUSIVEMODE);
    ASSERT_EQ(m_dd->SetCooperativeLevel(m_window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
    // Now the level is right; each call changes one value of 640 x 480 x 16, the depth here and
    // the width next, to reach a mode that is not listed.
    EXPECT_EQ(m_dd->SetDisplayMode(640, 480, 8, 0, 0), DDERR_INVALIDMODE);
    EXPECT_EQ(m_dd->SetDisplayMode(641, 480, 16, 0, 0), DDERR_INVALIDMODE);
    EXPECT_EQ(m_dd->SetCooperativeLevel(m_window, DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
}

TEST_F(DisplayTest, AWindowWithoutOpenGLIsRefused)
{
    LeakScope scope;
    // Made without SDL_WINDOW_OPENGL, which is what the cooperative level is refused for.
    m_window = SDL_CreateWindow("plain", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(m_window, nullptr);
    ASSERT_EQ(DirectDrawCreateEx(nullptr, m_dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    EXPECT_EQ(m_dd->SetCooperativeLevel(m_window, DDSCL_NORMAL), DDERR_INVALIDPARAMS);
    DDSURFACEDESC2 desc = MakeDesc(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE);
    // The refused call must leave no level behind, so the surface fails for want of one.
    EXPECT_EQ(m_dd->CreateSurface(&desc, m_primary.Put(), nullptr), DDERR_NOCOOPERATIVELEVELSET);
}

TEST_F(DisplayTest, DeviceIdentifierNamesTheRenderer)
{
    CreateWindowed();
    DDDEVICEIDENTIFIER2 id{};
    ASSERT_EQ(m_dd->GetDeviceIdentifier(&id, 0), DD_OK);
    EXPECT_STRNE(id.szDescription, "");
    EXPECT_GT(id.liDriverVersion.HighPart, 0);
}

}  // namespace

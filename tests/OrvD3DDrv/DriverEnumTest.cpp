// The enumeration of devices and modes and the choice of the default device, built into this
// program from the driver's source so that a confirm callback can reject devices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "OrvD3DDrv/D3DDrvEnum.h"
#include "platform/d3d7/d3dx7.h"

namespace {

int g_nConfirmCalls = 0;

HRESULT RejectAll(DDCAPS* /*a_pDriverCaps*/, D3DDEVICEDESC7* /*a_pDesc*/)
{
    ++g_nConfirmCalls;
    return E_FAIL;
}

HRESULT AcceptTnL(DDCAPS* a_pDriverCaps, D3DDEVICEDESC7* a_pDesc)
{
    ++g_nConfirmCalls;
    return a_pDriverCaps->dwSize == sizeof(DDCAPS) && a_pDesc->deviceGUID == IID_IDirect3DTnLHalDevice ? S_OK : E_FAIL;
}

// The depths the device is made to render to: the callback narrows the description it is given.
DWORD g_dwRenderDepths = 0;

HRESULT RenderOnlyTo(DDCAPS* /*a_pDriverCaps*/, D3DDEVICEDESC7* a_pDesc)
{
    a_pDesc->dwDeviceRenderBitDepth = g_dwRenderDepths;
    return S_OK;
}

int32_t KeptCount()
{
    int32_t nCount = -1;
    GetDeviceList(nullptr, &nCount);
    return nCount;
}

DDSURFACEDESC2 Mode(DWORD a_dwWidth, DWORD a_dwHeight, DWORD a_dwBits)
{
    DDSURFACEDESC2 mode{};
    mode.dwWidth = a_dwWidth;
    mode.dwHeight = a_dwHeight;
    mode.ddpfPixelFormat.dwRGBBitCount = a_dwBits;
    return mode;
}

class D3DDriverEnum : public ::testing::Test {
protected:
    // The display objects the enumeration makes need the utility library's video start.
    void SetUp() override { ASSERT_EQ(D3DXInitialize(), S_OK); }
    void TearDown() override
    {
        FreeDeviceModeLists();
        D3DXUninitialize();
    }
};

TEST_F(D3DDriverEnum, KeepsTheOneDeviceWithItsModesAndStartsOverEachTime)
{
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(EnumerateDevices(nullptr), S_OK);
        EXPECT_EQ(KeptCount(), 1);
    }
    D3DDeviceInfo* pDevices = nullptr;
    GetDeviceList(&pDevices, nullptr);
    const D3DDeviceInfo& device = pDevices[0];
    EXPECT_TRUE(device.bHardware);
    EXPECT_TRUE(device.bDesktopCompatible);
    EXPECT_EQ(device.DriverGUID(), nullptr);
    EXPECT_EQ(*device.DeviceGUID(), IID_IDirect3DTnLHalDevice);
    EXPECT_LE(std::strlen(device.szDescription), 38u);
    ASSERT_FALSE(device.Modes.empty());
    for (size_t i = 1; i < device.Modes.size(); ++i)
        EXPECT_TRUE(CompareDisplayModes(device.Modes[i - 1], device.Modes[i])) << i;
    // The default full-screen mode is the game's 640 x 480 x 16.
    const DDSURFACEDESC2& fallback = device.Modes[static_cast<size_t>(device.nDefaultMode)];
    EXPECT_EQ(fallback.dwWidth, 640u);
    EXPECT_EQ(fallback.dwHeight, 480u);
    EXPECT_EQ(fallback.ddpfPixelFormat.dwRGBBitCount, 16u);
    EXPECT_EQ(device.ddsdFullscreenMode.dwWidth, 640u);

    FreeDeviceModeLists();
    GetDeviceList(&pDevices, nullptr);
    EXPECT_TRUE(pDevices[0].Modes.empty());
    EXPECT_EQ(KeptCount(), 1);
}

// A rejected device leaves nothing allocated behind (the leak checker of the sanitised build
// watches this process).
TEST_F(D3DDriverEnum, ConfirmCallbackRejectsOrKeepsDevices)
{
    g_nConfirmCalls = 0;
    EXPECT_EQ(EnumerateDevices(RejectAll), D3DDRVERR_NOUSABLEDEVICE);
    EXPECT_EQ(g_nConfirmCalls, 1);
    EXPECT_EQ(KeptCount(), 0);
    D3DDeviceInfo* pChosen = nullptr;
    EXPECT_EQ(ChooseDefaultDevice(&pChosen, 0), D3DDRVERR_NODEFAULTDEVICE);
    EXPECT_EQ(pChosen, nullptr);

    EXPECT_EQ(EnumerateDevices(AcceptTnL), S_OK);
    EXPECT_EQ(g_nConfirmCalls, 2);
    EXPECT_EQ(KeptCount(), 1);
}

// Only modes of a depth the device renders to are kept; a device left without any is dropped,
// and one without 640 x 480 x 16 has an all-zero default full-screen mode.
TEST_F(D3DDriverEnum, KeepsOnlyModesOfTheDepthsTheDeviceRendersTo)
{
    ASSERT_EQ(EnumerateDevices(nullptr), S_OK);
    D3DDeviceInfo* pDevices = nullptr;
    GetDeviceList(&pDevices, nullptr);
    const std::vector<DDSURFACEDESC2> all = pDevices[0].Modes;

    const struct {
        DWORD dwDepths;
        std::vector<DWORD> Bits;
        bool bDefaultMode;
    } cases[] = {
        {DDBD_16, {16}, true},
        {DDBD_32, {32}, false},
        {DDBD_16 | DDBD_32, {16, 32}, true},
        {DDBD_8, {}, false},
    };
    for (const auto& c : cases) {
        g_dwRenderDepths = c.dwDepths;
        std::vector<DDSURFACEDESC2> expected;
        for (const DDSURFACEDESC2& mode : all)
            if (std::find(c.Bits.begin(), c.Bits.end(), mode.ddpfPixelFormat.dwRGBBitCount) != c.Bits.end())
                expected.push_back(mode);
        if (expected.empty()) {
            EXPECT_EQ(EnumerateDevices(RenderOnlyTo), D3DDRVERR_NOUSABLEDEVICE) << c.dwDepths;
            EXPECT_EQ(KeptCount(), 0) << c.dwDepths;
            continue;
        }
        ASSERT_EQ(EnumerateDevices(RenderOnlyTo), S_OK) << c.dwDepths;
        GetDeviceList(&pDevices, nullptr);
        const D3DDeviceInfo& device = pDevices[0];
        ASSERT_EQ(device.Modes.size(), expected.size()) << c.dwDepths;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(device.Modes[i].dwWidth, expected[i].dwWidth) << c.dwDepths << " " << i;
            EXPECT_EQ(device.Modes[i].dwHeight, expected[i].dwHeight) << c.dwDepths << " " << i;
            EXPECT_EQ(device.Modes[i].ddpfPixelFormat.dwRGBBitCount, expected[i].ddpfPixelFormat.dwRGBBitCount)
                << c.dwDepths << " " << i;
        }
        if (c.bDefaultMode) {
            const DDSURFACEDESC2& fallback = device.Modes[static_cast<size_t>(device.nDefaultMode)];
            EXPECT_EQ(fallback.dwWidth, 640u) << c.dwDepths;
            EXPECT_EQ(fallback.dwHeight, 480u) << c.dwDepths;
            EXPECT_EQ(fallback.ddpfPixelFormat.dwRGBBitCount, 16u) << c.dwDepths;
        } else {
            const DDSURFACEDESC2 zero{};
            EXPECT_EQ(std::memcmp(&device.ddsdFullscreenMode, &zero, sizeof zero), 0) << c.dwDepths;
            EXPECT_EQ(device.nDefaultMode, 0) << c.dwDepths;
        }
    }
}

TEST_F(D3DDriverEnum, ChoosesTheTransformAndLightingDeviceUnlessSoftwareOnly)
{
    ASSERT_EQ(EnumerateDevices(nullptr), S_OK);
    EXPECT_EQ(ChooseDefaultDevice(nullptr, 0), E_INVALIDARG);
    D3DDeviceInfo* pChosen = nullptr;
    ASSERT_EQ(ChooseDefaultDevice(&pChosen, 0), S_OK);
    ASSERT_NE(pChosen, nullptr);
    EXPECT_EQ(pChosen->guidDevice, IID_IDirect3DTnLHalDevice);
    EXPECT_EQ(pChosen->bWindowed, 1);

    // The one device is hardware: nothing is left for software only.
    D3DDeviceInfo* pSoftware = nullptr;
    EXPECT_EQ(ChooseDefaultDevice(&pSoftware, D3DDRV_SOFTWAREONLY), D3DDRVERR_NODEFAULTDEVICE);
    EXPECT_EQ(pSoftware, nullptr);
}

TEST(D3DDriverModeOrder, WidthThenHeightThenBits)
{
    const DDSURFACEDESC2 ordered[] = {Mode(320, 240, 32), Mode(640, 400, 32), Mode(640, 480, 16),  Mode(640, 480, 24),
                                      Mode(640, 480, 32), Mode(800, 600, 16), Mode(1024, 768, 16), Mode(1280, 720, 16)};
    for (size_t i = 1; i < std::size(ordered); ++i) {
        EXPECT_TRUE(CompareDisplayModes(ordered[i - 1], ordered[i])) << i;
        EXPECT_FALSE(CompareDisplayModes(ordered[i], ordered[i - 1])) << i;
    }
    EXPECT_FALSE(CompareDisplayModes(ordered[2], Mode(640, 480, 16)));
}

}  // namespace

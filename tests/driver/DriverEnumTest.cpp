// The enumeration of devices and modes and the choice of the default device, built into this
// program from the driver's source so that a confirm callback can reject devices.
#include <gtest/gtest.h>

#include <cstring>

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
    const DDSURFACEDESC2 ordered[] = {Mode(320, 240, 32), Mode(640, 400, 32), Mode(640, 480, 16),
                                      Mode(640, 480, 24), Mode(640, 480, 32), Mode(800, 600, 16)};
    for (size_t i = 1; i < std::size(ordered); ++i) {
        EXPECT_TRUE(CompareDisplayModes(ordered[i - 1], ordered[i])) << i;
        EXPECT_FALSE(CompareDisplayModes(ordered[i], ordered[i - 1])) << i;
    }
    EXPECT_FALSE(CompareDisplayModes(ordered[2], Mode(640, 480, 16)));
}

}  // namespace

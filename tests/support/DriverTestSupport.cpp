/*
 * Brings the renderer up and down for tests and reads its picture back for comparison. Each stage
 * needs the one before it: the driver is loaded, the library initialised, the window created, and
 * the renderer object made when a test asks for it; teardown runs the other way. ReadBackBuffer
 * turns the render target into pixels of one fixed layout, which the counting functions and
 * ColorNear then compare.
 */
#include "tests/support/DriverTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "OrvD3DDrv/D3DOrvel/D3DOrvel.h"
#include "platform/win32/Win32ComPtr.h"
#include "platform/win32/Win32Window.h"

const char* const kD3DDriverPath = "..\\bin\\Drv\\OrvD3DDrv.dll";

void DriverTest::SetUp()
{
    ASSERT_EQ(LoadOrvelDriver(kD3DDriverPath), ORVDRV_BOUND);
}

void DriverTest::TearDown()
{
    ReleaseOrvelDriver();
}

void D3DOrvelTest::SetUp()
{
    DriverTest::SetUp();
    ASSERT_EQ(InitializeOrvel(), 1) << LastOrvelError();
    m_hWnd = CreateGameWindow("Kesta Runel", m_nClientWidth, m_nClientHeight, nullptr);
    ASSERT_NE(m_hWnd, nullptr);
}

void D3DOrvelTest::TearDown()
{
    // The test's own pointer is cleared first so that it never outlives the object. The object
    // then goes before its window, and both go before the driver that holds the object's code is
    // released.
    if (m_ppCurrent != nullptr)
        *m_ppCurrent = nullptr;
    m_pOrvel.reset();
    DestroyWindow(m_hWnd);
    TerminateOrvel();
    DriverTest::TearDown();
}

ORVCreateInfo D3DOrvelTest::Request(HWND a_hWnd, int32_t a_nScreenMode, int32_t a_nDepthBits, int32_t a_nWidth,
                                    int32_t a_nHeight, int32_t a_nColorBits)
{
    // The braces zero every field, so those not set below reach the driver as 0 and not as
    // leftover stack contents.
    ORVCreateInfo info{};
    info.m_nScreenMode = a_nScreenMode;
    info.m_hWnd = a_hWnd;
    info.m_nWidth = a_nWidth;
    info.m_nHeight = a_nHeight;
    info.m_nColorBits = a_nColorBits;
    info.m_nDepthBits = a_nDepthBits;
    return info;
}

ORVEL* D3DOrvelTest::MakeOrvel(int32_t a_nDepthBits, ORVEL** a_ppCurrent)
{
    const ORVCreateInfo info = Request(m_hWnd, 0, a_nDepthBits);
    m_pOrvel.reset(CreateOrvel(&info));
    EXPECT_NE(m_pOrvel, nullptr) << LastOrvelError();
    // With a null a_ppCurrent the pointer given in an earlier call stays registered and is moved
    // to the new object as well. If creation failed, it receives null.
    if (a_ppCurrent != nullptr)
        m_ppCurrent = a_ppCurrent;
    if (m_ppCurrent != nullptr)
        *m_ppCurrent = m_pOrvel.get();
    return m_pOrvel.get();
}

int BackBufferImage::CountOther(uint32_t a_dwColor, RECT a_Rect) const
{
    int nCount = 0;
    // Right and bottom lie outside the rectangle, so 0, 0, 2, 2 covers four pixels and an empty
    // rectangle counts 0.
    for (int y = a_Rect.top; y < a_Rect.bottom; ++y)
        for (int x = a_Rect.left; x < a_Rect.right; ++x)
            nCount += ColorNear(At(x, y), a_dwColor) ? 0 : 1;
    return nCount;
}

// Compares whole pixel values with no tolerance, unlike CountOther, so a difference of one step in
// one channel counts.
int BackBufferImage::CountDifferent(const BackBufferImage& a_rOther, RECT a_Rect) const
{
    int nCount = 0;
    for (int y = a_Rect.top; y < a_Rect.bottom; ++y)
        for (int x = a_Rect.left; x < a_Rect.right; ++x)
            nCount += At(x, y) != a_rOther.At(x, y) ? 1 : 0;
    return nCount;
}

// The object's class information stays inside the plug-in, so the sanitiser's check of the
// dynamic type has nothing to compare with here; the class name stands in for it.
__attribute__((no_sanitize("vptr"))) IDirect3DDevice7* DeviceOf(ORVEL* a_pOrvel)
{
    // static_cast checks nothing at run time, so the name must be compared before the cast. A null
    // object gives a null device, which spares callers a test of their own.
    if (a_pOrvel == nullptr || std::strcmp(a_pOrvel->GetClassNameA(), "D3DOrvel") != 0)
        return nullptr;
    return static_cast<D3DOrvel*>(a_pOrvel)->GetDevice();
}

namespace {

// One channel of a pixel scaled to 8 bits.
uint32_t Channel(uint32_t a_dwPixel, uint32_t a_dwMask)
{
    // A mask without bits would leave the loop below searching for a set bit that is not there.
    if (a_dwMask == 0)
        return 0;
    int nShift = 0;
    while (((a_dwMask >> nShift) & 1) == 0)
        ++nShift;
    const uint32_t dwMax = a_dwMask >> nShift;
    // Dividing by the field's largest value maps full intensity to 255 at any width. For the mask
    // 0x07E0 the shift is 5 and the maximum 63, so a field of 32 gives 32 * 255 / 63 = 129.
    return ((a_dwPixel & a_dwMask) >> nShift) * 255 / dwMax;
}

}  // namespace

::testing::AssertionResult ReadBackBuffer(ORVEL* a_pOrvel, BackBufferImage* a_pImage)
{
    IDirect3DDevice7* pDevice = DeviceOf(a_pOrvel);
    if (pDevice == nullptr)
        return ::testing::AssertionFailure() << "not a Direct3D renderer object";
    ComPtr<IDirectDrawSurface7> pTarget;
    if (FAILED(pDevice->GetRenderTarget(pTarget.Put())))
        return ::testing::AssertionFailure() << "no render target";
    DDSURFACEDESC2 desc{};
    // DirectDraw checks the structure's size, so it must be set before Lock.
    desc.dwSize = sizeof desc;
    const HRESULT hr = pTarget->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr);
    if (FAILED(hr))
        return ::testing::AssertionFailure() << "Lock failed: " << hr;
    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    const int nBytes = static_cast<int>(format.dwRGBBitCount / 8);
    a_pImage->nWidth = static_cast<int>(desc.dwWidth);
    a_pImage->nHeight = static_cast<int>(desc.dwHeight);
    a_pImage->Pixels.assign(static_cast<size_t>(a_pImage->nWidth) * a_pImage->nHeight, 0);
    for (int y = 0; y < a_pImage->nHeight; ++y) {
        // Rows are lPitch bytes apart, which can be more than the width times the pixel size.
        const auto* pRow = static_cast<const uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
        for (int x = 0; x < a_pImage->nWidth; ++x) {
            uint32_t dwPixel = 0;
            // Copies just the bytes of one pixel into a zeroed value, so 16-bit and 24-bit formats
            // leave the upper bytes 0 and no misaligned read occurs.
            std::memcpy(&dwPixel, pRow + static_cast<ptrdiff_t>(x) * nBytes, static_cast<size_t>(nBytes));
            a_pImage->Pixels[static_cast<size_t>(y) * a_pImage->nWidth + x] =
                0xFF000000u | (Channel(dwPixel, format.dwRBitMask) << 16) | (Channel(dwPixel, format.dwGBitMask) << 8) |
                Channel(dwPixel, format.dwBBitMask);
        }
    }
    pTarget->Unlock(nullptr);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ColorNear(uint32_t a_dwActual, uint32_t a_dwExpected, int a_nTolerance)
{
    // Stops before bit 24, so alpha is ignored. The tolerance holds for each channel by itself:
    // with 2, 0x102030 matches 0x122230 but not 0x132030.
    for (int nShift = 0; nShift < 24; nShift += 8) {
        const int nActual = static_cast<int>((a_dwActual >> nShift) & 0xFF);
        const int nExpected = static_cast<int>((a_dwExpected >> nShift) & 0xFF);
        if (std::abs(nActual - nExpected) > a_nTolerance) {
            char szText[64];
            std::snprintf(szText, sizeof szText, "0x%08X is not 0x%08X", a_dwActual, a_dwExpected);
            return ::testing::AssertionFailure() << szText;
        }
    }
    return ::testing::AssertionSuccess();
}

bool HasZBuffer(ORVEL* a_pOrvel)
{
    IDirect3DDevice7* pDevice = DeviceOf(a_pOrvel);
    ComPtr<IDirectDrawSurface7> pTarget;
    if (pDevice == nullptr || FAILED(pDevice->GetRenderTarget(pTarget.Put())))
        return false;
    DDSCAPS2 caps{};
    caps.dwCaps = DDSCAPS_ZBUFFER;
    ComPtr<IDirectDrawSurface7> pZBuffer;
    // The depth buffer is a surface attached to the render target, so a target without one fails
    // this lookup and the answer is false.
    return SUCCEEDED(pTarget->GetAttachedSurface(&caps, pZBuffer.Put())) && pZBuffer;
}

// The real Direct3D driver bound through the engine's binder from bin/Drv/ of the build tree (the
// fake drivers of other tests sit in Drv/ beside the test programs), a game window, and read-back
// of a renderer object's back buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "orvel/Renderer/ORVDriver.h"
#include "platform/d3d7/d3d7.h"
#include "platform/win32/Win32Types.h"

// Relative to the test program's folder, as the binder reads relative paths.
extern const char* const kD3DDriverPath;

// Binds the driver for each test and lets it go afterwards.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// An initialised driver and a game window of 320 x 240 client pixels unless a fixture asks for
// another size; MakeOrvel makes renderer objects on it, deleted before the driver is terminated.
// The fixture of every pixel test.
class D3DOrvelTest : public DriverTest {
protected:
    static constexpr int kClientWidth = 320;
    static constexpr int kClientHeight = 240;

    explicit D3DOrvelTest(int a_nClientWidth = kClientWidth, int a_nClientHeight = kClientHeight)
        : m_nClientWidth(a_nClientWidth), m_nClientHeight(a_nClientHeight)
    {}

    void SetUp() override;
    void TearDown() override;

    // A windowed renderer object on the game window (640 x 480 asked, 32-bit colour), kept in
    // m_pOrvel in place of the one before; null, with a failure naming the driver's error, when
    // the driver makes none. a_ppCurrent, when given, is the global through which the code under
    // test reaches the renderer: it names the newest object until the test ends.
    ORVEL* MakeOrvel(int32_t a_nDepthBits, ORVEL** a_ppCurrent = nullptr);

    // Window mode unless a_nScreenMode is 1; the size asked for differs from the client size on
    // purpose.
    static ORVCreateInfo Request(HWND a_hWnd, int32_t a_nScreenMode, int32_t a_nDepthBits, int32_t a_nWidth = 640,
                                 int32_t a_nHeight = 480, int32_t a_nColorBits = 32);

    const int m_nClientWidth;
    const int m_nClientHeight;
    HWND m_hWnd = nullptr;
    std::unique_ptr<ORVEL> m_pOrvel;

private:
    ORVEL** m_ppCurrent = nullptr;
};

// Pixels as A8R8G8B8 (alpha forced to 0xFF), rows top first.
struct BackBufferImage {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint32_t> Pixels;

    uint32_t At(int a_nX, int a_nY) const { return Pixels[static_cast<size_t>(a_nY) * nWidth + a_nX]; }
    // Pixels inside [left, right) x [top, bottom) that differ from a_dwColor.
    int CountOther(uint32_t a_dwColor, RECT a_Rect) const;
    // Pixels inside the rectangle that differ from those of a_rOther, an image of the same size.
    int CountDifferent(const BackBufferImage& a_rOther, RECT a_Rect) const;
};

// The Direct3D device of a D3DOrvel object, null for any other.
IDirect3DDevice7* DeviceOf(ORVEL* a_pOrvel);

// Locks the object's render target through the Direct3D layer and converts its pixels.
::testing::AssertionResult ReadBackBuffer(ORVEL* a_pOrvel, BackBufferImage* a_pImage);

// Compares colours channel by channel, allowing for 16-bit surfaces.
::testing::AssertionResult ColorNear(uint32_t a_dwActual, uint32_t a_dwExpected, int a_nTolerance = 8);

// Whether the object's render target has a Z buffer attached.
bool HasZBuffer(ORVEL* a_pOrvel);

// A window on SDL's offscreen driver and the objects the renderer driver makes in a window,
// with helpers to read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/d3d7/d3d7.h"
#include "platform/d3d7/d3dx7.h"
#include "platform/win32/Win32ComPtr.h"

class D3D7Test : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override;
    void TearDown() override;

    SDL_Window* MakeWindow(int x, int y, int width, int height);
    // Display object, primary, clipper, client-sized back buffer, Z buffer (none for 0 bits)
    // and device, in the order the driver makes them.
    void CreateWindowed(int zBits = 16);
    // Releases the objects in the order the driver does.
    void ReleaseAll();

    // Reads the surface through Lock: A8R8G8B8 pixels, rows top first.
    std::vector<uint32_t> ReadSurface(IDirectDrawSurface7* surface, int* width = nullptr, int* height = nullptr);
    uint32_t Pixel(int x, int y);
    uint32_t Pixel(IDirectDrawSurface7* surface, int x, int y);
    // Reads the window's framebuffer, rows top first (what was last presented).
    std::vector<uint32_t> ReadWindow(int* width, int* height);

    void DrawScreenTriangle(const float (*xy)[2], float z, uint32_t color);

    SDL_Window* m_window = nullptr;
    ComPtr<IDirectDraw7> m_dd;
    ComPtr<IDirectDrawSurface7> m_primary;
    ComPtr<IDirectDrawSurface7> m_back;
    ComPtr<IDirectDrawSurface7> m_z;
    ComPtr<IDirectDrawClipper> m_clipper;
    ComPtr<IDirect3D7> m_d3d;
    ComPtr<IDirect3DDevice7> m_device;
};

// Colours compare channel by channel within a tolerance.
::testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance = 3);
DDSURFACEDESC2 MakeDesc(DWORD flags, DWORD caps, DWORD width = 0, DWORD height = 0);

/*
 * Brings up the Direct3D renderer in a fixed order: library and device list, window, default
 * device, then the renderer object, throwing when a step fails. The destructor goes the other way,
 * so the renderer is released while its window still exists.
 */
#include "bench/support/OffscreenDriver.h"

#include <GL/gl.h>

#include <stdexcept>

#include "OrvD3DDrv/D3DDrvEnum.h"
#include "OrvD3DDrv/D3DOrvel/D3DOrvel.h"
#include "platform/d3d7/d3dx7.h"
#include "platform/win32/Win32Window.h"

OffscreenDriver::OffscreenDriver(int a_nWidth, int a_nHeight)
{
    if (D3DXInitialize() != S_OK || EnumerateDevices(nullptr) != S_OK)
        throw std::runtime_error("no Direct3D device");
    D3DDeviceInfo* pDevice = nullptr;
    m_hWnd = CreateGameWindow("benchmark", a_nWidth, a_nHeight, nullptr);
    if (m_hWnd == nullptr || ChooseDefaultDevice(&pDevice, 0) != S_OK)
        throw std::runtime_error("no window or device");
    ORVCreateInfo info{};
    info.m_hWnd = m_hWnd;
    info.m_nWidth = a_nWidth;
    info.m_nHeight = a_nHeight;
    info.m_nColorBits = 32;
    info.m_nDepthBits = 16;
    m_pOrvel = D3DOrvel::Create(info, *pDevice);
    if (!m_pOrvel)
        throw std::runtime_error("no renderer object");
}

OffscreenDriver::~OffscreenDriver()
{
    m_pOrvel.reset();
    if (m_hWnd != nullptr)
        DestroyWindow(m_hWnd);
    FreeDeviceModeLists();
    D3DXUninitialize();
}

IDirect3DDevice7* OffscreenDriver::Device() const
{
    // The cast holds because the constructor stores nothing but a D3DOrvel here.
    return static_cast<D3DOrvel*>(m_pOrvel.get())->GetDevice();
}

void OffscreenDriver::Finish() const
{
    // Blocks until OpenGL has completed the commands issued so far on the current context.
    glFinish();
}

// Clearing the render target and placing the viewport.
#include <cstdint>

#include "OrvD3DDrv/D3DDrvColor.h"
#include "OrvD3DDrv/D3DOrvel/D3DOrvel.h"

void D3DOrvel::orvClearColor(ORVclampf red, ORVclampf green, ORVclampf blue, ORVclampf alpha)
{
    m_dwClearColor = PackColor(red, green, blue, alpha);
}

void D3DOrvel::orvClearDepth(ORVclampd depth)
{
    m_fClearDepth = static_cast<float>(depth);
}

void D3DOrvel::orvClear(ORVbitfield mask)
{
    DWORD dwFlags = 0;
    if (mask & GL_COLOR_BUFFER_BIT)
        dwFlags |= D3DCLEAR_TARGET;
    if (mask & GL_DEPTH_BUFFER_BIT)
        dwFlags |= D3DCLEAR_ZBUFFER;
    if (mask & GL_STENCIL_BUFFER_BIT)
        dwFlags |= D3DCLEAR_STENCIL;
    if (dwFlags != 0)
        m_pDevice->Clear(0, nullptr, dwFlags, m_dwClearColor, m_fClearDepth, m_dwClearStencil);
}

void D3DOrvel::orvViewport(ORVint x, ORVint y, ORVsizei width, ORVsizei height)
{
    // OpenGL counts rows from the bottom of the render target, Direct3D from its top. The target
    // is the back buffer, whose height in a window is the client area's, not the one asked for.
    D3DVIEWPORT7 viewport{};
    viewport.dwX = static_cast<DWORD>(x);
    const int64_t nTop = static_cast<int64_t>(m_pBackBuffer->GetHeight()) - (static_cast<int64_t>(y) + height);
    viewport.dwY = static_cast<DWORD>(nTop);
    viewport.dwWidth = static_cast<DWORD>(width);
    viewport.dwHeight = static_cast<DWORD>(height);
    viewport.dvMinZ = 0.0f;
    viewport.dvMaxZ = 1.0f;
    m_pDevice->SetViewport(&viewport);
}

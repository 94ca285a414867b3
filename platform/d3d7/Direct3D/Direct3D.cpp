/*
 * Offers a single hardware device under fixed names, lists the depth formats it can use and
 * creates devices and vertex buffers. The enumerators pass local copies to the caller's callback.
 * Device creation checks the target's kind, owner and capabilities and makes the owner's OpenGL
 * context current before it constructs anything. Vertex buffers are made by
 * VertexBuffer::Create(), which does its own checks of format and size.
 */
#include "platform/d3d7/Direct3D/Direct3D.h"

#include <cstring>

#include "platform/d3d7/Direct3D/Device.h"
#include "platform/d3d7/Direct3D/VertexBuffer.h"
#include "platform/d3d7/DirectDraw/DirectDraw.h"
#include "platform/d3d7/DirectDraw/RenderTarget.h"
#include "platform/d3d7/GL/PixelFormat.h"

namespace d3d7 {

Direct3D::Direct3D(DirectDraw* owner) : m_pOwner(owner) {}

Direct3D::~Direct3D() = default;

HRESULT Direct3D::EnumDevices(LPD3DENUMDEVICESCALLBACK7 callback, void* context)
{
    if (!callback)
        return DDERR_INVALIDPARAMS;
    D3DDEVICEDESC7 desc = DescribeDevice();
    char description[] = "OpenGL Transform and Lighting HAL";
    char name[] = "Direct3D T&L HAL";
    callback(description, name, &desc, context);
    return D3D_OK;
}

HRESULT Direct3D::EnumZBufferFormats(REFCLSID device, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context)
{
    if (!callback)
        return DDERR_INVALIDPARAMS;
    if (device != IID_IDirect3DHALDevice && device != IID_IDirect3DTnLHalDevice)
        return DDERR_INVALIDPARAMS;
    // The description is built anew for each format, so a callback that changes it does not affect
    // the next one. Cancelling still counts as success.
    for (PixelFormat format : {PixelFormat::Z16, PixelFormat::Z24X8, PixelFormat::Z24S8}) {
        DDPIXELFORMAT pf = DescribeFormat(format);
        if (callback(&pf, context) == D3DENUMRET_CANCEL)
            break;
    }
    return D3D_OK;
}

HRESULT Direct3D::CreateDevice(REFCLSID device, IDirectDrawSurface7* target, IDirect3DDevice7** out)
{
    if (!out || !target)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (device != IID_IDirect3DTnLHalDevice && device != IID_IDirect3DHALDevice)
        return D3DERR_INVALID_DEVICE;
    auto* surface = static_cast<Surface*>(target);
    // The kind has to be checked first, since the cast to RenderTargetSurface below relies on it.
    if (surface->Kind() != SurfaceKind::RenderTarget || surface->Owner() != m_pOwner.Get() ||
        !(surface->Desc().ddsCaps.dwCaps & DDSCAPS_3DDEVICE))
        return DDERR_INVALIDPARAMS;
    // The device is constructed only once the context is current.
    if (!m_pOwner->MakeCurrent())
        return DDERR_NOCOOPERATIVELEVELSET;
    *out = new Device(this, static_cast<RenderTargetSurface*>(surface));
    return D3D_OK;
}

HRESULT Direct3D::CreateVertexBuffer(D3DVERTEXBUFFERDESC* desc, IDirect3DVertexBuffer7** out, DWORD)
{
    if (!desc || !out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    return VertexBuffer::Create(*desc, out);
}

}  // namespace d3d7

// The 3-D object (internal): enumerates the one device and its Z-buffer formats, makes
// devices and vertex buffers. It holds a reference on its display object.
#pragma once

#include "platform/d3d7/ComObject.h"
#include "platform/d3d7/d3d7.h"
#include "platform/win32/Win32ComPtr.h"

namespace d3d7 {

class DirectDraw;

class Direct3D final : public ComObject<IDirect3D7> {
public:
    explicit Direct3D(DirectDraw* owner);

    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK7 callback, void* context) override;
    HRESULT EnumZBufferFormats(REFCLSID device, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) override;
    HRESULT CreateDevice(REFCLSID device, IDirectDrawSurface7* target, IDirect3DDevice7** out) override;
    HRESULT CreateVertexBuffer(D3DVERTEXBUFFERDESC* desc, IDirect3DVertexBuffer7** out, DWORD flags) override;

    DirectDraw* Owner() const { return m_pOwner.Get(); }

private:
    ~Direct3D() override;
    bool IsOwnInterface(REFIID iid) const override { return iid == IID_IDirect3D7; }

    ComPtr<DirectDraw> m_pOwner;
};

// The description of the one device; with a context, its limits are OpenGL's.
D3DDEVICEDESC7 DescribeDevice();

}  // namespace d3d7

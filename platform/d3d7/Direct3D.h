// The 3-D object (internal): enumerates the one device and its Z-buffer formats, makes
// devices and vertex buffers. It holds a reference on its display object.
#pragma once

#include "platform/d3d7/ComObject.h"
#include "platform/d3d7/d3d7.h"

namespace d3d7 {

class DirectDraw;

class Direct3D final : public ComObject<IDirect3D7> {
public:
    explicit Direct3D(DirectDraw* owner);

    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK7 lpEnumDevicesCallback, void* lpUserArg) override;
    HRESULT EnumZBufferFormats(REFCLSID riidDevice, LPD3DENUMPIXELFORMATSCALLBACK lpEnumCallback,
                               void* lpContext) override;
    HRESULT CreateDevice(REFCLSID rclsid, IDirectDrawSurface7* lpDDS, IDirect3DDevice7** lplpD3DDevice) override;
    HRESULT CreateVertexBuffer(D3DVERTEXBUFFERDESC* lpVBDesc, IDirect3DVertexBuffer7** lplpD3DVertexBuffer,
                               DWORD dwFlags) override;

    DirectDraw* Owner() const { return m_pOwner; }

private:
    ~Direct3D() override;
    bool IsOwnInterface(REFIID riid) const override { return riid == IID_IDirect3D7; }

    DirectDraw* m_pOwner;
};

// The description of the one device; with a context, its limits are OpenGL's.
D3DDEVICEDESC7 DescribeDevice();

} // namespace d3d7

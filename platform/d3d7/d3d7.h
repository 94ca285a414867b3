// Direct3D 7 objects of the layer: the 3-D object, its one device and vertex buffers.
//
// One 3-D device is offered: a hardware transform-and-lighting device
// (IID_IDirect3DTnLHalDevice) drawing with OpenGL on the display object's window. Direct3D's
// conventions are kept: depth range [0, 1] after projection, pixel centres on integer
// coordinates, D3DCULL_CCW culling by default (clockwise front faces on screen), row-vector
// matrices. Drawing outside BeginScene/EndScene is allowed.
#pragma once

#include "platform/d3d7/d3d7defs.h"
#include "platform/d3d7/ddraw7.h"

class IDirect3DDevice7;
class IDirect3DVertexBuffer7;

extern const IID IID_IDirect3D7;
extern const IID IID_IDirect3DHALDevice;
extern const IID IID_IDirect3DTnLHalDevice;
extern const IID IID_IDirect3DRGBDevice;
extern const IID IID_IDirect3DRefDevice;

using LPD3DENUMDEVICESCALLBACK7 = HRESULT (*)(char* lpDeviceDescription, char* lpDeviceName,
                                              D3DDEVICEDESC7* lpD3DDeviceDesc, void* lpContext);
using LPD3DENUMPIXELFORMATSCALLBACK = HRESULT (*)(DDPIXELFORMAT* lpDDPixFmt, void* lpContext);

constexpr HRESULT D3DENUMRET_CANCEL = 0;
constexpr HRESULT D3DENUMRET_OK = 1;

class IDirect3D7 : public IUnknown {
public:
    virtual HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK7 lpEnumDevicesCallback, void* lpUserArg) = 0;
    virtual HRESULT EnumZBufferFormats(REFCLSID riidDevice, LPD3DENUMPIXELFORMATSCALLBACK lpEnumCallback,
                                       void* lpContext) = 0;
    // The render target must be a 3-D render target of this display object; a Z buffer
    // attached to it at this time becomes the device's depth buffer.
    virtual HRESULT CreateDevice(REFCLSID rclsid, IDirectDrawSurface7* lpDDS, IDirect3DDevice7** lplpD3DDevice) = 0;
    virtual HRESULT CreateVertexBuffer(D3DVERTEXBUFFERDESC* lpVBDesc, IDirect3DVertexBuffer7** lplpD3DVertexBuffer,
                                       DWORD dwFlags) = 0;
};

class IDirect3DDevice7 : public IUnknown {
public:
    virtual HRESULT GetCaps(D3DDEVICEDESC7* lpD3DDevDesc) = 0;
    virtual HRESULT GetDirect3D(IDirect3D7** lplpD3D) = 0;
    virtual HRESULT GetRenderTarget(IDirectDrawSurface7** lplpRenderTarget) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    // Without rectangles the whole viewport is cleared.
    virtual HRESULT Clear(DWORD dwCount, D3DRECT* lpRects, DWORD dwFlags, D3DCOLOR dwColor, D3DVALUE dvZ,
                          DWORD dwStencil) = 0;
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE dtstTransformStateType, D3DMATRIX* lpD3DMatrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE dtstTransformStateType, D3DMATRIX* lpD3DMatrix) = 0;
    virtual HRESULT SetViewport(D3DVIEWPORT7* lpViewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT7* lpViewport) = 0;
    virtual HRESULT SetMaterial(D3DMATERIAL7* lpMaterial) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL7* lpMaterial) = 0;
    virtual HRESULT SetLight(DWORD dwLightIndex, D3DLIGHT7* lpLight) = 0;
    virtual HRESULT GetLight(DWORD dwLightIndex, D3DLIGHT7* lpLight) = 0;
    virtual HRESULT LightEnable(DWORD dwLightIndex, BOOL bEnable) = 0;
    virtual HRESULT GetLightEnable(DWORD dwLightIndex, BOOL* pbEnable) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE dwRenderStateType, DWORD dwRenderState) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE dwRenderStateType, DWORD* lpdwRenderState) = 0;
    virtual HRESULT SetTexture(DWORD dwStage, IDirectDrawSurface7* lpTexture) = 0;
    // Adds a reference to the texture returned (null when none is set).
    virtual HRESULT GetTexture(DWORD dwStage, IDirectDrawSurface7** lplpTexture) = 0;
    virtual HRESULT SetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE dwState, DWORD dwValue) = 0;
    virtual HRESULT GetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE dwState, DWORD* lpdwValue) = 0;
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE dptPrimitiveType, DWORD dwVertexTypeDesc, void* lpvVertices,
                                  DWORD dwVertexCount, DWORD dwFlags) = 0;
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE d3dptPrimitiveType, DWORD dwVertexTypeDesc, void* lpvVertices,
                                         DWORD dwVertexCount, WORD* lpwIndices, DWORD dwIndexCount, DWORD dwFlags) = 0;
    virtual HRESULT DrawPrimitiveStrided(D3DPRIMITIVETYPE dptPrimitiveType, DWORD dwVertexTypeDesc,
                                         D3DDRAWPRIMITIVESTRIDEDDATA* lpVertexArray, DWORD dwVertexCount,
                                         DWORD dwFlags) = 0;
    virtual HRESULT DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE d3dptPrimitiveType, DWORD dwVertexTypeDesc,
                                                D3DDRAWPRIMITIVESTRIDEDDATA* lpVertexArray, DWORD dwVertexCount,
                                                WORD* lpwIndices, DWORD dwIndexCount, DWORD dwFlags) = 0;
    virtual HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE d3dptPrimitiveType, IDirect3DVertexBuffer7* lpd3dVertexBuffer,
                                    DWORD dwStartVertex, DWORD dwNumVertices, DWORD dwFlags) = 0;
    virtual HRESULT DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE d3dptPrimitiveType,
                                           IDirect3DVertexBuffer7* lpd3dVertexBuffer, DWORD dwStartVertex,
                                           DWORD dwNumVertices, WORD* lpwIndices, DWORD dwIndexCount,
                                           DWORD dwFlags) = 0;
};

class IDirect3DVertexBuffer7 : public IUnknown {
public:
    virtual HRESULT Lock(DWORD dwFlags, void** lplpData, DWORD* lpdwSize) = 0;
    virtual HRESULT Unlock() = 0;
    // D3DVOP_TRANSFORM: positions of the source through world, view, projection and the
    // device's viewport into the screen positions (x, y, z, 1/w) of an XYZRHW buffer.
    virtual HRESULT ProcessVertices(DWORD dwVertexOp, DWORD dwDestIndex, DWORD dwCount,
                                    IDirect3DVertexBuffer7* lpSrcBuffer, DWORD dwSrcIndex,
                                    IDirect3DDevice7* lpD3DDevice, DWORD dwFlags) = 0;
    virtual HRESULT GetVertexBufferDesc(D3DVERTEXBUFFERDESC* lpVBDesc) = 0;
};

// The D3DX 7 utility subset of the layer: start-up and shut-down, error names, matrix stacks
// and textures (creation, format checks, loading with format conversion and mip-map filtering).
#pragma once

#include "platform/d3d7/d3d7.h"

constexpr DWORD D3DX_DEFAULT = 0xFFFFFFFF;

constexpr HRESULT MakeD3DXHResult(uint32_t code)
{
    return MakeHResult(0x88767000u + code);
}
constexpr HRESULT D3DXERR_NOMEMORY = MakeD3DXHResult(0x900);
constexpr HRESULT D3DXERR_NULLPOINTER = MakeD3DXHResult(0x901);
constexpr HRESULT D3DXERR_STARTUPFAILED = MakeD3DXHResult(0x902);
constexpr HRESULT D3DXERR_NOTINITIALIZED = MakeD3DXHResult(0x903);
constexpr HRESULT D3DXERR_BADTEXTUREFORMAT = MakeD3DXHResult(0x904);
constexpr HRESULT D3DXERR_STACKEMPTY = MakeD3DXHResult(0x905);

enum D3DX_SURFACEFORMAT : DWORD {
    D3DX_SF_UNKNOWN = 0,
    D3DX_SF_R8G8B8 = 1,    // 24 bits; bytes in memory blue, green, red
    D3DX_SF_A8R8G8B8 = 2,  // 32 bits; bytes in memory blue, green, red, alpha
    D3DX_SF_X8R8G8B8 = 3,
    D3DX_SF_R5G6B5 = 4,
    D3DX_SF_R5G5B5 = 5,  // 16 bits: 1 ignored, 5 red, 5 green, 5 blue
    D3DX_SF_A1R5G5B5 = 8,
    D3DX_SF_A4R4G4B4 = 10,
    D3DX_SF_L8 = 11,
    D3DX_SF_A8L8 = 12,  // alpha in the high byte
    D3DX_SF_A8 = 22,
};

// D3DXCreateTexture flags.
constexpr DWORD D3DX_TEXTURE_NOMIPMAP = 0x100;

// Filters of D3DXLoadTextureFromMemory.
constexpr DWORD D3DX_FT_POINT = 0x1;
constexpr DWORD D3DX_FT_LINEAR = 0x2;

// D3DXGetSurfaceFormat flag: list the formats a texture can take.
constexpr DWORD D3DX_SC_TEXTURE = 0x4;

// Starts the library; calls nest (each needs its D3DXUninitialize).
HRESULT D3DXInitialize();
HRESULT D3DXUninitialize();

// Writes the symbolic name of a DirectDraw, Direct3D or D3DX result, or
// "Unrecognized error: 0x%0.8x" for another, cut to fit cb bytes with its terminator.
HRESULT D3DXGetErrorString(HRESULT hr, DWORD cb, char* pBuffer);

// A stack of matrices; the top is the current one. The stack is never empty.
class ID3DXMatrixStack : public IUnknown {
public:
    virtual HRESULT Push() = 0;
    virtual HRESULT Pop() = 0;
    virtual HRESULT LoadIdentity() = 0;
    virtual HRESULT LoadMatrix(const D3DMATRIX* pMat) = 0;
    // top := pMat x top (row vectors: pMat is applied first).
    virtual HRESULT MultMatrixLocal(const D3DMATRIX* pMat) = 0;
    virtual D3DMATRIX* GetTop() = 0;
};
HRESULT D3DXCreateMatrixStack(DWORD flags, ID3DXMatrixStack** ppStack);

// The index-th texture format of the device deviceIndex (D3DX_DEFAULT: the one 3-D device),
// best first; the description and the flags do not narrow the list.
HRESULT D3DXGetSurfaceFormat(DWORD deviceIndex, const void* pDescription, DWORD flags, DWORD index,
                             D3DX_SURFACEFORMAT* pFormat);

// Adjusts the size (within the device's limits, never 0) and the format (to one the device
// takes) that a texture would get. Any pointer may be null.
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice7* pd3dDevice, DWORD* pFlags, DWORD* pWidth, DWORD* pHeight,
                                     D3DX_SURFACEFORMAT* pPixelFormat);

// Creates a texture surface, adjusted as by D3DXCheckTextureRequirements; pWidth, pHeight and
// pPixelFormat may be null (256 and A8R8G8B8) and receive what was made. Without
// D3DX_TEXTURE_NOMIPMAP it has a full mip chain down to 1 x 1 (pNumMipMaps receives the count).
HRESULT D3DXCreateTexture(IDirect3DDevice7* pd3dDevice, DWORD* pFlags, DWORD* pWidth, DWORD* pHeight,
                          D3DX_SURFACEFORMAT* pPixelFormat, IDirectDrawPalette* pDDPal, IDirectDrawSurface7** ppDDSurf,
                          DWORD* pNumMipMaps);

// Loads width x height texels of srcFormat (the size of pDestRect, or of the whole level)
// into level mipMap of the texture, or into every level when mipMap is D3DX_DEFAULT (the
// lower levels then filtered down from it). srcPitch D3DX_DEFAULT means rows without gaps.
HRESULT D3DXLoadTextureFromMemory(IDirect3DDevice7* pd3dDevice, IDirectDrawSurface7* pTexture, DWORD mipMapLevel,
                                  const void* pSrcMemory, IDirectDrawPalette* pSrcPalette, D3DX_SURFACEFORMAT srcFormat,
                                  DWORD srcPitch, RECT* pDestRect, DWORD dwFilter);

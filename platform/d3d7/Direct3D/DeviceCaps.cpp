// What the one 3-D device reports of itself.
#include <algorithm>
#include <cstring>

#include "platform/d3d7/Direct3D/Direct3D.h"
#include "platform/d3d7/GL/GLApi.h"

namespace d3d7 {

namespace {

// Shared by the line and triangle entries of the description, so the two report the same
// abilities.
D3DPRIMCAPS PrimitiveCaps()
{
    D3DPRIMCAPS caps;
    std::memset(&caps, 0, sizeof caps);
    caps.dwSize = sizeof caps;
    caps.dwRasterCaps = D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE;
    caps.dwZCmpCaps = 0xFF;
    caps.dwAlphaCmpCaps = 0xFF;
    caps.dwSrcBlendCaps = 0x1FFF;
    caps.dwDestBlendCaps = 0x1FFF;
    caps.dwTextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA;
    return caps;
}

}  // namespace

D3DDEVICEDESC7 DescribeDevice()
{
    D3DDEVICEDESC7 desc;
    // Cleared first, so that whatever isn't filled in below reads as zero, not as stack contents.
    std::memset(&desc, 0, sizeof desc);
    // Before any context exists the limits are those every OpenGL 2.1 driver of note meets.
    const DWORD maxSize = GL().loaded ? static_cast<DWORD>(std::min(GL().maxTextureSize, 4096)) : 2048;
    // Held to 1..8: a context with 32 units reports 8. Eight is also the number of coordinate sets
    // that a draw can carry.
    const WORD units = GL().loaded ? static_cast<WORD>(std::clamp(GL().maxTextureUnits, 1, 8)) : 4;
    desc.dwDevCaps = D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    desc.dpcLineCaps = PrimitiveCaps();
    desc.dpcTriCaps = PrimitiveCaps();
    desc.dwDeviceRenderBitDepth = DDBD_16 | DDBD_24 | DDBD_32;
    desc.dwDeviceZBufferBitDepth = DDBD_16 | DDBD_24 | DDBD_32;
    desc.dwMinTextureWidth = desc.dwMinTextureHeight = 1;
    // Width and height share one limit. A context that allows 16384 still reports 4096.
    desc.dwMaxTextureWidth = desc.dwMaxTextureHeight = maxSize;
    desc.dwMaxTextureRepeat = 32768;
    // A ratio as large as the longest side permits even a strip one pixel wide.
    desc.dwMaxTextureAspectRatio = maxSize;
    desc.dwMaxAnisotropy = 1;
    desc.wMaxTextureBlendStages = units;
    desc.wMaxSimultaneousTextures = units;
    // A fixed number that holds without a context, as OpenGL guarantees at least eight lights.
    desc.dwMaxActiveLights = 8;
    desc.dvMaxVertexW = 1e10f;
    desc.deviceGUID = IID_IDirect3DTnLHalDevice;
    return desc;
}

}  // namespace d3d7

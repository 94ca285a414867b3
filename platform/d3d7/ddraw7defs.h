// DirectDraw 7 records, flags and result codes of the layer (see ddraw7.h for the objects).
#pragma once

#include "platform/d3d7/wintypes.h"

// Result codes. DirectDraw's own codes sit in facility 0x876.
constexpr HRESULT MakeDDHResult(uint32_t code)
{
    // The code is added to the facility base, so it must stay below 0x10000 or it would spill into
    // the facility bits. MakeDDHResult(150) gives 0x88760096; the top bit makes the signed HRESULT
    // negative, so FAILED holds.
    return MakeHResult(0x88760000u + code);
}

constexpr HRESULT DD_OK = S_OK;
// These aliases have the same values as the general codes, so a caller cannot tell DDERR_GENERIC
// from E_FAIL, and one switch cannot have a case for both.
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DDERR_INVALIDMODE = MakeDDHResult(150);
constexpr HRESULT DDERR_INVALIDOBJECT = MakeDDHResult(160);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MakeDDHResult(165);
constexpr HRESULT DDERR_INVALIDRECT = MakeDDHResult(170);
constexpr HRESULT DDERR_NOCLIPPERATTACHED = MakeDDHResult(205);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = MakeDDHResult(212);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeDDHResult(225);
constexpr HRESULT DDERR_NOFLIPHW = MakeDDHResult(230);
constexpr HRESULT DDERR_NOTFOUND = MakeDDHResult(255);
constexpr HRESULT DDERR_NOZBUFFERHW = MakeDDHResult(280);
constexpr HRESULT DDERR_SURFACEALREADYATTACHED = MakeDDHResult(410);
constexpr HRESULT DDERR_SURFACEBUSY = MakeDDHResult(430);
constexpr HRESULT DDERR_CANTLOCKSURFACE = MakeDDHResult(435);
// The hexadecimal codes belong to the same number series as the decimal ones: 0x1C2 is 450, 0x21C
// is 540 and 0x248 is 584.
constexpr HRESULT DDERR_SURFACELOST = MakeDDHResult(0x1C2);
constexpr HRESULT DDERR_SURFACENOTATTACHED = MakeDDHResult(460);
constexpr HRESULT DDERR_WASSTILLDRAWING = MakeDDHResult(0x21C);
constexpr HRESULT DDERR_WRONGMODE = MakeDDHResult(587);
constexpr HRESULT DDERR_NOTFLIPPABLE = MakeDDHResult(582);
constexpr HRESULT DDERR_NOTLOCKED = MakeDDHResult(0x248);
constexpr HRESULT DDERR_CANTCREATEDC = MakeDDHResult(589);
constexpr HRESULT DDERR_NOPALETTEATTACHED = MakeDDHResult(595);
constexpr HRESULT DDERR_NODC = MakeDDHResult(602);

// DirectDrawEnumerateExA flags.
constexpr DWORD DDENUM_ATTACHEDSECONDARYDEVICES = 0x1;
constexpr DWORD DDENUM_DETACHEDSECONDARYDEVICES = 0x2;
constexpr DWORD DDENUM_NONDISPLAYDEVICES = 0x4;

// SetCooperativeLevel flags.
constexpr DWORD DDSCL_FULLSCREEN = 0x1;
constexpr DWORD DDSCL_NORMAL = 0x8;
// Exclusive mode goes together with full screen, so the usual request is DDSCL_FULLSCREEN |
// DDSCL_EXCLUSIVE, 0x11.
constexpr DWORD DDSCL_EXCLUSIVE = 0x10;

// DDCAPS.dwCaps2.
constexpr DWORD DDCAPS2_CANRENDERWINDOWED = 0x80000;

// DDSURFACEDESC2.dwFlags.
constexpr DWORD DDSD_CAPS = 0x1;
constexpr DWORD DDSD_HEIGHT = 0x2;
constexpr DWORD DDSD_WIDTH = 0x4;
constexpr DWORD DDSD_PITCH = 0x8;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20;
constexpr DWORD DDSD_LPSURFACE = 0x800;
constexpr DWORD DDSD_PIXELFORMAT = 0x1000;
constexpr DWORD DDSD_MIPMAPCOUNT = 0x20000;
// The refresh rate shares its storage with the mipmap count in DDSURFACEDESC2, so a record can
// carry DDSD_MIPMAPCOUNT or this flag, not both.
constexpr DWORD DDSD_REFRESHRATE = 0x40000;
constexpr DWORD DDSD_TEXTURESTAGE = 0x100000;

// DDSCAPS2.dwCaps.
constexpr DWORD DDSCAPS_BACKBUFFER = 0x4;
constexpr DWORD DDSCAPS_COMPLEX = 0x8;
constexpr DWORD DDSCAPS_FLIP = 0x10;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x20;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr DWORD DDSCAPS_TEXTURE = 0x1000;
constexpr DWORD DDSCAPS_3DDEVICE = 0x2000;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr DWORD DDSCAPS_ZBUFFER = 0x20000;
constexpr DWORD DDSCAPS_MIPMAP = 0x400000;
constexpr DWORD DDSCAPS_LOCALVIDMEM = 0x10000000;

// DDSCAPS2.dwCaps2.
constexpr DWORD DDSCAPS2_TEXTUREMANAGE = 0x10;
// Same bit as DDCAPS2_CANRENDERWINDOWED, but for the dwCaps2 of another record; the prefix tells
// which field a flag belongs to.
constexpr DWORD DDSCAPS2_STEREOSURFACELEFT = 0x80000;

// DDPIXELFORMAT.dwFlags.
constexpr DWORD DDPF_ALPHAPIXELS = 0x1;
// Marks a format that holds alpha alone, while DDPF_ALPHAPIXELS marks alpha stored beside the
// colour.
constexpr DWORD DDPF_ALPHA = 0x2;
constexpr DWORD DDPF_PALETTEINDEXED8 = 0x20;
constexpr DWORD DDPF_RGB = 0x40;
constexpr DWORD DDPF_ZBUFFER = 0x400;
constexpr DWORD DDPF_STENCILBUFFER = 0x4000;
constexpr DWORD DDPF_LUMINANCE = 0x20000;

// Lock flags.
constexpr DWORD DDLOCK_SURFACEMEMORYPTR = 0x0;
constexpr DWORD DDLOCK_WAIT = 0x1;
constexpr DWORD DDLOCK_READONLY = 0x10;
constexpr DWORD DDLOCK_WRITEONLY = 0x20;
constexpr DWORD DDLOCK_NOSYSLOCK = 0x800;
constexpr DWORD DDLOCK_DISCARDCONTENTS = 0x2000;

// Blt, BltFast and Flip flags.
constexpr DWORD DDBLT_COLORFILL = 0x400;
constexpr DWORD DDBLT_WAIT = 0x1000000;
// Zero, so it cannot be tested with a bitwise and; it means that no colour key bit is set.
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0;
// The wait bit differs for each call: 0x1000000 for Blt, 0x10 for BltFast and 0x1 for Flip. They
// cannot be exchanged.
constexpr DWORD DDBLTFAST_WAIT = 0x10;
constexpr DWORD DDFLIP_WAIT = 0x1;

// Palette capabilities.
constexpr DWORD DDPCAPS_8BIT = 0x4;
constexpr DWORD DDPCAPS_ALLOW256 = 0x40;
constexpr DWORD DDPCAPS_ALPHA = 0x400;

// Render and Z depths of a 3-D device (D3DDEVICEDESC7.dwDeviceRenderBitDepth ...).
constexpr DWORD DDBD_8 = 0x800;
// The bits run against the depth: a larger depth has a smaller value. They combine as a mask, so
// 16 and 32 bits together are 0x500.
constexpr DWORD DDBD_16 = 0x400;
constexpr DWORD DDBD_24 = 0x200;
constexpr DWORD DDBD_32 = 0x100;

// DDSCAPS_ flags go into dwCaps and DDSCAPS2_ flags into dwCaps2. The words must not be mixed:
// 0x10 is DDSCAPS_FLIP in the first and DDSCAPS2_TEXTUREMANAGE in the second.
struct DDSCAPS2 {
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCaps3;
    DWORD dwCaps4;
};

// An inclusive range of raw pixel values; a single key colour has both ends equal.
struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

// dwFlags decides which member of each union is meaningful, so read it before any mask or depth.
struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    union {
        DWORD dwRGBBitCount;
        DWORD dwZBufferBitDepth;
        DWORD dwAlphaBitDepth;
        DWORD dwLuminanceBitCount;
    };
    // Red mask with DDPF_RGB, stencil depth with DDPF_STENCILBUFFER, luminance mask with
    // DDPF_LUMINANCE.
    union {
        DWORD dwRBitMask;
        DWORD dwStencilBitDepth;
        DWORD dwLuminanceBitMask;
    };
    union {
        DWORD dwGBitMask;
        DWORD dwZBitMask;
    };
    union {
        DWORD dwBBitMask;
        DWORD dwStencilBitMask;
    };
    union {
        DWORD dwRGBAlphaBitMask;
        DWORD dwLuminanceAlphaBitMask;
    };
};
// Three plain words and five unions of one word each: 8 * 4 = 32 bytes.
static_assert(sizeof(DDPIXELFORMAT) == 32);

// dwFlags names the fields that hold valid data. The size follows the pointer width because of
// lpSurface: 124 bytes with 4-byte pointers, 136 with 8-byte ones, so dwSize should come from
// sizeof and not from a fixed number.
struct DDSURFACEDESC2 {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    union {
        // Bytes from one row to the next, which can be more than width times pixel size.
        LONG lPitch;
        DWORD dwLinearSize;
    };
    DWORD dwBackBufferCount;
    union {
        DWORD dwMipMapCount;
        DWORD dwRefreshRate;
    };
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    void* lpSurface;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS2 ddsCaps;
    DWORD dwTextureStage;
};

// Capabilities of a DirectDraw driver; 380 bytes as DirectDraw fills it.
struct DDCAPS {
    DWORD dwSize;
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCKeyCaps;
    DWORD dwFXCaps;
    DWORD dwFXAlphaCaps;
    DWORD dwPalCaps;
    DWORD dwSVCaps;
    DWORD dwVidMemTotal;
    DWORD dwVidMemFree;
    // Keeps the record at its full length: ten words before it (40 bytes), 324 bytes here and 16
    // for ddsCaps make 380.
    DWORD dwReserved[81];
    DDSCAPS2 ddsCaps;
};
static_assert(sizeof(DDCAPS) == 380);

struct DDBLTFX {
    DWORD dwSize;
    DWORD dwDDFX;
    DWORD dwROP;
    // Used with DDBLT_COLORFILL; a raw pixel value in the target surface's own format, not a
    // COLORREF.
    DWORD dwFillColor;
    DWORD dwReserved[21];
};

struct DDDEVICEIDENTIFIER2 {
    char szDriver[512];
    char szDescription[512];
    LARGE_INTEGER liDriverVersion;
    DWORD dwVendorId;
    DWORD dwDeviceId;
    DWORD dwSubSysId;
    DWORD dwRevision;
    GUID guidDeviceIdentifier;
    DWORD dwWHQLLevel;
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    // Holds the entry's alpha when the palette has DDPCAPS_ALPHA.
    BYTE peFlags;
};

/*
 * Builds and tears down the Direct3D 7 renderer object: display object, primary surface, clipper,
 * back buffer, Z buffer, device and matrix stacks. Create runs the steps in a fixed order, because
 * each one uses interfaces the earlier ones stored in members, and it stops at the first that
 * returns 0. Full screen and windowed paths differ mainly in where the back buffer comes from: the
 * primary's flip chain, or a separate off-screen surface. The destructor also serves as the undo
 * for a half-built object, so it has to cope with members that were never filled.
 */
#include "OrvD3DDrv/D3DOrvel/D3DOrvel.h"

#include <cfloat>
#include <cmath>

#include "OrvD3DDrv/D3DDrvError.h"
#include "OrvD3DDrv/D3DDrvMatrix.h"
#include "platform/win32/Win32Window.h"

IMPLEMENT_TCLASSINFO(D3DOrvel, ORVEL);

namespace {

// Zeroes the whole descriptor and fills in the size DirectDraw checks. Callers add a field such as
// the width only together with its DDSD flag in a_dwFlags, since DirectDraw ignores fields whose
// flag is missing.
DDSURFACEDESC2 SurfaceRequest(DWORD a_dwFlags, DWORD a_dwCaps)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = a_dwFlags;
    desc.ddsCaps.dwCaps = a_dwCaps;
    return desc;
}

// Takes the first plain Z-buffer format of at least 16 bits; formats with stencil are passed over.
HRESULT FindZBufferFormat(DDPIXELFORMAT* a_pFormat, void* a_pContext)
{
    // The flags are compared for equality, not masked: a format with stencil also carries
    // DDPF_STENCILBUFFER and so fails the test, even at 24 or 32 bits.
    if (a_pFormat->dwFlags == DDPF_ZBUFFER && a_pFormat->dwZBufferBitDepth >= 16) {
        *static_cast<DDPIXELFORMAT*>(a_pContext) = *a_pFormat;
        // Stopping here keeps the first match; going on would let a later format overwrite it.
        return D3DENUMRET_CANCEL;
    }
    return D3DENUMRET_OK;
}

}  // namespace

// Touches no Direct3D interface, so the object can be destroyed straight after construction.
D3DOrvel::D3DOrvel()
    : m_pColoredVertices(std::make_unique<D3DLVERTEX[]>(kMaxImmediateVertices)),
      m_pLitVertices(std::make_unique<D3DVERTEX[]>(kMaxImmediateVertices)),
      m_InternalCaps{{0, 0, "Single-Pass Multi Texturing"}}
{
    // The header zero-fills these matrices, and a zero matrix would collapse every vertex to one
    // point, so they start as identity.
    m_ModelView = m_Projection = m_Texture = IdentityMatrix();
    for (D3DLIGHT7& light : m_Lights) {
        // The square root of FLT_MAX is the largest range Direct3D 7 accepts, so lights start out
        // with practically no distance limit.
        light.dvRange = std::sqrt(FLT_MAX);
        light.dvFalloff = 1.0f;
    }
}

std::unique_ptr<D3DOrvel> D3DOrvel::Create(const ORVCreateInfo& a_Info, const D3DDeviceInfo& a_Device)
{
    // The constructor is private, which rules out std::make_unique. From here on, an early return
    // destroys the object and releases whatever was made.
    std::unique_ptr<D3DOrvel> pOrvel(new D3DOrvel);
    // Must come before the creation steps: IsFullScreen and GetWindow read this copy.
    pOrvel->m_CreateInfo = a_Info;
    // Full screen: the display object itself makes the window a borderless one over the whole
    // desktop and gives back its border, place and size when full screen ends.
    if (!pOrvel->CreateDirectDraw(a_Device.DriverGUID()) || !pOrvel->CreatePrimary() || !pOrvel->CreateClipper() ||
        !pOrvel->CreateBackBuffer() || !pOrvel->CreateDevice(a_Device.guidDevice) || !pOrvel->CreateMatrixStacks())
        return nullptr;
    // Neither of these two calls returns a result, so they cannot make creation fail.
    pOrvel->ReadDriverIdentifier();
    pOrvel->ReadCaps();
    return pOrvel;
}

D3DOrvel::~D3DOrvel()
{
    // Needs the display object alive, hence first. The null test covers a failed
    // DirectDrawCreateEx.
    if (IsFullScreen() && m_pDirectDraw)
        m_pDirectDraw->RestoreDisplayMode();
    for (TextureName& name : m_Textures)
        name.pSurface.Reset();
    m_pPositionBuffer.Reset();
    m_pTransformedBuffer.Reset();
    m_pDevice.Reset();
    m_pDirect3D.Reset();
    m_pClipper.Reset();
    m_pModelViewStack.Reset();
    m_pProjectionStack.Reset();
    m_pTextureStack.Reset();
    if (m_pZBuffer) {
        // The back buffer holds its own reference to an attached Z buffer, so the two are detached
        // before either is released.
        if (m_pBackBuffer && m_pBackBuffer->GetSurface() != nullptr)
            m_pBackBuffer->GetSurface()->DeleteAttachedSurface(0, m_pZBuffer->GetSurface());
        m_pZBuffer.reset();
    }
    m_pBackBuffer.reset();
    m_pPrimary.reset();
    m_nCurrentTexture = 0;
    // Released after the device and the surfaces, which were all created through it.
    m_pDirectDraw.Reset();
    m_pInterleavedArray.reset();
    // Buffers the game did not delete go with the object: no handle can reach them afterwards.
    for (std::unique_ptr<D3DVertexBuffer>& pBuffer : m_pVertexBuffers)
        pBuffer.reset();
    for (std::unique_ptr<D3DIndexBuffer>& pBuffer : m_pIndexBuffers)
        pBuffer.reset();
}

int D3DOrvel::CreateDirectDraw(const GUID* a_pDriverGUID)
{
    if (!ReportOrvelResult(
            DirectDrawCreateEx(const_cast<GUID*>(a_pDriverGUID), m_pDirectDraw.PutVoid(), IID_IDirectDraw7, nullptr),
            "DirectDrawCreate"))
        return 0;
    if (!IsFullScreen())
        return ReportOrvelResult(m_pDirectDraw->SetCooperativeLevel(GetWindow(), DDSCL_NORMAL), "SetCooperativeLevel");
    // SetDisplayMode below relies on the exclusive level, so the order of these two calls matters.
    if (!ReportOrvelResult(m_pDirectDraw->SetCooperativeLevel(GetWindow(), DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE),
                           "SetCooperativeLevel"))
        return 0;
    return ReportOrvelResult(m_pDirectDraw->SetDisplayMode(static_cast<DWORD>(m_CreateInfo.m_nWidth),
                                                           static_cast<DWORD>(m_CreateInfo.m_nHeight),
                                                           static_cast<DWORD>(m_CreateInfo.m_nColorBits), 0, 0),
                             "SetDisplayMode");
}

int D3DOrvel::CreatePrimary()
{
    m_pPrimary = std::make_unique<CSurface>();
    if (!IsFullScreen()) {
        DDSURFACEDESC2 desc = SurfaceRequest(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE);
        return m_pPrimary->Create(m_pDirectDraw.Get(), &desc, "Create Primary");
    }
    // One back buffer makes a flip chain of two surfaces. DDSCAPS_3DDEVICE is requested because
    // the back buffer of the chain becomes the device's render target.
    DDSURFACEDESC2 desc = SurfaceRequest(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                         DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE);
    desc.dwBackBufferCount = 1;
    if (!m_pPrimary->Create(m_pDirectDraw.Get(), &desc, "Create Primary"))
        return 0;
    DDSCAPS2 caps{};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    IDirectDrawSurface7* pBack = nullptr;
    // The back buffer already exists as part of the chain; it is fetched here, not created.
    if (!ReportOrvelResult(m_pPrimary->GetSurface()->GetAttachedSurface(&caps, &pBack), "Get Attached Surface"))
        return 0;
    m_pBackBuffer = std::make_unique<CSurface>();
    return m_pBackBuffer->Attach(pBack);
}

int D3DOrvel::CreateClipper()
{
    if (!ReportOrvelResult(m_pDirectDraw->CreateClipper(0, m_pClipper.Put(), nullptr), "CreateClipper"))
        return 0;
    if (!ReportOrvelResult(m_pClipper->SetHWnd(0, GetWindow()), "SetHWnd"))
        return 0;
    return ReportOrvelResult(m_pPrimary->GetSurface()->SetClipper(m_pClipper.Get()), "SetClipper");
}

int D3DOrvel::CreateBackBuffer()
{
    // CreatePrimary has already taken the back buffer from the flip chain.
    if (IsFullScreen())
        return 1;
    // A window draws at its client size, whatever size was asked for.
    RECT client{};
    GetClientRect(GetWindow(), &client);
    // GetClientRect always gives left and top as 0, so right and bottom are the width and height:
    // a client area of 800 by 600 yields {0, 0, 800, 600}.
    m_pBackBuffer = CreateOffscreen(client.right, client.bottom, DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY);
    if (!m_pBackBuffer)
        return 0;
    return m_pBackBuffer->ColorFill(nullptr, 0);
}

std::unique_ptr<CSurface> D3DOrvel::CreateOffscreen(int32_t a_nWidth, int32_t a_nHeight, DWORD a_dwCaps)
{
    // No pixel format is given, so the surface takes that of the current display mode.
    DDSURFACEDESC2 desc = SurfaceRequest(DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH, a_dwCaps | DDSCAPS_OFFSCREENPLAIN);
    desc.dwWidth = static_cast<DWORD>(a_nWidth);
    desc.dwHeight = static_cast<DWORD>(a_nHeight);
    auto pSurface = std::make_unique<CSurface>();
    if (!pSurface->Create(m_pDirectDraw.Get(), &desc, "CreateOffscreen"))
        return nullptr;
    return pSurface;
}

int D3DOrvel::CreateZBuffer()
{
    // The requested bit count only decides whether there is a Z buffer.
    if (m_CreateInfo.m_nDepthBits == 0)
        return 1;
    DDPIXELFORMAT format{};
    if (!ReportOrvelResult(m_pDirect3D->EnumZBufferFormats(IID_IDirect3DHALDevice, FindZBufferFormat, &format),
                           "EnumZBuffer"))
        return 0;
    // The enumeration can succeed without a match. The format then keeps its zeroed flags, and
    // that is turned into a failure here.
    if (format.dwFlags == 0)
        return ReportOrvelResult(E_FAIL, "CreateZBuffer");

    DDSURFACEDESC2 desc =
        SurfaceRequest(DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT, DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY);
    // Taken from the back buffer, not the request, because a depth surface must match its render
    // target and a window's client size may differ from the size asked for.
    desc.dwWidth = static_cast<DWORD>(m_pBackBuffer->GetWidth());
    desc.dwHeight = static_cast<DWORD>(m_pBackBuffer->GetHeight());
    desc.ddpfPixelFormat = format;
    auto pZBuffer = std::make_unique<CSurface>();
    if (!pZBuffer->Create(m_pDirectDraw.Get(), &desc, "CreateZBuffer"))
        return 0;
    if (!ReportOrvelResult(m_pBackBuffer->GetSurface()->AddAttachedSurface(pZBuffer->GetSurface()),
                           "AddAttachedSurface"))
        return 0;
    // Stored only once attached, so the destructor never tries to detach a Z buffer that was not.
    m_pZBuffer = std::move(pZBuffer);
    return 1;
}

int D3DOrvel::CreateDevice(const GUID& a_DeviceGUID)
{
    if (!ReportOrvelResult(m_pDirectDraw->QueryInterface(IID_IDirect3D7, m_pDirect3D.PutVoid()),
                           "QueryInterface : IDirect3D7"))
        return 0;
    // The Z buffer has to be attached to the back buffer before the device is created on it, as
    // the device picks up its depth surface at that moment.
    if (!CreateZBuffer())
        return 0;
    if (!ReportOrvelResult(m_pDirect3D->CreateDevice(a_DeviceGUID, m_pBackBuffer->GetSurface(), m_pDevice.Put()),
                           "Create 3D Device"))
        return 0;

    IDirect3DDevice7* const d = m_pDevice.Get();
    d->SetRenderState(D3DRENDERSTATE_DITHERENABLE, TRUE);
    // A new Direct3D 7 device starts with lighting on.
    d->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
    d->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, TRUE);
    d->SetRenderState(D3DRENDERSTATE_LOCALVIEWER, TRUE);
    d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CW);
    d->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, 0xFFFFFFFF);
    d->SetRenderState(D3DRENDERSTATE_RANGEFOGENABLE, TRUE);

    d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // Stage 1 multiplies its texture into the result of stage 0, giving diffuse x texture 0 x
    // texture 1 for colour when both stages are textured.
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    d->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // Alpha passes through stage 1 unchanged: the second texture affects colour only.
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);

    D3DVERTEXBUFFERDESC buffer{};
    buffer.dwSize = sizeof buffer;
    buffer.dwCaps = D3DVBCAPS_SYSTEMMEMORY;
    buffer.dwNumVertices = 4;
    buffer.dwFVF = D3DFVF_VERTEX;
    // The raster position depends on both buffers: a missing one fails creation like any other step.
    if (!ReportOrvelResult(m_pDirect3D->CreateVertexBuffer(&buffer, m_pPositionBuffer.Put(), 0), "CreateVertexBuffer"))
        return 0;
    // Only the vertex format changes; the second buffer keeps the size and memory type of the
    // first, so four vertices fit one to one.
    buffer.dwFVF = D3DFVF_TLVERTEX;
    return ReportOrvelResult(m_pDirect3D->CreateVertexBuffer(&buffer, m_pTransformedBuffer.Put(), 0),
                             "CreateVertexBuffer");
}

int D3DOrvel::CreateMatrixStacks()
{
    for (ComPtr<ID3DXMatrixStack>* pStack : {&m_pModelViewStack, &m_pProjectionStack, &m_pTextureStack}) {
        HRESULT hr = D3DXCreateMatrixStack(0, pStack->Put());
        // A success code with a null stack counts as a failure, so later code can use the stacks
        // without testing them.
        if (SUCCEEDED(hr) && !*pStack)
            hr = E_FAIL;
        if (!ReportOrvelResult(hr, "CreateMatrixStacks"))
            return 0;
    }
    return 1;
}

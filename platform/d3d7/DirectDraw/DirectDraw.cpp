/*
 * Ties one window to one OpenGL context and builds the DirectDraw calls on top of them.
 * SetCooperativeLevel must come first, since it creates the context; SetDisplayMode then needs the
 * exclusive level and turns the window into emulated full screen. CreateSurface sorts requests by
 * their caps and passes each to the matching surface class with a completed description. Surfaces
 * and the context share m_glState, a record of what OpenGL was last told, which must be forgotten
 * whenever something else may have changed the context. The destructor undoes all this in reverse,
 * ending with the video subsystem.
 */
#include "platform/d3d7/DirectDraw/DirectDraw.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/d3d7/Direct3D/Direct3D.h"
#include "platform/d3d7/DirectDraw/ClipperPalette.h"
#include "platform/d3d7/DirectDraw/DepthSurface.h"
#include "platform/d3d7/DirectDraw/PrimarySurface.h"
#include "platform/d3d7/DirectDraw/RenderTarget.h"
#include "platform/d3d7/DirectDraw/TextureSurface.h"
#include "platform/d3d7/GL/GLApi.h"
#include "platform/d3d7/GL/VideoSubsystem.h"
#include "platform/win32/Win32FullScreen.h"
#include "platform/win32/Win32LeakScope.h"

namespace d3d7 {

namespace {

// Largest side accepted for surfaces other than the primary. It also keeps the pitch small: 8192
// pixels of 4 bytes make 32768.
constexpr DWORD kMaxSide = 8192;

// The pitch is whole bytes per pixel times width, so 640 pixels at 16 bits give 1280.
DDSURFACEDESC2 ModeDescription(const DisplayMode& mode)
{
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    desc.dwWidth = mode.width;
    desc.dwHeight = mode.height;
    desc.ddpfPixelFormat = DescribeFormat(DisplayFormat(mode.bits));
    desc.lPitch = static_cast<LONG>(mode.width * (mode.bits / 8));
    desc.dwRefreshRate = mode.refresh;
    return desc;
}

// Mesa's software rasteriser allocates the vertex storage of each draw and frees it at the end.
// With glibc's default thresholds the storage of a large draw goes back to the system when it is
// freed (the heap is trimmed, or the block was mapped apart) and the next draw takes it again page
// by page, which costs more than the drawing. The process keeps freed memory instead.
void KeepFreedMemory()
{
    // The initialiser of a local static runs once per process, so later contexts do not set the
    // thresholds again.
    static const bool done = [] {
        // Blocks below 32 MB now come from the heap instead of their own mapping, and the heap is
        // trimmed only when more than 64 MB lies free at its top.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    static_cast<void>(done);
}

}  // namespace

// The video subsystem comes first because listing the modes needs it. The destructor gives it
// back, so a failure here must not leave an object behind.
HRESULT DirectDraw::Create(DirectDraw** out)
{
    if (!AcquireVideoSubsystem())
        return DDERR_GENERIC;
    auto* object = new DirectDraw;
    object->m_modes = ListDisplayModes();
    *out = object;
    return DD_OK;
}

DirectDraw::~DirectDraw()
{
    LeakScope scope;
    // The window's old placement is restored while the window and the mode flag are still in use.
    LeaveFullScreen();
    // OpenGL objects can be deleted only while their context is current, so the surfaces and the
    // white texture go before the context.
    if (m_context && MakeCurrent()) {
        // The loop walks m_surfaces itself, so Orphan must not unregister the surface: erasing the
        // current element would invalidate the iterator.
        for (Surface* surface : m_surfaces)
            surface->Orphan();
        if (m_whiteTexture)
            glDeleteTextures(1, &m_whiteTexture);
    } else {
        // Without a usable context the surfaces must still learn that their owner is going, or
        // they would keep a dangling pointer.
        for (Surface* surface : m_surfaces)
            surface->Orphan();
    }
    m_surfaces.clear();
    if (m_context) {
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(m_context);
    }
    ReleaseVideoSubsystem();
}

HRESULT DirectDraw::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (iid == IID_IDirect3D7) {
        *out = static_cast<IDirect3D7*>(new Direct3D(this));
        return S_OK;
    }
    // IUnknown gets the same pointer as IDirectDraw7, as COM identity requires.
    if (iid == IID_IDirectDraw7 || iid == IID_IUnknown) {
        AddRef();
        *out = static_cast<IDirectDraw7*>(this);
        return S_OK;
    }
    return E_NOINTERFACE;
}

HRESULT DirectDraw::GetCaps(DDCAPS* driver, DDCAPS* emulation)
{
    if (!driver && !emulation)
        return DDERR_INVALIDPARAMS;
    if (driver) {
        std::memset(driver, 0, sizeof *driver);
        driver->dwSize = sizeof *driver;
        driver->dwCaps2 = DDCAPS2_CANRENDERWINDOWED;
        // A fixed 256 MB is reported as both total and free; it does not shrink as surfaces are
        // made.
        driver->dwVidMemTotal = driver->dwVidMemFree = 256u << 20;
        driver->ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_TEXTURE | DDSCAPS_ZBUFFER | DDSCAPS_FLIP |
                                 DDSCAPS_PRIMARYSURFACE | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    }
    // The emulation caps stay zero apart from the size, so no software features are announced.
    if (emulation) {
        std::memset(emulation, 0, sizeof *emulation);
        emulation->dwSize = sizeof *emulation;
    }
    return DD_OK;
}

// Filter fields count only when their flag is set, and of the pixel format only the bit count is
// compared. The callback gets a fresh description each time and can stop the listing early.
HRESULT DirectDraw::EnumDisplayModes(DWORD, DDSURFACEDESC2* filter, void* context, LPDDENUMMODESCALLBACK2 callback)
{
    if (!callback)
        return DDERR_INVALIDPARAMS;
    for (const DisplayMode& mode : m_modes) {
        if (filter) {
            if ((filter->dwFlags & DDSD_WIDTH) && filter->dwWidth != mode.width)
                continue;
            if ((filter->dwFlags & DDSD_HEIGHT) && filter->dwHeight != mode.height)
                continue;
            if ((filter->dwFlags & DDSD_PIXELFORMAT) && filter->ddpfPixelFormat.dwRGBBitCount != mode.bits)
                continue;
        }
        DDSURFACEDESC2 desc = ModeDescription(mode);
        if (callback(&desc, context) == DDENUMRET_CANCEL)
            break;
    }
    return DD_OK;
}

DisplayMode DirectDraw::CurrentMode() const
{
    return m_bModeSet ? m_mode : DesktopMode();
}

HRESULT DirectDraw::GetDisplayMode(DDSURFACEDESC2* desc)
{
    if (!desc)
        return DDERR_INVALIDPARAMS;
    *desc = ModeDescription(CurrentMode());
    return DD_OK;
}

// Asking again with the same window succeeds without doing anything, which lets the cooperative
// level change later. A different window is refused, because the context belongs to the first.
HRESULT DirectDraw::CreateContext(HWND window)
{
    if (m_context)
        return window == m_window ? DD_OK : DDERR_INVALIDPARAMS;
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))
        return DDERR_INVALIDPARAMS;
    LeakScope scope;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        return DDERR_GENERIC;
    // The members are set only after the function table has loaded, so a failure leaves the object
    // without a context and the call can be repeated.
    if (!LoadGLApi()) {
        SDL_GL_DeleteContext(context);
        return DDERR_UNSUPPORTED;
    }
    KeepFreedMemory();
    m_window = window;
    m_context = context;
    return DD_OK;
}

bool DirectDraw::MakeCurrent()
{
    if (!m_context)
        return false;
    // The window is compared too, since the context could be current on another one. When both
    // match, the recorded state stays valid and no switch is made.
    if (SDL_GL_GetCurrentContext() != m_context || SDL_GL_GetCurrentWindow() != m_window) {
        LeakScope scope;
        m_glState.Forget();
        if (SDL_GL_MakeCurrent(m_window, m_context) != 0)
            return false;
    }
    return true;
}

void DirectDraw::DrawableSize(int& width, int& height) const
{
    SDL_GL_GetDrawableSize(m_window, &width, &height);
}

// Needs the context current. The texture is made on first use, kept for later calls and deleted by
// the destructor.
unsigned DirectDraw::WhiteTexture()
{
    if (!m_whiteTexture) {
        const uint32_t white = 0xFFFFFFFF;
        glGenTextures(1, &m_whiteTexture);
        glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
        // With the highest level set to 0 the texture is complete with its single image.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
        // The bind above bypassed m_glState, whose record of bound textures would otherwise be
        // wrong.
        m_glState.ForgetTextureBindings();
    }
    return m_whiteTexture;
}

HRESULT DirectDraw::SetCooperativeLevel(HWND window, DWORD flags)
{
    const bool full = flags & DDSCL_FULLSCREEN;
    const bool exclusive = flags & DDSCL_EXCLUSIVE;
    // Two combinations pass: FULLSCREEN with EXCLUSIVE and without NORMAL, or NORMAL with neither.
    // EXCLUSIVE alone fails because full and exclusive differ.
    if (!window || full != exclusive || (full && (flags & DDSCL_NORMAL)) || (!full && !(flags & DDSCL_NORMAL)))
        return DDERR_INVALIDPARAMS;
    if (HRESULT hr = CreateContext(window); FAILED(hr))
        return hr;
    if (!exclusive)
        LeaveFullScreen();
    m_bExclusive = exclusive;
    return DD_OK;
}

// Only listed modes are taken, compared by size and depth; the requested refresh rate is ignored.
HRESULT DirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD, DWORD)
{
    if (!m_bExclusive)
        return DDERR_NOEXCLUSIVEMODE;
    bool listed = false;
    for (const DisplayMode& mode : m_modes)
        listed |= mode.width == width && mode.height == height && mode.bits == bits;
    if (!listed)
        return DDERR_INVALIDMODE;
    // A change from one mode to another skips this step. Entering again would save the full-screen
    // placement as the windowed one, and the original would be lost.
    if (!m_bModeSet) {
        if (HRESULT hr = EnterFullScreen(); FAILED(hr))
            return hr;
    }
    m_mode = {width, height, bits, 0};
    m_bModeSet = true;
    SetFullScreenPicture(m_window, static_cast<int>(width), static_cast<int>(height));
    return DD_OK;
}

DirectDraw::Placement DirectDraw::CurrentPlacement() const
{
    Placement p{};
    SDL_GetWindowPosition(m_window, &p.x, &p.y);
    SDL_GetWindowSize(m_window, &p.width, &p.height);
    p.bordered = !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_BORDERLESS);
    return p;
}

// The desktop keeps its mode: the window becomes a borderless window over the whole display.
HRESULT DirectDraw::EnterFullScreen()
{
    // The bounds are read before the window is touched, so a failure leaves it as it was. An
    // unknown display index falls back to display 0.
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0)
        return DDERR_GENERIC;
    m_windowed = CurrentPlacement();
    SDL_SetWindowBordered(m_window, SDL_FALSE);
    SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
    SDL_SetWindowSize(m_window, bounds.w, bounds.h);
    // Read back rather than assumed, as the window manager may not grant exactly what was asked.
    // LeaveFullScreen compares against this.
    m_fullScreen = CurrentPlacement();
    return DD_OK;
}

// Gives back the border, place and size the window had, each only where it is still as full
// screen left it: what the game set meanwhile (its own restoring of the window) stays.
HRESULT DirectDraw::LeaveFullScreen()
{
    // Makes repeated calls harmless: RestoreDisplayMode, a return to the normal level and the
    // destructor may all come here.
    if (!m_bModeSet)
        return DD_OK;
    m_bModeSet = false;
    SetFullScreenPicture(m_window, 0, 0);
    // Taken once before any change, because restoring the border may itself move or resize the
    // window and upset the later comparisons.
    const Placement now = CurrentPlacement();
    if (now.bordered == m_fullScreen.bordered)
        SDL_SetWindowBordered(m_window, m_windowed.bordered ? SDL_TRUE : SDL_FALSE);
    if (now.x == m_fullScreen.x && now.y == m_fullScreen.y)
        SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
    if (now.width == m_fullScreen.width && now.height == m_fullScreen.height)
        SDL_SetWindowSize(m_window, m_windowed.width, m_windowed.height);
    return DD_OK;
}

HRESULT DirectDraw::RestoreDisplayMode()
{
    return LeaveFullScreen();
}

// The primary is handled first since it takes its size and format from the display mode. The other
// kinds need a width and height from 1 to kMaxSide. Z-buffer is tested before texture, and texture
// before plain or 3-D surfaces, so a request with several caps becomes the first that matches.
HRESULT DirectDraw::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** out, IUnknown* outer)
{
    if (!desc || !out || outer || !(desc->dwFlags & DDSD_CAPS))
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    const DWORD caps = desc->ddsCaps.dwCaps;
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        PrimarySurface* primary = nullptr;
        HRESULT hr = PrimarySurface::Create(this, *desc, &primary);
        *out = primary;
        return hr;
    }

    if (!(desc->dwFlags & DDSD_WIDTH) || !(desc->dwFlags & DDSD_HEIGHT) || desc->dwWidth == 0 || desc->dwHeight == 0 ||
        desc->dwWidth > kMaxSide || desc->dwHeight > kMaxSide)
        return DDERR_INVALIDPARAMS;
    PixelFormat format = PixelFormat::Unknown;
    if (desc->dwFlags & DDSD_PIXELFORMAT) {
        format = FormatFromDescription(desc->ddpfPixelFormat);
        if (format == PixelFormat::Unknown)
            return DDERR_INVALIDPIXELFORMAT;
    }
    // The caller's description stays untouched; the copy becomes the surface's own, with pitch and
    // format filled in.
    DDSURFACEDESC2 made = *desc;
    made.dwSize = sizeof made;
    made.dwFlags |= DDSD_PITCH | DDSD_PIXELFORMAT;
    made.lpSurface = nullptr;
    if (!(caps & DDSCAPS_SYSTEMMEMORY))
        made.ddsCaps.dwCaps |= DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;

    if (caps & DDSCAPS_ZBUFFER) {
        // A Z buffer without a stated format gets 16 bits, while a colour format is refused.
        if (format == PixelFormat::Unknown)
            format = PixelFormat::Z16;
        if (!IsDepthFormat(format))
            return DDERR_INVALIDPIXELFORMAT;
        made.ddpfPixelFormat = DescribeFormat(format);
        made.lPitch = static_cast<LONG>(made.dwWidth) * BytesPerPixel(format);
        DepthSurface* depth = nullptr;
        HRESULT hr = DepthSurface::Create(this, made, format, &depth);
        *out = depth;
        return hr;
    }
    // Colour surfaces without a format follow the current display mode.
    if (format == PixelFormat::Unknown)
        format = CurrentFormat();
    if (IsDepthFormat(format))
        return DDERR_INVALIDPIXELFORMAT;
    made.ddpfPixelFormat = DescribeFormat(format);
    made.lPitch = static_cast<LONG>(made.dwWidth) * BytesPerPixel(format);
    if (caps & DDSCAPS_TEXTURE) {
        int levels = 1;
        if ((caps & DDSCAPS_MIPMAP) && (desc->dwFlags & DDSD_MIPMAPCOUNT) && desc->dwMipMapCount > 1) {
            int most = 1;
            // Counts the levels down to 1 x 1. For 256 x 64, 256 >> 8 is 1 and 256 >> 9 is 0, so
            // most ends at 9 and a request for 20 levels yields 9.
            while ((std::max(made.dwWidth, made.dwHeight) >> most) > 0)
                ++most;
            levels = std::min(static_cast<int>(desc->dwMipMapCount), most);
        }
        made.dwFlags |= DDSD_MIPMAPCOUNT;
        made.dwMipMapCount = static_cast<DWORD>(levels);
        TextureSurface* texture = nullptr;
        HRESULT hr = TextureSurface::Create(this, made, format, levels, &texture);
        *out = texture;
        return hr;
    }
    if (caps & (DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE)) {
        // The driver's limit can be checked only once a context exists.
        if (m_context && (static_cast<GLint>(made.dwWidth) > GL().maxTextureSize ||
                          static_cast<GLint>(made.dwHeight) > GL().maxTextureSize))
            return DDERR_INVALIDPARAMS;
        RenderTargetSurface* target = nullptr;
        HRESULT hr = RenderTargetSurface::Create(this, made, format, &target);
        *out = target;
        return hr;
    }
    return DDERR_INVALIDPARAMS;
}

HRESULT DirectDraw::CreateClipper(DWORD, IDirectDrawClipper** out, IUnknown* outer)
{
    if (!out || outer)
        return DDERR_INVALIDPARAMS;
    return Clipper::Create(out);
}

HRESULT DirectDraw::CreatePalette(DWORD flags, const PALETTEENTRY* table, IDirectDrawPalette** out, IUnknown* outer)
{
    if (!out || outer)
        return DDERR_INVALIDPARAMS;
    return Palette::Create(flags, table, out);
}

// The version is read as runs of digits and everything between them is skipped. The text quoted
// below gives 4, 5, 22 and 3, so HighPart is 4 << 16 | 5 = 262149 and LowPart is 22 << 16 | 3 =
// 1441795. Missing numbers stay 0.
HRESULT DirectDraw::GetDeviceIdentifier(DDDEVICEIDENTIFIER2* id, DWORD)
{
    LeakScope scope;
    if (!id)
        return DDERR_INVALIDPARAMS;
    if (!MakeCurrent())
        return DDERR_GENERIC;
    std::memset(id, 0, sizeof *id);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    std::snprintf(id->szDriver, sizeof id->szDriver, "OpenGL");
    std::snprintf(id->szDescription, sizeof id->szDescription, "%s", renderer ? renderer : "OpenGL");
    // The first four numbers of the version text ("4.5 (Compatibility Profile) Mesa 22.3.6").
    DWORD parts[4] = {};
    int found = 0;
    for (const char* p = version ? version : ""; *p && found < 4;) {
        if (std::isdigit(static_cast<unsigned char>(*p))) {
            DWORD value = 0;
            while (std::isdigit(static_cast<unsigned char>(*p)))
                value = value * 10 + static_cast<DWORD>(*p++ - '0');
            // Each number gets 16 bits of the result, so larger values are cut to fit.
            parts[found++] = value & 0xFFFF;
        } else {
            ++p;
        }
    }
    id->liDriverVersion.HighPart = static_cast<LONG>((parts[0] << 16) | parts[1]);
    id->liDriverVersion.LowPart = (parts[2] << 16) | parts[3];
    return DD_OK;
}

// Surfaces are never lost here; a reset of the display still makes the context's state unknown.
HRESULT DirectDraw::RestoreAllSurfaces()
{
    m_glState.Forget();
    return DD_OK;
}

}  // namespace d3d7

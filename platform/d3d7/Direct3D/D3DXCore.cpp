// D3DX start-up, shut-down and error names.
#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/d3d7/GL/VideoSubsystem.h"
#include "platform/d3d7/d3dx7.h"

namespace {

// Counts the successful starts not yet undone. D3DXInitialize pairs each step up with one hold on
// the video subsystem, and D3DXUninitialize gives both back together.
std::atomic<int> g_nInitialized{0};

struct ErrorName {
    HRESULT code;
    const char* name;
};

// The # operator takes the argument as it is spelled, before macro expansion, so
// KR_ERROR_NAME(E_FAIL) yields the value of E_FAIL beside the text "E_FAIL" and not its number.
#define KR_ERROR_NAME(code) \
    {                       \
        code, #code         \
    }
// Searched from the top, so if two names had the same value the earlier one would be reported.
constexpr ErrorName kErrorNames[] = {
    KR_ERROR_NAME(S_OK),
    KR_ERROR_NAME(S_FALSE),
    KR_ERROR_NAME(E_NOTIMPL),
    KR_ERROR_NAME(E_NOINTERFACE),
    KR_ERROR_NAME(E_POINTER),
    KR_ERROR_NAME(E_FAIL),
    KR_ERROR_NAME(E_OUTOFMEMORY),
    KR_ERROR_NAME(E_INVALIDARG),
    KR_ERROR_NAME(DDERR_INVALIDMODE),
    KR_ERROR_NAME(DDERR_INVALIDOBJECT),
    KR_ERROR_NAME(DDERR_INVALIDPIXELFORMAT),
    KR_ERROR_NAME(DDERR_INVALIDRECT),
    KR_ERROR_NAME(DDERR_NOCLIPPERATTACHED),
    KR_ERROR_NAME(DDERR_NOCOOPERATIVELEVELSET),
    KR_ERROR_NAME(DDERR_NOEXCLUSIVEMODE),
    KR_ERROR_NAME(DDERR_NOFLIPHW),
    KR_ERROR_NAME(DDERR_NOTFOUND),
    KR_ERROR_NAME(DDERR_NOZBUFFERHW),
    KR_ERROR_NAME(DDERR_SURFACEALREADYATTACHED),
    KR_ERROR_NAME(DDERR_SURFACEBUSY),
    KR_ERROR_NAME(DDERR_CANTLOCKSURFACE),
    KR_ERROR_NAME(DDERR_SURFACELOST),
    KR_ERROR_NAME(DDERR_SURFACENOTATTACHED),
    KR_ERROR_NAME(DDERR_WASSTILLDRAWING),
    KR_ERROR_NAME(DDERR_WRONGMODE),
    KR_ERROR_NAME(DDERR_NOTFLIPPABLE),
    KR_ERROR_NAME(DDERR_NOTLOCKED),
    KR_ERROR_NAME(DDERR_CANTCREATEDC),
    KR_ERROR_NAME(DDERR_NOPALETTEATTACHED),
    KR_ERROR_NAME(DDERR_NODC),
    KR_ERROR_NAME(D3DERR_INVALIDVERTEXFORMAT),
    KR_ERROR_NAME(D3DERR_VERTEXBUFFERLOCKED),
    KR_ERROR_NAME(D3DERR_SCENE_IN_SCENE),
    KR_ERROR_NAME(D3DERR_SCENE_NOT_IN_SCENE),
    KR_ERROR_NAME(D3DERR_INVALIDPRIMITIVETYPE),
    KR_ERROR_NAME(D3DERR_LIGHT_SET_FAILED),
    KR_ERROR_NAME(D3DERR_INVALID_DEVICE),
    KR_ERROR_NAME(D3DXERR_NOMEMORY),
    KR_ERROR_NAME(D3DXERR_NULLPOINTER),
    KR_ERROR_NAME(D3DXERR_STARTUPFAILED),
    KR_ERROR_NAME(D3DXERR_NOTINITIALIZED),
    KR_ERROR_NAME(D3DXERR_BADTEXTUREFORMAT),
    KR_ERROR_NAME(D3DXERR_STACKEMPTY),
};
#undef KR_ERROR_NAME

}  // namespace

HRESULT D3DXInitialize()
{
    // Acquiring comes before counting, so a failed start leaves the count as it was and calls for
    // no matching D3DXUninitialize.
    if (!d3d7::AcquireVideoSubsystem())
        return D3DXERR_STARTUPFAILED;
    ++g_nInitialized;
    return S_OK;
}

HRESULT D3DXUninitialize()
{
    // A call without an earlier successful start is refused here, before it could release a hold
    // that was never taken.
    if (g_nInitialized <= 0)
        return D3DXERR_NOTINITIALIZED;
    --g_nInitialized;
    d3d7::ReleaseVideoSubsystem();
    return S_OK;
}

// Looks the code up by value and copies its name. A code outside the table is still a success:
// 0x12345678 gives "Unrecognized error: 0x12345678".
HRESULT D3DXGetErrorString(HRESULT hr, DWORD cb, char* buffer)
{
    if (!buffer || cb == 0)
        return D3DXERR_NULLPOINTER;
    for (const ErrorName& entry : kErrorNames) {
        if (entry.code == hr) {
            // snprintf cuts the text to fit and still ends it with a zero: with cb = 4, "S_OK"
            // becomes "S_O".
            std::snprintf(buffer, cb, "%s", entry.name);
            return S_OK;
        }
    }
    std::snprintf(buffer, cb, "Unrecognized error: 0x%.8x", static_cast<unsigned>(hr));
    return S_OK;
}

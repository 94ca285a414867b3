// The DirectDraw entry functions.
#include "platform/d3d7/DirectDraw/DirectDraw.h"
#include "platform/d3d7/GL/VideoSubsystem.h"

// Reports a single device with a null GUID, the value DirectDrawCreateEx accepts. The strings are
// local, so the callback must copy what it wants to keep.
HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, void* context, DWORD)
{
    if (!callback)
        return DDERR_INVALIDPARAMS;
    char description[] = "Primary Display Driver";
    char name[] = "display";
    callback(nullptr, description, name, context, nullptr);
    return DD_OK;
}

HRESULT DirectDrawCreateEx(GUID* guid, void** out, REFIID iid, IUnknown* outer)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // Only the default device, no aggregation and the version 7 interface are accepted; otherwise
    // *out stays null.
    if (guid || outer || iid != IID_IDirectDraw7)
        return DDERR_INVALIDPARAMS;
    d3d7::DirectDraw* object = nullptr;
    if (HRESULT hr = d3d7::DirectDraw::Create(&object); FAILED(hr))
        return hr;
    *out = static_cast<IDirectDraw7*>(object);
    return DD_OK;
}

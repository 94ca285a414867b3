// The six entry points the engine binds. They run on the main thread only.
#include <type_traits>

#include "OrvD3DDrv/D3DDrvEnum.h"
#include "OrvD3DDrv/D3DDrvError.h"
#include "OrvD3DDrv/D3DOrvel/D3DOrvel.h"
#include "orvel/Renderer/ORVDriver.h"
#include "platform/d3d7/d3dx7.h"

#define ORVDRV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Null until an initialisation succeeds, and again after termination.
D3DDeviceInfo* g_pChosenDevice = nullptr;
// Whether this driver holds a start of the utility library, which it gives back exactly once.
bool g_bUtilityStarted = false;

void LetGoOfDevices()
{
    g_pChosenDevice = nullptr;
    FreeDeviceModeLists();
}

}  // namespace

ORVDRV_EXPORT int32_t InitailizeOrvelR()
{
    // Every call starts over: what an earlier one found and started is given back first.
    LetGoOfDevices();
    if (g_bUtilityStarted) {
        D3DXUninitialize();
        g_bUtilityStarted = false;
    }
    const HRESULT hr = D3DXInitialize();
    if (FAILED(hr)) {
        SetLastOrvelError(hr, "D3DXInitialize");
        return 0;
    }
    g_bUtilityStarted = true;

    D3DDeviceInfo* pChosen = nullptr;
    if (FAILED(EnumerateDevices(nullptr)) || FAILED(ChooseDefaultDevice(&pChosen, 0))) {
        LetGoOfDevices();
        return 0;
    }
    g_pChosenDevice = pChosen;
    return 1;
}

ORVDRV_EXPORT int32_t TerminateOrvelR()
{
    LetGoOfDevices();
    if (!g_bUtilityStarted)
        return 0;
    g_bUtilityStarted = false;
    return SUCCEEDED(D3DXUninitialize()) ? 1 : 0;
}

ORVDRV_EXPORT int32_t GetDisplayModeCountR()
{
    return g_pChosenDevice != nullptr ? static_cast<int32_t>(g_pChosenDevice->Modes.size()) : 0;
}

ORVDRV_EXPORT int32_t GetDisplayModeInfoR(int32_t a_nIndex, DISPMODEINFO* a_pInfo)
{
    if (a_pInfo == nullptr || a_nIndex < 0 || a_nIndex >= GetDisplayModeCountR())
        return 0;
    const DDSURFACEDESC2& mode = g_pChosenDevice->Modes[static_cast<size_t>(a_nIndex)];
    a_pInfo->m_nWidth = static_cast<int32_t>(mode.dwWidth);
    a_pInfo->m_nHeight = static_cast<int32_t>(mode.dwHeight);
    a_pInfo->m_nBpp = static_cast<int32_t>(mode.ddpfPixelFormat.dwRGBBitCount);
    return 1;
}

ORVDRV_EXPORT ORVEL* CreateOrvelObject(const ORVCreateInfo* a_pInfo)
{
    if (g_pChosenDevice == nullptr) {
        SetLastOrvelError(E_FAIL, "Orvel Not Initialized");
        return nullptr;
    }
    if (a_pInfo == nullptr) {
        SetLastOrvelError(E_INVALIDARG, "CreateOrvelObject");
        return nullptr;
    }
    return D3DOrvel::Create(*a_pInfo, *g_pChosenDevice).release();
}

ORVDRV_EXPORT const char* LastOrvelErrorR()
{
    return GetLastOrvelErrorText();
}

// The engine calls them through these types.
static_assert(std::is_same_v<decltype(&InitailizeOrvelR), InitailizeOrvelRProc>);
static_assert(std::is_same_v<decltype(&TerminateOrvelR), TerminateOrvelRProc>);
static_assert(std::is_same_v<decltype(&GetDisplayModeCountR), GetDisplayModeCountRProc>);
static_assert(std::is_same_v<decltype(&GetDisplayModeInfoR), GetDisplayModeInfoRProc>);
static_assert(std::is_same_v<decltype(&CreateOrvelObject), CreateOrvelObjectProc>);
static_assert(std::is_same_v<decltype(&LastOrvelErrorR), LastOrvelErrorRProc>);

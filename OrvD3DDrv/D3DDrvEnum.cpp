/*
 * Builds the table of usable 3-D devices and picks a default from it. EnumerateDevices clears the
 * shared table and counters, then DirectDraw calls back once per display driver; that callback
 * gathers caps and sorted modes into a DriverWork and passes it to the device callback, which
 * filters the devices and stores those it keeps. ChooseDefaultDevice works on the finished table,
 * so an enumeration has to come first. Pointers handed out lead into the table itself, and the
 * next enumeration overwrites what they point at.
 */
#include "OrvD3DDrv/D3DDrvEnum.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>

#include "platform/win32/Win32ComPtr.h"

namespace {

// Fixed storage: entries never move, so a D3DDeviceInfo pointer stays usable as an address. Only
// the first g_nKeptCount entries are filled.
std::array<D3DDeviceInfo, D3DDRV_MAX_DEVICES> g_Devices{};
int32_t g_nKeptCount = 0;
// Counts devices before any filter, so that EnumerateDevices can tell "no device" from "none
// suitable".
int32_t g_nSeenCount = 0;
// Handed to the device callback through this variable, since the context pointer already carries
// the DriverWork. Null accepts every device.
D3DDeviceConfirmProc g_pConfirm = nullptr;

// What one display driver offers, gathered before its 3-D devices are looked at.
struct DriverWork {
    char szDescription[40];
    DDCAPS ddDriverCaps;
    DDCAPS ddHELCaps;
    GUID guidDriver;
    int32_t bHasDriverGUID;
    int32_t bDesktopCompatible;
    std::vector<DDSURFACEDESC2> Modes;
};

// At most 38 characters are kept.
void CopyDescription(char (&a_szTo)[40], const char* a_szFrom)
{
    std::snprintf(a_szTo, sizeof a_szTo, "%.38s", a_szFrom != nullptr ? a_szFrom : "");
}

bool RendersToDepth(const D3DDEVICEDESC7& a_Desc, DWORD a_dwBits)
{
    // The device reports its render depths as DDBD flags, while a mode gives a plain bit count.
    // Depths not listed, such as 8, are refused, so those modes are dropped.
    switch (a_dwBits) {
    case 32:
        return (a_Desc.dwDeviceRenderBitDepth & DDBD_32) != 0;
    case 24:
        return (a_Desc.dwDeviceRenderBitDepth & DDBD_24) != 0;
    case 16:
        return (a_Desc.dwDeviceRenderBitDepth & DDBD_16) != 0;
    default:
        return false;
    }
}

HRESULT EnumModesCallback(DDSURFACEDESC2* a_pMode, void* a_pContext)
{
    if (a_pMode != nullptr)
        static_cast<DriverWork*>(a_pContext)->Modes.push_back(*a_pMode);
    return DDENUMRET_OK;
}

HRESULT EnumDevicesCallback(char* a_szDescription, char* /*a_szName*/, D3DDEVICEDESC7* a_pDesc, void* a_pContext)
{
    ++g_nSeenCount;
    // A full table or a missing description skips the device but lets the enumeration go on.
    if (g_nKeptCount >= D3DDRV_MAX_DEVICES || a_pDesc == nullptr)
        return D3DENUMRET_OK;
    DriverWork& work = *static_cast<DriverWork*>(a_pContext);

    // Built aside and copied into the table only once it is kept.
    D3DDeviceInfo device{};
    // Holds the flag bit itself, not 1, so test it for non-zero only.
    device.bHardware = static_cast<int32_t>(a_pDesc->dwDevCaps & D3DDEVCAPS_HWRASTERIZATION);
    device.ddDeviceDesc = *a_pDesc;
    device.bDesktopCompatible = work.bDesktopCompatible;
    device.ddDriverCaps = work.ddDriverCaps;
    device.ddHELCaps = work.ddHELCaps;
    device.guidDevice = a_pDesc->deviceGUID;
    if (work.bHasDriverGUID) {
        device.guidDriver = work.guidDriver;
        device.bHasDriverGUID = 1;
        CopyDescription(device.szDescription, work.szDescription);
    } else {
        CopyDescription(device.szDescription, a_szDescription);
    }

    // A secondary driver's device is of use only when it is hardware.
    if (device.bHasDriverGUID && !device.bHardware)
        return D3DENUMRET_OK;
    if (g_pConfirm != nullptr && FAILED(g_pConfirm(&device.ddDriverCaps, &device.ddDeviceDesc)))
        return D3DENUMRET_OK;

    device.Modes.reserve(work.Modes.size());
    for (const DDSURFACEDESC2& mode : work.Modes) {
        // The same driver modes are offered to each of its devices, so they are filtered per
        // device into a separate list. Skipping entries keeps the sorted order.
        if (!RendersToDepth(device.ddDeviceDesc, mode.ddpfPixelFormat.dwRGBBitCount))
            continue;
        device.Modes.push_back(mode);
        if (mode.ddsCaps.dwCaps2 & DDSCAPS2_STEREOSURFACELEFT)
            device.bStereoCompatible = 1;
    }
    if (device.Modes.empty())
        return D3DENUMRET_OK;

    for (size_t i = 0; i < device.Modes.size(); ++i) {
        const DDSURFACEDESC2& mode = device.Modes[i];
        // nDefaultMode is an index into the filtered list, not into the driver's. If several
        // entries match, the last wins; if none does, the index stays 0 and ddsdFullscreenMode
        // stays zeroed.
        if (mode.dwWidth == 640 && mode.dwHeight == 480 && mode.ddpfPixelFormat.dwRGBBitCount == 16) {
            device.ddsdFullscreenMode = mode;
            device.nDefaultMode = static_cast<int32_t>(i);
        }
    }
    device.bWindowed = device.bDesktopCompatible;
    g_Devices[g_nKeptCount++] = std::move(device);
    return D3DENUMRET_OK;
}

BOOL EnumDirectDrawCallback(GUID* a_pGUID, char* a_szDescription, char* /*a_szName*/, void* /*a_pContext*/,
                            HMONITOR /*a_hMonitor*/)
{
    ComPtr<IDirectDraw7> directDraw;
    // A driver that cannot be opened or has no Direct3D 7 is skipped; returning TRUE keeps the
    // enumeration going to the next one.
    if (FAILED(DirectDrawCreateEx(a_pGUID, directDraw.PutVoid(), IID_IDirectDraw7, nullptr)))
        return TRUE;
    ComPtr<IDirect3D7> direct3D;
    if (FAILED(directDraw->QueryInterface(IID_IDirect3D7, direct3D.PutVoid())))
        return TRUE;

    DriverWork work{};
    CopyDescription(work.szDescription, a_szDescription);
    // GetCaps needs both dwSize fields set beforehand to accept the structures.
    work.ddDriverCaps.dwSize = sizeof work.ddDriverCaps;
    work.ddHELCaps.dwSize = sizeof work.ddHELCaps;
    directDraw->GetCaps(&work.ddDriverCaps, &work.ddHELCaps);
    if (a_pGUID != nullptr) {
        work.guidDriver = *a_pGUID;
        work.bHasDriverGUID = 1;
    }
    // A null GUID marks the primary display driver. Only that driver can count as desktop
    // compatible, and only if its caps allow rendering in a window.
    work.bDesktopCompatible = a_pGUID == nullptr && (work.ddDriverCaps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED) != 0;

    directDraw->EnumDisplayModes(0, nullptr, &work, EnumModesCallback);
    // Sorting must come before EnumDevices, because the device callback copies the modes in this
    // order and stores an index into the result.
    std::stable_sort(work.Modes.begin(), work.Modes.end(), CompareDisplayModes);
    direct3D->EnumDevices(EnumDevicesCallback, &work);
    return TRUE;
}

}  // namespace

bool CompareDisplayModes(const DDSURFACEDESC2& a_Left, const DDSURFACEDESC2& a_Right)
{
    // The tuples compare left to right, so 640 x 480 x 32 sorts before 800 x 600 x 16. Equal modes
    // compare false both ways, as std::stable_sort requires.
    return std::tie(a_Left.dwWidth, a_Left.dwHeight, a_Left.ddpfPixelFormat.dwRGBBitCount) <
           std::tie(a_Right.dwWidth, a_Right.dwHeight, a_Right.ddpfPixelFormat.dwRGBBitCount);
}

HRESULT EnumerateDevices(D3DDeviceConfirmProc a_pConfirm)
{
    // Every enumeration starts over: the table holds only what this one finds.
    for (D3DDeviceInfo& device : g_Devices)
        device = D3DDeviceInfo{};
    g_nKeptCount = 0;
    g_nSeenCount = 0;
    g_pConfirm = a_pConfirm;

    // The callbacks run inside this call, so both counters are final when it returns.
    DirectDrawEnumerateExA(
        EnumDirectDrawCallback, nullptr,
        DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES | DDENUM_NONDISPLAYDEVICES);
    // Tested first because no device seen also means none kept, and the second test would hide
    // that case.
    if (g_nSeenCount == 0)
        return D3DDRVERR_NODEVICE;
    if (g_nKeptCount == 0)
        return D3DDRVERR_NOUSABLEDEVICE;
    return S_OK;
}

void FreeDeviceModeLists()
{
    // Swapping with an empty temporary gives the memory back, whereas clear() would keep the
    // capacity.
    for (int32_t i = 0; i < g_nKeptCount; ++i)
        std::vector<DDSURFACEDESC2>().swap(g_Devices[i].Modes);
}

void GetDeviceList(D3DDeviceInfo** a_ppDevices, int32_t* a_pnCount)
{
    if (a_ppDevices != nullptr)
        *a_ppDevices = g_Devices.data();
    if (a_pnCount != nullptr)
        *a_pnCount = g_nKeptCount;
}

HRESULT ChooseDefaultDevice(D3DDeviceInfo** a_ppChosen, DWORD a_dwFlags)
{
    if (a_ppChosen == nullptr)
        return E_INVALIDARG;
    D3DDeviceInfo* pTnL = nullptr;
    D3DDeviceInfo* pHAL = nullptr;
    D3DDeviceInfo* pSoftware = nullptr;
    D3DDeviceInfo* pReference = nullptr;
    // One candidate is kept per class; within a class a later device replaces an earlier one.
    // Devices that are not desktop compatible are never considered.
    for (int32_t i = 0; i < g_nKeptCount; ++i) {
        D3DDeviceInfo& device = g_Devices[i];
        if (!device.bDesktopCompatible)
            continue;
        if (device.bHardware) {
            if (device.guidDevice == IID_IDirect3DTnLHalDevice)
                pTnL = &device;
            else
                pHAL = &device;
        } else if (device.guidDevice == IID_IDirect3DRefDevice) {
            pReference = &device;
        } else {
            pSoftware = &device;
        }
    }
    // Dropping both hardware candidates lets the fallback chain below start at the software
    // device.
    if (a_dwFlags & D3DDRV_SOFTWAREONLY)
        pTnL = pHAL = nullptr;

    D3DDeviceInfo* pChosen = pTnL;
    if (pChosen == nullptr)
        pChosen = pHAL;
    if (pChosen == nullptr)
        pChosen = pSoftware;
    if (pChosen == nullptr)
        pChosen = pReference;
    // *a_ppChosen is not written on this path, so callers must check the result before using it.
    if (pChosen == nullptr)
        return D3DDRVERR_NODEFAULTDEVICE;
    pChosen->bWindowed = 1;
    *a_ppChosen = pChosen;
    return S_OK;
}

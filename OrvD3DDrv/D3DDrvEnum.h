// The display drivers, their 3-D devices and display modes as the initialiser finds them, and the
// choice of the default device. One table per loaded driver; main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d7/d3d7.h"

constexpr int D3DDRV_MAX_DEVICES = 20;

// Results of the enumeration and the choice.
constexpr HRESULT D3DDRVERR_NODEVICE = MakeHResult(0x81000002u);         // no 3-D device at all
constexpr HRESULT D3DDRVERR_NOUSABLEDEVICE = MakeHResult(0x81000003u);   // devices, none kept
constexpr HRESULT D3DDRVERR_NODEFAULTDEVICE = MakeHResult(0x81000004u);  // none for the desktop

// ChooseDefaultDevice flag: hardware devices are passed over.
constexpr DWORD D3DDRV_SOFTWAREONLY = 0x1;

// A negative result rejects the device.
using D3DDeviceConfirmProc = HRESULT (*)(DDCAPS* a_pDriverCaps, D3DDEVICEDESC7* a_pDeviceDesc);

// One kept 3-D device.
struct D3DDeviceInfo {
    char szDescription[40];  // the device's, or a secondary driver's, at most 38 characters
    D3DDEVICEDESC7 ddDeviceDesc;
    int32_t bHardware;  // dwDevCaps & D3DDEVCAPS_HWRASTERIZATION
    DDCAPS ddDriverCaps;
    DDCAPS ddHELCaps;
    DDSURFACEDESC2 ddsdFullscreenMode;  // 640 x 480 x 16, all zero when there is none
    int32_t bWindowed;
    GUID guidDevice;
    GUID guidDriver;
    int32_t bHasDriverGUID;             // 0 for the primary display driver
    std::vector<DDSURFACEDESC2> Modes;  // kept modes, by width, height, bits
    int32_t nDefaultMode;
    int32_t bDesktopCompatible;
    int32_t bStereoCompatible;

    const GUID* DeviceGUID() const { return &guidDevice; }
    // Null for the primary display driver.
    const GUID* DriverGUID() const { return bHasDriverGUID ? &guidDriver : nullptr; }
};

// Enumerates every display driver and its 3-D devices into the table, which it empties first.
// 0, D3DDRVERR_NODEVICE or D3DDRVERR_NOUSABLEDEVICE.
HRESULT EnumerateDevices(D3DDeviceConfirmProc a_pConfirm);

// Frees the mode lists of the kept devices; the devices stay counted.
void FreeDeviceModeLists();

// The table and the number of kept devices; either pointer may be null.
void GetDeviceList(D3DDeviceInfo** a_ppDevices, int32_t* a_pnCount);

// The transform-and-lighting device, else another hardware one, else a software one, else the
// reference device, among those that can draw on the desktop. 0, E_INVALIDARG or
// D3DDRVERR_NODEFAULTDEVICE (nothing chosen).
HRESULT ChooseDefaultDevice(D3DDeviceInfo** a_ppChosen, DWORD a_dwFlags);

// The order of the mode lists: width, then height, then bits per pixel, ascending.
bool CompareDisplayModes(const DDSURFACEDESC2& a_Left, const DDSURFACEDESC2& a_Right);

// The few Windows base types, result codes and COM conventions that the DirectDraw 7,
// Direct3D 7 and D3DX 7 layer speaks. No SDL or OpenGL header is included here: the
// driver above sees only this layer.
//
// Decided once for Linux:
// - A window handle (HWND) is the game's SDL window (SDL_Window*); the layer creates its
//   OpenGL context on it. The window must have been created with SDL's OpenGL flag.
// - Interfaces are C++ classes with the COM method names; objects are reference counted
//   through AddRef/Release and never deleted directly.
#pragma once

#include <cstdint>

#include "platform/win32/Win32Types.h"

using HRESULT = int32_t;
using COLORREF = DWORD;
using HANDLE = void*;
using HMONITOR = void*;
using LPVOID = void*;

// A device context of a surface (see gdi.h); opaque to callers.
struct D3D7DeviceContext;
using HDC = D3D7DeviceContext*;

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    };
    int64_t QuadPart;
};

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const GUID&;
using REFCLSID = const GUID&;
using REFGUID = const GUID&;

inline bool operator==(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}
inline bool IsEqualGUID(const GUID& a, const GUID& b)
{
    return a == b;
}

constexpr HRESULT MakeHResult(uint32_t code)
{
    return static_cast<HRESULT>(code);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001u);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002u);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003u);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057u);

constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

extern const IID IID_IUnknown;

// Base of every object of the layer. The destructor is protected: objects die by Release.
class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObj) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

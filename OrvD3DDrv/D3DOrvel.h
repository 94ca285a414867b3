// The renderer object of the Direct3D driver: the renderer interface drawn through DirectDraw 7 and
// Direct3D 7 on the game window, in exclusive full screen (screen mode 1) or in the window's
// client area. Made by CreateOrvelObject, deleted by the game through the virtual destructor.
#pragma once

#include <memory>

#include "OrvD3DDrv/CSurface.h"
#include "OrvD3DDrv/D3DDrvEnum.h"
#include "orvel/ORVEL.h"
#include "platform/d3d7/d3dx7.h"
#include "platform/win32/Win32ComPtr.h"

// One row of the table of the driver's own optional features.
struct D3DInternalCaps {
    uint8_t bSupported;
    uint8_t bEnabled;
    char szName[64];
};

class D3DOrvel : public ORVEL {
    DECLARE_TCLASSINFO();

public:
    // A new object drawing on the request's window with the device chosen, or null with the
    // driver's error text naming the step that failed (what was made is undone).
    static std::unique_ptr<D3DOrvel> Create(const ORVCreateInfo& a_Info, const D3DDeviceInfo& a_Device);

    D3DOrvel(const D3DOrvel&) = delete;
    D3DOrvel& operator=(const D3DOrvel&) = delete;
    ~D3DOrvel() override;

    ORVubyte UpdateFrame() override;

    void orvClear(ORVbitfield mask) override;
    void orvClearColor(ORVclampf red, ORVclampf green, ORVclampf blue, ORVclampf alpha) override;
    void orvClearDepth(ORVclampd depth) override;
    void orvViewport(ORVint x, ORVint y, ORVsizei width, ORVsizei height) override;

    ORVint PrimaryOut(ORVint x, ORVint y, const char* format, ...) override __attribute__((format(printf, 4, 5)));
    ORVint BackOut(ORVint x, ORVint y, const char* format, ...) override __attribute__((format(printf, 4, 5)));

    const char* GetOrvelDesc() override;
    const char* GetHWDrvDesc() override;
    const char* GetHWDrvVersion() override;
    bool GetOrvelCaps(ORVuint capability) override;
    ORVuint GetInternalCapsCnt() override;
    bool GetInternalCaps(ORVuint index) override;
    bool GetInternalCapsEnabled(ORVuint index) override;
    const char* GetInternalCapsName(ORVuint index) override;
    void EnableInternalCaps(ORVuint index, bool enable) override;

    // The Direct3D device the object draws with (its render target is the back buffer).
    IDirect3DDevice7* GetDevice() const { return m_pDevice.Get(); }

private:
    D3DOrvel();

    bool IsFullScreen() const { return m_CreateInfo.m_nScreenMode == 1; }
    HWND GetWindow() const { return static_cast<HWND>(m_CreateInfo.m_hWnd); }

    int CreateDirectDraw(const GUID* a_pDriverGUID);
    int CreatePrimary();
    int CreateClipper();
    int CreateBackBuffer();
    std::unique_ptr<CSurface> CreateOffscreen(int32_t a_nWidth, int32_t a_nHeight, DWORD a_dwCaps);
    int CreateZBuffer();
    int CreateDevice(const GUID& a_DeviceGUID);
    int CreateMatrixStacks();
    void ReadDriverIdentifier();
    void ReadCaps();
    int Present();

    ORVCreateInfo m_CreateInfo {};
    ComPtr<IDirectDraw7> m_pDirectDraw;
    ComPtr<IDirect3D7> m_pDirect3D;
    ComPtr<IDirect3DDevice7> m_pDevice;
    ComPtr<IDirectDrawClipper> m_pClipper;
    std::unique_ptr<CSurface> m_pPrimary;
    std::unique_ptr<CSurface> m_pBackBuffer;
    std::unique_ptr<CSurface> m_pZBuffer; // none when the request asks for no depth bits

    D3DCOLOR m_dwClearColor = 0;
    float m_fClearDepth = 0.0f;
    DWORD m_dwClearStencil = 0;

    ComPtr<ID3DXMatrixStack> m_pModelViewStack;
    ComPtr<ID3DXMatrixStack> m_pProjectionStack;
    ComPtr<ID3DXMatrixStack> m_pTextureStack;
    int32_t m_bInScene = 0;

    // Four vertices each, for the raster position: untransformed in, transformed out.
    ComPtr<IDirect3DVertexBuffer7> m_pPositionBuffer;
    ComPtr<IDirect3DVertexBuffer7> m_pTransformedBuffer;

    // What the device and its driver say of themselves.
    D3DInternalCaps m_InternalCaps[1];
    int32_t m_nMaxSimultaneousTextures = 0;
    int32_t m_bTableFog = 0;
    char m_szHWDrvDesc[256] = "";
    char m_szHWDrvVersion[64] = "";
};

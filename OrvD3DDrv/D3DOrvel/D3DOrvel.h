// The renderer object of the Direct3D driver: the renderer interface drawn through DirectDraw 7 and
// Direct3D 7 on the game window, in exclusive full screen (screen mode 1) or in the window's
// client area. Made by CreateOrvelObject, deleted by the game through the virtual destructor.
#pragma once

#include <memory>

#include "OrvD3DDrv/CSurface.h"
#include "OrvD3DDrv/D3DDrvBuffers.h"
#include "OrvD3DDrv/D3DDrvEnum.h"
#include "orvel/Renderer/ORVEL.h"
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

    // Render states (D3DOrvelState.cpp).
    void orvAlphaFunc(ORVenum func, ORVclampf ref) override;
    void orvBlendFunc(ORVenum sfactor, ORVenum dfactor) override;
    void orvCullFace(ORVenum mode) override;
    void orvFrontFace(ORVenum mode) override;
    void orvDepthFunc(ORVenum func) override;
    void orvDepthMask(ORVboolean flag) override;
    void orvEnable(ORVenum cap) override;
    void orvDisable(ORVenum cap) override;
    void orvFogf(ORVenum pname, ORVfloat param) override;
    void orvFogfv(ORVenum pname, const ORVfloat* params) override;
    void orvFogi(ORVenum pname, ORVint param) override;
    void orvHint(ORVenum target, ORVenum mode) override;
    void orvPolygonMode(ORVenum face, ORVenum mode) override;
    void orvShadeModel(ORVenum mode) override;
    void orvTexGeni(ORVenum coord, ORVenum pname, ORVint param) override;
    void orvGetBooleanv(ORVenum pname, ORVboolean* params) override;

    // Lights and material (D3DOrvelLight.cpp).
    void orvColorMaterial(ORVenum face, ORVenum mode) override;
    void orvLightModelfv(ORVenum pname, const ORVfloat* params) override;
    void orvLightf(ORVenum light, ORVenum pname, ORVfloat param) override;
    void orvLightfv(ORVenum light, ORVenum pname, const ORVfloat* params) override;
    void orvMaterialfv(ORVenum face, ORVenum pname, const ORVfloat* params) override;

    // Matrices, stacks and the raster position (D3DOrvelMatrix.cpp).
    void orvMatrixMode(ORVenum mode) override;
    void orvLoadIdentity() override;
    void orvLoadMatrixf(const ORVfloat* m) override;
    void orvMultMatrixf(const ORVfloat* m) override;
    void orvRotatef(ORVfloat angle, ORVfloat x, ORVfloat y, ORVfloat z) override;
    void orvScalef(ORVfloat x, ORVfloat y, ORVfloat z) override;
    void orvTranslatef(ORVfloat x, ORVfloat y, ORVfloat z) override;
    void orvFrustum(ORVdouble left, ORVdouble right, ORVdouble bottom, ORVdouble top, ORVdouble near_val,
                    ORVdouble far_val) override;
    void orvPerspective(ORVdouble fovy, ORVdouble aspect, ORVdouble zNear, ORVdouble zFar) override;
    void orvLookAt(ORVdouble eyeX, ORVdouble eyeY, ORVdouble eyeZ, ORVdouble centerX, ORVdouble centerY,
                   ORVdouble centerZ, ORVdouble upX, ORVdouble upY, ORVdouble upZ) override;
    void orvPushMatrix() override;
    void orvPushMatrixC() override;
    void orvPopMatrix() override;
    void orvPopMatrixC() override;
    void orvTexGenfv(ORVenum coord, ORVenum pname, const ORVfloat* params) override;
    void orvRasterPos3fv(const ORVfloat* v) override;
    void orvGetFloatv(ORVenum pname, ORVfloat* params) override;

    // Immediate mode and display-list texture moves (D3DOrvelImmediate.cpp).
    void orvBegin(ORVenum mode) override;
    void orvEnd() override;
    void orvColor3f(ORVfloat red, ORVfloat green, ORVfloat blue) override;
    void orvColor3fv(const ORVfloat* v) override;
    void orvColor4f(ORVfloat red, ORVfloat green, ORVfloat blue, ORVfloat alpha) override;
    void orvColor4fv(const ORVfloat* v) override;
    void orvColor4ub(ORVubyte red, ORVubyte green, ORVubyte blue, ORVubyte alpha) override;
    void orvColor4ubv(const ORVubyte* v) override;
    void orvNormal3f(ORVfloat nx, ORVfloat ny, ORVfloat nz) override;
    void orvNormal3fv(const ORVfloat* v) override;
    void orvTexCoord1f(ORVfloat s) override;
    void orvTexCoord2d(ORVdouble s, ORVdouble t) override;
    void orvTexCoord2f(ORVfloat s, ORVfloat t) override;
    void orvTexCoord2fv(const ORVfloat* v) override;
    void orvVertex3f(ORVfloat x, ORVfloat y, ORVfloat z) override;
    void orvVertex3fv(const ORVfloat* v) override;
    void orvVertex4fv(const ORVfloat* v) override;
    void orvDrawArrays(ORVenum mode, ORVint first, ORVsizei count) override;
    void orvInterleavedArrays(ORVenum format, ORVsizei stride, const void* pointer) override;
    ORVuint orvGenLists(ORVsizei range) override;
    void orvNewList(ORVuint list, ORVenum mode) override;
    void orvEndList() override;
    void orvCallList(ORVuint list) override;

    // Texture names, units and queries (D3DOrvelTexture.cpp).
    void orvGenTextures(ORVsizei n, ORVuint* textures) override;
    void orvDeleteTextures(ORVsizei n, const ORVuint* textures) override;
    void orvBindTexture(ORVenum target, ORVuint texture) override;
    void orvTexParameteri(ORVenum target, ORVenum pname, ORVint param) override;
    void orvTexEnvf(ORVenum target, ORVenum pname, ORVfloat param) override;
    void orvTexEnvi(ORVenum target, ORVenum pname, ORVint param) override;
    void orvSelectTextureUnit(ORVuint unit) override;
    void D3dSetTexture(ORVint index) override;
    void ReleaseAll() override;
    bool CheckTextureFormat(ORVuint internalFormat) override;
    ORVuint GetSuitableTextureSize(ORVuint width, ORVuint height) override;

    // Uploads and copies into textures (D3DOrvelUpload.cpp).
    void orvPixelStorei(ORVenum pname, ORVint param) override;
    void orvTexImage1D(ORVenum target, ORVint level, ORVint internalFormat, ORVsizei width, ORVint border,
                       ORVenum format, ORVenum type, const void* pixels) override;
    void orvTexImage2D(ORVenum target, ORVint level, ORVint internalFormat, ORVsizei width, ORVsizei height,
                       ORVint border, ORVenum format, ORVenum type, const void* pixels) override;
    void orvTexSubImage2D(ORVenum target, ORVint level, ORVint xoffset, ORVint yoffset, ORVsizei width, ORVsizei height,
                          ORVenum format, ORVenum type, const void* pixels) override;
    ORVint orvBuild2DMipmaps(ORVenum target, ORVint internalFormat, ORVsizei width, ORVsizei height, ORVenum format,
                             ORVenum type, const void* data) override;
    void D3dMakeDummyTexture(ORVint count) override;
    void D3dCopyToTexture(ORVint index) override;

    // Palettes of 8-bit textures (D3DOrvelPalette.cpp).
    void orvColorTableEXT(ORVenum target, ORVenum internalFormat, ORVsizei width, ORVenum format, ORVenum type,
                          const void* table) override;
    void orvColorSubTableEXT(ORVenum target, ORVsizei start, ORVsizei count, ORVenum format, ORVenum type,
                             const void* data) override;
    void orvGetColorTableEXT(ORVenum target, ORVenum format, ORVenum type, void* data) override;

    // Vertex and index buffers (D3DOrvelBuffer.cpp).
    ORVuint orvGenVertexBuffer(ORVint vertexCount, ORVuint vertexFormat) override;
    void orvDelVertexBuffer(ORVuint buffer) override;
    void* orvLockVertexBuffer(ORVuint buffer, ORVuint first, ORVint count) override;
    void orvUnlockVertexBuffer(ORVuint buffer) override;
    ORVuint orvGenIndexBuffer(ORVint indexCount, ORVenum type) override;
    void orvDelIndexBuffer(ORVuint buffer) override;
    void* orvLockIndexBuffer(ORVuint buffer, ORVuint first, ORVint count) override;
    void orvUnlockIndexBuffer(ORVuint buffer) override;
    void orvDrawVertexBuffer(ORVuint buffer, ORVuint unused1, ORVuint unused2, ORVint vertexCount) override;
    void orvDrawIndexedVertexBuffer(ORVuint vertexBuffer, ORVenum mode, ORVuint indexBuffer, ORVuint first,
                                    ORVint indexCount) override;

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

    // The matrix of the current mode and its transform state; null for another mode.
    D3DMATRIX* CurrentMatrix();
    ID3DXMatrixStack* CurrentStack();
    void SetCurrentTransform();
    // current := a_Matrix x current (a_Matrix applied first), then the transform is set.
    void MultiplyCurrent(const D3DMATRIX& a_Matrix);
    // Light a_nLight (GL_LIGHT0 + i) when i is one of the 32, else null.
    D3DLIGHT7* LightOf(ORVenum a_nLight);
    void SetColor(D3DCOLOR a_dwColor);
    // Screen x, y (rows from the top) and z of the last raster position; false when unreadable.
    bool ReadRasterPosition(float a_Position[3]);
    bool HasVertexSlot() const { return m_nVertexCount < kMaxImmediateVertices; }
    // BeginScene unless the frame's scene is open.
    void OpenScene();

    // Per texture name: its surface (null until an upload) and the sampler values its binds set.
    struct TextureName {
        ComPtr<IDirectDrawSurface7> pSurface;
        int32_t bInUse = 0;
        DWORD dwMinFilter = D3DTFN_POINT;
        DWORD dwMagFilter = D3DTFG_POINT;
        DWORD dwMipFilter = D3DTFP_NONE;
        DWORD dwAddressU = D3DTADDRESS_WRAP;
        DWORD dwAddressV = D3DTADDRESS_WRAP;
    };
    // The record of a name, or null for a name outside the table.
    TextureName* NameOf(int64_t a_nName);
    TextureName* CurrentName() { return NameOf(m_nCurrentTexture); }
    // Texture calls reach the device on unit 0, and on the others with single-pass multitexturing.
    bool MultiTexturing() const;
    bool UnitReachesDevice() const { return m_nTextureUnit == 0 || MultiTexturing(); }
    // orvEnable and orvDisable of the texture targets.
    void EnableTextureStage(bool a_bEnable);
    // orvTexImage2D and orvBuild2DMipmaps: 1 when the texture of the current name was replaced.
    int UploadTexture(ORVint a_nInternalFormat, ORVsizei a_nWidth, ORVsizei a_nHeight, ORVenum a_nFormat,
                      const void* a_pPixels, bool a_bMipMaps);
    // Loads texels of a D3DX format into a rectangle of every level of the current name's texture.
    void LoadSubImage(const RECT& a_Rect, const void* a_pTexels, DWORD a_dwPitch, D3DX_SURFACEFORMAT a_Format);
    IDirectDrawPalette* CurrentPalette(ComPtr<IDirectDrawPalette>* a_pHeld);

    D3DVertexBuffer* VertexBufferOf(ORVuint a_nHandle);
    D3DIndexBuffer* IndexBufferOf(ORVuint a_nHandle);

    ORVCreateInfo m_CreateInfo{};
    ComPtr<IDirectDraw7> m_pDirectDraw;
    ComPtr<IDirect3D7> m_pDirect3D;
    ComPtr<IDirect3DDevice7> m_pDevice;
    ComPtr<IDirectDrawClipper> m_pClipper;
    std::unique_ptr<CSurface> m_pPrimary;
    std::unique_ptr<CSurface> m_pBackBuffer;
    std::unique_ptr<CSurface> m_pZBuffer;  // none when the request asks for no depth bits

    static constexpr int kMaxImmediateVertices = 16384;
    static constexpr int kMaxTextureNames = 4096;

    // The state of the renderer interface kept beside the device.
    uint8_t m_bColoredMode = 0;
    uint8_t m_bLitMode = 0;
    int32_t m_nMatrixMode = GL_MODELVIEW;
    D3DMATRIX m_ModelView{};
    D3DMATRIX m_Projection{};
    D3DMATRIX m_Texture{};
    std::unique_ptr<D3DLVERTEX[]> m_pColoredVertices;
    std::unique_ptr<D3DVERTEX[]> m_pLitVertices;
    int32_t m_nVertexCount = 0;
    int32_t m_nPrimitiveMode = 0;
    D3DCOLOR m_dwCurrentColor = 0xFFFFFFFF;
    float m_CurrentNormal[3] = {};
    D3DLIGHT7 m_Lights[D3D7_MAX_LIGHTS]{};
    D3DMATERIAL7 m_Material{};
    int32_t m_nCurrentTexture = 0;
    TextureName m_Textures[kMaxTextureNames];
    int32_t m_nTextureUnit = 0;
    int32_t m_nUnpackRowLength = 0;
    std::unique_ptr<D3DVertexBuffer> m_pVertexBuffers[D3DDRV_MAX_BUFFERS];
    std::unique_ptr<D3DIndexBuffer> m_pIndexBuffers[D3DDRV_MAX_BUFFERS];
    // The streams of the vertex buffer drawn last by orvDrawVertexBuffer, rebuilt for another.
    ORVuint m_nStridedBuffer = 0;
    D3DDRAWPRIMITIVESTRIDEDDATA m_Strided{};
    struct InterleavedArray {
        ORVenum nFormat;
        const void* pData;
    };
    std::unique_ptr<InterleavedArray> m_pInterleavedArray;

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

// The 3-D device (internal): Direct3D 7 state kept as Direct3D defines it and given to
// OpenGL's fixed-function pipeline before each draw.
#pragma once

#include <vector>

#include "platform/d3d7/ComObject.h"
#include "platform/d3d7/VertexLayout.h"
#include "platform/d3d7/d3d7.h"

namespace d3d7 {

class Direct3D;
class RenderTargetSurface;
class TextureSurface;

// Where the elements of the vertices of one draw are.
struct VertexStreams {
    // Each element has its own address and stride, so interleaved and separate arrays can be
    // described alike.
    D3DDP_PTRSTRIDE position{};
    D3DDP_PTRSTRIDE normal{};
    D3DDP_PTRSTRIDE diffuse{};
    D3DDP_PTRSTRIDE specular{};
    D3DDP_PTRSTRIDE tex[8]{};
};

// Starts with one reference, held by whoever creates it.
class Device final : public ComObject<IDirect3DDevice7> {
public:
    Device(Direct3D* direct3d, RenderTargetSurface* target);

    HRESULT GetCaps(D3DDEVICEDESC7* lpD3DDevDesc) override;
    HRESULT GetDirect3D(IDirect3D7** lplpD3D) override;
    HRESULT GetRenderTarget(IDirectDrawSurface7** lplpRenderTarget) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD dwCount, D3DRECT* lpRects, DWORD dwFlags, D3DCOLOR dwColor, D3DVALUE dvZ,
                  DWORD dwStencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* lpD3DMatrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* lpD3DMatrix) override;
    HRESULT SetViewport(D3DVIEWPORT7* lpViewport) override;
    HRESULT GetViewport(D3DVIEWPORT7* lpViewport) override;
    HRESULT SetMaterial(D3DMATERIAL7* lpMaterial) override;
    HRESULT GetMaterial(D3DMATERIAL7* lpMaterial) override;
    HRESULT SetLight(DWORD dwLightIndex, D3DLIGHT7* lpLight) override;
    HRESULT GetLight(DWORD dwLightIndex, D3DLIGHT7* lpLight) override;
    HRESULT LightEnable(DWORD dwLightIndex, BOOL bEnable) override;
    HRESULT GetLightEnable(DWORD dwLightIndex, BOOL* pbEnable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE type, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE type, DWORD* lpValue) override;
    HRESULT SetTexture(DWORD dwStage, IDirectDrawSurface7* lpTexture) override;
    HRESULT GetTexture(DWORD dwStage, IDirectDrawSurface7** lplpTexture) override;
    HRESULT SetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE type, DWORD* lpValue) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices, DWORD vertexCount, DWORD flags) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices, DWORD vertexCount, WORD* indices,
                                 DWORD indexCount, DWORD flags) override;
    HRESULT DrawPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD fvf, D3DDRAWPRIMITIVESTRIDEDDATA* data,
                                 DWORD vertexCount, DWORD flags) override;
    HRESULT DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD fvf, D3DDRAWPRIMITIVESTRIDEDDATA* data,
                                        DWORD vertexCount, WORD* indices, DWORD indexCount, DWORD flags) override;
    HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer7* buffer, DWORD startVertex,
                            DWORD vertexCount, DWORD flags) override;
    // Indices are 16 bits wide, so one call can reach at most 65536 different vertices.
    HRESULT DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer7* buffer, DWORD startVertex,
                                   DWORD vertexCount, WORD* indices, DWORD indexCount, DWORD flags) override;

    // World x view x projection, for ProcessVertices.
    D3DMATRIX CombinedTransform() const;
    // A reference to the member, not a copy: it follows later viewport changes and must not
    // outlive the device.
    const D3DVIEWPORT7& Viewport() const { return m_viewport; }

private:
    // Private, so that outside code cannot delete the device directly and has to go through
    // Release.
    ~Device() override;
    // QueryInterface therefore answers only IID_IUnknown; other identifiers get E_NOINTERFACE.
    bool IsOwnInterface(REFIID) const override { return false; }

    HRESULT Draw(D3DPRIMITIVETYPE type, const VertexLayout& layout, const VertexStreams& streams, DWORD vertexCount,
                 const WORD* indices, DWORD indexCount);
    void BindVertexArrays(const VertexLayout& layout, const VertexStreams& streams, DWORD vertexCount);
    // The state setters below give OpenGL everything a draw depends on, every time.
    void ApplyTransforms(const VertexLayout& layout);
    void ApplyLighting(const VertexLayout& layout);
    void ApplyRasterState(const VertexLayout& layout);
    void ApplyTextureStages(const VertexLayout& layout);
    void ApplyStageCombiner(int stage);
    void ApplyStageCoordinates(int stage, const VertexLayout& layout);
    // In OpenGL's fixed-function model filtering and wrapping belong to the texture object, while
    // Direct3D 7 keeps them per stage. One texture used with different stage states therefore
    // needs them set again.
    void ApplySampler(int stage, TextureSurface& texture);
    void SetDefaultStates();

    Direct3D* m_pDirect3D;
    RenderTargetSurface* m_pTarget;
    // Indexed by the state type, which must be below the count. Values are raw DWORDs: Direct3D
    // passes floating-point states as their bit pattern, so 1.0 is held as 0x3F800000. Zero is not
    // the Direct3D default for many states, culling among them.
    DWORD m_renderStates[D3D7_RENDERSTATE_COUNT] = {};
    DWORD m_stageStates[D3D7_MAX_STAGES][D3D7_TSS_COUNT] = {};
    // Plain pointers: nothing is released automatically, so any reference taken for a slot must be
    // given back by hand.
    TextureSurface* m_textures[D3D7_MAX_STAGES] = {};
    // Kept apart because the application can set and read each one separately, while OpenGL has a
    // single modelview matrix. The empty braces give zero matrices, not identity, and a zero
    // matrix would collapse all vertices into one point.
    D3DMATRIX m_world{}, m_view{}, m_projection{};
    D3DMATRIX m_textureMatrices[D3D7_MAX_STAGES]{};
    // Direct3D counts the viewport's y from the top of the target, OpenGL from the bottom.
    D3DVIEWPORT7 m_viewport{};
    // The three light arrays share one index, which must be below D3D7_MAX_LIGHTS. A zeroed
    // D3DLIGHT7 cannot show by itself whether a light was ever given, hence the flags beside it.
    D3DLIGHT7 m_lights[D3D7_MAX_LIGHTS]{};
    bool m_lightSet[D3D7_MAX_LIGHTS] = {};
    bool m_lightEnabled[D3D7_MAX_LIGHTS] = {};
    D3DMATERIAL7 m_material{};
    bool m_bInScene = false;
    int m_activeStages = 0;
    // As a member it can keep its capacity from draw to draw. Growing it may move the storage, so
    // a pointer into it must be taken after it has its final size.
    std::vector<float> m_positions; // transformed vertices as OpenGL takes them
};

} // namespace d3d7

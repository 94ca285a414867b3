// The 3-D device (internal): Direct3D 7 state kept as Direct3D defines it and given to
// OpenGL's fixed-function pipeline before each draw, through the record of what the context
// holds, so that only what changed reaches OpenGL.
#pragma once

#include <vector>

#include "platform/d3d7/ComObject.h"
#include "platform/d3d7/GL/GLState.h"
#include "platform/d3d7/GL/VertexLayout.h"
#include "platform/d3d7/d3d7.h"
#include "platform/win32/Win32ComPtr.h"

namespace d3d7 {

class Direct3D;
class Surface;
class RenderTargetSurface;
class TextureSurface;

// Where the elements of the vertices of one draw are.
struct VertexStreams {
    D3DDP_PTRSTRIDE position{};
    D3DDP_PTRSTRIDE normal{};
    D3DDP_PTRSTRIDE diffuse{};
    D3DDP_PTRSTRIDE specular{};
    D3DDP_PTRSTRIDE tex[8]{};
};

class Device final : public ComObject<IDirect3DDevice7> {
public:
    Device(Direct3D* direct3d, RenderTargetSurface* target);

    HRESULT GetCaps(D3DDEVICEDESC7* desc) override;
    HRESULT GetDirect3D(IDirect3D7** out) override;
    HRESULT GetRenderTarget(IDirectDrawSurface7** out) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) override;
    HRESULT SetViewport(D3DVIEWPORT7* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT7* viewport) override;
    HRESULT SetMaterial(D3DMATERIAL7* material) override;
    HRESULT GetMaterial(D3DMATERIAL7* material) override;
    HRESULT SetLight(DWORD index, D3DLIGHT7* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT7* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT GetLightEnable(DWORD index, BOOL* enabled) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE type, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE type, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture) override;
    HRESULT GetTexture(DWORD stage, IDirectDrawSurface7** out) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices, DWORD count, DWORD flags) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices, DWORD count, WORD* indices,
                                 DWORD indexCount, DWORD flags) override;
    HRESULT DrawPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD fvf, D3DDRAWPRIMITIVESTRIDEDDATA* data, DWORD count,
                                 DWORD flags) override;
    HRESULT DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD fvf, D3DDRAWPRIMITIVESTRIDEDDATA* data,
                                        DWORD count, WORD* indices, DWORD indexCount, DWORD flags) override;
    HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer7* buffer, DWORD start, DWORD count,
                            DWORD flags) override;
    HRESULT DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer7* buffer, DWORD start, DWORD count,
                                   WORD* indices, DWORD indexCount, DWORD flags) override;

    // World x view x projection, for ProcessVertices.
    D3DMATRIX CombinedTransform() const;
    const D3DVIEWPORT7& Viewport() const { return m_viewport; }

private:
    ~Device() override;
    bool IsOwnInterface(REFIID) const override { return false; }

    HRESULT Draw(D3DPRIMITIVETYPE type, const VertexLayout& layout, const VertexStreams& streams, DWORD vertexCount,
                 const WORD* indices, DWORD indexCount);
    void BindVertexArrays(GLState& gl, const VertexLayout& layout, const VertexStreams& streams, DWORD vertexCount);
    // The state setters below give OpenGL everything a draw depends on; the record of the
    // context passes on only what differs from what it holds.
    void ApplyTransforms(GLState& gl, const VertexLayout& layout);
    void ApplyLighting(GLState& gl, const VertexLayout& layout);
    void ApplyRasterState(GLState& gl, const VertexLayout& layout);
    void ApplyTextureStages(GLState& gl, const VertexLayout& layout);
    void ApplyStageCombiner(GLState& gl, int stage);
    void ApplyStageCoordinates(GLState& gl, int stage, const VertexLayout& layout);
    void ApplySampler(int stage, TextureSurface& texture);
    void SetDefaultStates();

    ComPtr<Direct3D> m_pDirect3D;
    // The target lives as long as the surface whose life it shares (a flip chain's front).
    ComPtr<Surface> m_pTargetRoot;
    RenderTargetSurface* m_pTarget;
    DWORD m_renderStates[D3D7_RENDERSTATE_COUNT] = {};
    DWORD m_stageStates[D3D7_MAX_STAGES][D3D7_TSS_COUNT] = {};
    ComPtr<TextureSurface> m_textures[D3D7_MAX_STAGES];
    D3DMATRIX m_world{}, m_view{}, m_projection{};
    D3DMATRIX m_textureMatrices[D3D7_MAX_STAGES]{};
    D3DVIEWPORT7 m_viewport{};
    D3DLIGHT7 m_lights[D3D7_MAX_LIGHTS]{};
    bool m_lightSet[D3D7_MAX_LIGHTS] = {};
    bool m_lightEnabled[D3D7_MAX_LIGHTS] = {};
    D3DMATERIAL7 m_material{};
    bool m_bInScene = false;
    int m_activeStages = 0;
    bool m_bColorSum = false;        // the secondary colour is added after the stages
    std::vector<float> m_positions;  // transformed vertices as OpenGL takes them
};

}  // namespace d3d7

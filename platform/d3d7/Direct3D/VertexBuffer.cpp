/*
 * Keeps vertices in ordinary memory and transforms them on the CPU. Create() turns the vertex
 * format into a layout and allocates zeroed storage from its stride. Lock() hands out the whole
 * storage and sets a flag that blocks a second lock and ProcessVertices() until Unlock().
 * ProcessVertices() reads an untransformed buffer and writes screen positions into this one, using
 * the device's combined matrix and viewport.
 */
#include "platform/d3d7/Direct3D/VertexBuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d7/Direct3D/Device.h"

namespace d3d7 {

namespace {

constexpr DWORD kMaxVertices = 1u << 20;

}  // namespace

VertexBuffer::VertexBuffer(const D3DVERTEXBUFFERDESC& desc, const VertexLayout& layout)
    : m_desc(desc), m_layout(layout), m_data(static_cast<size_t>(desc.dwNumVertices) * layout.stride, 0)
{
    // Replaces the caller's size field, so GetVertexBufferDesc() reports the real one.
    m_desc.dwSize = sizeof m_desc;
}

HRESULT VertexBuffer::Create(const D3DVERTEXBUFFERDESC& desc, IDirect3DVertexBuffer7** out)
{
    const VertexLayout layout = LayoutOf(desc.dwFVF);
    if (!layout.valid)
        return D3DERR_INVALIDVERTEXFORMAT;
    if (desc.dwNumVertices == 0 || desc.dwNumVertices > kMaxVertices)
        return DDERR_INVALIDPARAMS;
    *out = new VertexBuffer(desc, layout);
    return D3D_OK;
}

HRESULT VertexBuffer::Lock(DWORD, void** data, DWORD* size)
{
    if (!data)
        return DDERR_INVALIDPARAMS;
    if (m_bLocked)
        return D3DERR_VERTEXBUFFERLOCKED;
    m_bLocked = true;
    *data = m_data.data();
    if (size)
        *size = static_cast<DWORD>(m_data.size());
    return D3D_OK;
}

HRESULT VertexBuffer::Unlock()
{
    if (!m_bLocked)
        return DDERR_NOTLOCKED;
    m_bLocked = false;
    return D3D_OK;
}

HRESULT VertexBuffer::GetVertexBufferDesc(D3DVERTEXBUFFERDESC* desc)
{
    if (!desc)
        return DDERR_INVALIDPARAMS;
    *desc = m_desc;
    return D3D_OK;
}

HRESULT VertexBuffer::ProcessVertices(DWORD op, DWORD destIndex, DWORD count, IDirect3DVertexBuffer7* sourceBuffer,
                                      DWORD srcIndex, IDirect3DDevice7* device, DWORD flags)
{
    auto* source = static_cast<VertexBuffer*>(sourceBuffer);
    if (!source || !device || !(op & D3DVOP_TRANSFORM))
        return DDERR_INVALIDPARAMS;
    // The source must hold untransformed positions and this buffer transformed ones.
    if (!m_layout.transformed || source->m_layout.transformed)
        return D3DERR_INVALIDVERTEXFORMAT;
    // The sums are made in 64 bits. In 32 bits an index of 0xFFFFFFFF plus a count of 1 would wrap
    // to 0 and pass.
    if (static_cast<uint64_t>(destIndex) + count > Count() || static_cast<uint64_t>(srcIndex) + count > source->Count())
        return DDERR_INVALIDPARAMS;
    if (m_bLocked || source->m_bLocked)
        return D3DERR_VERTEXBUFFERLOCKED;
    auto* d3dDevice = static_cast<Device*>(device);
    const D3DMATRIX m = d3dDevice->CombinedTransform();
    const D3DVIEWPORT7& vp = d3dDevice->Viewport();
    const VertexLayout& in = source->m_layout;
    for (DWORD i = 0; i < count; ++i) {
        const uint8_t* src = source->Data() + static_cast<size_t>(srcIndex + i) * in.stride;
        uint8_t* dst = Data() + static_cast<size_t>(destIndex + i) * m_layout.stride;
        float p[3];
        std::memcpy(p, src, sizeof p);
        float c[4];
        for (int j = 0; j < 4; ++j)
            c[j] = p[0] * m.m[0][j] + p[1] * m.m[1][j] + p[2] * m.m[2][j] + m.m[3][j];
        // A w of 0 gives rhw 0, which puts the vertex at the viewport's centre instead of dividing
        // by zero.
        const float rhw = c[3] != 0.0f ? 1.0f / c[3] : 0.0f;
        // In a 640 by 480 viewport at the origin with depth 0 to 1, clip position (1, 1, 1, 2) has
        // rhw 0.5 and lands at (480, 120, 0.5). The minus sign turns y downwards.
        const float out[4] = {static_cast<float>(vp.dwX) + (1.0f + c[0] * rhw) * static_cast<float>(vp.dwWidth) * 0.5f,
                              static_cast<float>(vp.dwY) + (1.0f - c[1] * rhw) * static_cast<float>(vp.dwHeight) * 0.5f,
                              vp.dvMinZ + c[2] * rhw * (vp.dvMaxZ - vp.dvMinZ), rhw};
        std::memcpy(dst, out, sizeof out);
        if (flags & D3DPV_DONOTCOPYDATA)
            continue;
        // Colours are copied only if both layouts have them; otherwise the destination keeps its
        // old bytes.
        if (in.diffuse >= 0 && m_layout.diffuse >= 0)
            std::memcpy(dst + m_layout.diffuse, src + in.diffuse, 4);
        if (in.specular >= 0 && m_layout.specular >= 0)
            std::memcpy(dst + m_layout.specular, src + in.specular, 4);
        // Sets and floats are limited to what both layouts hold, so a narrower destination is not
        // overrun.
        for (int t = 0; t < std::min(in.texCount, m_layout.texCount); ++t)
            std::memcpy(dst + m_layout.texOffset[t], src + in.texOffset[t],
                        4 * static_cast<size_t>(std::min(in.texSize[t], m_layout.texSize[t])));
    }
    return D3D_OK;
}

}  // namespace d3d7

// A vertex buffer (internal): vertices of one flexible vertex format in system memory.
#pragma once

#include <vector>

#include "platform/d3d7/ComObject.h"
#include "platform/d3d7/GL/VertexLayout.h"
#include "platform/d3d7/d3d7.h"

namespace d3d7 {

// Creation goes through Create because the constructor is private, and the private destructor
// leaves deletion to reference counting. Internal callers read the vertices through Data(),
// Count() and Layout() without locking.
class VertexBuffer final : public ComObject<IDirect3DVertexBuffer7> {
public:
    static HRESULT Create(const D3DVERTEXBUFFERDESC& desc, IDirect3DVertexBuffer7** out);

    HRESULT Lock(DWORD flags, void** data, DWORD* size) override;
    HRESULT Unlock() override;
    HRESULT ProcessVertices(DWORD op, DWORD destIndex, DWORD count, IDirect3DVertexBuffer7* sourceBuffer,
                            DWORD srcIndex, IDirect3DDevice7* device, DWORD flags) override;
    HRESULT GetVertexBufferDesc(D3DVERTEXBUFFERDESC* desc) override;

    const VertexLayout& Layout() const { return m_layout; }
    // Does not look at the lock flag, so a caller that must not touch a locked buffer asks
    // IsLocked() first.
    uint8_t* Data() { return m_data.data(); }
    DWORD Count() const { return m_desc.dwNumVertices; }
    bool IsLocked() const { return m_bLocked; }

private:
    VertexBuffer(const D3DVERTEXBUFFERDESC& desc, const VertexLayout& layout);
    ~VertexBuffer() override = default;

    D3DVERTEXBUFFERDESC m_desc;
    VertexLayout m_layout;
    // Vertex bytes, to be read by m_layout; a resize would invalidate pointers already given out.
    std::vector<uint8_t> m_data;
    bool m_bLocked = false;
};

}  // namespace d3d7

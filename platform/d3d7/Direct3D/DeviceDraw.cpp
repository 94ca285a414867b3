// Primitive drawing of the 3-D device: vertex streams to OpenGL client arrays.
#include <algorithm>
#include <cmath>

#include "platform/d3d7/Direct3D/Device.h"
#include "platform/d3d7/Direct3D/VertexBuffer.h"
#include "platform/d3d7/DirectDraw/DirectDraw.h"
#include "platform/d3d7/DirectDraw/RenderTarget.h"
#include "platform/d3d7/GL/GLApi.h"
#include "platform/win32/Win32LeakScope.h"

namespace d3d7 {

namespace {

// Maps by name and not by arithmetic, so the two sets of numbers needn't agree. For an unknown
// type mode stays untouched, and Draw turns the false into D3DERR_INVALIDPRIMITIVETYPE.
bool PrimitiveMode(D3DPRIMITIVETYPE type, GLenum& mode)
{
    switch (type) {
    case D3DPT_POINTLIST:
        mode = GL_POINTS;
        return true;
    case D3DPT_LINELIST:
        mode = GL_LINES;
        return true;
    case D3DPT_LINESTRIP:
        mode = GL_LINE_STRIP;
        return true;
    case D3DPT_TRIANGLELIST:
        mode = GL_TRIANGLES;
        return true;
    case D3DPT_TRIANGLESTRIP:
        mode = GL_TRIANGLE_STRIP;
        return true;
    case D3DPT_TRIANGLEFAN:
        mode = GL_TRIANGLE_FAN;
        return true;
    }
    return false;
}

// Splits interleaved vertices into streams that share one stride and differ in where they start.
// For position, normal and one 2-D texture coordinate the stride is 32, with the normal at byte 12
// and the coordinates at 24. A negative offset means the element is absent, and its stream then
// stays null.
VertexStreams PackedStreams(const VertexLayout& layout, uint8_t* base)
{
    VertexStreams s;
    const DWORD stride = static_cast<DWORD>(layout.stride);
    s.position = {base, stride};
    if (layout.normal >= 0)
        s.normal = {base + layout.normal, stride};
    if (layout.diffuse >= 0)
        s.diffuse = {base + layout.diffuse, stride};
    if (layout.specular >= 0)
        s.specular = {base + layout.specular, stride};
    for (int i = 0; i < layout.texCount; ++i)
        s.tex[i] = {base + layout.texOffset[i], stride};
    return s;
}

// Here each element brings its own pointer and stride. Null pointers are copied as they are, and
// BindVertexArrays treats them as absent.
VertexStreams StridedStreams(const D3DDRAWPRIMITIVESTRIDEDDATA& data)
{
    VertexStreams s;
    s.position = data.position;
    s.normal = data.normal;
    s.diffuse = data.diffuse;
    s.specular = data.specular;
    for (int i = 0; i < 8; ++i)
        s.tex[i] = data.textureCoords[i];
    return s;
}

}  // namespace

// The format is judged before the pointers, so a bad format is reported even if the vertices are
// null as well. The unnamed flags argument has no effect.
HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices, DWORD count, DWORD)
{
    const VertexLayout layout = LayoutOf(fvf);
    if (!layout.valid)
        return D3DERR_INVALIDVERTEXFORMAT;
    if (!vertices)
        return DDERR_INVALIDPARAMS;
    // Null indices tell Draw to take the vertices in order.
    return Draw(type, layout, PackedStreams(layout, static_cast<uint8_t*>(vertices)), count, nullptr, 0);
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices, DWORD count, WORD* indices,
                                     DWORD indexCount, DWORD)
{
    const VertexLayout layout = LayoutOf(fvf);
    if (!layout.valid)
        return D3DERR_INVALIDVERTEXFORMAT;
    if (!vertices || !indices)
        return DDERR_INVALIDPARAMS;
    return Draw(type, layout, PackedStreams(layout, static_cast<uint8_t*>(vertices)), count, indices, indexCount);
}

HRESULT Device::DrawPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD fvf, D3DDRAWPRIMITIVESTRIDEDDATA* data, DWORD count,
                                     DWORD)
{
    const VertexLayout layout = LayoutOf(fvf);
    if (!layout.valid)
        return D3DERR_INVALIDVERTEXFORMAT;
    // The position is the one stream that must be there. Others named by the format may be null
    // and get constant values later.
    if (!data || !data->position.lpvData)
        return DDERR_INVALIDPARAMS;
    return Draw(type, layout, StridedStreams(*data), count, nullptr, 0);
}

HRESULT Device::DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD fvf, D3DDRAWPRIMITIVESTRIDEDDATA* data,
                                            DWORD count, WORD* indices, DWORD indexCount, DWORD)
{
    const VertexLayout layout = LayoutOf(fvf);
    if (!layout.valid)
        return D3DERR_INVALIDVERTEXFORMAT;
    if (!data || !data->position.lpvData || !indices)
        return DDERR_INVALIDPARAMS;
    return Draw(type, layout, StridedStreams(*data), count, indices, indexCount);
}

HRESULT Device::DrawPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer7* buffer, DWORD start, DWORD count, DWORD)
{
    auto* vb = static_cast<VertexBuffer*>(buffer);
    // The sum is made in 64 bits, so a huge start can't wrap round and pass. A range that ends
    // exactly at the last vertex is allowed.
    if (!vb || static_cast<uint64_t>(start) + count > vb->Count())
        return DDERR_INVALIDPARAMS;
    // While the buffer is locked the caller may still be writing to it, so it isn't drawn from.
    if (vb->IsLocked())
        return D3DERR_VERTEXBUFFERLOCKED;
    const VertexLayout& layout = vb->Layout();
    // Moving the base makes the start vertex number 0 for Draw: a start of 10 with a stride of 32
    // begins at byte 320.
    return Draw(type, layout, PackedStreams(layout, vb->Data() + static_cast<size_t>(start) * layout.stride), count,
                nullptr, 0);
}

// Indices count from the start vertex.
HRESULT Device::DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer7* buffer, DWORD start, DWORD count,
                                       WORD* indices, DWORD indexCount, DWORD)
{
    auto* vb = static_cast<VertexBuffer*>(buffer);
    if (!vb || !indices || static_cast<uint64_t>(start) + count > vb->Count())
        return DDERR_INVALIDPARAMS;
    if (vb->IsLocked())
        return D3DERR_VERTEXBUFFERLOCKED;
    const VertexLayout& layout = vb->Layout();
    // Draw checks the indices against count, not against the size of the buffer: with start 10 and
    // count 4, indices 0 to 3 reach vertices 10 to 13, and 4 is refused though the buffer may be
    // longer.
    return Draw(type, layout, PackedStreams(layout, vb->Data() + static_cast<size_t>(start) * layout.stride), count,
                indices, indexCount);
}

// The common end of the six draw calls. Arguments are checked before the target is bound, so a
// refused draw leaves OpenGL as it was.
HRESULT Device::Draw(D3DPRIMITIVETYPE type, const VertexLayout& layout, const VertexStreams& streams, DWORD count,
                     const WORD* indices, DWORD indexCount)
{
    LeakScope scope;
    GLenum mode = GL_TRIANGLES;
    if (!PrimitiveMode(type, mode))
        return D3DERR_INVALIDPRIMITIVETYPE;
    // An empty draw succeeds at once, even if the target is lost or locked.
    if (count == 0 || (indices && indexCount == 0))
        return D3D_OK;
    // An index past the vertices would make OpenGL read beyond the caller's arrays.
    if (indices)
        for (DWORD i = 0; i < indexCount; ++i)
            if (indices[i] >= count)
                return DDERR_INVALIDPARAMS;
    // The target is bound first, as the state and draw calls below act on the current context.
    if (!m_pTarget->BindForDrawing())
        return DDERR_SURFACELOST;
    if (m_pTarget->IsLocked())
        return DDERR_SURFACEBUSY;
    GLState& gl = m_pTarget->Owner()->State();
    ApplyTextureStages(gl, layout);
    ApplyLighting(gl, layout);
    ApplyRasterState(gl, layout);
    ApplyTransforms(gl, layout);
    // The arrays come after the state because this step reads m_activeStages and m_bColorSum,
    // which must already describe this draw.
    BindVertexArrays(gl, layout, streams, count);
    // OpenGL reads client arrays and indices during the call itself, so the caller's memory needs
    // to last no longer than that.
    if (indices)
        glDrawElements(mode, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    else
        glDrawArrays(mode, 0, static_cast<GLsizei>(count));
    return D3D_OK;
}

void Device::BindVertexArrays(GLState& gl, const VertexLayout& layout, const VertexStreams& s, DWORD count)
{
    gl.EnableArray(GLArray::Vertex, 0, true);
    if (layout.transformed) {
        // Screen positions with 1/w go to OpenGL as homogeneous (x, y, z, 1) x w, which keeps
        // perspective-correct texturing.
        m_positions.resize(static_cast<size_t>(count) * 4);
        // The caller's stride is kept for reading, while the copy is packed at four floats a
        // vertex; hence the stride of 0 given to VertexPointer.
        const auto* base = static_cast<const uint8_t*>(s.position.lpvData);
        for (DWORD i = 0; i < count; ++i) {
            const auto* p = reinterpret_cast<const float*>(base + static_cast<size_t>(i) * s.position.dwStride);
            const float rhw = p[3];
            // For rhw = 0.5, w is 2, so x = 100 is sent as 200 and OpenGL's division by w brings
            // back 100. A zero, infinite or NaN rhw has no usable inverse, and w = 1 then passes
            // the position through unchanged.
            const float w = (rhw != 0.0f && std::isfinite(rhw)) ? 1.0f / rhw : 1.0f;
            float* out = &m_positions[static_cast<size_t>(i) * 4];
            out[0] = p[0] * w;
            out[1] = p[1] * w;
            out[2] = p[2] * w;
            out[3] = w;
        }
        // The pointer is taken after resize, which may move the storage. The vector is a member,
        // so the data is still there when Draw issues the call.
        gl.VertexPointer(4, 0, m_positions.data());
    } else {
        gl.VertexPointer(3, static_cast<GLsizei>(s.position.dwStride), s.position.lpvData);
    }
    // The format must name the element and the stream must have data; a strided caller can supply
    // the one without the other. Colours follow the same rule.
    const bool normals = layout.normal >= 0 && s.normal.lpvData;
    gl.EnableArray(GLArray::Normal, 0, normals);
    // With the array off OpenGL uses its current normal, which is left undefined by drawing from
    // an array, so it is set anew. Colours below get the same care.
    if (normals)
        gl.NormalPointer(static_cast<GLsizei>(s.normal.dwStride), s.normal.lpvData);
    else
        gl.CurrentNormal(0, 0, 0);
    // A8R8G8B8 colours are bytes blue, green, red, alpha in memory.
    const bool colors = layout.diffuse >= 0 && s.diffuse.lpvData;
    // Vertices without a diffuse colour are white, which leaves a texture unchanged when it is
    // multiplied in.
    gl.EnableArray(GLArray::Color, 0, colors);
    if (colors)
        gl.ColorPointer(static_cast<GLsizei>(s.diffuse.dwStride), s.diffuse.lpvData);
    else
        gl.CurrentColor(1, 1, 1, 1);
    // Secondary colours are read only when they are added.
    const bool specular = m_bColorSum && layout.specular >= 0 && s.specular.lpvData;
    // Without the array the secondary colour is black, so adding it changes nothing.
    gl.EnableArray(GLArray::SecondaryColor, 0, specular);
    if (specular)
        gl.SecondaryColorPointer(static_cast<GLsizei>(s.specular.dwStride), s.specular.lpvData);
    else
        gl.CurrentSecondaryColor(0, 0, 0);
    // Goes over the units that both sides have: a context with 32 gives 8, one with 4 gives 4.
    const int units = std::min(GL().maxTextureUnits, static_cast<GLint>(D3D7_MAX_STAGES));
    for (int unit = 0; unit < units; ++unit) {
        // The low three bits name the coordinate set; the higher bits carry flags for generated
        // coordinates. 0x00020001 thus reads set 1. Two stages may name the same set and share its
        // data.
        const int set = static_cast<int>(m_stageStates[unit][D3DTSS_TEXCOORDINDEX] & 0x7);
        // A stage may name a set that the vertices lack. The array is then off, and the unit gets
        // the constant (0, 0, 0, 1).
        const bool coords = unit < m_activeStages && set < layout.texCount && s.tex[set].lpvData;
        // Units past the active stages are visited too, so that an array left on by an earlier
        // draw is switched off and its old pointer isn't read.
        gl.EnableArray(GLArray::TexCoord0, unit, coords);
        if (coords)
            gl.TexCoordPointer(unit, layout.texSize[set], static_cast<GLsizei>(s.tex[set].dwStride),
                               s.tex[set].lpvData);
        else if (unit < m_activeStages)  // a unit that is off reads no coordinates
            gl.CurrentTexCoord(unit, 0, 0, 0, 1);
    }
}

}  // namespace d3d7

// Immediate mode: vertices gathered between orvBegin and orvEnd into one of two arrays and drawn
// as one primitive; the interleaved array replayed through it; the display-list calls, which only
// move the current texture name.
#include "OrvD3DDrv/D3DDrvColor.h"
#include "OrvD3DDrv/D3DOrvel/D3DOrvel.h"

namespace {

// The Direct3D primitive of an OpenGL mode; 0 for the modes the device cannot draw.
D3DPRIMITIVETYPE PrimitiveOf(int32_t a_nMode)
{
    switch (a_nMode) {
    case GL_POINTS:
        return D3DPT_POINTLIST;
    case GL_LINES:
        return D3DPT_LINELIST;
    case GL_LINE_STRIP:
        return D3DPT_LINESTRIP;
    case GL_TRIANGLES:
        return D3DPT_TRIANGLELIST;
    case GL_TRIANGLE_STRIP:
        return D3DPT_TRIANGLESTRIP;
    default:
        return static_cast<D3DPRIMITIVETYPE>(0);
    }
}

// The driver-wide counter that orvNewList hands out as the current texture name.
int32_t g_nListCounter = 0;

}  // namespace

// Stores the mode untranslated; orvEnd turns it into a primitive type, so the vertices of a mode
// the device cannot draw are still gathered and then dropped.
void D3DOrvel::orvBegin(ORVenum mode)
{
    m_nPrimitiveMode = static_cast<int32_t>(mode);
    m_nVertexCount = 0;
    OpenScene();
}

void D3DOrvel::OpenScene()
{
    // The flag makes repeated calls harmless: BeginScene is called only when no scene is open.
    if (!m_bInScene) {
        m_bInScene = 1;
        m_pDevice->BeginScene();
    }
}

void D3DOrvel::orvEnd()
{
    const D3DPRIMITIVETYPE type = PrimitiveOf(m_nPrimitiveMode);
    // The count is taken and reset before the early return, so a primitive that is not drawn
    // leaves no vertices behind.
    const DWORD dwCount = static_cast<DWORD>(m_nVertexCount);
    m_nVertexCount = 0;
    if (type == 0 || dwCount == 0)
        return;
    // The mode in force at the end picks one array for the whole primitive. Both arrays share one
    // count, so all vertices of a primitive must be given in the same mode.
    if (m_bLitMode)
        m_pDevice->DrawPrimitive(type, D3DFVF_VERTEX, m_pLitVertices.get(), dwCount, 0);
    else
        m_pDevice->DrawPrimitive(type, D3DFVF_LVERTEX, m_pColoredVertices.get(), dwCount, 0);
}

// The colour is the texture factor too: unlit textured geometry is tinted by it.
void D3DOrvel::SetColor(D3DCOLOR a_dwColor)
{
    m_dwCurrentColor = a_dwColor;
    // Following vertices go to the unlit array; orvNormal3f selects the lit one, and the later of
    // the two calls wins.
    m_bColoredMode = 1;
    m_bLitMode = 0;
    m_pDevice->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, a_dwColor);
}

void D3DOrvel::orvColor3f(ORVfloat red, ORVfloat green, ORVfloat blue)
{
    SetColor(PackColor(red, green, blue, 1.0f));
}

void D3DOrvel::orvColor3fv(const ORVfloat* v)
{
    orvColor3f(v[0], v[1], v[2]);
}

void D3DOrvel::orvColor4f(ORVfloat red, ORVfloat green, ORVfloat blue, ORVfloat alpha)
{
    SetColor(PackColor(red, green, blue, alpha));
}

void D3DOrvel::orvColor4fv(const ORVfloat* v)
{
    orvColor4f(v[0], v[1], v[2], v[3]);
}

void D3DOrvel::orvColor4ub(ORVubyte red, ORVubyte green, ORVubyte blue, ORVubyte alpha)
{
    // Packed as alpha, red, green, blue from the top byte down: red 255, green 128, blue 0 and
    // alpha 255 give 0xFFFF8000.
    SetColor((static_cast<D3DCOLOR>(alpha) << 24) | (static_cast<D3DCOLOR>(red) << 16) |
             (static_cast<D3DCOLOR>(green) << 8) | blue);
}

void D3DOrvel::orvColor4ubv(const ORVubyte* v)
{
    orvColor4ub(v[0], v[1], v[2], v[3]);
}

void D3DOrvel::orvNormal3f(ORVfloat nx, ORVfloat ny, ORVfloat nz)
{
    // The normal is kept and copied into each later lit vertex, so one call can serve a whole flat
    // face.
    m_CurrentNormal[0] = nx;
    m_CurrentNormal[1] = ny;
    m_CurrentNormal[2] = nz;
    m_bColoredMode = 0;
    m_bLitMode = 1;
}

void D3DOrvel::orvNormal3fv(const ORVfloat* v)
{
    orvNormal3f(v[0], v[1], v[2]);
}

void D3DOrvel::orvTexCoord1f(ORVfloat s)
{
    orvTexCoord2f(s, 0.5f);
}

void D3DOrvel::orvTexCoord2d(ORVdouble s, ORVdouble t)
{
    orvTexCoord2f(static_cast<float>(s), static_cast<float>(t));
}

// Coordinates for a vertex beyond the arrays' end have no slot and are dropped.
void D3DOrvel::orvTexCoord2f(ORVfloat s, ORVfloat t)
{
    if (!HasVertexSlot())
        return;
    // Writes into the slot of the vertex still to come, so the coordinates must precede
    // orvVertex3f and follow the colour or normal that selects the array. They are not carried
    // over: a vertex without its own coordinates keeps what its slot last held.
    if (m_bLitMode) {
        m_pLitVertices[m_nVertexCount].tu = s;
        m_pLitVertices[m_nVertexCount].tv = t;
    } else {
        m_pColoredVertices[m_nVertexCount].tu = s;
        m_pColoredVertices[m_nVertexCount].tv = t;
    }
}

void D3DOrvel::orvTexCoord2fv(const ORVfloat* v)
{
    orvTexCoord2f(v[0], v[1]);
}

void D3DOrvel::orvVertex3f(ORVfloat x, ORVfloat y, ORVfloat z)
{
    if (!HasVertexSlot())
        return;
    if (m_bLitMode) {
        D3DVERTEX& vertex = m_pLitVertices[m_nVertexCount];
        vertex.x = x;
        vertex.y = y;
        vertex.z = z;
        vertex.nx = m_CurrentNormal[0];
        vertex.ny = m_CurrentNormal[1];
        vertex.nz = m_CurrentNormal[2];
    } else {
        D3DLVERTEX& vertex = m_pColoredVertices[m_nVertexCount];
        vertex.x = x;
        vertex.y = y;
        vertex.z = z;
        vertex.color = m_dwCurrentColor;
    }
    ++m_nVertexCount;
}

void D3DOrvel::orvVertex3fv(const ORVfloat* v)
{
    orvVertex3f(v[0], v[1], v[2]);
}

void D3DOrvel::orvVertex4fv(const ORVfloat*) {}

void D3DOrvel::orvInterleavedArrays(ORVenum format, ORVsizei, const void* pointer)
{
    // Keeps the caller's pointer, not a copy of the data, which must therefore outlive the last
    // orvDrawArrays. Another format leaves the earlier array in place.
    if (format == GL_N3F_V3F)
        m_pInterleavedArray = std::make_unique<InterleavedArray>(InterleavedArray{format, pointer});
}

void D3DOrvel::orvDrawArrays(ORVenum mode, ORVint first, ORVsizei count)
{
    if (!m_pInterleavedArray || first < 0 || count < 0)
        return;
    const auto* pData = static_cast<const uint8_t*>(m_pInterleavedArray->pData);
    orvBegin(mode);
    for (ORVsizei i = 0; i < count; ++i) {
        // Records are read as tightly packed. A normal and a position take six floats, 24 bytes,
        // so a first of 2 and an i of 1 give vertex 3 at byte 72.
        const size_t nVertex = static_cast<size_t>(first) + static_cast<size_t>(i);
        switch (m_pInterleavedArray->nFormat) {
        case GL_V3F:
            orvVertex3fv(reinterpret_cast<const float*>(pData + nVertex * 12));
            break;
        case GL_N3F_V3F: {
            const auto* pFloats = reinterpret_cast<const float*>(pData + nVertex * 24);
            // The normal goes first, since it selects the lit array and is copied into the vertex
            // by the call after it.
            orvNormal3fv(pFloats);
            orvVertex3fv(pFloats + 3);
            break;
        }
        case GL_T2F_N3F_V3F: {
            const auto* pFloats = reinterpret_cast<const float*>(pData + nVertex * 32);
            orvTexCoord2fv(pFloats);
            orvNormal3fv(pFloats + 2);
            orvVertex3fv(pFloats + 5);
            break;
        }
        default:
            break;
        }
    }
    orvEnd();
}

ORVuint D3DOrvel::orvGenLists(ORVsizei)
{
    return 0;
}

void D3DOrvel::orvNewList(ORVuint, ORVenum)
{
    // The list argument is ignored. The first call makes name 0 current and the second name 1,
    // which orvCallList reaches as lists 1 and 2. The counter is shared by all objects.
    m_nCurrentTexture = g_nListCounter++;
}

void D3DOrvel::orvEndList()
{
    // The counter has no upper limit, so a name past the table must be stopped here before it is
    // used as an index.
    if (m_nCurrentTexture >= 0 && m_nCurrentTexture < kMaxTextureNames)
        m_pDevice->SetTexture(static_cast<DWORD>(m_nCurrentTexture), m_Textures[m_nCurrentTexture].pSurface.Get());
}

// List n binds texture n - 1 to stage n - 1; list 0 names no texture and does nothing.
void D3DOrvel::orvCallList(ORVuint list)
{
    if (list == 0 || list > static_cast<ORVuint>(kMaxTextureNames))
        return;
    const int32_t nName = static_cast<int32_t>(list - 1);
    m_pDevice->SetTexture(static_cast<DWORD>(nName), m_Textures[nName].pSurface.Get());
    m_nCurrentTexture = nName;
}

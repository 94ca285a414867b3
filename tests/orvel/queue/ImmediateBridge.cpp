/*
 * Turns a small set of immediate-mode renderer calls into Direct3D 7 draws. State calls go
 * straight to the device as render states, while matrices, the current colour and vertices are
 * kept here until orvEnd. A batch runs from orvBegin through colour and vertex calls to orvEnd,
 * which loads the top of the model-view stack as the view transform and draws the vertices as one
 * triangle strip. The stack always holds at least one matrix, so its top can be read at any time.
 */
#include "ImmediateBridge.h"

#include <cstring>

namespace {

D3DMATRIX FromFloats(const float* a_pValues)
{
    // The renderer's column order is Direct3D's row-vector order: the same 16 floats.
    D3DMATRIX matrix;
    std::memcpy(&matrix, a_pValues, sizeof matrix);
    return matrix;
}

// Each result element is a row of the current matrix times a column of a_pB, so a_pB acts on a
// point first. For a_pB moving x by 5, result[12] is a[0] * 5 + a[12]: with a current x scale of 2
// the move becomes 10.
D3DMATRIX Product(const D3DMATRIX& a_A, const float* a_pB)
{
    // Renderer order: current * m, element (r, c) at 4c + r.
    float a[16], result[16];
    std::memcpy(a, &a_A, sizeof a);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float fSum = 0;
            for (int k = 0; k < 4; ++k)
                fSum += a[4 * k + r] * a_pB[4 * c + k];
            result[4 * c + r] = fSum;
        }
    return FromFloats(result);
}

DWORD BlendOf(ORVenum a_nFactor)
{
    switch (a_nFactor) {
    case GL_ZERO:
        return D3DBLEND_ZERO;
    case GL_ONE:
        return D3DBLEND_ONE;
    case GL_SRC_COLOR:
        return D3DBLEND_SRCCOLOR;
    case GL_ONE_MINUS_SRC_COLOR:
        return D3DBLEND_INVSRCCOLOR;
    case GL_SRC_ALPHA:
        return D3DBLEND_SRCALPHA;
    case GL_ONE_MINUS_SRC_ALPHA:
        return D3DBLEND_INVSRCALPHA;
    case GL_DST_COLOR:
        return D3DBLEND_DESTCOLOR;
    case GL_ONE_MINUS_DST_COLOR:
        return D3DBLEND_INVDESTCOLOR;
    default:
        // A factor outside the list is treated as ONE.
        return D3DBLEND_ONE;
    }
}

} // namespace

ImmediateBridge::ImmediateBridge(IDirect3DDevice7* a_pDevice, const float* a_pProjection) : m_pDevice(a_pDevice)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m_ModelView.push_back(FromFloats(identity));
    D3DMATRIX projection = FromFloats(a_pProjection), world = FromFloats(identity);
    m_pDevice->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
    // The world transform stays identity because orvEnd puts the whole model-view matrix into the
    // view transform. Setting both would apply it twice.
    m_pDevice->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
}

void ImmediateBridge::orvGetFloatv(ORVenum pname, ORVfloat* params)
{
    // For another name the caller's array is left untouched.
    if (pname == GL_MODELVIEW_MATRIX)
        std::memcpy(params, &m_ModelView.back(), 16 * sizeof(float));
}

void ImmediateBridge::orvPushMatrixC()
{
    // The argument refers into the same vector, which push_back handles even when it has to grow.
    m_ModelView.push_back(m_ModelView.back());
}

void ImmediateBridge::orvPopMatrixC()
{
    // The last matrix is never popped, so an unmatched pop does nothing and back() stays valid.
    if (m_ModelView.size() > 1)
        m_ModelView.pop_back();
}

void ImmediateBridge::orvMultMatrixf(const ORVfloat* m)
{
    // Product returns by value, so the top is overwritten only after it has been read in full.
    m_ModelView.back() = Product(m_ModelView.back(), m);
}

void ImmediateBridge::SetCap(ORVenum a_nCap, bool a_bOn)
{
    switch (a_nCap) {
    case GL_CULL_FACE:
        m_pDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, a_bOn ? D3DCULL_CCW : D3DCULL_NONE);
        break;
    case GL_LIGHTING:
        m_pDevice->SetRenderState(D3DRENDERSTATE_LIGHTING, a_bOn);
        break;
    case GL_BLEND:
        m_pDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, a_bOn);
        break;
    case GL_ALPHA_TEST:
        m_pDevice->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, a_bOn);
        break;
    case GL_TEXTURE_2D:
        // Untextured: the vertex colours alone, alpha included.
        if (!a_bOn && m_nUnit == 0) {
            m_pDevice->SetTexture(0, nullptr);
            m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
            m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        }
        break;
    default:
        break;
    }
}

void ImmediateBridge::orvEnable(ORVenum cap)
{
    SetCap(cap, true);
}
void ImmediateBridge::orvDisable(ORVenum cap)
{
    SetCap(cap, false);
}
void ImmediateBridge::orvSelectTextureUnit(ORVuint unit)
{
    m_nUnit = unit;
}

void ImmediateBridge::orvBlendFunc(ORVenum sfactor, ORVenum dfactor)
{
    m_pDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, BlendOf(sfactor));
    m_pDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, BlendOf(dfactor));
}

void ImmediateBridge::orvDepthMask(ORVboolean flag)
{
    m_pDevice->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, flag);
}

void ImmediateBridge::orvBegin(ORVenum mode)
{
    m_nMode = mode;
    m_Vertices.clear();
}

void ImmediateBridge::orvColor4ub(ORVubyte red, ORVubyte green, ORVubyte blue, ORVubyte alpha)
{
    // Packs to 0xAARRGGBB: red 255, green 128, blue 0, alpha 64 give 0x40FF8000. The bytes are
    // widened to DWORD first, because an alpha of 128 or more shifted as a signed int would run
    // into the sign bit.
    m_dwColor = (DWORD {alpha} << 24) | (DWORD {red} << 16) | (DWORD {green} << 8) | blue;
}

void ImmediateBridge::orvColor4ubv(const ORVubyte* v)
{
    orvColor4ub(v[0], v[1], v[2], v[3]);
}

void ImmediateBridge::orvVertex3fv(const ORVfloat* v)
{
    // The colour is stored with the vertex, so a later colour call affects only the vertices after
    // it.
    m_Vertices.push_back({v[0], v[1], v[2], m_dwColor});
}

void ImmediateBridge::orvEnd()
{
    // Modes other than a triangle strip are dropped without a draw and are not counted.
    if (m_nMode != GL_TRIANGLE_STRIP || m_Vertices.empty())
        return;
    D3DMATRIX view = m_ModelView.back();
    m_pDevice->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
    // The vertex format must match the layout of Vertex: three floats, then the packed colour.
    // Only a draw the device accepted raises the count.
    if (SUCCEEDED(m_pDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_XYZ | D3DFVF_DIFFUSE, m_Vertices.data(),
            static_cast<DWORD>(m_Vertices.size()), 0)))
        ++m_nDraws;
}

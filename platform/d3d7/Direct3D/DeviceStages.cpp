// Texture stages of the 3-D device as OpenGL texture units with combiners.
#include <algorithm>

#include "platform/d3d7/Direct3D/Device.h"
#include "platform/d3d7/DirectDraw/DirectDraw.h"
#include "platform/d3d7/DirectDraw/RenderTarget.h"
#include "platform/d3d7/DirectDraw/TextureSurface.h"
#include "platform/d3d7/GL/GLApi.h"
#include "platform/d3d7/GL/GLClear.h"
#include "platform/d3d7/GL/Matrix.h"

namespace d3d7 {

namespace {

struct Source {
    GLint source;
    GLint operand;
};

Source StageSource(DWORD arg, int stage, bool alpha)
{
    Source s{GL_PRIMARY_COLOR, alpha ? GL_SRC_ALPHA : GL_SRC_COLOR};
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_CURRENT:
        s.source = stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
        break;
    case D3DTA_TEXTURE:
        s.source = GL_TEXTURE;
        break;
    case D3DTA_TFACTOR:
        s.source = GL_CONSTANT;
        break;
    default:  // diffuse; specular is added after the stages
        break;
    }
    const bool complement = arg & D3DTA_COMPLEMENT;
    if (alpha || (arg & D3DTA_ALPHAREPLICATE))
        s.operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    else
        s.operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
    return s;
}

void SetCombiner(bool alpha, DWORD op, DWORD arg1, DWORD arg2, int stage)
{
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum src0 = alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB, src1 = alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB;
    const GLenum operand0 = alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB;
    const GLenum operand1 = alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB;
    GLint function = GL_MODULATE;
    float scale = 1.0f;
    switch (op) {
    case D3DTOP_SELECTARG1:
        function = GL_REPLACE;
        break;
    case D3DTOP_SELECTARG2:
        function = GL_REPLACE;
        arg1 = arg2;
        break;
    case D3DTOP_DISABLE:  // a disabled alpha operation passes the alpha on
        function = GL_REPLACE;
        arg1 = D3DTA_CURRENT;
        break;
    case D3DTOP_MODULATE2X:
        scale = 2.0f;
        break;
    case D3DTOP_MODULATE4X:
        scale = 4.0f;
        break;
    case D3DTOP_ADD:
        function = GL_ADD;
        break;
    default:
        break;
    }
    const Source a = StageSource(arg1, stage, alpha), b = StageSource(arg2, stage, alpha);
    glTexEnvi(GL_TEXTURE_ENV, combine, function);
    glTexEnvi(GL_TEXTURE_ENV, src0, a.source);
    glTexEnvi(GL_TEXTURE_ENV, operand0, a.operand);
    glTexEnvi(GL_TEXTURE_ENV, src1, b.source);
    glTexEnvi(GL_TEXTURE_ENV, operand1, b.operand);
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
}

GLint AddressMode(DWORD address)
{
    switch (address) {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

void SetTexGen(GLenum coord, GLint mode, bool on)
{
    const GLenum cap = coord == GL_S ? GL_TEXTURE_GEN_S : coord == GL_T ? GL_TEXTURE_GEN_T : GL_TEXTURE_GEN_R;
    if (!on) {
        glDisable(cap);
        return;
    }
    glTexGeni(coord, GL_TEXTURE_GEN_MODE, mode);
    glEnable(cap);
}

}  // namespace

void Device::ApplyTextureStages(const VertexLayout& layout)
{
    const int units = std::min(GL().maxTextureUnits, static_cast<GLint>(D3D7_MAX_STAGES));
    int active = 0;
    while (active < units && m_stageStates[active][D3DTSS_COLOROP] != D3DTOP_DISABLE)
        ++active;
    for (int unit = 0; unit < units; ++unit) {
        GL().ActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_1D);
        if (unit >= active) {
            glDisable(GL_TEXTURE_2D);
            SetTexGen(GL_S, 0, false);
            SetTexGen(GL_T, 0, false);
            SetTexGen(GL_R, 0, false);
            continue;
        }
        TextureSurface* texture = m_textures[unit].Get();
        const unsigned name = texture ? texture->Prepare() : 0;
        if (name)
            ApplySampler(unit, *texture);
        else
            glBindTexture(GL_TEXTURE_2D, m_pTarget->Owner()->WhiteTexture());
        glEnable(GL_TEXTURE_2D);
        ApplyStageCombiner(unit);
        ApplyStageCoordinates(unit, layout);
    }
    GL().ActiveTexture(GL_TEXTURE0);
    m_activeStages = active;
}

void Device::ApplySampler(int stage, TextureSurface& texture)
{
    const DWORD* ts = m_stageStates[stage];
    const bool linearMag = ts[D3DTSS_MAGFILTER] >= D3DTFG_LINEAR;
    const bool linearMin = ts[D3DTSS_MINFILTER] >= D3DTFN_LINEAR;
    const DWORD mip = ts[D3DTSS_MIPFILTER];
    GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
    if (mip == D3DTFP_POINT)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (mip == D3DTFP_LINEAR)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    const GLint magFilter = linearMag ? GL_LINEAR : GL_NEAREST;
    const GLint wrapS = AddressMode(ts[D3DTSS_ADDRESSU]), wrapT = AddressMode(ts[D3DTSS_ADDRESSV]);
    if (texture.appliedFilter[0] != minFilter)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture.appliedFilter[0] = minFilter);
    if (texture.appliedFilter[1] != magFilter)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.appliedFilter[1] = magFilter);
    if (texture.appliedAddress[0] != wrapS)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, texture.appliedAddress[0] = wrapS);
    if (texture.appliedAddress[1] != wrapT)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, texture.appliedAddress[1] = wrapT);
}

void Device::ApplyStageCombiner(int stage)
{
    const DWORD* ts = m_stageStates[stage];
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    float factor[4];
    ArgbToFloats(m_renderStates[D3DRENDERSTATE_TEXTUREFACTOR], factor);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
    SetCombiner(false, ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2], stage);
    SetCombiner(true, ts[D3DTSS_ALPHAOP], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2], stage);
}

// Coordinate generation and the texture transform. Direct3D extends two-float coordinates
// to (u, v, 1, 0) before the transform and OpenGL to (s, t, 0, 1); a stage's matrix is
// rearranged so that both give the same result.
void Device::ApplyStageCoordinates(int stage, const VertexLayout& layout)
{
    const DWORD* ts = m_stageStates[stage];
    const DWORD generation = ts[D3DTSS_TEXCOORDINDEX] & 0xFFFF0000;
    GLint mode = 0;
    if (generation == D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR)
        mode = GL_REFLECTION_MAP;
    else if (generation == D3DTSS_TCI_CAMERASPACENORMAL)
        mode = GL_NORMAL_MAP;
    else if (generation == D3DTSS_TCI_CAMERASPACEPOSITION)
        mode = GL_EYE_LINEAR;
    if (mode == GL_EYE_LINEAR) {
        // Eye planes are taken through the model-view current when they are given.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        static constexpr float kPlanes[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        glTexGenfv(GL_S, GL_EYE_PLANE, kPlanes[0]);
        glTexGenfv(GL_T, GL_EYE_PLANE, kPlanes[1]);
        glTexGenfv(GL_R, GL_EYE_PLANE, kPlanes[2]);
    }
    SetTexGen(GL_S, mode, mode != 0);
    SetTexGen(GL_T, mode, mode != 0);
    SetTexGen(GL_R, mode, mode != 0);

    glMatrixMode(GL_TEXTURE);
    const DWORD flags = ts[D3DTSS_TEXTURETRANSFORMFLAGS];
    const DWORD count = flags & 0xFF;
    if (count == D3DTTFF_DISABLE || count > 4) {
        glLoadIdentity();
        return;
    }
    D3DMATRIX m = m_textureMatrices[stage];
    const int set = static_cast<int>(ts[D3DTSS_TEXCOORDINDEX] & 0x7);
    const int size = set < layout.texCount ? layout.texSize[set] : 2;
    if (mode == 0 && size < 3) {
        // The input's constant 1 sits after the last coordinate for Direct3D, in w for OpenGL.
        const int one = size;  // row of Direct3D's 1
        for (int j = 0; j < 4; ++j) {
            const float constant = m.m[one][j];
            for (int i = size; i < 4; ++i)
                m.m[i][j] = 0.0f;
            m.m[3][j] = constant;
        }
    }
    if (flags & D3DTTFF_PROJECTED) {
        for (int i = 0; i < 4; ++i)
            m.m[i][3] = m.m[i][count - 1];
    } else if (count < 4) {
        for (int i = 0; i < 3; ++i)
            m.m[i][3] = 0.0f;
        m.m[3][3] = 1.0f;
    }
    glLoadMatrixf(&m._11);
}

}  // namespace d3d7

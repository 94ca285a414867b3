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
        // Stage 0 has no earlier result, so its current value is the vertex colour.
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
    // The alpha combiner takes only alpha operands. Alpha replicate lets the colour combiner read
    // alpha as well, spread over its three channels.
    if (alpha || (arg & D3DTA_ALPHAREPLICATE))
        s.operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    else
        s.operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
    return s;
}

GLCombiner Combiner(bool alpha, DWORD op, DWORD arg1, DWORD arg2, int stage)
{
    GLint function = GL_MODULATE;
    float scale = 1.0f;
    switch (op) {
    case D3DTOP_SELECTARG1:
        function = GL_REPLACE;
        break;
    // GL_REPLACE reads only the first argument, so the second is moved into its place.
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
    return {function, a.source, a.operand, b.source, b.operand, scale};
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

}  // namespace

void Device::ApplyTextureStages(GLState& gl, const VertexLayout& layout)
{
    const int units = std::min(GL().maxTextureUnits, static_cast<GLint>(D3D7_MAX_STAGES));
    int active = 0;
    // The first disabled colour operation ends the chain, whatever follows it: modulate, add,
    // disable, modulate gives 2 active stages. Combiner() can therefore meet D3DTOP_DISABLE only
    // as an alpha operation.
    while (active < units && m_stageStates[active][D3DTSS_COLOROP] != D3DTOP_DISABLE)
        ++active;
    for (int unit = 0; unit < units; ++unit) {
        if (unit >= active) {
            gl.DisableUnit(unit);
            continue;
        }
        gl.EnableOnUnit(unit, GL_TEXTURE_1D, false);
        TextureSurface* texture = m_textures[unit].Get();
        // Prepare() has to come before ApplySampler(), which calls glTexParameteri without binding
        // anything and so acts on the texture bound to the active unit. With no texture, or a name
        // of 0, the white texture stands in, which leaves the other factor of a modulate
        // unchanged.
        const unsigned name = texture ? texture->Prepare(gl, unit) : 0;
        if (name)
            ApplySampler(unit, *texture);
        else
            gl.BindTexture(unit, m_pTarget->Owner()->WhiteTexture());
        gl.EnableOnUnit(unit, GL_TEXTURE_2D, true);
        ApplyStageCombiner(gl, unit);
        ApplyStageCoordinates(gl, unit, layout);
    }
    m_activeStages = active;
}

// OpenGL keeps filters and address modes in the texture object, Direct3D in the stage. The values
// last sent are therefore remembered on the texture, and only those that differ are sent again.
void Device::ApplySampler(int stage, TextureSurface& texture)
{
    const DWORD* ts = m_stageStates[stage];
    const bool linearMag = ts[D3DTSS_MAGFILTER] >= D3DTFG_LINEAR;
    const bool linearMin = ts[D3DTSS_MINFILTER] >= D3DTFN_LINEAR;
    // With no mip filter the plain minification filter stays, and only the base level is sampled.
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

void Device::ApplyStageCombiner(GLState& gl, int stage)
{
    const DWORD* ts = m_stageStates[stage];
    float factor[4];
    // Direct3D has one texture factor for the whole device, OpenGL a constant for each unit, so
    // each active stage is given the same colour.
    ArgbToFloats(m_renderStates[D3DRENDERSTATE_TEXTUREFACTOR], factor);
    gl.TexEnvCombine(stage, Combiner(false, ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2], stage),
                     Combiner(true, ts[D3DTSS_ALPHAOP], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2], stage), factor);
}

// Coordinate generation and the texture transform. Direct3D extends two-float coordinates
// to (u, v, 1, 0) before the transform and OpenGL to (s, t, 0, 1); a stage's matrix is
// rearranged so that both give the same result.
void Device::ApplyStageCoordinates(GLState& gl, int stage, const VertexLayout& layout)
{
    const DWORD* ts = m_stageStates[stage];
    // The upper half of the index selects generated coordinates, its low bits a vertex set. Mode 0
    // keeps the vertex's own coordinates.
    const DWORD generation = ts[D3DTSS_TEXCOORDINDEX] & 0xFFFF0000;
    GLint mode = 0;
    if (generation == D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR)
        mode = GL_REFLECTION_MAP;
    else if (generation == D3DTSS_TCI_CAMERASPACENORMAL)
        mode = GL_NORMAL_MAP;
    else if (generation == D3DTSS_TCI_CAMERASPACEPOSITION)
        mode = GL_EYE_LINEAR;
    if (mode == GL_EYE_LINEAR)
        gl.IdentityEyePlanes(stage);
    gl.TexGen(stage, GL_S, mode);
    gl.TexGen(stage, GL_T, mode);
    gl.TexGen(stage, GL_R, mode);

    const DWORD flags = ts[D3DTSS_TEXTURETRANSFORMFLAGS];
    const DWORD count = flags & 0xFF;
    // The low byte is the number of output coordinates, without the projected flag. Past this test
    // it is 1 to 4, so column count - 1 below exists.
    if (count == D3DTTFF_DISABLE || count > 4) {
        gl.LoadTextureMatrix(stage, ToGL(Identity()));
        return;
    }
    D3DMATRIX m = m_textureMatrices[stage];
    const int set = static_cast<int>(ts[D3DTSS_TEXCOORDINDEX] & 0x7);
    const int size = set < layout.texCount ? layout.texSize[set] : 2;
    if (mode == 0 && size < 3) {
        // The input's constant 1 sits after the last coordinate for Direct3D, in w for OpenGL.
        const int one = size;  // row of Direct3D's 1
        for (int j = 0; j < 4; ++j) {
            // Read before the rows are cleared, since row `one` is among them. With two
            // coordinates a scroll of 0.25 held in m[2][0] moves to m[3][0], where OpenGL's w of 1
            // picks it up. The old row 3 may be lost, as Direct3D multiplies it by 0.
            const float constant = m.m[one][j];
            for (int i = size; i < 4; ++i)
                m.m[i][j] = 0.0f;
            m.m[3][j] = constant;
        }
    }
    // Direct3D divides by the last of the count outputs, OpenGL by the fourth. With count 3,
    // column 2 is copied to column 3, so s and t are divided by the third output. The rows must
    // already be rearranged, or the copy would miss the moved constant.
    if (flags & D3DTTFF_PROJECTED) {
        for (int i = 0; i < 4; ++i)
            m.m[i][3] = m.m[i][count - 1];
    } else if (count < 4) {
        // The fourth output becomes the input's w, so a w of 1 means no division.
        for (int i = 0; i < 3; ++i)
            m.m[i][3] = 0.0f;
        m.m[3][3] = 1.0f;
    }
    gl.LoadTextureMatrix(stage, ToGL(m));
}

}  // namespace d3d7

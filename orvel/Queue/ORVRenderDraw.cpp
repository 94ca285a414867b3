// The four drawing routines of the render queue, the drawing of its lists and the colour effect.
#include <algorithm>
#include <iterator>

#include "orvel/Queue/ORVRender.h"
#include "orvel/Queue/ORVRenderList.h"
#include "orvel/Tables/ORVMesh.h"

namespace {

struct BlendFactors {
    ORVenum src, dst;
};

// By blend mode, 2 to 9; every other blended mode draws as 2.
constexpr BlendFactors kBlendTable[] = {
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},            // 2
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},            // 3, alpha scaled by the alpha percent
    {GL_ONE, GL_ONE},                                  // 4
    {GL_SRC_COLOR, GL_ONE},                            // 5
    {GL_ONE_MINUS_DST_COLOR, GL_ONE},                  // 6
    {GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR},  // 7
    {GL_DST_COLOR, GL_ONE},                            // 8
    {GL_ONE, GL_DST_COLOR},                            // 9
};

// The subtraction is unsigned, so one comparison covers both ends: blend 5 gives row 3, blend 100
// gives 98, which is past the eight rows and falls back to row 0, and blends 0 and 1 wrap to huge
// values and fall back too.
BlendFactors BlendRow(unsigned int a_nBlend)
{
    const unsigned int nRow = a_nBlend - ORV_BLEND_ALPHA;
    return nRow < std::size(kBlendTable) ? kBlendTable[nRow] : kBlendTable[0];
}

// What a vertex of a raw draw holds, and where.
struct RawLayout {
    // Bytes from one vertex to the next. The position has no offset field because ImmediateDraw
    // reads it at byte 0 of every vertex.
    unsigned int stride;
    int color = -1;  // byte offsets, -1 when absent
    int normal = -1;
    int texcoord = -1;
};

// The values are stride, colour, normal and texture coordinate offsets. Here three position floats
// fill bytes 0 to 11, four colour bytes 12 to 15 and two texture floats 16 to 23, which makes 24.
// These numbers must match the caller's vertex arrays, since ImmediateDraw reads through them
// unchecked.
constexpr RawLayout kLayoutColorTex{24, 12, -1, 16};
constexpr RawLayout kLayoutColor{16, 12, -1, -1};
constexpr RawLayout kLayoutNormalTex{32, -1, 12, 24};
constexpr RawLayout kLayoutTex{20, -1, -1, 12};
constexpr RawLayout kLayoutPosition{12, -1, -1, -1};

// Without a colour: the layout of the texture-coordinate bit alone.
const RawLayout& PlainLayout(const RENDERINFO& a_rEntry)
{
    return (a_rEntry.vertexformat & ORVFVF_TEX1) ? kLayoutTex : kLayoutPosition;
}

// Used when ORVFVF_DIFFUSE is set, so the colour bytes are there in both results and only the
// texture coordinates depend on ORVFVF_TEX1.
const RawLayout& ColorLayout(const RENDERINFO& a_rEntry)
{
    return (a_rEntry.vertexformat & ORVFVF_TEX1) ? kLayoutColorTex : kLayoutColor;
}

// The colour and material scaling of an entry: its colour effect, and in the blended routines the
// alpha percent of blend 3.
struct Scale {
    bool bEffect;
    ORVVector4 effect;
    float fAlpha;  // 1 unless blend 3 in a blended routine

    // The alpha percent is not limited here: 50 gives 0.5, but 150 gives 1.5. The opaque routines
    // pass false, so for them the alpha percent has no effect whatever the blend is.
    Scale(const RENDERINFO& a_rEntry, bool a_bBlended)
        : bEffect(a_rEntry.effect != 0),
          effect(ORVGetColorEffect(a_rEntry.effect, a_rEntry.effectpercent)),
          fAlpha(a_bBlended && a_rEntry.blend == ORV_BLEND_ALPHAPERCENT ? a_rEntry.alphapercent / 100.0f : 1.0f)
    {}

    // Writes four floats to a_pOut and leaves a_pIn as it is, so the material table and the queued
    // colour can be used again by other draws.
    void Apply(const float* a_pIn, float* a_pOut) const
    {
        std::copy(a_pIn, a_pIn + 4, a_pOut);
        if (bEffect) {
            a_pOut[0] *= effect.x;
            a_pOut[1] *= effect.y;
            a_pOut[2] *= effect.z;
            a_pOut[3] *= effect.w;
        }
        // Outside the effect test, because blend 3 has to fade an entry that has no colour effect
        // as well.
        a_pOut[3] *= fAlpha;
    }
};

// Sets the state both ways, because the renderer still holds whatever the entry drawn before left
// there.
void Cull(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry)
{
    if (a_rEntry.cullface != 0)
        a_pOrvel->orvEnable(GL_CULL_FACE);
    else
        a_pOrvel->orvDisable(GL_CULL_FACE);
}

// Unit 0's texture; unit 1 off. Raw draws give driver names, buffer draws handles.
void OneTexture(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry, bool a_bHandle)
{
    // Unit 1 may still be on from an entry drawn with TwoTextures, and its texture would then be
    // mixed into this draw. Unit 0 is selected last so that the enabling and binding below, and
    // those of later calls, go to unit 0.
    a_pOrvel->orvSelectTextureUnit(1);
    a_pOrvel->orvDisable(GL_TEXTURE_2D);
    a_pOrvel->orvSelectTextureUnit(0);
    if (a_rEntry.texture != -1) {
        a_pOrvel->orvEnable(GL_TEXTURE_2D);
        // A handle is looked up in the texture table for its driver name, while a driver name is
        // passed on as it is. The caller must pass the flag that fits what the entry holds, as
        // both are plain integers.
        const ORVuint nName =
            a_bHandle ? GetORVTexture(a_rEntry.texture)->texname : static_cast<ORVuint>(a_rEntry.texture);
        a_pOrvel->orvBindTexture(GL_TEXTURE_2D, nName);
    } else {
        a_pOrvel->orvDisable(GL_TEXTURE_2D);
    }
}

// Unit 0's texture by handle and the light map on unit 1, which stays selected.
void TwoTextures(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry)
{
    a_pOrvel->orvSelectTextureUnit(0);
    a_pOrvel->orvSelectTextureUnit(0);
    if (a_rEntry.texture != -1) {
        a_pOrvel->orvEnable(GL_TEXTURE_2D);
        a_pOrvel->orvBindTexture(GL_TEXTURE_2D, GetORVTexture(a_rEntry.texture)->texname);
    } else {
        a_pOrvel->orvDisable(GL_TEXTURE_2D);
    }
    // Unit 1 is switched on here and left on; the next entry that needs a single texture relies on
    // OneTexture to switch it off.
    a_pOrvel->orvSelectTextureUnit(1);
    a_pOrvel->orvEnable(GL_TEXTURE_2D);
    a_pOrvel->orvBindTexture(GL_TEXTURE_2D, a_rEntry.texture2);
}

// The recorded lights that are on, packed into the lowest light numbers in recorded order; the
// rest off. Sent while the model-view holds the view, so positions are world positions.
void Lights(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry)
{
    a_pOrvel->orvEnable(GL_LIGHTING);
    const ORVRenderLights& lights = *a_rEntry.lights;
    // nLight moves on only when a recorded light is sent. With recorded lights 3 and 10 on, light
    // 3 goes out as GL_LIGHT0 and light 10 as GL_LIGHT0 + 1, and the loop at the end disables the
    // other 62.
    ORVenum nLight = GL_LIGHT0;
    for (unsigned int i = 0; i < ORV_MAX_RENDER_LIGHT; ++i) {
        if (lights.on[i] == 0)
            continue;
        a_pOrvel->orvEnable(nLight);
        a_pOrvel->orvLightf(nLight, GL_CONSTANT_ATTENUATION, lights.attenuation[i]);
        a_pOrvel->orvLightfv(nLight, GL_DIFFUSE, lights.diffuse[i]);
        a_pOrvel->orvLightfv(nLight, GL_SPECULAR, lights.specular[i]);
        // OpenGL transforms a light position by the model-view matrix current at this call. The
        // entry's own matrix must therefore not be applied yet, or the light would move with the
        // object.
        a_pOrvel->orvLightfv(nLight, GL_POSITION, lights.position[i]);
        ++nLight;
    }
    for (; nLight < GL_LIGHT0 + ORV_MAX_RENDER_LIGHT; ++nLight)
        a_pOrvel->orvDisable(nLight);
}

// Sends the entry's material with each of its four colours scaled. In OpenGL the alpha of a lit
// vertex comes from the diffuse material, so that is where the alpha percent of blend 3 takes hold
// on lit draws. The handle must name an existing material, since the result is used without a
// check.
void Material(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry, bool a_bBlended)
{
    const ORVMaterial* pMaterial = GetORVMaterial(a_rEntry.material);
    const Scale scale(a_rEntry, a_bBlended);
    float color[4];
    scale.Apply(pMaterial->ambient, color);
    a_pOrvel->orvMaterialfv(GL_FRONT, GL_AMBIENT, color);
    scale.Apply(pMaterial->diffuse, color);
    a_pOrvel->orvMaterialfv(GL_FRONT, GL_DIFFUSE, color);
    scale.Apply(pMaterial->specular, color);
    a_pOrvel->orvMaterialfv(GL_FRONT, GL_SPECULAR, color);
    scale.Apply(pMaterial->emission, color);
    a_pOrvel->orvMaterialfv(GL_FRONT, GL_EMISSION, color);
    const float fShininess = pMaterial->shininess;
    a_pOrvel->orvMaterialfv(GL_FRONT, GL_SHININESS, &fShininess);
}

// Sends the colour recorded at queue time, scaled like a material, as the one colour of the whole
// draw. It matters only where lighting is off and the vertices carry no colours.
void Colour(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry, bool a_bBlended)
{
    float color[4];
    Scale(a_rEntry, a_bBlended).Apply(a_rEntry.color, color);
    a_pOrvel->orvColor4fv(color);
}

// Lit buffer entries send lights and material, unlit ones the recorded colour.
void LightsOrColour(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry, bool a_bBlended)
{
    if (a_rEntry.lighting != 0) {
        Lights(a_pOrvel, a_rEntry);
        Material(a_pOrvel, a_rEntry, a_bBlended);
    } else {
        a_pOrvel->orvDisable(GL_LIGHTING);
        Colour(a_pOrvel, a_rEntry, a_bBlended);
    }
}

void Blend(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry)
{
    const BlendFactors factors = BlendRow(a_rEntry.blend);
    a_pOrvel->orvBlendFunc(factors.src, factors.dst);
}

// Applies the model matrix on top of the view for this one draw and then restores the view, which
// the next entry's lights and matrix build on. Lights must have run before this.
void BufferDraw(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry)
{
    a_pOrvel->orvPushMatrixC();
    a_pOrvel->orvMultMatrixf(a_rEntry.matrix.m);
    a_pOrvel->orvDrawIndexedVertexBuffer(a_rEntry.vertexbuffer, a_rEntry.primitive, a_rEntry.indexbuffer,
                                         a_rEntry.start, static_cast<ORVint>(a_rEntry.count));
    a_pOrvel->orvPopMatrixC();
}

// The clamp is needed because an alpha percent above 100 gives a scale above 1, and converting a
// float outside the byte range is undefined. Fractions are cut off: 255 at 0.5 is 127.5 and
// becomes 127.
ORVubyte ScaleByte(ORVubyte a_nValue, float a_fScale)
{
    return static_cast<ORVubyte>(std::clamp(static_cast<float>(a_nValue) * a_fScale, 0.0f, 255.0f));
}

// The vertices of a raw entry in immediate mode; per-vertex colours scaled when a multiplier is given.
void ImmediateDraw(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry, const RawLayout& a_rLayout,
                   const ORVVector4* a_pMultiplier)
{
    a_pOrvel->orvBegin(a_rEntry.primitive);
    const auto* pBytes = static_cast<const unsigned char*>(a_rEntry.vertices);
    // The start counts vertices, not bytes: start 4 and count 3 with a stride of 24 read at bytes
    // 96, 120 and 144. A count of 0 sends no vertices.
    for (unsigned int v = a_rEntry.start; v < a_rEntry.start + a_rEntry.count; ++v) {
        const unsigned char* pVertex = pBytes + static_cast<size_t>(v) * a_rLayout.stride;
        if (a_rLayout.color >= 0) {
            const ORVubyte* pColor = pVertex + a_rLayout.color;
            if (a_pMultiplier != nullptr) {
                a_pOrvel->orvColor4ub(ScaleByte(pColor[0], a_pMultiplier->x), ScaleByte(pColor[1], a_pMultiplier->y),
                                      ScaleByte(pColor[2], a_pMultiplier->z), ScaleByte(pColor[3], a_pMultiplier->w));
            } else {
                a_pOrvel->orvColor4ubv(pColor);
            }
        }
        if (a_rLayout.normal >= 0)
            a_pOrvel->orvNormal3fv(reinterpret_cast<const float*>(pVertex + a_rLayout.normal));
        if (a_rLayout.texcoord >= 0)
            a_pOrvel->orvTexCoord2fv(reinterpret_cast<const float*>(pVertex + a_rLayout.texcoord));
        // The position goes last, because in immediate mode it emits the vertex with the colour,
        // normal and texture coordinates current at that moment. Sent earlier, it would pick up
        // those of the vertex before.
        a_pOrvel->orvVertex3fv(reinterpret_cast<const float*>(pVertex));
    }
    a_pOrvel->orvEnd();
}

// The opaque routines draw blend 1 with the alpha test.
class AlphaTest {
public:
    // Holds the alpha test on for the scope of the object. The choice is kept in m_bOn so that the
    // destructor undoes only what was done here; declare it before the draw call, in the same
    // block.
    AlphaTest(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry)
        : m_pOrvel(a_pOrvel), m_bOn(a_rEntry.blend == ORV_BLEND_ALPHATEST)
    {
        if (m_bOn)
            m_pOrvel->orvEnable(GL_ALPHA_TEST);
    }
    ~AlphaTest()
    {
        if (m_bOn)
            m_pOrvel->orvDisable(GL_ALPHA_TEST);
    }
    // A copy would switch the test off when it is destroyed, while the first object still needs
    // it.
    AlphaTest(const AlphaTest&) = delete;
    AlphaTest& operator=(const AlphaTest&) = delete;

private:
    ORVEL* m_pOrvel;
    bool m_bOn;
};

// The colour bit is tested before the normal bit, so a format with both is drawn unlit with its
// vertex colours, whatever lighting was recorded. A format with neither takes the recorded colour
// and two textures.
void DrawMeshEntry(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry)
{
    Cull(a_pOrvel, a_rEntry);
    if (a_rEntry.vertexformat & ORVFVF_DIFFUSE) {
        a_pOrvel->orvDisable(GL_LIGHTING);
        OneTexture(a_pOrvel, a_rEntry, true);
        BufferDraw(a_pOrvel, a_rEntry);
    } else if (a_rEntry.vertexformat & ORVFVF_NORMAL) {
        // Must come before BufferDraw, while the model-view still holds only the view.
        LightsOrColour(a_pOrvel, a_rEntry, false);
        OneTexture(a_pOrvel, a_rEntry, true);
        AlphaTest test(a_pOrvel, a_rEntry);
        BufferDraw(a_pOrvel, a_rEntry);
    } else {
        a_pOrvel->orvDisable(GL_LIGHTING);
        Colour(a_pOrvel, a_rEntry, false);
        TwoTextures(a_pOrvel, a_rEntry);
        AlphaTest test(a_pOrvel, a_rEntry);
        BufferDraw(a_pOrvel, a_rEntry);
    }
}

// The matrix can be applied first here, unlike in the buffer routine, because raw draws send no
// lights whose positions it would change.
void DrawRawEntry(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry)
{
    a_pOrvel->orvPushMatrixC();
    a_pOrvel->orvMultMatrixf(a_rEntry.matrix.m);
    Cull(a_pOrvel, a_rEntry);
    a_pOrvel->orvDisable(GL_LIGHTING);
    OneTexture(a_pOrvel, a_rEntry, false);
    if (a_rEntry.vertexformat & ORVFVF_DIFFUSE) {
        const ORVVector4 multiplier = ORVGetColorEffect(a_rEntry.effect, a_rEntry.effectpercent);
        AlphaTest test(a_pOrvel, a_rEntry);
        // Without an effect the null multiplier sends the colour bytes untouched, which skips the
        // scaling of every vertex.
        ImmediateDraw(a_pOrvel, a_rEntry, ColorLayout(a_rEntry), a_rEntry.effect != 0 ? &multiplier : nullptr);
    } else {
        Colour(a_pOrvel, a_rEntry, false);
        AlphaTest test(a_pOrvel, a_rEntry);
        ImmediateDraw(a_pOrvel, a_rEntry, PlainLayout(a_rEntry), nullptr);
    }
    a_pOrvel->orvPopMatrixC();
}

// Takes the same three paths as DrawMeshEntry, with the entry's blend factors set in place of the
// alpha test. Passing true to the colour and material helpers lets blend 3 scale their alpha.
void DrawBlendMeshEntry(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry)
{
    Cull(a_pOrvel, a_rEntry);
    if (a_rEntry.vertexformat & ORVFVF_DIFFUSE) {
        a_pOrvel->orvDisable(GL_LIGHTING);
        Blend(a_pOrvel, a_rEntry);
        OneTexture(a_pOrvel, a_rEntry, true);
    } else if (a_rEntry.vertexformat & ORVFVF_NORMAL) {
        LightsOrColour(a_pOrvel, a_rEntry, true);
        Blend(a_pOrvel, a_rEntry);
        OneTexture(a_pOrvel, a_rEntry, true);
    } else {
        a_pOrvel->orvDisable(GL_LIGHTING);
        Colour(a_pOrvel, a_rEntry, true);
        Blend(a_pOrvel, a_rEntry);
        TwoTextures(a_pOrvel, a_rEntry);
    }
    BufferDraw(a_pOrvel, a_rEntry);
}

void DrawBlendRawEntry(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry)
{
    a_pOrvel->orvPushMatrixC();
    a_pOrvel->orvMultMatrixf(a_rEntry.matrix.m);
    Cull(a_pOrvel, a_rEntry);
    a_pOrvel->orvDisable(GL_LIGHTING);
    if (a_rEntry.vertexformat & ORVFVF_DIFFUSE) {
        OneTexture(a_pOrvel, a_rEntry, false);
        Blend(a_pOrvel, a_rEntry);
        // The effect changes red, green and blue and leaves alpha at 1, so the alpha percent can
        // be multiplied in. Effect 1 at 50 percent with blend 3 and alpha percent 25 gives 0.5,
        // 0.5, 0.5 and 0.25, and a vertex colour of 200 in all four channels becomes 100, 100, 100
        // and 50.
        ORVVector4 multiplier = ORVGetColorEffect(a_rEntry.effect, a_rEntry.effectpercent);
        const bool bAlphaPercent = a_rEntry.blend == ORV_BLEND_ALPHAPERCENT;
        if (bAlphaPercent)
            multiplier.w *= a_rEntry.alphapercent / 100.0f;
        const bool bScaled = a_rEntry.effect != 0 || bAlphaPercent;
        ImmediateDraw(a_pOrvel, a_rEntry, ColorLayout(a_rEntry), bScaled ? &multiplier : nullptr);
    } else if (a_rEntry.vertexformat & ORVFVF_NORMAL) {
        Colour(a_pOrvel, a_rEntry, true);
        a_pOrvel->orvDisable(GL_ALPHA_TEST);
        OneTexture(a_pOrvel, a_rEntry, true);
        const bool bSphereMap = a_rEntry.blend == ORV_BLEND_SPHEREMAP;
        if (bSphereMap) {
            a_pOrvel->orvBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Sphere mapping makes OpenGL compute the coordinates from the normal and the eye
            // direction, so the texture coordinates sent with the vertices go unused while
            // generation is on.
            a_pOrvel->orvTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            a_pOrvel->orvTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
            a_pOrvel->orvEnable(GL_TEXTURE_GEN_S);
            a_pOrvel->orvEnable(GL_TEXTURE_GEN_T);
        } else {
            Blend(a_pOrvel, a_rEntry);
        }
        // This layout is used whatever the texture-coordinate bit says, so raw vertices with
        // normals must be 32 bytes each: position, normal and texture coordinates.
        ImmediateDraw(a_pOrvel, a_rEntry, kLayoutNormalTex, nullptr);
        // Generation must end with this entry, or the following draws would lose their own texture
        // coordinates.
        if (bSphereMap) {
            a_pOrvel->orvTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
            a_pOrvel->orvTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
            a_pOrvel->orvDisable(GL_TEXTURE_GEN_S);
            a_pOrvel->orvDisable(GL_TEXTURE_GEN_T);
        }
    } else {
        OneTexture(a_pOrvel, a_rEntry, false);
        Colour(a_pOrvel, a_rEntry, true);
        Blend(a_pOrvel, a_rEntry);
        ImmediateDraw(a_pOrvel, a_rEntry, PlainLayout(a_rEntry), nullptr);
    }
    a_pOrvel->orvPopMatrixC();
}

// The entries in the list's drawing order, raw ones with a_Raw and buffer ones with a_Mesh.
template <void (*a_Raw)(ORVEL*, const RENDERINFO&), void (*a_Mesh)(ORVEL*, const RENDERINFO&)>
void DrawList(ORVEL* a_pOrvel, const ORVRenderList& a_rList)
{
    // Follows the order array, which must have been computed since the last entry was queued; the
    // entries themselves stay where they were queued. A non-null vertex array is what marks an
    // entry as raw.
    for (unsigned int k = 0; k < a_rList.count; ++k) {
        const RENDERINFO& entry = a_rList.entries[a_rList.order[k]];
        if (entry.vertices != nullptr)
            a_Raw(a_pOrvel, entry);
        else
            a_Mesh(a_pOrvel, entry);
    }
}

}  // namespace

// The percent is limited while still unsigned, so f stays between 0 and 1. Effect 2 at 25 percent
// gives f = 0.75 and the result 1, 0.75, 0.75, 1, which shifts the colour towards red. Alpha is 1
// in every case, so an effect does not change transparency.
ORVVector4 ORVGetColorEffect(unsigned int a_nEffect, unsigned int a_nPercent)
{
    const float f = (100.0f - static_cast<float>(std::min(a_nPercent, 100u))) / 100.0f;
    switch (a_nEffect) {
    case 1:
        return {f, f, f, 1.0f};
    case 2:
        return {1.0f, f, f, 1.0f};
    case 3:
        return {f, 1.0f, f, 1.0f};
    case 4:
        return {f, f, 1.0f, 1.0f};
    case 5:
        return {1.0f, 1.0f, f, 1.0f};
    case 6:
        return {1.0f, f, 1.0f, 1.0f};
    case 7:
        return {f, 1.0f, 1.0f, 1.0f};
    default:
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

// Runs the same routine that ORVDrawOpaqueList uses for buffer entries, for a single entry and
// without any sorting.
void ORVDrawMeshEntry(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry)
{
    DrawMeshEntry(a_pOrvel, a_rEntry);
}

void ORVDrawRawEntry(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry)
{
    DrawRawEntry(a_pOrvel, a_rEntry);
}

void ORVDrawBlendMeshEntry(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry)
{
    DrawBlendMeshEntry(a_pOrvel, a_rEntry);
}

void ORVDrawBlendRawEntry(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry)
{
    DrawBlendRawEntry(a_pOrvel, a_rEntry);
}

// Expects ORVSortOpaqueList to have filled the order for the current entries.
void ORVDrawOpaqueList(ORVEL* a_pOrvel, const ORVRenderList& a_rList)
{
    DrawList<DrawRawEntry, DrawMeshEntry>(a_pOrvel, a_rList);
}

// Expects the order from ORVSortBlendList; blended results depend on what is already drawn, so a
// stale order shows in the picture.
void ORVDrawBlendList(ORVEL* a_pOrvel, const ORVRenderList& a_rList)
{
    DrawList<DrawBlendRawEntry, DrawBlendMeshEntry>(a_pOrvel, a_rList);
}

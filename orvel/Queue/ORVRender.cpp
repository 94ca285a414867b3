// The queue's lists, the recorded state, queueing and drawing.
#include "orvel/Queue/ORVRender.h"

#include "orvel/Queue/ORVRenderList.h"

#include <cstring>

#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Debug.h"

namespace {

// The recorded state: what every queued draw keeps. The lights are shared: a new copy is taken for
// the first draw queued after they changed.
struct RecordedState {
    int lighting = 0;
    int cullface = 0;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    ORVRenderLights lights = {};
    // Starts true so that the first draw takes a copy.
    bool bLightsChanged = true;
};

// Each queued draw takes at most one copy of the lights.
constexpr unsigned int kLightCopies = 2 * ORV_MAX_RENDER;

// Static, never on a stack: the copies of the lights are 3.4 KB each.
ORVRenderList s_Opaque;
ORVRenderList s_Blend;
RecordedState s_State;
// Queued entries point into this array, so a copy must stay unchanged until ORVClearRender starts
// the array over.
ORVRenderLights s_LightCopies[kLightCopies];
unsigned int s_nLightCopies = 0;
const ORVRenderLights* s_pSharedLights = nullptr;  // the copy of the lights as recorded now
unsigned int s_nDropped = 0;

// The light index of GL_LIGHT0 + i, or -1 for any other value.
int LightIndex(unsigned int a_nLight)
{
    // A value below GL_LIGHT0 wraps to a large unsigned number and fails the same range check as
    // one too high; GL_LIGHT0 + 3 gives 3.
    const unsigned int nIndex = a_nLight - GL_LIGHT0;
    return nIndex < ORV_MAX_RENDER_LIGHT ? static_cast<int>(nIndex) : -1;
}

// Lighting and culling are stored by value in each entry, so only a change to a single light marks
// the lights as changed. Other capabilities are ignored.
void RecordCap(unsigned int a_nCap, int a_nValue)
{
    if (a_nCap == GL_LIGHTING) {
        s_State.lighting = a_nValue;
    } else if (a_nCap == GL_CULL_FACE) {
        s_State.cullface = a_nValue;
    } else if (const int nLight = LightIndex(a_nCap); nLight >= 0) {
        s_State.lights.on[nLight] = static_cast<unsigned char>(a_nValue);
        s_State.bLightsChanged = true;
    }
}

// The copy of the recorded lights for a draw queued now: the last one taken while they are the
// same, else a new one.
const ORVRenderLights* SharedLights()
{
    if (s_State.bLightsChanged) {
        s_State.bLightsChanged = false;
        // Lights recorded again with the values they had need no copy of their own.
        if (s_pSharedLights == nullptr || std::memcmp(s_pSharedLights, &s_State.lights, sizeof s_State.lights) != 0) {
            // Holds because each queued entry asks for the lights once, and ORVClearRender resets
            // the entries and the copies together.
            ASSERT(s_nLightCopies < kLightCopies);
            ORVRenderLights& copy = s_LightCopies[s_nLightCopies++];
            copy = s_State.lights;
            s_pSharedLights = &copy;
        }
    }
    return s_pSharedLights;
}

// The next free entry of the list the blend mode chooses, or null when it is full.
RENDERINFO* NewEntry(unsigned int a_nBlend)
{
    // Blend modes up to ORV_BLEND_ALPHATEST go to the opaque list, higher ones to the blended
    // list.
    ORVRenderList& list = a_nBlend <= ORV_BLEND_ALPHATEST ? s_Opaque : s_Blend;
    if (list.count < ORV_MAX_RENDER)
        return &list.entries[list.count++];
    // One counter serves both lists, so only the first draw dropped since the last clear is
    // reported.
    if (s_nDropped++ == 0) {
        OutputDebugString(&list == &s_Opaque ? "ORVRegRender: the opaque list is full; draws are dropped\n"
                                             : "ORVRegRender: the blended list is full; draws are dropped\n");
    }
    return nullptr;
}

// Sets the fields both ORVRegRender overloads share; the vertex source is set by the caller. The
// recorded state is taken at this moment, so later recording calls do not affect draws already
// queued.
void FillEntry(RENDERINFO& a_rEntry, unsigned int a_nStart, unsigned int a_nCount, int a_nMaterial, int a_nTexture,
               unsigned int a_nTexture2, unsigned int a_nBlend, unsigned int a_nAlphaPercent, unsigned int a_nEffect,
               unsigned int a_nEffectPercent, const ORVMatrix& a_rMatrix, unsigned int a_nPriority)
{
    a_rEntry.start = a_nStart;
    a_rEntry.count = a_nCount;
    a_rEntry.material = a_nMaterial;
    a_rEntry.texture = a_nTexture;
    a_rEntry.texture2 = a_nTexture2;
    a_rEntry.blend = a_nBlend;
    a_rEntry.alphapercent = a_nAlphaPercent;
    a_rEntry.effect = a_nEffect;
    a_rEntry.effectpercent = a_nEffectPercent;
    a_rEntry.lighting = s_State.lighting;
    // The one part of the recorded state held by pointer, which keeps the large light block out of
    // each entry.
    a_rEntry.lights = SharedLights();
    a_rEntry.cullface = s_State.cullface;
    std::memcpy(a_rEntry.color, s_State.color, sizeof a_rEntry.color);
    a_rEntry.matrix = a_rMatrix;
    a_rEntry.priority = a_nPriority;
}

}  // namespace

// The lists are static, so there is nothing to set up or release.
void ORVInitRender() {}
void ORVOffRender() {}

// Empties both lists and hands the light copies back, so entries obtained earlier must no longer
// be used. The recorded colour, lights and switches stay as they were and apply to the next draws.
void ORVClearRender()
{
    s_Opaque.count = 0;
    s_Blend.count = 0;
    s_nDropped = 0;
    s_nLightCopies = 0;
    s_pSharedLights = nullptr;
    // Goes with the null pointer above: without it, the next draw would get null lights if none
    // had changed since.
    s_State.bLightsChanged = true;
}

unsigned int ORVGetDroppedRender()
{
    return s_nDropped;
}

unsigned int ORVGetQueuedRenderCount(bool a_bBlended)
{
    return (a_bBlended ? s_Blend : s_Opaque).count;
}

const RENDERINFO* ORVGetQueuedRender(bool a_bBlended, unsigned int a_nIndex)
{
    const ORVRenderList& list = a_bBlended ? s_Blend : s_Opaque;
    // An index at or past the count gives null, not a leftover entry.
    return a_nIndex < list.count ? &list.entries[a_nIndex] : nullptr;
}

void ORVRegEnable(unsigned int a_nCap)
{
    RecordCap(a_nCap, 1);
}

void ORVRegDisable(unsigned int a_nCap)
{
    RecordCap(a_nCap, 0);
}

void ORVRegColor4f(float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha)
{
    s_State.color[0] = a_fRed;
    s_State.color[1] = a_fGreen;
    s_State.color[2] = a_fBlue;
    s_State.color[3] = a_fAlpha;
}

void ORVRegColor4fv(const float* a_pRgba)
{
    // Reads four floats, so the source must hold red, green, blue and alpha.
    std::memcpy(s_State.color, a_pRgba, sizeof s_State.color);
}

void ORVRegLightfv(unsigned int a_nLight, unsigned int a_nName, const float* a_pValues)
{
    const int nLight = LightIndex(a_nLight);
    if (nLight < 0)
        return;
    // Other parameter names leave the target null and are ignored. A position is stored as given,
    // with no matrix applied here.
    float* pTarget = a_nName == GL_DIFFUSE    ? s_State.lights.diffuse[nLight]
                     : a_nName == GL_SPECULAR ? s_State.lights.specular[nLight]
                     : a_nName == GL_POSITION ? s_State.lights.position[nLight]
                                              : nullptr;
    if (pTarget != nullptr) {
        std::memcpy(pTarget, a_pValues, 4 * sizeof(float));
        s_State.bLightsChanged = true;
    }
}

void ORVRegLightf(unsigned int a_nLight, unsigned int a_nName, float a_fValue)
{
    const int nLight = LightIndex(a_nLight);
    // The constant attenuation is the only single value recorded; the rest is ignored.
    if (nLight >= 0 && a_nName == GL_CONSTANT_ATTENUATION) {
        s_State.lights.attenuation[nLight] = a_fValue;
        s_State.bLightsChanged = true;
    }
}

void ORVRegRender(unsigned int a_nVertexFormat, unsigned int a_nPrimitive, unsigned int a_nVertexBuffer,
                  unsigned int a_nIndexBuffer, unsigned int a_nStart, unsigned int a_nCount, int a_nMaterial,
                  int a_nTexture, unsigned int a_nTexture2, unsigned int a_nBlend, unsigned int a_nAlphaPercent,
                  unsigned int a_nEffect, unsigned int a_nEffectPercent, const ORVMatrix& a_rMatrix,
                  unsigned int a_nPriority)
{
    // The entry is claimed before the lights are, so a dropped draw uses up no light copy.
    RENDERINFO* pEntry = NewEntry(a_nBlend);
    if (pEntry == nullptr)
        return;
    pEntry->vertexformat = a_nVertexFormat;
    pEntry->primitive = a_nPrimitive;
    pEntry->vertexbuffer = a_nVertexBuffer;
    pEntry->indexbuffer = a_nIndexBuffer;
    // Null marks a draw from buffers; the other overload sets both buffers to ~0u and uses the
    // pointer.
    pEntry->vertices = nullptr;
    FillEntry(*pEntry, a_nStart, a_nCount, a_nMaterial, a_nTexture, a_nTexture2, a_nBlend, a_nAlphaPercent, a_nEffect,
              a_nEffectPercent, a_rMatrix, a_nPriority);
}

void ORVRegRender(unsigned int a_nVertexFormat, unsigned int a_nPrimitive, void* a_pVertices, unsigned int a_nStart,
                  unsigned int a_nCount, int a_nMaterial, int a_nTexture, unsigned int a_nTexture2,
                  unsigned int a_nBlend, unsigned int a_nAlphaPercent, unsigned int a_nEffect,
                  unsigned int a_nEffectPercent, const ORVMatrix& a_rMatrix, unsigned int a_nPriority)
{
    RENDERINFO* pEntry = NewEntry(a_nBlend);
    if (pEntry == nullptr)
        return;
    pEntry->vertexformat = a_nVertexFormat;
    pEntry->primitive = a_nPrimitive;
    pEntry->vertexbuffer = ~0u;
    pEntry->indexbuffer = ~0u;
    // Only the pointer is kept, so the vertices must stay valid and unchanged until the queue has
    // been drawn.
    pEntry->vertices = a_pVertices;
    FillEntry(*pEntry, a_nStart, a_nCount, a_nMaterial, a_nTexture, a_nTexture2, a_nBlend, a_nAlphaPercent, a_nEffect,
              a_nEffectPercent, a_rMatrix, a_nPriority);
}

void ORVSortRender(ORVEL* a_pOrvel)
{
    ORVSortOpaqueList(s_Opaque);
    float view[16] = {};
    // The view is read when sorting, not when queueing, so the modelview matrix must hold the
    // camera's view by then.
    a_pOrvel->orvGetFloatv(GL_MODELVIEW_MATRIX, view);
    ORVSortBlendList(s_Blend, view);
}

// Opaque draws come first, with depth writes as the caller left them. Blended ones follow with
// depth writes off, so that they do not hide one another. This function does not reset the queue
// itself; ORVClearRender does that.
void ORVRender(ORVEL* a_pOrvel)
{
    ORVSortRender(a_pOrvel);
    ORVDrawOpaqueList(a_pOrvel, s_Opaque);
    a_pOrvel->orvEnable(GL_BLEND);
    a_pOrvel->orvDepthMask(0);
    ORVDrawBlendList(a_pOrvel, s_Blend);
    // Blending ends up off and depth writes on, whatever they were before the call.
    a_pOrvel->orvDisable(GL_BLEND);
    a_pOrvel->orvDepthMask(1);
}

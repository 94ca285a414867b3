// The render queue. Every draw of a rendering pass is queued with ORVRegRender and drawn later by
// ORVRender through the renderer object: opaque draws first, grouped by texture, then blended draws
// by ascending priority and from far to near. Each queued draw keeps the recorded state (lighting,
// culling, 64 lights and a colour) that the ORVReg... calls set beforehand; only ORVRender touches
// the renderer. The 64 lights are kept once for all the draws queued while they stay the same: a
// draw refers to the shared copy, which lasts until the next ORVClearRender.
//
// A pass: ORVClearRender, recorded-state calls and ORVRegRender calls, ORVRender (which leaves the
// entries queued: a second ORVRender draws them again). A list holds at most ORV_MAX_RENDER
// draws; further draws of the pass are dropped and counted, with one debug warning per pass.
//
// All storage is static and of fixed size: queueing copies into a preallocated entry. The queue
// and the recorded state are process-wide and belong to the rendering thread.
#pragma once

#include "orvel/Math/ORVMatrix.h"
#include "orvel/Math/ORVVector.h"
#include "orvel/Renderer/ORVEL.h"

constexpr unsigned int ORV_MAX_RENDER = 1000;  // per list
constexpr unsigned int ORV_MAX_RENDER_LIGHT = 64;

// Blend modes: 0 opaque, 1 opaque with alpha test, 2 to 9 blended by the factors of the blend
// table, 100 sphere-mapped translucent (raw vertices with normals); blend 3 also scales the alpha
// by the alpha percent. Blended values without a row of their own draw as 2.
constexpr unsigned int ORV_BLEND_OPAQUE = 0;
constexpr unsigned int ORV_BLEND_ALPHATEST = 1;
constexpr unsigned int ORV_BLEND_ALPHA = 2;
constexpr unsigned int ORV_BLEND_ALPHAPERCENT = 3;
constexpr unsigned int ORV_BLEND_SPHEREMAP = 100;

// The recorded lights as a queued draw sees them, shared by the draws queued while they stay the
// same: on or off, GL_POSITION, GL_DIFFUSE, GL_SPECULAR and GL_CONSTANT_ATTENUATION of each.
struct ORVRenderLights {
    unsigned char on[ORV_MAX_RENDER_LIGHT];
    float position[ORV_MAX_RENDER_LIGHT][4];
    float diffuse[ORV_MAX_RENDER_LIGHT][4];
    float specular[ORV_MAX_RENDER_LIGHT][4];
    float attenuation[ORV_MAX_RENDER_LIGHT];
};

// One queued draw: the caller's arguments, then the recorded state at queue time.
struct RENDERINFO {
    unsigned int vertexformat;  // ORVFVF_ bits: drawing path, sort key, raw vertex layout
    unsigned int primitive;     // OpenGL primitive mode
    unsigned int vertexbuffer;  // driver buffer ids; all bits set in the raw form
    unsigned int indexbuffer;
    void* vertices;      // the caller's vertex array in the raw form, else null
    unsigned int start;  // first index (buffer form) or vertex (raw form)
    unsigned int count;
    int material;           // material handle, used when lit
    int texture;            // unit 0, -1 for none: a texture handle, or a driver name for raw draws
    unsigned int texture2;  // driver name on unit 1 for two-texture buffer draws
    unsigned int blend;
    unsigned int alphapercent;
    unsigned int effect;  // colour effect 0 to 7
    unsigned int effectpercent;
    int lighting;
    const ORVRenderLights* lights;  // valid until the next ORVClearRender
    int cullface;
    float color[4];
    ORVMatrix matrix;       // the object's model matrix
    unsigned int priority;  // order of blended draws
};

// Do nothing; kept for the callers' start-up and shut-down.
void ORVInitRender();
void ORVOffRender();

// Empties both lists; the recorded state stays.
void ORVClearRender();

// Record GL_LIGHTING, GL_CULL_FACE and GL_LIGHT0 + 0..63; other caps are ignored.
void ORVRegEnable(unsigned int a_nCap);
void ORVRegDisable(unsigned int a_nCap);
void ORVRegColor4f(float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha);
void ORVRegColor4fv(const float* a_pRgba);
// GL_DIFFUSE, GL_SPECULAR and GL_POSITION (four floats), and GL_CONSTANT_ATTENUATION, of lights
// GL_LIGHT0 + 0..63; other lights and names are ignored.
void ORVRegLightfv(unsigned int a_nLight, unsigned int a_nName, const float* a_pValues);
void ORVRegLightf(unsigned int a_nLight, unsigned int a_nName, float a_fValue);

// Queues a draw of a driver vertex and index buffer.
void ORVRegRender(unsigned int a_nVertexFormat, unsigned int a_nPrimitive, unsigned int a_nVertexBuffer,
                  unsigned int a_nIndexBuffer, unsigned int a_nStart, unsigned int a_nCount, int a_nMaterial,
                  int a_nTexture, unsigned int a_nTexture2, unsigned int a_nBlend, unsigned int a_nAlphaPercent,
                  unsigned int a_nEffect, unsigned int a_nEffectPercent, const ORVMatrix& a_rMatrix,
                  unsigned int a_nPriority);
// Queues a draw of the caller's vertex array in immediate mode; the array must stay until drawn.
void ORVRegRender(unsigned int a_nVertexFormat, unsigned int a_nPrimitive, void* a_pVertices, unsigned int a_nStart,
                  unsigned int a_nCount, int a_nMaterial, int a_nTexture, unsigned int a_nTexture2,
                  unsigned int a_nBlend, unsigned int a_nAlphaPercent, unsigned int a_nEffect,
                  unsigned int a_nEffectPercent, const ORVMatrix& a_rMatrix, unsigned int a_nPriority);

// Computes the drawing order of both lists; the blended order reads the current model-view.
void ORVSortRender(ORVEL* a_pOrvel);

// Sorts and draws both lists. Expects the model-view stack to be current and to hold the view;
// leaves blending off and depth writes on.
void ORVRender(ORVEL* a_pOrvel);

// Draws dropped since the last ORVClearRender because their list was full.
unsigned int ORVGetDroppedRender();

// The draws queued since the last ORVClearRender, per list in queue order, for the engine's tools
// and tests: the count, and entry a_nIndex (null past the count); both last until the next
// ORVClearRender.
unsigned int ORVGetQueuedRenderCount(bool a_bBlended);
const RENDERINFO* ORVGetQueuedRender(bool a_bBlended, unsigned int a_nIndex);

// The RGBA multiplier of a colour effect: with f = (100 - percent) / 100, effect 1 scales red,
// green and blue by f, 2 green and blue, 3 red and blue, 4 red and green, 5 blue, 6 green, 7 red;
// any other effect gives ones. Percents above 100 count as 100.
ORVVector4 ORVGetColorEffect(unsigned int a_nEffect, unsigned int a_nPercent);

// The four drawing routines of ORVRender: opaque or blended, driver buffers or raw vertices.
void ORVDrawMeshEntry(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry);
void ORVDrawRawEntry(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry);
void ORVDrawBlendMeshEntry(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry);
void ORVDrawBlendRawEntry(ORVEL* a_pOrvel, const RENDERINFO& a_rEntry);

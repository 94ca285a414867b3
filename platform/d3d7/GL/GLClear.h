// Colours and rectangle clears as OpenGL takes them (internal).
#pragma once

#include "platform/d3d7/GL/GLApi.h"
#include "platform/d3d7/GL/GLState.h"
#include "platform/d3d7/wintypes.h"

namespace d3d7 {

// An A8R8G8B8 value as four floats in OpenGL's order: red, green, blue, alpha.
void ArgbToFloats(DWORD argb, float out[4]);

// Clears one rectangle (rows top first, as the layer's framebuffers are stored) of the bound
// framebuffer with the clear values already set, writing every colour channel; the scissor
// test is left off.
void ClearRect(GLState& gl, const RECT& rect, GLbitfield mask);

}  // namespace d3d7

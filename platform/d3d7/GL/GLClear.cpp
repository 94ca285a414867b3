/*
 * Turns packed colours into floats and clears scissored rectangles, going through GLState so that
 * its record stays true.
 */
#include "platform/d3d7/GL/GLClear.h"

namespace d3d7 {

void ArgbToFloats(DWORD argb, float out[4])
{
    out[0] = ((argb >> 16) & 0xFF) / 255.0f;
    out[1] = ((argb >> 8) & 0xFF) / 255.0f;
    out[2] = (argb & 0xFF) / 255.0f;
    out[3] = (argb >> 24) / 255.0f;
}

void ClearRect(GLState& gl, const RECT& rect, GLbitfield mask)
{
    // glClear obeys the write masks. Only the colour mask is opened here, so a depth clear needs
    // depth writes already on.
    gl.ColorMaskAll();
    gl.Enable(GL_SCISSOR_TEST, true);
    glScissor(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    glClear(mask);
    gl.Enable(GL_SCISSOR_TEST, false);
}

}  // namespace d3d7

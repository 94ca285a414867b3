// Vertex colours in the renderer's vertex buffers. The engine hands colours around as red, green,
// blue and alpha; a driver vertex buffer holds each colour as the Direct3D colour word (alpha in
// the high byte, blue in the low one), which in memory is blue, green, red, alpha. Whoever writes
// colours into a vertex buffer writes them through this.
#pragma once

#include <cstdint>

inline void ORVStoreVertexColor(uint8_t* a_pOut, uint8_t a_nRed, uint8_t a_nGreen, uint8_t a_nBlue, uint8_t a_nAlpha)
{
    a_pOut[0] = a_nBlue;
    a_pOut[1] = a_nGreen;
    a_pOut[2] = a_nRed;
    a_pOut[3] = a_nAlpha;
}

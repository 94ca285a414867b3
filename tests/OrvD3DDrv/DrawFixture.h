// A windowed renderer object with identity matrices over a 320 x 240 back buffer, and the drawing
// helpers of the pixel tests: clears, quads and triangles placed by pixel, read-back and the
// device's states.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/DriverTestSupport.h"
#include "orvel/Renderer/ORVEL.h"
#include "platform/win32/Win32ComPtr.h"

constexpr int w = 320, h = 240;  // the client size; the request asks for 640 x 480

struct Rgb {
    int r, g, b;
};

uint32_t Pack(Rgb a_Color);

// Clip coordinates of a pixel position with identity matrices and the whole target as viewport.
float ClipX(float a_fPixel);
float ClipY(float a_fPixel);

// The bytes of level 0 of a texture, rows without gaps, and its description.
std::vector<uint8_t> TexelBytes(IDirectDrawSurface7* a_pSurface, DDSURFACEDESC2* a_pDesc = nullptr);

class D3DOrvelDrawTest : public D3DOrvelTest {
protected:
    void SetUp() override;

    void Clear(Rgb a_Color);
    // Two triangles over the pixel rectangle, counter-clockwise on screen (drawn under the
    // device's starting clockwise culling), at depth z; texture coordinates (0, 0) at the top left.
    // a_pBeforeEnd runs after the vertices, before orvEnd.
    void Quad(RECT a_Rect, float a_fZ, bool a_bTextured = false, void (*a_pBeforeEnd)(ORVEL*) = nullptr);
    // A triangle in the rectangle, clockwise or counter-clockwise as it looks on screen.
    void Triangle(RECT a_Rect, bool a_bClockwise);
    BackBufferImage Read();
    DWORD RenderState(D3DRENDERSTATETYPE a_State);
    DWORD StageState(DWORD a_dwStage, D3DTEXTURESTAGESTATETYPE a_State);
    D3DMATRIX Transform(D3DTRANSFORMSTATETYPE a_Type);

    // A new texture name with an upload of the texels (orvBuild2DMipmaps when a_bMipMaps), bound
    // on unit 0.
    ORVuint MakeTexture(ORVenum a_nInternalFormat, ORVenum a_nFormat, int a_nWidth, int a_nHeight,
                        const void* a_pTexels, bool a_bMipMaps = false);
    // The texture of a name, as a bind on unit 0 hands it to the device; null when it has none.
    // The name becomes the current one.
    ComPtr<IDirectDrawSurface7> SurfaceOf(ORVuint a_nName);

    ORVEL* o = nullptr;
};

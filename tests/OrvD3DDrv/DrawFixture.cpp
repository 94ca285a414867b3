/*
 * Draws through the renderer interface and reads the results back from the back buffer or the
 * Direct3D 7 device beneath it. Setup makes the renderer and loads identity matrices, which the
 * pixel-to-clip conversion behind quads and triangles relies on. Textures take a longer path: an
 * upload under a new name, a bind that puts its surface on stage 0, and a lock that copies the
 * texels out. The helpers share one renderer, so a bind or clear colour set in one stays in force
 * for the next.
 */
#include "DrawFixture.h"

#include <cstring>

#include "orvel/Renderer/ORVELEnums.h"

uint32_t Pack(Rgb a_Color)
{
    // Each channel must lie in 0 to 255, or it spills into its neighbour. {64, 128, 192} gives
    // 0xFF4080C0.
    return 0xFF000000u | (static_cast<uint32_t>(a_Color.r) << 16) | (static_cast<uint32_t>(a_Color.g) << 8) |
           static_cast<uint32_t>(a_Color.b);
}

float ClipX(float a_fPixel)
{
    return 2.0f * a_fPixel / w - 1.0f;
}

float ClipY(float a_fPixel)
{
    // Pixel rows count downwards and clip y upwards, hence the flipped sign: row 0 gives 1, row 60
    // of 240 gives 0.5, row 240 gives -1.
    return 1.0f - 2.0f * a_fPixel / h;
}

void D3DOrvelDrawTest::SetUp()
{
    D3DOrvelTest::SetUp();
    o = MakeOrvel(16);
    ASSERT_NE(o, nullptr);
    o->orvMatrixMode(GL_PROJECTION);
    o->orvLoadIdentity();
    o->orvMatrixMode(GL_MODELVIEW);
    o->orvLoadIdentity();
    Clear({64, 128, 192});
}

void D3DOrvelDrawTest::Clear(Rgb a_Color)
{
    // The half step keeps a truncating conversion from landing one too low: 64 is sent as 64.5 /
    // 255.
    o->orvClearColor((a_Color.r + 0.5f) / 255.0f, (a_Color.g + 0.5f) / 255.0f, (a_Color.b + 0.5f) / 255.0f, 1.0f);
    o->orvClearDepth(1.0);
    o->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void D3DOrvelDrawTest::Quad(RECT a_Rect, float a_fZ, bool a_bTextured, void (*a_pBeforeEnd)(ORVEL*))
{
    const float x0 = ClipX(static_cast<float>(a_Rect.left)), x1 = ClipX(static_cast<float>(a_Rect.right));
    const float y0 = ClipY(static_cast<float>(a_Rect.top)), y1 = ClipY(static_cast<float>(a_Rect.bottom));
    const float corners[6][4] = {{x0, y1, 0, 1}, {x1, y1, 1, 1}, {x1, y0, 1, 0},
                                 {x0, y1, 0, 1}, {x1, y0, 1, 0}, {x0, y0, 0, 0}};
    o->orvBegin(GL_TRIANGLES);
    for (const auto& c : corners) {
        if (a_bTextured)
            o->orvTexCoord2f(c[2], c[3]);
        // The vertex comes after its texture coordinate because, in the OpenGL manner, it takes
        // the one current at that moment.
        o->orvVertex3f(c[0], c[1], a_fZ);
    }
    if (a_pBeforeEnd != nullptr)
        a_pBeforeEnd(o);
    o->orvEnd();
}

void D3DOrvelDrawTest::Triangle(RECT a_Rect, bool a_bClockwise)
{
    const float x0 = ClipX(static_cast<float>(a_Rect.left)), x1 = ClipX(static_cast<float>(a_Rect.right));
    const float y0 = ClipY(static_cast<float>(a_Rect.top)), y1 = ClipY(static_cast<float>(a_Rect.bottom));
    o->orvBegin(GL_TRIANGLES);
    o->orvVertex3f(x0, y1, 0.5f);
    // Swapping the last two corners reverses the winding but covers the same pixels, so only
    // culling can tell the two apart.
    if (a_bClockwise) {
        o->orvVertex3f(x0, y0, 0.5f);
        o->orvVertex3f(x1, y1, 0.5f);
    } else {
        o->orvVertex3f(x1, y1, 0.5f);
        o->orvVertex3f(x0, y0, 0.5f);
    }
    o->orvEnd();
}

BackBufferImage D3DOrvelDrawTest::Read()
{
    BackBufferImage image;
    EXPECT_TRUE(ReadBackBuffer(o, &image));
    return image;
}

DWORD D3DOrvelDrawTest::RenderState(D3DRENDERSTATETYPE a_State)
{
    DWORD dwValue = 0;
    EXPECT_EQ(DeviceOf(o)->GetRenderState(a_State, &dwValue), D3D_OK);
    return dwValue;
}

DWORD D3DOrvelDrawTest::StageState(DWORD a_dwStage, D3DTEXTURESTAGESTATETYPE a_State)
{
    DWORD dwValue = 0;
    EXPECT_EQ(DeviceOf(o)->GetTextureStageState(a_dwStage, a_State, &dwValue), D3D_OK);
    return dwValue;
}

D3DMATRIX D3DOrvelDrawTest::Transform(D3DTRANSFORMSTATETYPE a_Type)
{
    D3DMATRIX m{};
    EXPECT_EQ(DeviceOf(o)->GetTransform(a_Type, &m), D3D_OK);
    return m;
}

ORVuint D3DOrvelDrawTest::MakeTexture(ORVenum a_nInternalFormat, ORVenum a_nFormat, int a_nWidth, int a_nHeight,
                                      const void* a_pTexels, bool a_bMipMaps)
{
    ORVuint nName = 0;
    o->orvGenTextures(1, &nName);
    o->orvSelectTextureUnit(0);
    o->orvBindTexture(GL_TEXTURE_2D, nName);
    if (a_bMipMaps)
        EXPECT_EQ(o->orvBuild2DMipmaps(GL_TEXTURE_2D, static_cast<ORVint>(a_nInternalFormat), a_nWidth, a_nHeight,
                                       a_nFormat, GL_UNSIGNED_BYTE, a_pTexels),
                  0);
    else
        o->orvTexImage2D(GL_TEXTURE_2D, 0, static_cast<ORVint>(a_nInternalFormat), a_nWidth, a_nHeight, 0, a_nFormat,
                         GL_UNSIGNED_BYTE, a_pTexels);
    // The first bind chose the name to upload to; this one hands the finished surface to stage 0.
    o->orvBindTexture(GL_TEXTURE_2D, nName);
    return nName;
}

ComPtr<IDirectDrawSurface7> D3DOrvelDrawTest::SurfaceOf(ORVuint a_nName)
{
    IDirect3DDevice7* pDevice = DeviceOf(o);
    // Emptying the stage first means a name without a texture reads back as null, not as whatever
    // was bound before.
    EXPECT_EQ(pDevice->SetTexture(0, nullptr), D3D_OK);
    o->orvSelectTextureUnit(0);
    o->orvBindTexture(GL_TEXTURE_2D, a_nName);
    ComPtr<IDirectDrawSurface7> pSurface;
    EXPECT_EQ(pDevice->GetTexture(0, pSurface.Put()), D3D_OK);
    return pSurface;
}

std::vector<uint8_t> TexelBytes(IDirectDrawSurface7* a_pSurface, DDSURFACEDESC2* a_pDesc)
{
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    std::vector<uint8_t> bytes;
    // A failure yields an empty vector without ending the test, so check the size before indexing.
    if (a_pSurface == nullptr || FAILED(a_pSurface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) {
        ADD_FAILURE() << "no texture to lock";
        return bytes;
    }
    const size_t nRow = static_cast<size_t>(desc.dwWidth) * (desc.ddpfPixelFormat.dwRGBBitCount / 8);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        // The pitch may exceed the texels' own bytes, so rows are stepped by pitch but copied by
        // nRow.
        const auto* pRow = static_cast<const uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
        bytes.insert(bytes.end(), pRow, pRow + nRow);
    }
    a_pSurface->Unlock(nullptr);
    // The surface is already unlocked, so lpSurface in this copy must not be read.
    if (a_pDesc != nullptr)
        *a_pDesc = desc;
    return bytes;
}

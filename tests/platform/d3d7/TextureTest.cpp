// Textures: creation, upload, drawing, stage operations and copies from the back buffer.
#include <cstring>

#include "D3D7Fixture.h"

namespace {

// Loads small textures with known texels, through D3DX, locked memory or a blit, and compares a
// few drawn or copied pixels with values worked out beforehand. Most tests draw with
// DrawTexturedSquare, which puts the whole texture on a screen square; the texture comes from
// MakeQuadrantTexture or is made by the test in m_texture. Stage and render states stay set from
// one draw to the next within a test, so the order of those calls matters.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kGrey = 0xFF404040;

// Starts each test on a back buffer cleared to grey with depth 1, so a pixel that no square covers
// reads as kGrey.
class TextureTest : public D3D7Test {
protected:
    void SetUp() override
    {
        D3D7Test::SetUp();
        CreateWindowed();
        ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGrey, 1.0f, 0), D3D_OK);
    }
    void TearDown() override
    {
        // Released before the base class tears down: a surface that outlives its display object is
        // lost.
        m_texture.Reset();
        D3D7Test::TearDown();
    }

    // A 2 x 2 texture: red, green on top; blue, white below.
    void MakeQuadrantTexture(DWORD flags = D3DX_TEXTURE_NOMIPMAP)
    {
        DWORD w = 2, h = 2;
        D3DX_SURFACEFORMAT format = D3DX_SF_A8R8G8B8;
        ASSERT_EQ(D3DXCreateTexture(m_device.Get(), &flags, &w, &h, &format, nullptr, m_texture.Put(), nullptr), S_OK);
        const uint32_t texels[4] = {kRed, kGreen, kBlue, kWhite};
        // The first D3DX_DEFAULT stands for all mip levels, the second for tightly packed rows:
        // texels 0 and 1 are the top row, 2 and 3 the bottom one. Point filtering keeps the four
        // colours unmixed.
        ASSERT_EQ(D3DXLoadTextureFromMemory(m_device.Get(), m_texture.Get(), D3DX_DEFAULT, texels, nullptr,
                                            D3DX_SF_A8R8G8B8, D3DX_DEFAULT, nullptr, D3DX_FT_POINT),
                  S_OK);
    }

    // A screen square from (x, y) of the given side, texture corners (0, 0) to (1, 1).
    void DrawTexturedSquare(float x, float y, float side, uint32_t color = kWhite)
    {
        // Vertices already in screen space: x, y, depth, reciprocal w, diffuse, specular, u, v.
        // The order top left, top right, bottom left, bottom right lets a strip of two triangles
        // cover the square. Depth is 0.5 throughout, so a square drawn over another relies on
        // equal depths passing the depth test.
        D3DTLVERTEX v[4] = {{x, y, 0.5f, 1, color, 0, 0, 0},
                            {x + side, y, 0.5f, 1, color, 0, 1, 0},
                            {x, y + side, 0.5f, 1, color, 0, 0, 1},
                            {x + side, y + side, 0.5f, 1, color, 0, 1, 1}};
        ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, v, 4, 0), D3D_OK);
    }

    // Held by the fixture, so TearDown releases it even when an ASSERT ends the test early.
    ComPtr<IDirectDrawSurface7> m_texture;
};

// v = 0 is the texture's first row, shown at the top.
TEST_F(TextureTest, UploadedTextureDrawsTheRightWayUp)
{
    MakeQuadrantTexture();
    ASSERT_EQ(m_device->SetTexture(0, m_texture.Get()), D3D_OK);
    // The square runs from 40 to 120 and its texels meet at 80, so the samples at 50 and 110 each
    // fall in a different quarter. A flipped or mirrored picture would fail.
    DrawTexturedSquare(40, 40, 80);
    EXPECT_TRUE(ColorNear(Pixel(50, 50), kRed));
    EXPECT_TRUE(ColorNear(Pixel(110, 50), kGreen));
    EXPECT_TRUE(ColorNear(Pixel(50, 110), kBlue));
    EXPECT_TRUE(ColorNear(Pixel(110, 110), kWhite));
    EXPECT_TRUE(ColorNear(Pixel(30, 30), kGrey));
}

TEST_F(TextureTest, StageModulatesTextureWithDiffuseOrTextureFactor)
{
    MakeQuadrantTexture();
    ASSERT_EQ(m_device->SetTexture(0, m_texture.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
    DrawTexturedSquare(40, 40, 80, 0xFF808080);
    // Modulate multiplies channel by channel: white times 0x808080 is 0x808080, and red times it
    // is 0x800000.
    EXPECT_TRUE(ColorNear(Pixel(110, 110), 0x808080, 2));
    EXPECT_TRUE(ColorNear(Pixel(50, 50), 0x800000, 2));

    // The factor takes the place of the diffuse colour, which is still grey in the vertices: white
    // times 0x00FFFF stays 0x00FFFF, and red times it is black.
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_TEXTUREFACTOR, 0xFF00FFFF), D3D_OK);
    DrawTexturedSquare(160, 40, 80, 0xFF808080);
    EXPECT_TRUE(ColorNear(Pixel(230, 110), 0x00FFFF, 2));
    EXPECT_TRUE(ColorNear(Pixel(170, 50), 0x000000, 2));

    // The texture is still set, but a disabled stage ignores it: (50, 150) lies in the red quarter
    // and shows the vertex blue.
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE), D3D_OK);
    DrawTexturedSquare(40, 140, 80, 0xFF0000FF);
    EXPECT_TRUE(ColorNear(Pixel(50, 150), kBlue));
}

TEST_F(TextureTest, AlphaBlendAndAlphaTestUseTheTexturesAlpha)
{
    DWORD flags = D3DX_TEXTURE_NOMIPMAP, w = 2, h = 1;
    D3DX_SURFACEFORMAT format = D3DX_SF_A8R8G8B8;
    ASSERT_EQ(D3DXCreateTexture(m_device.Get(), &flags, &w, &h, &format, nullptr, m_texture.Put(), nullptr), S_OK);
    // Both texels are the same red and differ only in alpha, 0x80 and 0, so any difference between
    // the halves comes from alpha.
    const uint32_t texels[2] = {0x80FF0000, 0x00FF0000};
    ASSERT_EQ(D3DXLoadTextureFromMemory(m_device.Get(), m_texture.Get(), 0, texels, nullptr, D3DX_SF_A8R8G8B8,
                                        D3DX_DEFAULT, nullptr, D3DX_FT_POINT),
              S_OK);
    // No alpha stage state is set here: by Direct3D's default, stage 0 takes its alpha from the
    // texture.
    ASSERT_EQ(m_device->SetTexture(0, m_texture.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
    DrawTexturedSquare(40, 40, 80);
    // Alpha 0x80 is 128 / 255, about 0.5: red is 255 x 0.5 + 64 x 0.5, about 0xA0, and green and
    // blue are 64 x 0.5, about 0x20. Alpha 0 leaves the grey as it was.
    EXPECT_TRUE(ColorNear(Pixel(50, 60), 0xA02020, 3));  // half red over grey
    EXPECT_TRUE(ColorNear(Pixel(110, 60), kGrey));

    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER), D3D_OK);
    // Alpha must be greater than 0x10: the 0x80 texel is drawn in full red, as blending is off,
    // and the 0 texel is dropped.
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_ALPHAREF, 0x10), D3D_OK);
    DrawTexturedSquare(160, 40, 80);
    EXPECT_TRUE(ColorNear(Pixel(170, 60), kRed));
    EXPECT_TRUE(ColorNear(Pixel(230, 60), kGrey));

    // ONE/ONE adds the texel to what is there, whatever its alpha says.
    const uint32_t dim[2] = {0x80204060, 0x80204060};
    // The texture is still on stage 0 while it is loaded again; the next draw must show the new
    // texels without another SetTexture.
    ASSERT_EQ(D3DXLoadTextureFromMemory(m_device.Get(), m_texture.Get(), 0, dim, nullptr, D3DX_SF_A8R8G8B8,
                                        D3DX_DEFAULT, nullptr, D3DX_FT_POINT),
              S_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, FALSE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE), D3D_OK);
    DrawTexturedSquare(40, 140, 80);
    EXPECT_TRUE(ColorNear(Pixel(60, 160), 0x6080A0, 3));  // 0x204060 + 0x404040
}

TEST_F(TextureTest, LockedTextureMemoryIsUploadedAfterUnlock)
{
    DDSURFACEDESC2 desc = MakeDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT, DDSCAPS_TEXTURE, 4, 4);
    desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = 16;
    // Five bits a channel, with red at bit 10, green at 5 and blue at 0. The top bit belongs to no
    // mask.
    desc.ddpfPixelFormat.dwRBitMask = 0x7C00;
    desc.ddpfPixelFormat.dwGBitMask = 0x3E0;
    desc.ddpfPixelFormat.dwBBitMask = 0x1F;
    ASSERT_EQ(m_dd->CreateSurface(&desc, m_texture.Put(), nullptr), DD_OK);
    DDSURFACEDESC2 locked = MakeDesc(0, 0);
    ASSERT_EQ(m_texture->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr), DD_OK);
    // Four pixels of two bytes each, with no padding between rows.
    EXPECT_EQ(locked.lPitch, 8);
    // The pitch counts bytes, so rows are stepped through a uint8_t pointer before the cast to
    // 16-bit pixels. 0x03E0 has all five green bits set and must come out as full green.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.lpSurface) + y * locked.lPitch)[x] = 0x03E0;
    ASSERT_EQ(m_texture->Unlock(nullptr), DD_OK);
    ASSERT_EQ(m_device->SetTexture(0, m_texture.Get()), D3D_OK);
    DrawTexturedSquare(40, 40, 40);
    EXPECT_TRUE(ColorNear(Pixel(60, 60), kGreen));
}

TEST_F(TextureTest, MipChainIsFilteredFromTheTopLevel)
{
    DWORD flags = 0, w = 4, h = 4, levels = 0;
    D3DX_SURFACEFORMAT format = D3DX_SF_A8R8G8B8;
    ASSERT_EQ(D3DXCreateTexture(m_device.Get(), &flags, &w, &h, &format, nullptr, m_texture.Put(), &levels), S_OK);
    // With no D3DX_TEXTURE_NOMIPMAP flag the chain goes down to one texel: 4 x 4, 2 x 2, 1 x 1.
    EXPECT_EQ(levels, 3u);
    uint32_t texels[16];
    // Columns alternate black and white, so each 2 x 2 block averages to about 0x80, and the 1 x 1
    // level does too.
    for (int i = 0; i < 16; ++i)
        texels[i] = (i % 2) ? kWhite : 0xFF000000;
    ASSERT_EQ(D3DXLoadTextureFromMemory(m_device.Get(), m_texture.Get(), D3DX_DEFAULT, texels, nullptr,
                                        D3DX_SF_A8R8G8B8, D3DX_DEFAULT, nullptr, D3DX_FT_LINEAR),
              S_OK);
    // Drawn at one pixel per texel pair and smaller, the lower levels average to grey.
    ASSERT_EQ(m_device->SetTexture(0, m_texture.Get()), D3D_OK);
    // Direct3D's default is no mip filter, which samples the top level only and would give black
    // or white here.
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_POINT), D3D_OK);
    // Four texels to a pixel each way selects level 2, the single grey texel.
    DrawTexturedSquare(40, 40, 1);
    EXPECT_TRUE(ColorNear(Pixel(40, 40), 0x808080, 2));
}

// A texture drawn, then loaded again from 24-bit texels (as movie frames are every frame), shows
// the new texels, whatever format it is held in.
TEST_F(TextureTest, TextureLoadedAgainAfterDrawingShowsTheNewTexels)
{
    struct Case {
        D3DX_SURFACEFORMAT format;
        uint32_t first, second;
    };
    // The two colours differ by more than the tolerance of 16 in every channel, by 0xA0, 0x20 and
    // 0x60, so texels left over from the first load cannot pass for the second.
    const Case cases[] = {
        {D3DX_SF_A8R8G8B8, 0xFF2060A0, 0xFFC08040}, {D3DX_SF_X8R8G8B8, 0xFF2060A0, 0xFFC08040},
        {D3DX_SF_R8G8B8, 0xFF2060A0, 0xFFC08040},   {D3DX_SF_R5G5B5, 0xFF2060A0, 0xFFC08040},
        {D3DX_SF_R5G6B5, 0xFF2060A0, 0xFFC08040},   {D3DX_SF_A4R4G4B4, 0xFF2060A0, 0xFFC08040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        DWORD flags = D3DX_TEXTURE_NOMIPMAP, w = 4, h = 2;
        // A copy, because D3DXCreateTexture takes the format through a pointer it may write to,
        // and the table is const.
        D3DX_SURFACEFORMAT made = c.format;
        ASSERT_EQ(D3DXCreateTexture(m_device.Get(), &flags, &w, &h, &made, nullptr, m_texture.Put(), nullptr), S_OK);
        for (const uint32_t color : {c.first, c.second}) {
            // Blue, green, red bytes: the layout of D3DX_SF_R8G8B8.
            uint8_t texels[4 * 2 * 3];
            // Blue is the low byte of the colour, so shifts of 0, 8 and 16 give the byte order:
            // 0xFF2060A0 becomes A0, 60, 20.
            for (int i = 0; i < 8; ++i) {
                texels[3 * i] = static_cast<uint8_t>(color);
                texels[3 * i + 1] = static_cast<uint8_t>(color >> 8);
                texels[3 * i + 2] = static_cast<uint8_t>(color >> 16);
            }
            ASSERT_EQ(D3DXLoadTextureFromMemory(m_device.Get(), m_texture.Get(), D3DX_DEFAULT, texels, nullptr,
                                                D3DX_SF_R8G8B8, D3DX_DEFAULT, nullptr, D3DX_FT_POINT),
                      S_OK);
            ASSERT_EQ(m_device->SetTexture(0, m_texture.Get()), D3D_OK);
            DrawTexturedSquare(40, 40, 40);
            // The tolerance leaves room for the narrow formats: 0xC0 cut to four bits is 0xC,
            // which widens to 0xCC, 12 away.
            EXPECT_TRUE(ColorNear(Pixel(60, 60), color, 16));
        }
        // The stage holds a reference of its own, so without this the old texture would live on
        // after the reset.
        ASSERT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
        m_texture.Reset();
    }
}

// The driver copies part of the back buffer into a texture of the back buffer's format.
TEST_F(TextureTest, BackBufferRectangleBlitsIntoATexture)
{
    // Blue covers the upper half of the 8 x 8 area copied below and grey the lower half, so a copy
    // turned upside down would fail.
    D3DRECT rect{0, 0, 8, 4};
    ASSERT_EQ(m_device->Clear(1, &rect, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    DDSURFACEDESC2 backDesc = MakeDesc(0, 0);
    ASSERT_EQ(m_back->GetSurfaceDesc(&backDesc), DD_OK);
    DDSURFACEDESC2 desc =
        MakeDesc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE, DDSCAPS_TEXTURE, 8, 8);
    desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
    desc.ddpfPixelFormat = backDesc.ddpfPixelFormat;
    ASSERT_EQ(m_dd->CreateSurface(&desc, m_texture.Put(), nullptr), DD_OK);
    RECT source{0, 0, 8, 8};
    // A null destination is the whole texture, the same 8 x 8 as the source, so pixels are copied
    // one to one.
    ASSERT_EQ(m_texture->Blt(nullptr, m_back.Get(), &source, 0, nullptr), DD_OK);
    EXPECT_TRUE(ColorNear(Pixel(m_texture.Get(), 1, 1), kBlue));
    EXPECT_TRUE(ColorNear(Pixel(m_texture.Get(), 1, 6), kGrey));
    // One column too many is enough for a refusal, and the code is not the DDERR_INVALIDPARAMS
    // that a colour fill outside the surface gives.
    RECT outside{0, 0, kWidth + 1, 8};
    EXPECT_EQ(m_texture->Blt(nullptr, m_back.Get(), &outside, 0, nullptr), DDERR_INVALIDRECT);
}

TEST_F(TextureTest, OnlyTexturesGoOnStages)
{
    EXPECT_EQ(m_device->SetTexture(0, m_back.Get()), DDERR_INVALIDPARAMS);
    // The first index past the last stage. Null is accepted on a valid stage, where it takes the
    // texture off, so the index alone is at fault.
    EXPECT_EQ(m_device->SetTexture(D3D7_MAX_STAGES, nullptr), DDERR_INVALIDPARAMS);
}

}  // namespace

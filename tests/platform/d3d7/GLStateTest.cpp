// The device gives OpenGL only what changed since its last draw: what it remembers of the context
// must stay true across clears, texture deletions, colour material and changes of view, and is
// forgotten when the display is reset or another context was current. Checked on pixels.
#include <GL/gl.h>
#include <SDL.h>

#include "D3D7Fixture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kGrey = 0xFF404040;

// Covers the square from (10, 10) to (90, 90) and more.
const float kTriangle[3][2] = {{0, 0}, {200, 0}, {0, 200}};

class GLStateTest : public D3D7Test {
protected:
    void SetUp() override
    {
        D3D7Test::SetUp();
        CreateWindowed();
        ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGrey, 1.0f, 0), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE), D3D_OK);
    }

    // A 1 x 1 texture of one colour.
    ComPtr<IDirectDrawSurface7> Texture(uint32_t color)
    {
        ComPtr<IDirectDrawSurface7> texture;
        DWORD flags = D3DX_TEXTURE_NOMIPMAP, w = 1, h = 1;
        D3DX_SURFACEFORMAT format = D3DX_SF_A8R8G8B8;
        EXPECT_EQ(D3DXCreateTexture(m_device.Get(), &flags, &w, &h, &format, nullptr, texture.Put(), nullptr), S_OK);
        EXPECT_EQ(D3DXLoadTextureFromMemory(m_device.Get(), texture.Get(), D3DX_DEFAULT, &color, nullptr,
                                            D3DX_SF_A8R8G8B8, D3DX_DEFAULT, nullptr, D3DX_FT_POINT),
                  S_OK);
        return texture;
    }

    void DrawTextured(IDirectDrawSurface7* texture)
    {
        ASSERT_EQ(m_device->SetTexture(0, texture), D3D_OK);
        ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
        DrawScreenTriangle(kTriangle, 0.5f, kWhite);
    }

    // Blending that keeps what is drawn over, set behind the device's back.
    static void KeepDestinationBehindTheDevice()
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_ONE);
    }
};

TEST_F(GLStateTest, ADrawSendsOnlyWhatChangedUntilTheDisplayIsReset)
{
    DrawScreenTriangle(kTriangle, 0.5f, kRed);
    KeepDestinationBehindTheDevice();
    // Blending is off for the device as before: it is not set again, and the change shows.
    DrawScreenTriangle(kTriangle, 0.5f, kGreen);
    EXPECT_TRUE(ColorNear(Pixel(50, 50), kRed));

    ASSERT_EQ(m_dd->RestoreAllSurfaces(), DD_OK);
    DrawScreenTriangle(kTriangle, 0.5f, kGreen);
    EXPECT_TRUE(ColorNear(Pixel(50, 50), kGreen));
}

TEST_F(GLStateTest, AContextThatWasNotCurrentIsSetAgain)
{
    DrawScreenTriangle(kTriangle, 0.5f, kRed);
    KeepDestinationBehindTheDevice();
    SDL_Window* other = SDL_CreateWindow("other", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(other);  // made current
    ASSERT_NE(context, nullptr) << SDL_GetError();

    DrawScreenTriangle(kTriangle, 0.5f, kGreen);
    EXPECT_TRUE(ColorNear(Pixel(50, 50), kGreen));
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(other);
}

// A clear writes depth whatever the device's state; the next draw turns depth writes off again.
TEST_F(GLStateTest, DepthWritesStayOffAfterAClear)
{
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE), D3D_OK);
    DrawScreenTriangle(kTriangle, 0.5f, kBlue);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGrey, 1.0f, 0), D3D_OK);
    DrawScreenTriangle(kTriangle, 0.2f, kRed);
    DrawScreenTriangle(kTriangle, 0.8f, kGreen);  // behind the red one, which wrote no depth
    EXPECT_TRUE(ColorNear(Pixel(50, 50), kGreen));
}

// OpenGL may hand the names of deleted textures out again: textures made after one was deleted
// draw with their own texels.
TEST_F(GLStateTest, TexturesMadeAfterADeletedOneDrawTheirOwnTexels)
{
    ComPtr<IDirectDrawSurface7> red = Texture(kRed);
    DrawTextured(red.Get());
    EXPECT_TRUE(ColorNear(Pixel(50, 50), kRed));
    ASSERT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
    red.Reset();

    ComPtr<IDirectDrawSurface7> green = Texture(kGreen), blue = Texture(kBlue);
    DrawTextured(green.Get());
    EXPECT_TRUE(ColorNear(Pixel(50, 50), kGreen));
    DrawTextured(blue.Get());
    EXPECT_TRUE(ColorNear(Pixel(50, 50), kBlue));
    DrawTextured(green.Get());
    EXPECT_TRUE(ColorNear(Pixel(50, 50), kGreen));
}

// A second stage on, off, on and off again: each time it is off it changes nothing.
TEST_F(GLStateTest, AStageTurnedOffAgainIsOff)
{
    ComPtr<IDirectDrawSurface7> red = Texture(kRed), green = Texture(kGreen);
    ASSERT_EQ(m_device->SetTexture(1, green.Get()), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE), D3D_OK);
    ASSERT_EQ(m_device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT), D3D_OK);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(m_device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE), D3D_OK);
        DrawTextured(red.Get());
        EXPECT_TRUE(ColorNear(Pixel(50, 50), 0x000000));  // red times green
        ASSERT_EQ(m_device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE), D3D_OK);
        DrawTextured(red.Get());
        EXPECT_TRUE(ColorNear(Pixel(50, 50), kRed));
    }
}

class LitGLStateTest : public GLStateTest {
protected:
    void SetUp() override
    {
        GLStateTest::SetUp();
        ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_LIGHTING, TRUE), D3D_OK);
        ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
        D3DLIGHT7 light{};
        light.dltType = D3DLIGHT_DIRECTIONAL;
        light.dcvDiffuse = {{1.0f}, {1.0f}, {1.0f}, {1.0f}};
        light.dvDirection = {{0.0f}, {0.0f}, {1.0f}};  // onto faces whose normal is -z
        ASSERT_EQ(m_device->SetLight(0, &light), D3D_OK);
        ASSERT_EQ(m_device->LightEnable(0, TRUE), D3D_OK);
    }

    static D3DMATRIX TurnedHalfRound()
    {
        D3DMATRIX m{};
        m._11 = -1.0f;
        m._22 = 1.0f;
        m._33 = -1.0f;
        m._44 = 1.0f;
        return m;
    }
};

// The material's diffuse colour follows the vertex colours while they are drawn; a draw without
// them has the material's own again.
TEST_F(LitGLStateTest, ADrawWithoutVertexColoursHasTheMaterialsDiffuse)
{
    D3DMATERIAL7 material{};
    material.dcvDiffuse = {{0.0f}, {0.0f}, {1.0f}, {1.0f}};
    ASSERT_EQ(m_device->SetMaterial(&material), D3D_OK);
    struct ColouredVertex {
        float x, y, z, nx, ny, nz;
        uint32_t diffuse;
    };
    ColouredVertex coloured[3] = {
        {-1, 1, 0.5f, 0, 0, -1, kRed}, {0, 1, 0.5f, 0, 0, -1, kRed}, {-1, 0, 0.5f, 0, 0, -1, kRed}};
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE, coloured, 3, 0),
              D3D_OK);
    D3DVERTEX plain[3] = {{0, 0, 0.5f, 0, 0, -1, 0, 0}, {1, 0, 0.5f, 0, 0, -1, 0, 0}, {0, -1, 0.5f, 0, 0, -1, 0, 0}};
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, plain, 3, 0), D3D_OK);
    EXPECT_TRUE(ColorNear(Pixel(20, 20), 0xFF0000, 4));
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2 + 20, kHeight / 2 + 20), 0x0000FF, 4));
}

// Lights are in world space: each draw's light goes through its own view. The second triangle
// lands where the first did, but its world turns it away from the light.
TEST_F(LitGLStateTest, LightsGoThroughTheViewOfEachDraw)
{
    D3DMATERIAL7 material{};
    material.dcvDiffuse = {{1.0f}, {1.0f}, {1.0f}, {1.0f}};
    ASSERT_EQ(m_device->SetMaterial(&material), D3D_OK);
    D3DVERTEX left[3] = {{-1, 1, 0.5f, 0, 0, -1, 0, 0}, {0, 1, 0.5f, 0, 0, -1, 0, 0}, {-1, 0, 0.5f, 0, 0, -1, 0, 0}};
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, left, 3, 0), D3D_OK);
    EXPECT_TRUE(ColorNear(Pixel(20, 20), 0xFFFFFF, 4));

    D3DMATRIX turned = TurnedHalfRound();
    ASSERT_EQ(m_device->SetTransform(D3DTRANSFORMSTATE_WORLD, &turned), D3D_OK);
    ASSERT_EQ(m_device->SetTransform(D3DTRANSFORMSTATE_VIEW, &turned), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, left, 3, 0), D3D_OK);
    EXPECT_TRUE(ColorNear(Pixel(20, 20), 0x000000, 4));
}

}  // namespace

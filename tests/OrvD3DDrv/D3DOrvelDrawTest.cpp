// Drawing through the renderer interface: immediate mode, render states, lights, fog, matrices and
// the raster position, checked on the back buffer's pixels and the device's states.
#include <cmath>
#include <cstring>
#include <vector>

#include "DrawFixture.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/d3d7/d3dx7.h"
#include "platform/win32/Win32ComPtr.h"

namespace {

// The cull state starts clockwise; orvCullFace and orvFrontFace set it as the game's data expects;
// enabling culling starts it over.
TEST_F(D3DOrvelDrawTest, CullStateFollowsTheCallsAsATable)
{
    struct Case {
        const char* szName;
        void (*pCalls)(ORVEL*);
        bool bClockwiseDrawn;
        bool bCounterClockwiseDrawn;
    };
    const Case cases[] = {
        {"start", [](ORVEL*) {}, false, true},
        {"disabled", [](ORVEL* p) { p->orvDisable(GL_CULL_FACE); }, true, true},
        {"cull back", [](ORVEL* p) { p->orvCullFace(GL_BACK); }, true, false},
        {"cull front", [](ORVEL* p) { p->orvCullFace(GL_FRONT); }, false, true},
        {"front ccw", [](ORVEL* p) { p->orvFrontFace(GL_CCW); }, true, false},
        {"front cw", [](ORVEL* p) { p->orvFrontFace(GL_CW); }, false, true},
        {"enable resets",
         [](ORVEL* p) {
             p->orvCullFace(GL_BACK);
             p->orvEnable(GL_CULL_FACE);
         },
         false, true},
        {"cull face while disabled",
         [](ORVEL* p) {
             p->orvDisable(GL_CULL_FACE);
             p->orvCullFace(GL_BACK);
         },
         true, false},
    };
    for (const Case& c : cases) {
        o->orvEnable(GL_CULL_FACE);
        c.pCalls(o);
        Clear({0, 0, 0});
        o->orvColor3f(1.0f, 0.0f, 0.0f);
        Triangle({20, 20, 120, 120}, true);
        Triangle({160, 20, 260, 120}, false);
        const BackBufferImage image = Read();
        EXPECT_EQ(ColorNear(image.At(30, 110), 0xFFFF0000, 3), c.bClockwiseDrawn) << c.szName;
        EXPECT_EQ(ColorNear(image.At(170, 110), 0xFFFF0000, 3), c.bCounterClockwiseDrawn) << c.szName;
    }
}

// One directional light straight at the triangle and one far point light with attenuation, on a
// white material: red 0.5 from the first, green 0.5 / (1 + 0.01 d) from the second.
TEST_F(D3DOrvelDrawTest, LitTriangleTakesItsShadeFromAPointAndADirectionalLight)
{
    const float white[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 0};
    const float red[4] = {0.5f, 0, 0, 1}, green[4] = {0, 0.5f, 0, 1};
    o->orvMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    o->orvMaterialfv(GL_FRONT, GL_AMBIENT, none);
    o->orvMaterialfv(GL_FRONT, GL_SPECULAR, none);
    const float towardsViewer[4] = {0, 0, 1, 0};
    o->orvLightfv(GL_LIGHT0, GL_DIFFUSE, red);
    o->orvLightfv(GL_LIGHT0, GL_POSITION, towardsViewer);
    const float farAway[4] = {0, 0, 100.5f, 1};
    o->orvLightfv(GL_LIGHT1, GL_DIFFUSE, green);
    o->orvLightf(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 1.0f);
    o->orvLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, 0.01f);
    o->orvLightfv(GL_LIGHT1, GL_POSITION, farAway);
    o->orvEnable(GL_LIGHTING);
    o->orvEnable(GL_LIGHT0);
    o->orvEnable(GL_LIGHT1);
    o->orvNormal3f(0, 0, 1);
    Quad({100, 80, 220, 160}, 0.5f);
    const BackBufferImage image = Read();
    // Distance 100 from the light: attenuation 1 / 2.
    EXPECT_TRUE(ColorNear(image.At(160, 120), Pack({127, 63, 0}), 4));
    EXPECT_TRUE(ColorNear(image.At(20, 20), Pack({64, 128, 192}), 2));

    // No attenuation at all is taken as none, not as a division by zero.
    o->orvLightf(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 0.0f);
    o->orvLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, 0.0f);
    Quad({100, 80, 220, 160}, 0.5f);
    EXPECT_TRUE(ColorNear(Read().At(160, 120), Pack({127, 127, 0}), 4));

    // A light facing away gives nothing; a light number past the 32 lights names none.
    const float away[4] = {0, 0, -1, 0};
    o->orvLightfv(GL_LIGHT0, GL_POSITION, away);
    o->orvDisable(GL_LIGHT1);
    o->orvLightfv(GL_LIGHT0 + 32, GL_DIFFUSE, white);
    o->orvLightf(GL_LIGHT0 + 4000, GL_CONSTANT_ATTENUATION, 1.0f);
    o->orvLightfv(0, GL_DIFFUSE, white);
    Quad({100, 80, 220, 160}, 0.5f);
    EXPECT_TRUE(ColorNear(Read().At(160, 120), Pack({0, 0, 0}), 2));
}

// The eleven blend factors, each as the source factor over the background (destination factor
// zero) and, where the device takes it, as the destination factor (source factor zero).
TEST_F(D3DOrvelDrawTest, ElevenBlendFactorsOverAKnownBackground)
{
    const float s[4] = {200 / 255.0f, 150 / 255.0f, 50 / 255.0f, 96 / 255.0f};  // alpha far from 1 - alpha
    const float d[4] = {64 / 255.0f, 128 / 255.0f, 192 / 255.0f, 1.0f};
    const ORVenum factors[] = {GL_ZERO,
                               GL_ONE,
                               GL_SRC_COLOR,
                               GL_ONE_MINUS_SRC_COLOR,
                               GL_SRC_ALPHA,
                               GL_ONE_MINUS_SRC_ALPHA,
                               GL_DST_ALPHA,
                               GL_ONE_MINUS_DST_ALPHA,
                               GL_DST_COLOR,
                               GL_ONE_MINUS_DST_COLOR,
                               GL_SRC_ALPHA_SATURATE};
    auto factor = [&](ORVenum a_nFactor, int c) {
        switch (a_nFactor) {
        case GL_ZERO:
            return 0.0f;
        case GL_ONE:
            return 1.0f;
        case GL_SRC_COLOR:
            return s[c];
        case GL_ONE_MINUS_SRC_COLOR:
            return 1 - s[c];
        case GL_SRC_ALPHA:
            return s[3];
        case GL_ONE_MINUS_SRC_ALPHA:
            return 1 - s[3];
        case GL_DST_ALPHA:
            return d[3];
        case GL_ONE_MINUS_DST_ALPHA:
            return 1 - d[3];
        case GL_DST_COLOR:
            return d[c];
        case GL_ONE_MINUS_DST_COLOR:
            return 1 - d[c];
        default:
            return std::min(s[3], 1 - d[3]);
        }
    };
    struct Drawn {
        ORVenum nSource, nDest;
        RECT rect;
    };
    std::vector<Drawn> drawn;
    o->orvEnable(GL_BLEND);
    o->orvColor4ub(200, 150, 50, 96);
    for (size_t i = 0; i < std::size(factors); ++i) {
        const LONG x = static_cast<LONG>(i) * 28 + 4;
        drawn.push_back({factors[i], GL_ZERO, {x, 10, x + 20, 30}});
        if (factors[i] != GL_SRC_ALPHA_SATURATE)
            drawn.push_back({GL_ZERO, factors[i], {x, 50, x + 20, 70}});
    }
    for (const Drawn& q : drawn) {
        o->orvBlendFunc(q.nSource, q.nDest);
        Quad(q.rect, 0.5f);
    }
    const BackBufferImage image = Read();
    for (const Drawn& q : drawn) {
        int expected[3];
        for (int c = 0; c < 3; ++c)
            expected[c] = static_cast<int>(
                std::lround(std::min(1.0f, s[c] * factor(q.nSource, c) + d[c] * factor(q.nDest, c)) * 255.0f));
        EXPECT_TRUE(
            ColorNear(image.At(q.rect.left + 10, q.rect.top + 10), Pack({expected[0], expected[1], expected[2]}), 3))
            << "source " << q.nSource << " destination " << q.nDest;
    }
}

TEST_F(D3DOrvelDrawTest, AlphaTestComparesWithTheTruncatedReference)
{
    o->orvEnable(GL_ALPHA_TEST);
    o->orvAlphaFunc(GL_GREATER, 0.5f);  // reference 127
    EXPECT_EQ(RenderState(D3DRENDERSTATE_ALPHAREF), 127u);
    EXPECT_EQ(RenderState(D3DRENDERSTATE_ALPHAFUNC), static_cast<DWORD>(D3DCMP_GREATER));
    o->orvColor4ub(255, 0, 0, 128);
    Quad({20, 20, 60, 60}, 0.5f);
    o->orvColor4ub(0, 255, 0, 127);
    Quad({100, 20, 140, 60}, 0.5f);
    o->orvAlphaFunc(GL_LEQUAL, 0.5f);
    o->orvColor4ub(0, 0, 255, 127);
    Quad({180, 20, 220, 60}, 0.5f);
    const BackBufferImage image = Read();
    EXPECT_TRUE(ColorNear(image.At(40, 40), 0xFFFF0000, 2));
    EXPECT_TRUE(ColorNear(image.At(120, 40), Pack({64, 128, 192}), 2));
    EXPECT_TRUE(ColorNear(image.At(200, 40), 0xFF0000FF, 2));
}

// Less-or-equal, less and equal; other functions leave the Z function as it was.
TEST_F(D3DOrvelDrawTest, DepthTestWithItsThreeFunctions)
{
    o->orvEnable(GL_DEPTH_TEST);
    o->orvDepthFunc(GL_LEQUAL);
    const RECT r{40, 40, 120, 120};
    auto drawAt = [&](Rgb a_Color, float a_fZ) {
        o->orvColor3f(a_Color.r / 255.0f, a_Color.g / 255.0f, a_Color.b / 255.0f);
        Quad(r, a_fZ);
        return Read().At(80, 80);
    };
    EXPECT_TRUE(ColorNear(drawAt({255, 0, 0}, 0.5f), 0xFFFF0000, 2));
    EXPECT_TRUE(ColorNear(drawAt({0, 255, 0}, 0.5f), 0xFF00FF00, 2));  // equal depth draws over
    EXPECT_TRUE(ColorNear(drawAt({255, 0, 0}, 0.6f), 0xFF00FF00, 2));
    o->orvDepthFunc(GL_LESS);
    EXPECT_TRUE(ColorNear(drawAt({0, 0, 255}, 0.5f), 0xFF00FF00, 2));
    EXPECT_TRUE(ColorNear(drawAt({0, 0, 255}, 0.4f), 0xFF0000FF, 2));
    o->orvDepthFunc(GL_EQUAL);
    EXPECT_TRUE(ColorNear(drawAt({255, 0, 0}, 0.3f), 0xFF0000FF, 2));
    EXPECT_TRUE(ColorNear(drawAt({255, 0, 0}, 0.4f), 0xFFFF0000, 2));
    o->orvDepthFunc(GL_GREATER);
    EXPECT_EQ(RenderState(D3DRENDERSTATE_ZFUNC), static_cast<DWORD>(D3DCMP_EQUAL));
    o->orvDisable(GL_DEPTH_TEST);
    EXPECT_TRUE(ColorNear(drawAt({0, 255, 0}, 0.9f), 0xFF00FF00, 2));
}

// Linear fog from 0.25 to 0.75 of the distance from the eye, and exponential fog (the device has
// table fog) of density 2; the last mode asked for is the one drawn.
TEST_F(D3DOrvelDrawTest, FogAtNearAndFarLinearAndExponential)
{
    const float blue[4] = {0, 0, 1, 1};
    o->orvEnable(GL_FOG);
    o->orvFogfv(GL_FOG_COLOR, blue);
    o->orvFogi(GL_FOG_MODE, GL_LINEAR);
    o->orvFogf(GL_FOG_START, 0.25f);
    o->orvFogf(GL_FOG_END, 0.75f);
    o->orvFogf(GL_FOG_DENSITY, 2.0f);
    ORVboolean bFog = 0;
    o->orvGetBooleanv(GL_FOG, &bFog);
    EXPECT_TRUE(bFog);
    o->orvColor3f(1, 0, 0);
    Quad({10, 10, 60, 60}, 0.25f);
    Quad({80, 10, 130, 60}, 0.5f);
    Quad({150, 10, 200, 60}, 0.75f);
    o->orvFogi(GL_FOG_MODE, GL_EXP);
    Quad({10, 100, 60, 150}, 0.5f);
    o->orvFogi(GL_FOG_MODE, GL_LINEAR);
    Quad({80, 100, 130, 150}, 0.5f);
    const BackBufferImage image = Read();
    EXPECT_TRUE(ColorNear(image.At(35, 35), 0xFFFF0000, 3));
    EXPECT_TRUE(ColorNear(image.At(105, 35), Pack({128, 0, 127}), 4));
    EXPECT_TRUE(ColorNear(image.At(175, 35), 0xFF0000FF, 3));
    const int nRed = static_cast<int>(std::lround(255 * std::exp(-1.0)));
    EXPECT_TRUE(ColorNear(image.At(35, 125), Pack({nRed, 0, 255 - nRed}), 4));
    EXPECT_TRUE(ColorNear(image.At(105, 125), Pack({128, 0, 127}), 4));
}

// With lighting off, stage 0 takes the texture factor, which the last colour call set; with the
// device's starting stage states untextured geometry keeps its vertex colours.
TEST_F(D3DOrvelDrawTest, TextureFactorTintsUnlitTexturedGeometry)
{
    o->orvColor3f(1, 0, 0);
    Quad({10, 10, 60, 60}, 0.5f);
    o->orvColor3f(0, 1, 0);
    Quad({80, 10, 130, 60}, 0.5f);

    IDirect3DDevice7* pDevice = DeviceOf(o);
    DWORD dwFlags = D3DX_TEXTURE_NOMIPMAP, dwWidth = 2, dwHeight = 2;
    D3DX_SURFACEFORMAT format = D3DX_SF_A8R8G8B8;
    ComPtr<IDirectDrawSurface7> pTexture;
    ASSERT_EQ(D3DXCreateTexture(pDevice, &dwFlags, &dwWidth, &dwHeight, &format, nullptr, pTexture.Put(), nullptr),
              S_OK);
    const uint32_t texels[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFF808080, 0xFF808080};
    ASSERT_EQ(D3DXLoadTextureFromMemory(pDevice, pTexture.Get(), D3DX_DEFAULT, texels, nullptr, D3DX_SF_A8R8G8B8,
                                        D3DX_DEFAULT, nullptr, D3DX_FT_POINT),
              S_OK);
    ASSERT_EQ(pDevice->SetTexture(0, pTexture.Get()), D3D_OK);
    o->orvDisable(GL_LIGHTING);
    // Blue vertices; the last colour call, orange, is the tint.
    o->orvColor3f(0.0f, 0.0f, 1.0f);
    Quad({150, 10, 250, 110}, 0.5f, true, [](ORVEL* p) { p->orvColor3f(1.0f, 0.5f, 0.0f); });
    ASSERT_EQ(pDevice->SetTexture(0, nullptr), D3D_OK);
    const BackBufferImage image = Read();
    EXPECT_TRUE(ColorNear(image.At(35, 35), 0xFFFF0000, 2));
    EXPECT_TRUE(ColorNear(image.At(105, 35), 0xFF00FF00, 2));
    EXPECT_TRUE(ColorNear(image.At(200, 30), Pack({255, 127, 0}), 3));  // white texels
    EXPECT_TRUE(ColorNear(image.At(200, 90), Pack({128, 64, 0}), 3));   // grey texels
}

// orvColor4f packs each component times 255, truncated.
TEST_F(D3DOrvelDrawTest, ColourPackingTruncates)
{
    o->orvColor4f(1.0f, 0.0f, 0.0f, 0.5f);
    EXPECT_EQ(RenderState(D3DRENDERSTATE_TEXTUREFACTOR), 0x7FFF0000u);
    o->orvColor4f(0.2f, 0.6f, 0.999f, 1.0f);
    EXPECT_EQ(RenderState(D3DRENDERSTATE_TEXTUREFACTOR), 0xFF3399FEu);
    o->orvColor4ub(1, 2, 3, 4);
    EXPECT_EQ(RenderState(D3DRENDERSTATE_TEXTUREFACTOR), 0x04010203u);
}

// The byte-array colour, as the render queue sends the colours of raw entries: red, green, blue
// and alpha in that order.
TEST_F(D3DOrvelDrawTest, ByteColourArraysAreRedGreenBlueAlpha)
{
    const ORVubyte warm[4] = {200, 60, 20, 255};
    const ORVubyte cool[4] = {30, 90, 220, 255};
    o->orvColor4ubv(warm);
    Quad({10, 10, 50, 50}, 0.5f);
    o->orvColor4ubv(cool);
    Quad({60, 10, 100, 50}, 0.5f);
    const BackBufferImage image = Read();
    EXPECT_TRUE(ColorNear(image.At(30, 30), Pack({200, 60, 20}), 2));
    EXPECT_TRUE(ColorNear(image.At(80, 30), Pack({30, 90, 220}), 2));
}

// OpenGL's viewport counts rows from the bottom: the lower left quarter is the bottom rows.
TEST_F(D3DOrvelDrawTest, ViewportTurnsRowsOver)
{
    o->orvViewport(0, 0, w / 2, h / 2);
    o->orvColor3f(1, 0, 0);
    o->orvBegin(GL_TRIANGLE_STRIP);
    o->orvVertex3f(-1, -1, 0.5f);
    o->orvVertex3f(1, -1, 0.5f);
    o->orvVertex3f(-1, 1, 0.5f);
    o->orvVertex3f(1, 1, 0.5f);
    o->orvEnd();
    const BackBufferImage image = Read();
    EXPECT_EQ(image.CountOther(0xFFFF0000, {0, h / 2, w / 2, h}), 0);
    EXPECT_EQ(image.CountOther(Pack({64, 128, 192}), {0, 0, w, h / 2}), 0);
    EXPECT_EQ(image.CountOther(Pack({64, 128, 192}), {w / 2, h / 2, w, h}), 0);
}

// Quads, polygons, line loops and fans are not drawn; the next primitive starts afresh.
TEST_F(D3DOrvelDrawTest, PrimitivesTheDeviceCannotDrawDrawNothing)
{
    o->orvColor3f(1, 0, 0);
    for (ORVenum nMode : {GL_QUADS, GL_POLYGON, GL_LINE_LOOP, GL_TRIANGLE_FAN, GL_QUAD_STRIP}) {
        o->orvBegin(nMode);
        o->orvVertex3f(-1, -1, 0.5f);
        o->orvVertex3f(1, -1, 0.5f);
        o->orvVertex3f(1, 1, 0.5f);
        o->orvVertex3f(-1, 1, 0.5f);
        o->orvEnd();
        o->orvEnd();
    }
    EXPECT_EQ(Read().CountOther(Pack({64, 128, 192}), {0, 0, w, h}), 0);
    Quad({10, 10, 50, 50}, 0.5f);
    EXPECT_EQ(Read().CountOther(0xFFFF0000, {10, 10, 50, 50}), 0);
}

// Per mode: push, change, pop gives the matrix and its transform back, other stacks untouched.
TEST_F(D3DOrvelDrawTest, PushAndPopPerMatrixModeWithTheCVariants)
{
    struct Mode {
        ORVenum nMode;
        D3DTRANSFORMSTATETYPE type;
    };
    for (const Mode& m :
         {Mode{GL_MODELVIEW, D3DTRANSFORMSTATE_WORLD}, Mode{GL_PROJECTION, D3DTRANSFORMSTATE_PROJECTION},
          Mode{GL_TEXTURE, D3DTRANSFORMSTATE_TEXTURE0}}) {
        o->orvMatrixMode(m.nMode);
        o->orvLoadIdentity();
        o->orvTranslatef(1, 2, 3);
        EXPECT_EQ(Transform(m.type)._42, 2.0f) << m.nMode;
        o->orvPushMatrix();
        o->orvScalef(5, 5, 5);
        o->orvTranslatef(7, 0, 0);
        EXPECT_EQ(Transform(m.type)._41, 7.0f * 5.0f + 1.0f) << m.nMode;  // the last call applies first
        o->orvPopMatrix();
        if (m.nMode != GL_MODELVIEW) {
            EXPECT_EQ(Transform(m.type)._41, 1.0f) << m.nMode;
        }
        // The current matrix is back: the next operation builds on it.
        o->orvTranslatef(0, 0, 1);
        const D3DMATRIX after = Transform(m.type);
        EXPECT_EQ(after._11, 1.0f) << m.nMode;
        EXPECT_EQ(after._41, 1.0f) << m.nMode;
        EXPECT_EQ(after._43, 4.0f) << m.nMode;
        // A pop with nothing pushed changes nothing.
        o->orvPopMatrix();
        o->orvPopMatrixC();
        EXPECT_EQ(Transform(m.type)._43, 4.0f) << m.nMode;
    }
    // The other modes' stacks did not move: the model-view matrix is as its mode left it.
    float modelView[16] = {};
    o->orvGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[12], 1.0f);
    EXPECT_EQ(modelView[14], 4.0f);

    // The C variants move the model-view matrix into the view transform and back.
    o->orvMatrixMode(GL_MODELVIEW);
    o->orvPushMatrixC();
    EXPECT_EQ(Transform(D3DTRANSFORMSTATE_VIEW)._43, 4.0f);
    o->orvGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[14], 0.0f);
    EXPECT_EQ(modelView[0], 1.0f);
    o->orvTranslatef(0, 0, 9);
    EXPECT_EQ(Transform(D3DTRANSFORMSTATE_WORLD)._43, 9.0f);
    o->orvPopMatrixC();
    EXPECT_EQ(Transform(D3DTRANSFORMSTATE_WORLD)._43, 4.0f);
    EXPECT_EQ(Transform(D3DTRANSFORMSTATE_VIEW)._43, 0.0f);
    EXPECT_EQ(Transform(D3DTRANSFORMSTATE_VIEW)._11, 1.0f);
}

// The projection matrix reads back as it was built, so that the game can project points itself.
TEST_F(D3DOrvelDrawTest, ProjectionMatrixReadsBack)
{
    ORVEL* o = m_pOrvel.get();
    o->orvMatrixMode(GL_PROJECTION);
    o->orvLoadIdentity();
    o->orvScalef(2, 3, 4);
    o->orvTranslatef(5, 0, 0);
    o->orvMatrixMode(GL_MODELVIEW);
    o->orvLoadIdentity();
    float projection[16] = {};
    o->orvGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_EQ(projection[0], 2.0f);
    EXPECT_EQ(projection[5], 3.0f);
    EXPECT_EQ(projection[10], 4.0f);
    EXPECT_EQ(projection[12], 10.0f);
    float modelView[16] = {};
    o->orvGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[0], 1.0f);
    EXPECT_EQ(modelView[12], 0.0f);
}

// The raster position is in the back buffer's pixels with rows from the bottom; in a window that
// is the client size (320 x 240), not the 640 x 480 asked for.
TEST_F(D3DOrvelDrawTest, RasterPositionUsesTheBackBuffersSize)
{
    const float above[3] = {0.0f, 0.5f, 0.5f};
    o->orvRasterPos3fv(above);
    float position[4] = {};
    o->orvGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    EXPECT_FLOAT_EQ(position[0], 160.0f);
    EXPECT_FLOAT_EQ(position[1], 180.0f);
    EXPECT_FLOAT_EQ(position[2], 0.5f);
    ORVboolean bValid = 0;
    o->orvGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &bValid);
    EXPECT_TRUE(bValid);
    const float right[3] = {1.5f, 0.0f, 0.5f};  // x 400: inside 640, outside the client
    o->orvRasterPos3fv(right);
    o->orvGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &bValid);
    EXPECT_FALSE(bValid);
}

// The interleaved array replays through immediate mode; storing it again frees the old record
// (the sanitised build's leak checker watches), and other formats are not stored.
TEST_F(D3DOrvelDrawTest, InterleavedArrayDrawsThroughImmediateMode)
{
    const float white[4] = {1, 1, 1, 1};
    o->orvMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    const float towardsViewer[4] = {0, 0, 1, 0};
    o->orvLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    o->orvLightfv(GL_LIGHT0, GL_POSITION, towardsViewer);
    o->orvEnable(GL_LIGHTING);
    o->orvEnable(GL_LIGHT0);
    const float x0 = ClipX(20), x1 = ClipX(100), y0 = ClipY(20), y1 = ClipY(100);
    const float vertices[3][6] = {{0, 0, 1, x0, y1, 0.5f}, {0, 0, 1, x1, y1, 0.5f}, {0, 0, 1, x0, y0, 0.5f}};
    for (int i = 0; i < 3; ++i)
        o->orvInterleavedArrays(GL_N3F_V3F, 0, vertices);
    o->orvInterleavedArrays(GL_V3F, 0, nullptr);
    o->orvDrawArrays(GL_TRIANGLES, 0, 3);
    EXPECT_TRUE(ColorNear(Read().At(30, 90), 0xFFFFFFFF, 3));
}

// Faults that must stay harmless: texture coordinates and vertices past the 16384-vertex arrays,
// list 0, lists beyond the texture names.
TEST_F(D3DOrvelDrawTest, OverlongPrimitivesAndBadListsAreIgnored)
{
    o->orvColor3f(1, 0, 0);
    o->orvBegin(GL_POINTS);
    for (int i = 0; i < 16384 + 10; ++i) {
        o->orvTexCoord2f(0.5f, 0.5f);
        o->orvVertex3f(2.0f, 2.0f, 0.5f);  // outside the view
    }
    o->orvTexCoord1f(0.25f);
    o->orvTexCoord2d(0.25, 0.5);
    o->orvEnd();
    o->orvCallList(0);
    o->orvCallList(5000);
    o->orvCallList(1);
    o->orvNewList(1, 0);
    o->orvEndList();
    Quad({10, 10, 50, 50}, 0.5f);
    EXPECT_EQ(Read().CountOther(0xFFFF0000, {10, 10, 50, 50}), 0);
}

TEST_F(D3DOrvelDrawTest, SphereMapGenerationIsTheCameraSpaceReflectionVector)
{
    IDirect3DDevice7* pDevice = DeviceOf(o);
    o->orvTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    DWORD dwIndex = 0, dwFlags = 0;
    pDevice->GetTextureStageState(0, D3DTSS_TEXCOORDINDEX, &dwIndex);
    pDevice->GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, &dwFlags);
    EXPECT_EQ(dwIndex, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
    EXPECT_EQ(dwFlags, static_cast<DWORD>(D3DTTFF_COUNT2));
    o->orvDisable(GL_TEXTURE_GEN_T);
    pDevice->GetTextureStageState(0, D3DTSS_TEXCOORDINDEX, &dwIndex);
    pDevice->GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, &dwFlags);
    EXPECT_EQ(dwIndex, 0u);
    EXPECT_EQ(dwFlags, 0u);
}

// Perspective, frustum, look-at, rotation and scaling place points where OpenGL would: checked
// through the raster position (back-buffer pixels, rows from the bottom).
TEST_F(D3DOrvelDrawTest, ProjectionsAndLookAtPlacePointsAsOpenGLWould)
{
    auto rasterOf = [&](float a_fX, float a_fY, float a_fZ) {
        const float point[3] = {a_fX, a_fY, a_fZ};
        o->orvRasterPos3fv(point);
        std::vector<float> position(4, 0.0f);
        o->orvGetFloatv(GL_CURRENT_RASTER_POSITION, position.data());
        return position;
    };
    // 90 degrees, aspect 4 : 3, camera 5 units from the origin (off the z axis) looking at it.
    o->orvMatrixMode(GL_PROJECTION);
    o->orvLoadIdentity();
    o->orvPerspective(90.0, 4.0 / 3.0, 1.0, 100.0);
    o->orvMatrixMode(GL_MODELVIEW);
    o->orvLoadIdentity();
    o->orvLookAt(3, 0, 4, 0, 0, 0, 0, 1, 0);
    std::vector<float> p = rasterOf(0, 0, 0);
    EXPECT_NEAR(p[0], 160.0f, 0.01f);
    EXPECT_NEAR(p[1], 120.0f, 0.01f);
    EXPECT_NEAR(p[2], (100.0f / 99.0f) * (1.0f - 1.0f / 5.0f), 1e-4f);  // depth of distance 5
    p = rasterOf(1, 0.5f, 0);                                           // (0.8, 0.5, -4.4) from the eye
    EXPECT_NEAR(p[0], 160.0f + 160.0f * 0.75f * 0.8f / 4.4f, 0.01f);
    EXPECT_NEAR(p[1], 120.0f + 120.0f * 0.5f / 4.4f, 0.01f);
    // The same projection as a frustum.
    o->orvMatrixMode(GL_PROJECTION);
    o->orvLoadIdentity();
    o->orvFrustum(-4.0 / 3.0, 4.0 / 3.0, -1.0, 1.0, 1.0, 100.0);
    p = rasterOf(1, 0.5f, 0);  // (0.8, 0.5, -4.4) from the eye
    EXPECT_NEAR(p[0], 160.0f + 160.0f * 0.75f * 0.8f / 4.4f, 0.01f);
    EXPECT_NEAR(p[1], 120.0f + 120.0f * 0.5f / 4.4f, 0.01f);
    // A quarter turn about z takes x to y; a scaling applies before it (called last).
    o->orvMatrixMode(GL_PROJECTION);
    o->orvLoadIdentity();
    o->orvMatrixMode(GL_MODELVIEW);
    o->orvLoadIdentity();
    o->orvRotatef(90, 0, 0, 1);
    o->orvScalef(0.5f, 1, 1);
    p = rasterOf(1, 0, 0.5f);
    EXPECT_NEAR(p[0], 160.0f, 0.01f);
    EXPECT_NEAR(p[1], 120.0f + 120.0f * 0.5f, 0.01f);
    // orvMultMatrixf and orvLoadMatrixf take OpenGL's column order.
    const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25f, 0, 0, 1};
    o->orvLoadMatrixf(translate);
    o->orvMultMatrixf(translate);
    p = rasterOf(0, 0, 0.5f);
    EXPECT_NEAR(p[0], 160.0f + 160.0f * 0.5f, 0.01f);
}

}  // namespace

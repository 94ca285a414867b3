// Drawing on a windowed back buffer, checked on its pixels.
#include <cmath>
#include <cstring>

#include "D3D7Fixture.h"

namespace {

// Draws coloured triangles through the Direct3D 7 device and judges the result by pixels read back
// from the back buffer. SetUp leaves a grey target, depth 1.0 and an open scene, so grey at a
// probe means that nothing landed there. Shapes take two routes: DrawScreenTriangle and
// D3DTLVERTEX lists give screen positions, while DrawTriangle sends positions through the
// transforms and the viewport. Culling applies to both, so winding matters unless a test turns it
// off. The expected numbers fit a 320 x 240 target.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kGrey = 0xFF404040;

// Right-handed perspective as the driver builds it: z in [0, 1] from near to far.
D3DMATRIX Perspective(float fovyDegrees, float aspect, float zn, float zf)
{
    D3DMATRIX m{};
    // Cotangent of half the angle, taken in radians: 90 degrees gives 1 / tan(45) = 1, and for a 4
    // : 3 picture _11 becomes 0.75.
    m._22 = 1.0f / std::tan(fovyDegrees * 0.5f * 3.14159265f / 180.0f);
    m._11 = m._22 / aspect;
    // Vectors are rows and w is -z, so depth is (z * _33 + _43) / -z. With zn = 1 and zf = 100
    // both terms are -1.0101: z = -1 gives 0 / 1 = 0, z = -100 gives 100 / 100 = 1.
    m._33 = zf / (zn - zf);
    m._34 = -1.0f;
    m._43 = zn * zf / (zn - zf);
    return m;
}

class DrawTest : public D3D7Test {
protected:
    void SetUp() override
    {
        D3D7Test::SetUp();
        CreateWindowed();
        // Depth 1.0 is the farthest value, so the first triangle at a spot passes the
        // less-or-equal test.
        ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGrey, 1.0f, 0), D3D_OK);
        // Left open for the test body, which must not begin another; BadArgumentsAreRefused counts
        // on it.
        ASSERT_EQ(m_device->BeginScene(), D3D_OK);
    }

    // A triangle of unlit vertices through the world, view and projection transforms.
    void DrawTriangle(const float (*xyz)[3], uint32_t color)
    {
        // The fourth value of D3DLVERTEX is a reserved word, the fifth the colour. A failed ASSERT
        // below leaves this helper, not the test that called it.
        D3DLVERTEX v[3] = {};
        for (int i = 0; i < 3; ++i)
            v[i] = {xyz[i][0], xyz[i][1], xyz[i][2], 0, color, 0, 0, 0};
        ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, v, 3, 0), D3D_OK);
    }
};

TEST_F(DrawTest, ClearFillsTheBackBufferWithTheColour)
{
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF3366CC, 1.0f, 0), D3D_OK);
    EXPECT_TRUE(ColorNear(Pixel(0, 0), 0x3366CC, 1));
    EXPECT_TRUE(ColorNear(Pixel(kWidth - 1, kHeight - 1), 0x3366CC, 1));
}

TEST_F(DrawTest, ClearKeepsToTheViewportAndToItsRectangles)
{
    D3DVIEWPORT7 vp{10, 20, 100, 50, 0.0f, 1.0f};
    ASSERT_EQ(m_device->SetViewport(&vp), D3D_OK);
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0), D3D_OK);
    // Right and bottom are exclusive: columns 0 to 14 and rows 0 to 24. The viewport starts at
    // column 10 and row 20, so columns 10 to 14 and rows 20 to 24 remain.
    D3DRECT rect{0, 0, 15, 25};
    ASSERT_EQ(m_device->Clear(1, &rect, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    const std::vector<uint32_t> p = ReadSurface(m_back.Get());
    auto at = [&](int x, int y) { return p[static_cast<size_t>(y) * kWidth + x] & 0xFFFFFF; };
    EXPECT_TRUE(ColorNear(at(9, 30), kGrey));
    EXPECT_TRUE(ColorNear(at(12, 22), kBlue));  // the rectangle, cut to the viewport
    EXPECT_TRUE(ColorNear(at(5, 5), kGrey));    // the rectangle's part outside the viewport
    EXPECT_TRUE(ColorNear(at(12, 15), kGrey));
    EXPECT_TRUE(ColorNear(at(16, 30), kRed));
    EXPECT_TRUE(ColorNear(at(109, 69), kRed));
    EXPECT_TRUE(ColorNear(at(110, 69), kGrey));
    EXPECT_TRUE(ColorNear(at(109, 70), kGrey));
}

// Pixel centres sit on whole screen coordinates: an edge at x = 10.5 leaves pixel 10 out and
// takes pixel 11; one at 20.5 takes pixel 20.
TEST_F(DrawTest, ScreenVerticesFollowDirect3DPixelCentres)
{
    // Two triangles share the diagonal from (20.5, 10.5) to (10.5, 60.5) and form a rectangle;
    // both run clockwise on screen, so default culling keeps them. With centres at half
    // coordinates, as in OpenGL, the upright edges would run exactly through the centres of pixels
    // 10 and 20.
    const float a[3][2] = {{10.5f, 10.5f}, {20.5f, 10.5f}, {10.5f, 60.5f}};
    const float b[3][2] = {{20.5f, 10.5f}, {20.5f, 60.5f}, {10.5f, 60.5f}};
    DrawScreenTriangle(a, 0.5f, kRed);
    DrawScreenTriangle(b, 0.5f, kRed);
    const std::vector<uint32_t> p = ReadSurface(m_back.Get());
    auto at = [&](int x, int y) { return p[static_cast<size_t>(y) * kWidth + x] & 0xFFFFFF; };
    EXPECT_TRUE(ColorNear(at(10, 30), kGrey));
    EXPECT_TRUE(ColorNear(at(11, 30), kRed));
    EXPECT_TRUE(ColorNear(at(20, 30), kRed));
    EXPECT_TRUE(ColorNear(at(21, 30), kGrey));
    EXPECT_TRUE(ColorNear(at(15, 10), kGrey));
    EXPECT_TRUE(ColorNear(at(15, 11), kRed));
    EXPECT_TRUE(ColorNear(at(15, 60), kRed));
    EXPECT_TRUE(ColorNear(at(15, 61), kGrey));
}

// The same centres through the viewport: with identity transforms an x of 2 sx / w - 1 lands on
// screen x sx, so edges at 10.25 and 20.25 cover pixels 11 to 20 exactly (rows alike).
TEST_F(DrawTest, TransformedVerticesFollowDirect3DPixelCentres)
{
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    auto x = [](float sx) { return 2.0f * sx / kWidth - 1.0f; };
    auto y = [](float sy) { return 1.0f - 2.0f * sy / kHeight; };
    // Edges at .25 keep clear of the pixel centres under either convention: centres at half
    // coordinates would fill pixels 10 to 19 instead of 11 to 20.
    const float a[3][3] = {{x(10.25f), y(10.25f), 0.5f}, {x(20.25f), y(10.25f), 0.5f}, {x(10.25f), y(20.25f), 0.5f}};
    const float b[3][3] = {{x(20.25f), y(10.25f), 0.5f}, {x(20.25f), y(20.25f), 0.5f}, {x(10.25f), y(20.25f), 0.5f}};
    DrawTriangle(a, kRed);
    DrawTriangle(b, kRed);
    const std::vector<uint32_t> p = ReadSurface(m_back.Get());
    auto at = [&](int px, int py) { return p[static_cast<size_t>(py) * kWidth + px] & 0xFFFFFF; };
    // Row 15 and column 15 both cross the shared diagonal, so a gap there would show as well as a
    // wrong border. Three pixels are probed beyond each side.
    for (int i = 8; i < 24; ++i) {
        const bool inside = i >= 11 && i <= 20;
        EXPECT_TRUE(ColorNear(at(i, 15), inside ? kRed : kGrey)) << "column " << i;
        EXPECT_TRUE(ColorNear(at(15, i), inside ? kRed : kGrey)) << "row " << i;
    }
}

// With identity transforms a point (x, y) lands at ((1 + x) w / 2, (1 - y) h / 2): y up.
TEST_F(DrawTest, TransformedTriangleLandsWhereTheViewportPutsIt)
{
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    const float xyz[3][3] = {{-1.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 0.5f}, {-1.0f, 0.0f, 0.5f}};
    DrawTriangle(xyz, kGreen);
    EXPECT_TRUE(ColorNear(Pixel(5, 5), kGreen));           // top left quarter
    EXPECT_TRUE(ColorNear(Pixel(kWidth - 5, 5), kGrey));   // right half
    EXPECT_TRUE(ColorNear(Pixel(5, kHeight - 5), kGrey));  // bottom half
}

TEST_F(DrawTest, CounterClockwiseTrianglesAreCulledByDefault)
{
    // Screen y grows downwards: going right and then down-left is clockwise, going down first and
    // then up-right is counter-clockwise.
    const float clockwise[3][2] = {{50, 50}, {150, 50}, {50, 150}};
    const float counterClockwise[3][2] = {{200, 50}, {200, 150}, {300, 50}};
    DrawScreenTriangle(clockwise, 0.5f, kRed);
    DrawScreenTriangle(counterClockwise, 0.5f, kBlue);
    EXPECT_TRUE(ColorNear(Pixel(70, 70), kRed));
    EXPECT_TRUE(ColorNear(Pixel(220, 70), kGrey));

    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CW), D3D_OK);
    // A fresh spot, as (70, 70) is already red; the blue triangle can reuse its place because it
    // has left nothing there.
    const float clockwise2[3][2] = {{50, 160}, {150, 160}, {50, 230}};
    DrawScreenTriangle(clockwise2, 0.5f, kRed);
    DrawScreenTriangle(counterClockwise, 0.5f, kBlue);
    EXPECT_TRUE(ColorNear(Pixel(70, 180), kGrey));
    EXPECT_TRUE(ColorNear(Pixel(220, 70), kBlue));
}

// The viewport turns y over but not the picture: winding is judged as it looks on screen.
TEST_F(DrawTest, WindingIsJudgedAsItLooksOnScreen)
{
    const float counterClockwise[3][3] = {{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.0f, 0.5f, 0.5f}};
    DrawTriangle(counterClockwise, kBlue);
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 2), kGrey));
    // The same corners with the last two exchanged, which reverses the winding.
    const float clockwise[3][3] = {{-0.5f, -0.5f, 0.5f}, {0.0f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
    DrawTriangle(clockwise, kRed);
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 2), kRed));
}

TEST_F(DrawTest, DepthTestKeepsTheNearerSurface)
{
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE), D3D_OK);
    const float quad[3][2] = {{20, 20}, {120, 20}, {20, 120}};
    // The stored depth at (40, 40) goes from 1.0 to 0.5 here; 0.7 is rejected, and an equal 0.5
    // replaces the colour. Under "less" 0.5 is rejected and 0.3 is stored, and 0.6 then passes as
    // greater than 0.3. Each step relies on the one before.
    DrawScreenTriangle(quad, 0.5f, kRed);
    DrawScreenTriangle(quad, 0.7f, kGreen);
    EXPECT_TRUE(ColorNear(Pixel(40, 40), kRed));
    // The default function is less-or-equal: an equal depth draws over; with "less" it does not.
    DrawScreenTriangle(quad, 0.5f, kGreen);
    EXPECT_TRUE(ColorNear(Pixel(40, 40), kGreen));
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESS), D3D_OK);
    DrawScreenTriangle(quad, 0.5f, kBlue);
    EXPECT_TRUE(ColorNear(Pixel(40, 40), kGreen));
    DrawScreenTriangle(quad, 0.3f, kBlue);
    EXPECT_TRUE(ColorNear(Pixel(40, 40), kBlue));
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_GREATER), D3D_OK);
    DrawScreenTriangle(quad, 0.6f, kGreen);
    EXPECT_TRUE(ColorNear(Pixel(40, 40), kGreen));
}

// Direct3D's projection maps the near plane to depth 0: what lies between the eye and the
// near plane is clipped, and depths between near and far order as [0, 1].
TEST_F(DrawTest, ProjectionDepthRangeIsZeroToOne)
{
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    D3DMATRIX projection = Perspective(90.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 100.0f);
    ASSERT_EQ(m_device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection), D3D_OK);
    // Depth comes out as (0.6061 - 1.0101) / 0.6 = -0.67: outside [0, 1] and clipped, though it
    // would pass in OpenGL's range of -1 to 1.
    const float beforeNear[3][3] = {{-0.4f, -0.4f, -0.6f}, {0.4f, -0.4f, -0.6f}, {0.0f, 0.4f, -0.6f}};
    DrawTriangle(beforeNear, kRed);
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 2), kGrey));

    const float far[3][3] = {{-40, -40, -50}, {40, -40, -50}, {0, 40, -50}};
    const float nearer[3][3] = {{-2, -2, -2}, {2, -2, -2}, {0, 2, -2}};
    // Depths are about 0.505 at z = -2 and 0.990 at z = -50. The nearer one is drawn first, so
    // draw order alone would leave green.
    DrawTriangle(nearer, kBlue);
    DrawTriangle(far, kGreen);
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 2), kBlue));
    // Just behind the near plane is still drawn (depth near 0, not clipped).
    const float justBehindNear[3][3] = {{-0.4f, -0.4f, -1.01f}, {0.4f, -0.4f, -1.01f}, {0.0f, 0.4f, -1.01f}};
    DrawTriangle(justBehindNear, kRed);
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 2), kRed));
}

TEST_F(DrawTest, IndexedDrawUsesTheIndices)
{
    D3DTLVERTEX v[4] = {{30, 30, 0.5f, 1, kRed, 0, 0, 0},
                        {90, 30, 0.5f, 1, kRed, 0, 0, 0},
                        {30, 90, 0.5f, 1, kRed, 0, 0, 0},
                        {90, 90, 0.5f, 1, kRed, 0, 0, 0}};
    WORD indices[6] = {0, 1, 2, 1, 3, 2};
    ASSERT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 4, indices, 6, 0), D3D_OK);
    // On the edge the two triangles share, since 35 + 85 = 90 + 30: no gap may open between them.
    // (85, 85) belongs to the second one alone.
    EXPECT_TRUE(ColorNear(Pixel(35, 85), kRed));
    EXPECT_TRUE(ColorNear(Pixel(85, 85), kRed));
    // Four vertices allow indices 0 to 3; 4 is one past the end, and the draw is refused.
    WORD outside[3] = {0, 1, 4};
    EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 4, outside, 3, 0),
              DDERR_INVALIDPARAMS);
}

TEST_F(DrawTest, VertexBufferDrawsAndItsIndexedForm)
{
    D3DVERTEXBUFFERDESC desc{sizeof desc, D3DVBCAPS_SYSTEMMEMORY, D3DFVF_TLVERTEX, 6};
    ComPtr<IDirect3DVertexBuffer7> vb;
    ASSERT_EQ(m_d3d->CreateVertexBuffer(&desc, vb.Put(), 0), D3D_OK);
    D3DTLVERTEX* v = nullptr;
    DWORD size = 0;
    ASSERT_EQ(vb->Lock(DDLOCK_WAIT, reinterpret_cast<void**>(&v), &size), D3D_OK);
    EXPECT_EQ(size, 6 * sizeof(D3DTLVERTEX));
    const D3DTLVERTEX corners[6] = {{10, 10, 0.5f, 1, kGreen, 0, 0, 0},  {60, 10, 0.5f, 1, kGreen, 0, 0, 0},
                                    {10, 60, 0.5f, 1, kGreen, 0, 0, 0},  {100, 100, 0.5f, 1, kBlue, 0, 0, 0},
                                    {150, 100, 0.5f, 1, kBlue, 0, 0, 0}, {100, 150, 0.5f, 1, kBlue, 0, 0, 0}};
    std::memcpy(v, corners, sizeof corners);
    // The same call succeeds after Unlock, so the lock is the reason for the refusal.
    EXPECT_EQ(m_device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, vb.Get(), 0, 3, 0), D3DERR_VERTEXBUFFERLOCKED);
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, vb.Get(), 0, 3, 0), D3D_OK);
    WORD indices[3] = {0, 1, 2};  // counted from the start vertex 3
    // Index 0 means vertex 3 here, the first blue corner; without the offset the green triangle
    // would be drawn again and (110, 110) would stay grey.
    ASSERT_EQ(m_device->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, vb.Get(), 3, 3, indices, 3, 0), D3D_OK);
    // 4 + 3 = 7 would run past the 6 vertices in the buffer.
    EXPECT_EQ(m_device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, vb.Get(), 4, 3, 0), DDERR_INVALIDPARAMS);
    EXPECT_TRUE(ColorNear(Pixel(20, 20), kGreen));
    EXPECT_TRUE(ColorNear(Pixel(110, 110), kBlue));
}

// A long list is drawn whole: its first, middle and last triangles all land.
TEST_F(DrawTest, LongListDrawsEveryTriangle)
{
    // 1000 triangles, each shrunk to one point off the screen, so those not placed below draw
    // nothing.
    std::vector<D3DTLVERTEX> v(3000, D3DTLVERTEX{-10, -10, 0.5f, 1, kRed, 0, 0, 0});
    auto place = [&](size_t triangle, float x, uint32_t color) {
        const float corners[3][2] = {{x, 10}, {x + 20, 10}, {x, 30}};
        for (size_t i = 0; i < 3; ++i)
            v[triangle * 3 + i] = {corners[i][0], corners[i][1], 0.5f, 1, color, 0, 0, 0};
    };
    place(0, 10, kRed);
    // Triangle 520 takes vertices 1560 to 1562, and 999 the last three, 2997 to 2999.
    place(520, 60, kGreen);
    place(999, 110, kBlue);
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v.data(), 3000, 0), D3D_OK);
    EXPECT_TRUE(ColorNear(Pixel(14, 14), kRed));
    EXPECT_TRUE(ColorNear(Pixel(64, 14), kGreen));
    EXPECT_TRUE(ColorNear(Pixel(114, 14), kBlue));
}

TEST_F(DrawTest, StridedDrawReadsEachStream)
{
    const float positions[3][3] = {{-1, 1, 0.5f}, {0, 1, 0.5f}, {-1, 0, 0.5f}};
    const DWORD colors[3] = {kBlue, kBlue, kBlue};
    D3DDRAWPRIMITIVESTRIDEDDATA data{};
    // Strides are in bytes: three floats make 12, one DWORD 4. The casts are needed because the
    // stream pointers are not const.
    data.position = {const_cast<float*>(&positions[0][0]), 12};
    data.diffuse = {const_cast<DWORD*>(colors), 4};
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitiveStrided(D3DPT_TRIANGLELIST, D3DFVF_XYZ | D3DFVF_DIFFUSE, &data, 3, 0), D3D_OK);
    EXPECT_TRUE(ColorNear(Pixel(5, 5), kBlue));
}

TEST_F(DrawTest, ProcessVerticesGivesScreenPositions)
{
    D3DVERTEXBUFFERDESC in{sizeof in, D3DVBCAPS_SYSTEMMEMORY, D3DFVF_VERTEX, 4};
    D3DVERTEXBUFFERDESC out{sizeof out, D3DVBCAPS_SYSTEMMEMORY, D3DFVF_TLVERTEX, 4};
    ComPtr<IDirect3DVertexBuffer7> source;
    ComPtr<IDirect3DVertexBuffer7> screen;
    ASSERT_EQ(m_d3d->CreateVertexBuffer(&in, source.Put(), 0), D3D_OK);
    ASSERT_EQ(m_d3d->CreateVertexBuffer(&out, screen.Put(), 0), D3D_OK);
    D3DVERTEX* v = nullptr;
    ASSERT_EQ(source->Lock(DDLOCK_WAIT | DDLOCK_DISCARDCONTENTS, reinterpret_cast<void**>(&v), nullptr), D3D_OK);
    v[0].x = 0.5f;
    v[0].y = 0.5f;
    v[0].z = 0.25f;
    ASSERT_EQ(source->Unlock(), D3D_OK);
    ASSERT_EQ(screen->ProcessVertices(D3DVOP_TRANSFORM, 0, 1, source.Get(), 0, m_device.Get(), D3DPV_DONOTCOPYDATA),
              D3D_OK);
    D3DTLVERTEX* t = nullptr;
    ASSERT_EQ(screen->Lock(DDLOCK_WAIT | DDLOCK_READONLY, reinterpret_cast<void**>(&t), nullptr), D3D_OK);
    // (1 + 0.5) * 320 / 2 = 240 and (1 - 0.5) * 240 / 2 = 60. The identity transforms leave depth
    // at 0.25 and w at 1, so rhw is 1.
    EXPECT_FLOAT_EQ(t[0].sx, 240.0f);
    EXPECT_FLOAT_EQ(t[0].sy, 60.0f);
    EXPECT_FLOAT_EQ(t[0].sz, 0.25f);
    EXPECT_FLOAT_EQ(t[0].rhw, 1.0f);
    ASSERT_EQ(screen->Unlock(), D3D_OK);
    // 3 + 2 = 5 exceeds the destination's 4 vertices, while the source range, vertices 0 and 1,
    // fits.
    EXPECT_EQ(screen->ProcessVertices(D3DVOP_TRANSFORM, 3, 2, source.Get(), 0, m_device.Get(), 0), DDERR_INVALIDPARAMS);
}

TEST_F(DrawTest, DirectionalLightLightsFacingSurfaces)
{
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_LIGHTING, TRUE), D3D_OK);
    ASSERT_EQ(m_device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    D3DMATERIAL7 material{};
    // The material's ambient and emissive colours stay zero, so what shows comes from the diffuse
    // light.
    material.dcvDiffuse = {{1.0f}, {1.0f}, {1.0f}, {1.0f}};
    ASSERT_EQ(m_device->SetMaterial(&material), D3D_OK);
    D3DLIGHT7 light{};
    light.dltType = D3DLIGHT_DIRECTIONAL;
    light.dcvDiffuse = {{1.0f}, {0.0f}, {0.0f}, {1.0f}};
    light.dvDirection = {{0.0f}, {0.0f}, {-1.0f}};  // travelling towards -z, onto faces whose normal is +z
    ASSERT_EQ(m_device->SetLight(0, &light), D3D_OK);
    ASSERT_EQ(m_device->LightEnable(0, TRUE), D3D_OK);
    // The normal points against the light's travel: the cosine is 1 and the result full red.
    D3DVERTEX facing[3] = {{-1, 1, 0.5f, 0, 0, 1, 0, 0}, {0, 1, 0.5f, 0, 0, 1, 0, 0}, {-1, 0, 0.5f, 0, 0, 1, 0, 0}};
    // A cosine of -1 counts as 0, leaving black. Black differs from the grey background, so it
    // also proves that the triangle was drawn.
    D3DVERTEX away[3] = {{0, 0, 0.5f, 0, 0, -1, 0, 0}, {1, 0, 0.5f, 0, 0, -1, 0, 0}, {0, -1, 0.5f, 0, 0, -1, 0, 0}};
    ASSERT_EQ(m_device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, facing, 3, 0), D3D_OK);
    ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, away, 3, 0), D3D_OK);
    EXPECT_TRUE(ColorNear(Pixel(20, 20), 0xFF0000, 4));
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2 + 20, kHeight / 2 + 20), 0x000000, 4));
}

TEST_F(DrawTest, BadArgumentsAreRefused)
{
    D3DTLVERTEX v[3] = {};
    EXPECT_EQ(m_device->DrawPrimitive(static_cast<D3DPRIMITIVETYPE>(9), D3DFVF_TLVERTEX, v, 3, 0),
              D3DERR_INVALIDPRIMITIVETYPE);
    EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_NORMAL, v, 3, 0), D3DERR_INVALIDVERTEXFORMAT);
    EXPECT_EQ(m_device->SetLight(D3D7_MAX_LIGHTS, nullptr), DDERR_INVALIDPARAMS);
    D3DVIEWPORT7 tooBig{0, 0, kWidth + 1, kHeight, 0.0f, 1.0f};
    EXPECT_EQ(m_device->SetViewport(&tooBig), DDERR_INVALIDPARAMS);
    // The scene from SetUp is still open, so beginning again fails; the first EndScene closes it
    // and the second finds none. The three calls depend on this order.
    EXPECT_EQ(m_device->BeginScene(), D3DERR_SCENE_IN_SCENE);
    EXPECT_EQ(m_device->EndScene(), D3D_OK);
    EXPECT_EQ(m_device->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
}

}  // namespace

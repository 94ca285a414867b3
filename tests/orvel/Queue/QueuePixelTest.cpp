// One pass of the render queue drawn by the Direct3D driver's renderer object and read back from
// its back buffer: an opaque quad and two half-transparent quads, queued out of drawing order.
#include <cstdint>

#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/support/DriverTestSupport.h"

namespace {

// Position and colour (red, green, blue, alpha bytes): the raw layout of ORVFVF_DIFFUSE.
struct ColourVertex {
    float x, y, z;
    uint8_t rgba[4];
};
static_assert(sizeof(ColourVertex) == 16);

// A strip of four vertices covering x in [left, right), y in [-0.5, 0.5].
struct Quad {
    ColourVertex v[4];
    Quad(float a_fLeft, float a_fRight, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
        : v{{a_fLeft, -0.5f, 0, {r, g, b, a}},
            {a_fRight, -0.5f, 0, {r, g, b, a}},
            {a_fLeft, 0.5f, 0, {r, g, b, a}},
            {a_fRight, 0.5f, 0, {r, g, b, a}}}
    {}
};

ORVMatrix Depth(float a_fZ)
{
    ORVMatrix matrix;
    matrix.SetTranslate(0, 0, a_fZ);
    return matrix;
}

}  // namespace

TEST_F(D3DOrvelTest, QueueDrawsOpaqueFirstThenBlendedFromFarToNear)
{
    ASSERT_NE(MakeOrvel(0), nullptr);  // no depth buffer: the drawing order alone decides
    m_pOrvel->orvViewport(0, 0, kClientWidth, kClientHeight);
    m_pOrvel->orvClearColor(0, 0, 0, 1);
    m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT);

    // x and y as they are, eye z from -1 to -100 inside the depth range.
    const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.0f / 99, 0, 0, 0, -1.0f / 99, 1};
    m_pOrvel->orvMatrixMode(GL_PROJECTION);
    m_pOrvel->orvLoadMatrixf(projection);
    m_pOrvel->orvMatrixMode(GL_MODELVIEW);
    m_pOrvel->orvLoadIdentity();

    // Queued near blue first, then the opaque red, then far green; the queue draws red, green, blue.
    Quad red(-0.8f, 0.2f, 255, 0, 0, 255), green(-0.4f, 0.6f, 0, 255, 0, 128), blue(0.0f, 0.8f, 0, 0, 255, 128);
    ORVClearRender();
    ORVRegRender(ORVFVF_DIFFUSE, GL_TRIANGLE_STRIP, blue.v, 0, 4, -1, -1, 0, 2, 100, 0, 0, Depth(-2), 0);
    ORVRegRender(ORVFVF_DIFFUSE, GL_TRIANGLE_STRIP, red.v, 0, 4, -1, -1, 0, 0, 100, 0, 0, Depth(-5), 0);
    ORVRegRender(ORVFVF_DIFFUSE, GL_TRIANGLE_STRIP, green.v, 0, 4, -1, -1, 0, 2, 100, 0, 0, Depth(-20), 0);
    ORVRender(m_pOrvel.get());

    BackBufferImage image;
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    ASSERT_EQ(image.nWidth, kClientWidth);
    // Alpha 128 keeps 127/255 of what is below; blue over green over red in the middle, where the
    // other orders would give 0xFF3F803F (green last) or 0xFFFF0000 (red last).
    struct Probe {
        const char* szWhere;
        int nX;
        uint32_t dwColor;
    };
    const Probe probes[] = {
        {"red alone", 64, 0xFFFF0000},        {"green over red", 128, 0xFF7F8000}, {"all three", 176, 0xFF3F4080},
        {"blue over green", 224, 0xFF004080}, {"blue alone", 272, 0xFF000080},     {"nothing", 304, 0xFF000000},
    };
    for (const Probe& probe : probes)
        EXPECT_TRUE(ColorNear(image.At(probe.nX, 120), probe.dwColor)) << probe.szWhere;
    EXPECT_EQ(image.CountOther(0xFF000000, RECT{0, 0, kClientWidth, 50}), 0);  // above the quads
}

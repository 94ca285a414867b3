// The driver's vertex and index buffers: layouts, the two tables of 1024, locks that keep what was
// written, strided and indexed draws checked on pixels, and handles and ranges that are refused.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "DrawFixture.h"
#include "OrvD3DDrv/D3DDrvBuffers.h"
#include "orvel/Renderer/ORVELEnums.h"

namespace {

using D3DOrvelBufferTest = D3DOrvelDrawTest;

bool EndsWith(const std::string& a_strText, const std::string& a_strEnd)
{
    return a_strText.size() >= a_strEnd.size() &&
           a_strText.compare(a_strText.size() - a_strEnd.size(), a_strEnd.size(), a_strEnd) == 0;
}

ptrdiff_t StrideOf(ORVEL* o, ORVuint a_nBuffer)
{
    const auto* p0 = static_cast<const uint8_t*>(o->orvLockVertexBuffer(a_nBuffer, 0, 1));
    const auto* p1 = static_cast<const uint8_t*>(o->orvLockVertexBuffer(a_nBuffer, 1, 1));
    return p0 != nullptr && p1 != nullptr ? p1 - p0 : -1;
}

struct ColorVertex {
    float x, y, z;
    uint32_t dwColor;  // A8R8G8B8, as the device reads it
};

// Six vertices of a quad over the pixel rectangle, counter-clockwise on screen.
void WriteQuad(void* a_pVertices, RECT a_Rect, uint32_t a_dwColor)
{
    const float x0 = ClipX(static_cast<float>(a_Rect.left)), x1 = ClipX(static_cast<float>(a_Rect.right));
    const float y0 = ClipY(static_cast<float>(a_Rect.top)), y1 = ClipY(static_cast<float>(a_Rect.bottom));
    const ColorVertex quad[6] = {{x0, y1, 0.5f, a_dwColor}, {x1, y1, 0.5f, a_dwColor}, {x1, y0, 0.5f, a_dwColor},
                                 {x0, y1, 0.5f, a_dwColor}, {x1, y0, 0.5f, a_dwColor}, {x0, y0, 0.5f, a_dwColor}};
    std::memcpy(a_pVertices, quad, sizeof quad);
}

// Strides from the format: position, normal, colour and texture sets take room, nothing else.
TEST_F(D3DOrvelBufferTest, StridesFollowTheFormat)
{
    struct Case {
        ORVuint nFormat;
        ptrdiff_t nStride;
    };
    const Case cases[] = {
        {0x042, 16},    // position, colour
        {0x012, 24},    // position, normal
        {0x142, 24},    // position, colour, one set
        {0x052, 28},    // position, normal, colour
        {0x202, 28},    // position, two sets
        {0x112, 32},    // position, normal, one set
        {0x242, 32},    // position, colour, two sets
        {0x30102, 16},  // one set of size code 3: one float
        {0x10202, 32},  // a set of three floats, a set of two
        {0x20102, 28},  // one set of four floats
        {0x402, 44},    // four sets
        {0x144, 28},    // transformed position, colour, one set
        {0x1C4, 28},    // the specular colour takes no room
        {0x154, 28},    // nor does a normal beside a transformed position
    };
    for (const Case& c : cases) {
        const ORVuint nBuffer = o->orvGenVertexBuffer(2, c.nFormat);
        ASSERT_NE(nBuffer, 0u) << std::hex << c.nFormat;
        EXPECT_EQ(StrideOf(o, nBuffer), c.nStride) << std::hex << c.nFormat;
        o->orvDelVertexBuffer(nBuffer);
    }

    D3DVertexLayout layout;
    ASSERT_TRUE(LayoutOfVertexFormat(0x112, &layout));
    EXPECT_EQ(layout.nNormalOffset, 12);
    EXPECT_EQ(layout.nDiffuseOffset, 0);
    EXPECT_EQ(layout.nTexOffset[0], 24);
    EXPECT_EQ(layout.bTransformed, 0);
    ASSERT_TRUE(LayoutOfVertexFormat(0x142, &layout));
    EXPECT_EQ(layout.nNormalOffset, 0);
    EXPECT_EQ(layout.nDiffuseOffset, 12);
    EXPECT_EQ(layout.nTexOffset[0], 16);
    ASSERT_TRUE(LayoutOfVertexFormat(0xC0242, &layout));  // set 1 of size code 3
    EXPECT_EQ(layout.nTexOffset[1], 24);
    EXPECT_EQ(layout.nTexSize[0], 2);
    EXPECT_EQ(layout.nTexSize[1], 1);
    EXPECT_EQ(layout.nStride, 28);

    // More sets than the driver keeps: refused.
    EXPECT_EQ(o->orvGenVertexBuffer(2, 0x502), 0u);
    EXPECT_TRUE(EndsWith(LastOrvelError(), " - Illegal vertex format")) << LastOrvelError();
}

TEST_F(D3DOrvelBufferTest, TablesHold1024BuffersEach)
{
    std::vector<ORVuint> vertexBuffers, indexBuffers;
    for (int i = 0; i < 1024; ++i) {
        vertexBuffers.push_back(o->orvGenVertexBuffer(3, 0x42));
        indexBuffers.push_back(o->orvGenIndexBuffer(3, GL_UNSIGNED_SHORT));
    }
    EXPECT_EQ(vertexBuffers.front(), 1u);
    EXPECT_EQ(vertexBuffers.back(), 1024u);
    EXPECT_EQ(indexBuffers.back(), 1024u);
    EXPECT_STREQ(LastOrvelError(), "");
    EXPECT_EQ(o->orvGenVertexBuffer(3, 0x42), 0u);
    EXPECT_TRUE(EndsWith(LastOrvelError(), " - Out of Vertex Buffer Count")) << LastOrvelError();
    EXPECT_EQ(o->orvGenIndexBuffer(3, GL_UNSIGNED_SHORT), 0u);
    EXPECT_TRUE(EndsWith(LastOrvelError(), " - Out of Index Buffer Count")) << LastOrvelError();

    o->orvDelVertexBuffer(500);
    o->orvDelIndexBuffer(700);
    EXPECT_EQ(o->orvGenVertexBuffer(3, 0x42), 500u);
    EXPECT_EQ(o->orvGenIndexBuffer(3, GL_UNSIGNED_SHORT), 700u);
    for (const ORVuint nBuffer : vertexBuffers)
        o->orvDelVertexBuffer(nBuffer);
    for (const ORVuint nBuffer : indexBuffers)
        o->orvDelIndexBuffer(nBuffer);
}

// Only 16-bit indices: another type is refused and takes no slot.
TEST_F(D3DOrvelBufferTest, IndexTypeOtherThanUnsignedShortIsRefused)
{
    for (const ORVenum nType : {GL_UNSIGNED_INT, GL_UNSIGNED_BYTE, GL_SHORT}) {
        EXPECT_EQ(o->orvGenIndexBuffer(6, nType), 0u);
        EXPECT_TRUE(EndsWith(LastOrvelError(), " - Illegal index type")) << LastOrvelError();
    }
    EXPECT_EQ(o->orvGenIndexBuffer(6, GL_UNSIGNED_SHORT), 1u);
}

// Locks hand out the buffer's own memory: what one lock wrote, any later lock reads, also after a
// draw; a lock from a first element points at that element.
TEST_F(D3DOrvelBufferTest, LocksKeepTheContents)
{
    const ORVuint nVertices = o->orvGenVertexBuffer(6, 0x42);
    auto* pAll = static_cast<ColorVertex*>(o->orvLockVertexBuffer(nVertices, 0, 6));
    ASSERT_NE(pAll, nullptr);
    WriteQuad(pAll, {10, 10, 50, 50}, 0xFFFF0000);
    o->orvUnlockVertexBuffer(nVertices);
    o->orvDrawVertexBuffer(nVertices, 0, 0, 6);

    auto* pPart = static_cast<ColorVertex*>(o->orvLockVertexBuffer(nVertices, 2, 3));
    ASSERT_NE(pPart, nullptr);
    EXPECT_EQ(pPart[0].x, ClipX(50));
    EXPECT_EQ(pPart[0].dwColor, 0xFFFF0000u);
    pPart[0].dwColor = 0xFF00FF00;
    o->orvUnlockVertexBuffer(nVertices);
    const auto* pAgain = static_cast<const ColorVertex*>(o->orvLockVertexBuffer(nVertices, 0, 6));
    EXPECT_EQ(pAgain[2].dwColor, 0xFF00FF00u);
    EXPECT_EQ(pAgain[5].y, ClipY(10));
    o->orvUnlockVertexBuffer(nVertices);

    const ORVuint nIndices = o->orvGenIndexBuffer(6, GL_UNSIGNED_SHORT);
    auto* pIndices = static_cast<uint16_t*>(o->orvLockIndexBuffer(nIndices, 0, 6));
    ASSERT_NE(pIndices, nullptr);
    for (uint16_t i = 0; i < 6; ++i)
        pIndices[i] = static_cast<uint16_t>(5 - i);
    o->orvUnlockIndexBuffer(nIndices);
    o->orvDrawIndexedVertexBuffer(nVertices, GL_TRIANGLES, nIndices, 0, 6);
    const auto* pFrom4 = static_cast<const uint16_t*>(o->orvLockIndexBuffer(nIndices, 4, 2));
    ASSERT_NE(pFrom4, nullptr);
    EXPECT_EQ(pFrom4[0], 1);
    EXPECT_EQ(pFrom4[1], 0);
}

// A textured cube drawn from 24 vertices and 36 indices in two ranges, turned so that three faces
// face the viewer: each visible face shows its own texel, the hidden ones are covered.
TEST_F(D3DOrvelBufferTest, IndexedTexturedCubeShowsItsNearFaces)
{
    // Face i is texel i of an 8 x 1 texture.
    const uint32_t colours[8] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF, 0, 0};
    MakeTexture(GL_RGBA8, GL_BGRA, 8, 1, colours);
    o->orvEnable(GL_TEXTURE_2D);
    o->orvEnable(GL_DEPTH_TEST);
    o->orvDisable(GL_CULL_FACE);

    // Outward normals and two edges of each face.
    const float faces[6][3][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    constexpr float s = 0.25f;
    const ORVuint nVertices = o->orvGenVertexBuffer(24, 0x102);  // position, one set
    const ORVuint nIndices = o->orvGenIndexBuffer(36, GL_UNSIGNED_SHORT);
    auto* pVertex = static_cast<float*>(o->orvLockVertexBuffer(nVertices, 0, 24));
    auto* pIndex = static_cast<uint16_t*>(o->orvLockIndexBuffer(nIndices, 0, 36));
    ASSERT_NE(pVertex, nullptr);
    ASSERT_NE(pIndex, nullptr);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int f = 0; f < 6; ++f) {
        for (const auto& c : corners) {
            for (int k = 0; k < 3; ++k)
                *pVertex++ = s * (faces[f][0][k] + c[0] * faces[f][1][k] + c[1] * faces[f][2][k]);
            *pVertex++ = (static_cast<float>(f) + 0.5f) / 8.0f;
            *pVertex++ = 0.5f;
        }
        const uint16_t nBase = static_cast<uint16_t>(4 * f);
        for (const int i : {0, 1, 2, 0, 2, 3})
            *pIndex++ = static_cast<uint16_t>(nBase + i);
    }
    o->orvUnlockVertexBuffer(nVertices);
    o->orvUnlockIndexBuffer(nIndices);

    // Model-view: turned 40 degrees about y, then 30 about x, then moved to depth 0.5.
    const float a = 40.0f * 3.14159265f / 180.0f, b = 30.0f * 3.14159265f / 180.0f;
    const float ry[3][3] = {{std::cos(a), 0, std::sin(a)}, {0, 1, 0}, {-std::sin(a), 0, std::cos(a)}};
    const float rx[3][3] = {{1, 0, 0}, {0, std::cos(b), -std::sin(b)}, {0, std::sin(b), std::cos(b)}};
    float r[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += rx[i][k] * ry[k][j];
    float m[16] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[j * 4 + i] = r[i][j];  // column-major, as OpenGL's
    m[14] = 0.5f;
    m[15] = 1.0f;
    o->orvLoadMatrixf(m);

    Clear({64, 128, 192});
    o->orvDrawIndexedVertexBuffer(nVertices, GL_TRIANGLES, nIndices, 0, 18);
    o->orvDrawIndexedVertexBuffer(nVertices, GL_TRIANGLES, nIndices, 18, 18);
    const BackBufferImage image = Read();
    int nVisible = 0;
    for (int f = 0; f < 6; ++f) {
        float c[3] = {};  // the face's centre, turned
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                c[i] += r[i][k] * s * faces[f][0][k];
        const int x = static_cast<int>(std::lround((c[0] + 1.0f) * w / 2));
        const int y = static_cast<int>(std::lround((1.0f - c[1]) * h / 2));
        const bool bFacesViewer = c[2] < 0;  // nearer is smaller depth
        nVisible += bFacesViewer ? 1 : 0;
        if (bFacesViewer)
            EXPECT_TRUE(ColorNear(image.At(x, y), colours[f])) << "face " << f;
        else
            EXPECT_FALSE(ColorNear(image.At(x, y), colours[f], 40)) << "face " << f;
    }
    EXPECT_EQ(nVisible, 3);
    EXPECT_TRUE(ColorNear(image.At(5, 5), Pack({64, 128, 192})));
}

// A draw of a deleted buffer's handle made again draws the new buffer: the streams of the old one
// are forgotten with it.
TEST_F(D3DOrvelBufferTest, StridedDrawsFollowTheBufferOfTheHandle)
{
    const ORVuint nFirst = o->orvGenVertexBuffer(6, 0x42);
    WriteQuad(o->orvLockVertexBuffer(nFirst, 0, 6), {20, 20, 60, 60}, 0xFFFF0000);
    o->orvDrawVertexBuffer(nFirst, 0, 0, 6);
    o->orvDelVertexBuffer(nFirst);
    const ORVuint nSecond = o->orvGenVertexBuffer(6, 0x42);
    ASSERT_EQ(nSecond, nFirst);
    WriteQuad(o->orvLockVertexBuffer(nSecond, 0, 6), {100, 20, 140, 60}, 0xFF00FF00);
    o->orvDrawVertexBuffer(nSecond, 0, 0, 6);
    // Three vertices: one triangle, the lower right half.
    const ORVuint nThird = o->orvGenVertexBuffer(6, 0x42);
    WriteQuad(o->orvLockVertexBuffer(nThird, 0, 6), {180, 20, 220, 60}, 0xFF0000FF);
    o->orvDrawVertexBuffer(nThird, 0, 0, 3);
    const BackBufferImage image = Read();
    EXPECT_TRUE(ColorNear(image.At(40, 40), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(image.At(120, 40), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(image.At(210, 50), 0xFF0000FF));
    EXPECT_TRUE(ColorNear(image.At(190, 30), Pack({64, 128, 192})));
}

// Two texture sets reach two stages with single-pass multitexturing; without it only set 0 is
// given, and stage 1 reads no coordinates of its own.
TEST_F(D3DOrvelBufferTest, SecondTextureSetNeedsSinglePassMultitexturing)
{
    const uint32_t white[1] = {0xFFFFFFFF};
    const uint32_t redGreen[2] = {0xFFFF0000, 0xFF00FF00};
    MakeTexture(GL_RGBA8, GL_BGRA, 1, 1, white);
    o->orvEnable(GL_TEXTURE_2D);
    ORVuint nLight = 0;
    o->orvGenTextures(1, &nLight);
    o->orvSelectTextureUnit(1);
    o->orvBindTexture(GL_TEXTURE_2D, nLight);
    o->orvTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, redGreen);
    o->orvBindTexture(GL_TEXTURE_2D, nLight);
    o->orvEnable(GL_TEXTURE_2D);
    o->orvSelectTextureUnit(0);

    struct Vertex {
        float x, y, z;
        uint32_t dwColor;
        float u0, v0, u1, v1;
    };
    auto fill = [](void* a_pVertices, float a_fTop) {
        const float x0 = ClipX(20), x1 = ClipX(120), y0 = ClipY(a_fTop), y1 = ClipY(a_fTop + 40);
        const Vertex quad[6] = {
            {x0, y1, 0.5f, 0xFFFFFFFF, 0.5f, 0.5f, 0, 0.5f}, {x1, y1, 0.5f, 0xFFFFFFFF, 0.5f, 0.5f, 1, 0.5f},
            {x1, y0, 0.5f, 0xFFFFFFFF, 0.5f, 0.5f, 1, 0.5f}, {x0, y1, 0.5f, 0xFFFFFFFF, 0.5f, 0.5f, 0, 0.5f},
            {x1, y0, 0.5f, 0xFFFFFFFF, 0.5f, 0.5f, 1, 0.5f}, {x0, y0, 0.5f, 0xFFFFFFFF, 0.5f, 0.5f, 0, 0.5f}};
        std::memcpy(a_pVertices, quad, sizeof quad);
    };
    const ORVuint nTwoPass = o->orvGenVertexBuffer(6, 0x242);
    fill(o->orvLockVertexBuffer(nTwoPass, 0, 6), 20);
    o->orvDrawVertexBuffer(nTwoPass, 0, 0, 6);
    o->EnableInternalCaps(0, false);
    const ORVuint nOnePass = o->orvGenVertexBuffer(6, 0x242);
    fill(o->orvLockVertexBuffer(nOnePass, 0, 6), 100);
    o->orvDrawVertexBuffer(nOnePass, 0, 0, 6);
    const BackBufferImage image = Read();
    EXPECT_TRUE(ColorNear(image.At(40, 40), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(image.At(100, 40), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(image.At(40, 120), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(image.At(100, 120), 0xFFFF0000));
}

// Handles without a buffer, locks past the end, counts that do not fit and draws beyond a buffer
// or with an index past its vertices are refused: null, 0 or nothing drawn.
TEST_F(D3DOrvelBufferTest, DeadHandlesAndBadRangesAreRefused)
{
    const ORVuint nVertices = o->orvGenVertexBuffer(6, 0x42);
    const ORVuint nIndices = o->orvGenIndexBuffer(6, GL_UNSIGNED_SHORT);
    WriteQuad(o->orvLockVertexBuffer(nVertices, 0, 6), {20, 20, 60, 60}, 0xFFFF0000);
    auto* pIndices = static_cast<uint16_t*>(o->orvLockIndexBuffer(nIndices, 0, 6));
    for (uint16_t i = 0; i < 6; ++i)
        pIndices[i] = i;
    const ORVuint nDead = o->orvGenVertexBuffer(6, 0x42);
    o->orvDelVertexBuffer(nDead);
    o->orvDelVertexBuffer(nDead);

    // nDead holds no index buffer either.
    for (const ORVuint nHandle : {0u, nDead, 1025u, 0xFFFFFFFFu}) {
        EXPECT_EQ(o->orvLockVertexBuffer(nHandle, 0, 1), nullptr) << nHandle;
        EXPECT_EQ(o->orvLockIndexBuffer(nHandle, 0, 1), nullptr) << nHandle;
        o->orvDelIndexBuffer(nHandle);
    }
    EXPECT_EQ(o->orvLockVertexBuffer(nVertices, 6, 0), nullptr);
    EXPECT_EQ(o->orvLockVertexBuffer(nVertices, 4, 3), nullptr);
    EXPECT_EQ(o->orvLockVertexBuffer(nVertices, 0xFFFFFFFF, 1), nullptr);
    EXPECT_NE(o->orvLockVertexBuffer(nVertices, 4, 2), nullptr);
    EXPECT_EQ(o->orvLockIndexBuffer(nIndices, 5, 2), nullptr);
    EXPECT_NE(o->orvLockIndexBuffer(nIndices, 5, 1), nullptr);

    EXPECT_EQ(o->orvGenVertexBuffer(-1, 0x42), 0u);
    EXPECT_TRUE(EndsWith(LastOrvelError(), " - Illegal vertex count")) << LastOrvelError();
    EXPECT_EQ(o->orvGenVertexBuffer(0x7FFFFFFF / 16 + 1, 0x42), 0u);  // count x stride past 2^31
    EXPECT_EQ(o->orvGenIndexBuffer(-1, GL_UNSIGNED_SHORT), 0u);
    EXPECT_TRUE(EndsWith(LastOrvelError(), " - Illegal index count")) << LastOrvelError();
    EXPECT_EQ(o->orvGenIndexBuffer(0x40000000, GL_UNSIGNED_SHORT), 0u);
    const ORVuint nEmpty = o->orvGenVertexBuffer(0, 0x42);
    ASSERT_NE(nEmpty, 0u);
    EXPECT_EQ(o->orvLockVertexBuffer(nEmpty, 0, 0), nullptr);

    o->orvDrawVertexBuffer(nVertices, 0, 0, 7);
    o->orvDrawVertexBuffer(nVertices, 0, 0, -3);
    o->orvDrawVertexBuffer(nDead, 0, 0, 6);
    o->orvDrawVertexBuffer(nEmpty, 0, 0, 1);
    o->orvDrawIndexedVertexBuffer(nVertices, GL_TRIANGLES, nIndices, 3, 6);
    o->orvDrawIndexedVertexBuffer(nVertices, GL_TRIANGLES, nIndices, 0xFFFFFFFF, 3);
    o->orvDrawIndexedVertexBuffer(nDead, GL_TRIANGLES, nIndices, 0, 6);
    o->orvDrawIndexedVertexBuffer(nEmpty, GL_TRIANGLES, nIndices, 0, 6);
    o->orvDrawIndexedVertexBuffer(nVertices, GL_TRIANGLES, 0, 0, 6);
    pIndices[4] = 6;  // one past the vertices
    o->orvDrawIndexedVertexBuffer(nVertices, GL_TRIANGLES, nIndices, 0, 6);
    const BackBufferImage image = Read();
    EXPECT_EQ(image.CountOther(Pack({64, 128, 192}), {0, 0, w, h}), 0);

    // The same buffers with good ranges draw.
    pIndices[4] = 4;
    o->orvDrawIndexedVertexBuffer(nVertices, GL_TRIANGLES, nIndices, 0, 6);
    EXPECT_TRUE(ColorNear(Read().At(40, 40), 0xFFFF0000));
}

}  // namespace

// Uploads through the renderer interface: each internal format from its byte orders drawn and read
// back, the 16-bit packings, mip-maps, rectangles, the 32 x 1 texture, palettes, and the textures the
// back buffer is copied into.
#include <algorithm>
#include <cstring>
#include <vector>

#include "DrawFixture.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/win32/Win32Window.h"

namespace {

using D3DOrvelUploadTest = D3DOrvelDrawTest;

struct Rgba8 {
    int r, g, b, a;
};

// Four texels, left to right then top to bottom, that tell the channels and the rows apart.
constexpr Rgba8 kTexels[4] = {{240, 128, 16, 255}, {16, 240, 128, 128}, {128, 16, 240, 0}, {255, 255, 255, 64}};
constexpr Rgb kBackground = {64, 128, 192};

std::vector<uint8_t> Encode(const char* a_szOrder)
{
    std::vector<uint8_t> bytes;
    for (const Rgba8& t : kTexels)
        for (const char* p = a_szOrder; *p != '\0'; ++p)
            bytes.push_back(static_cast<uint8_t>(*p == 'r' ? t.r : *p == 'g' ? t.g : *p == 'b' ? t.b : t.a));
    return bytes;
}

int Widen(int a_nValue, int a_nBits)
{
    const int v = a_nValue >> (8 - a_nBits) << (8 - a_nBits);
    return v | (v >> a_nBits);
}

// What a texel of the format shows over the background with source-alpha blending.
uint32_t Shown(Rgba8 a_Texel, int a_nColorBits, int a_nAlphaBits, bool a_bGrey)
{
    Rgba8 t = a_Texel;
    if (a_bGrey)
        t.g = t.b = t.r;
    const int a = a_nAlphaBits == 0 ? 255 : a_nAlphaBits == 1 ? (t.a >= 128 ? 255 : 0) : Widen(t.a, a_nAlphaBits);
    auto mix = [&](int a_nChannel, int a_nBack) {
        const int c = a_nColorBits == 0 ? 255 : Widen(a_nChannel, a_nColorBits);
        return (c * a + a_nBack * (255 - a) + 127) / 255;
    };
    return Pack({mix(t.r, kBackground.r), mix(t.g, kBackground.g), mix(t.b, kBackground.b)});
}

// Each internal format from each byte order it is read in, drawn as a 2 x 2 texture over 40 x 40
// pixels with source-alpha blending over a known background.
TEST_F(D3DOrvelUploadTest, EachInternalFormatFromItsByteOrderDrawsItsTexels)
{
    struct Case {
        ORVenum nInternalFormat, nFormat;
        const char* szOrder;
        int nColorBits, nAlphaBits;  // 8 full; 0 none (white or opaque)
        bool bGrey;
    };
    const Case cases[] = {
        {GL_RGBA8, GL_RGBA, "rgba", 8, 8, false},
        {GL_RGBA8, GL_BGRA, "bgra", 8, 8, false},
        {GL_RGB8, GL_RGB, "rgb", 8, 0, false},
        {GL_RGB8, GL_BGR, "bgr", 8, 0, false},
        {GL_RGB5, GL_RGB, "rgb", 5, 0, false},
        {GL_RGB5, GL_BGR, "bgr", 5, 0, false},
        {GL_RGBA4, GL_RGBA, "rgba", 4, 4, false},
        {GL_RGBA4, GL_BGRA, "bgra", 4, 4, false},
        {GL_RGB5_A1, GL_RGBA, "rgba", 5, 1, false},
        {GL_RGB5_A1, GL_BGRA, "bgra", 5, 1, false},
        {GL_ALPHA8, GL_ALPHA, "a", 0, 8, false},
        {GL_LUMINANCE8, GL_LUMINANCE, "r", 8, 0, true},
        {GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, "ra", 8, 8, true},
    };
    o->orvEnable(GL_BLEND);
    o->orvBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.nInternalFormat << " from " << c.szOrder);
        const std::vector<uint8_t> bytes = Encode(c.szOrder);
        const ORVuint nName = MakeTexture(c.nInternalFormat, c.nFormat, 2, 2, bytes.data());
        Clear(kBackground);
        o->orvColor4f(1, 1, 1, 1);
        Quad({20, 20, 60, 60}, 0.5f, true);
        const BackBufferImage image = Read();
        const int at[4][2] = {{30, 30}, {50, 30}, {30, 50}, {50, 50}};
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(
                ColorNear(image.At(at[i][0], at[i][1]), Shown(kTexels[i], c.nColorBits, c.nAlphaBits, c.bGrey), 3))
                << "texel " << i;
        o->orvDeleteTextures(1, &nName);
    }
}

// The 16-bit formats as they lie in the texture: texel 0 (240, 128, 16, alpha 255) and texel 1
// (16, 240, 128, alpha 128), from their bytes in either order.
TEST_F(D3DOrvelUploadTest, SixteenBitTexelsArePackedFromTheirBytes)
{
    struct Case {
        ORVenum nInternalFormat, nFormat;
        const char* szOrder;
        uint16_t nTexel0, nTexel1, nMask;  // RGB5's top bit is not part of the texel
    };
    const Case cases[] = {
        {GL_RGB5, GL_RGB, "rgb", 0x7A02, 0x0BD0, 0x7FFF},      {GL_RGB5, GL_BGR, "bgr", 0x7A02, 0x0BD0, 0x7FFF},
        {GL_RGB5, GL_RGBA, "rgb", 0x7A02, 0x0BD0, 0x7FFF},  // read as blue first: anything but GL_RGB
        {GL_RGBA4, GL_RGBA, "rgba", 0xFF81, 0x81F8, 0xFFFF},   {GL_RGBA4, GL_BGRA, "bgra", 0xFF81, 0x81F8, 0xFFFF},
        {GL_RGB5_A1, GL_RGBA, "rgba", 0xFA02, 0x8BD0, 0xFFFF}, {GL_RGB5_A1, GL_BGRA, "bgra", 0xFA02, 0x8BD0, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.nInternalFormat << " from " << c.nFormat);
        std::vector<uint8_t> bytes = Encode(c.szOrder);
        if (c.nFormat == GL_RGBA && std::strcmp(c.szOrder, "rgb") == 0)
            bytes = Encode("bgr");
        const ORVuint nName = MakeTexture(c.nInternalFormat, c.nFormat, 2, 2, bytes.data());
        const std::vector<uint8_t> texels = TexelBytes(SurfaceOf(nName).Get());
        ASSERT_EQ(texels.size(), 8u);
        EXPECT_EQ((texels[0] | texels[1] << 8) & c.nMask, c.nTexel0);
        EXPECT_EQ((texels[2] | texels[3] << 8) & c.nMask, c.nTexel1);
    }
}

// 64 x 64 one-texel stripes drawn onto 8 x 8 pixels: the mip chain gives grey; a texture without one,
// or a minification without a mip filter, gives the stripes' black and white.
TEST_F(D3DOrvelUploadTest, MipMappedMinificationAveragesTheStripes)
{
    std::vector<uint32_t> stripes(64 * 64);
    for (size_t i = 0; i < stripes.size(); ++i)
        stripes[i] = (i % 2) != 0 ? 0xFFFFFFFF : 0xFF000000;
    struct Case {
        bool bMipMaps;
        ORVenum nMinFilter;
        bool bGrey;
    };
    const Case cases[] = {
        {true, GL_NEAREST_MIPMAP_NEAREST, true},
        {true, GL_LINEAR_MIPMAP_LINEAR, true},
        {true, GL_NEAREST, false},
        {false, GL_NEAREST_MIPMAP_NEAREST, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bMipMaps << " " << std::hex << c.nMinFilter);
        const ORVuint nName = MakeTexture(GL_RGBA8, GL_BGRA, 64, 64, stripes.data(), c.bMipMaps);
        DDSURFACEDESC2 desc{};
        TexelBytes(SurfaceOf(nName).Get(), &desc);
        EXPECT_EQ(desc.dwMipMapCount, c.bMipMaps ? 7u : 1u);
        o->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<ORVint>(c.nMinFilter));
        o->orvBindTexture(GL_TEXTURE_2D, nName);
        Clear(kBackground);
        Quad({100, 100, 108, 108}, 0.5f, true);
        const BackBufferImage image = Read();
        int nGrey = 0, nExtreme = 0;
        for (int y = 101; y < 107; ++y)
            for (int x = 101; x < 107; ++x) {
                const uint32_t dwGreen = (image.At(x, y) >> 8) & 0xFF;
                nGrey += dwGreen > 96 && dwGreen < 160 ? 1 : 0;
                nExtreme += dwGreen < 32 || dwGreen > 223 ? 1 : 0;
            }
        if (c.bGrey)
            EXPECT_EQ(nGrey, 36);
        else
            EXPECT_EQ(nExtreme, 36);
        o->orvDeleteTextures(1, &nName);
    }
}

// A 2 x 2 texture of a black and a white column magnified onto 64 x 64 pixels: the MAG_FILTER
// values that name linear filtering blend the columns at the middle, the point ones do not.
TEST_F(D3DOrvelUploadTest, MagnificationFollowsTheMipMapValuesAsPointOrLinear)
{
    const uint32_t columns[4] = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF};
    const ORVuint nName = MakeTexture(GL_RGBA8, GL_BGRA, 2, 2, columns);
    for (const ORVenum nMag : {GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR}) {
        SCOPED_TRACE(nMag);
        o->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<ORVint>(nMag));
        o->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        o->orvBindTexture(GL_TEXTURE_2D, nName);
        Clear(kBackground);
        Quad({100, 100, 164, 164}, 0.5f, true);
        const uint32_t dwMiddle = Read().At(132, 130) & 0xFF;
        if (nMag == GL_NEAREST_MIPMAP_LINEAR)
            EXPECT_EQ(dwMiddle, 0xFFu);
        else
            EXPECT_NEAR(static_cast<int>(dwMiddle), 130, 12);
    }
}

// An unsupported format creates nothing; a failed upload keeps the texture there was; a new one
// lets the old one go.
TEST_F(D3DOrvelUploadTest, FailedUploadsKeepAndReuploadsReleaseTheTexture)
{
    ORVuint nFresh = 0;
    o->orvGenTextures(1, &nFresh);
    o->orvBindTexture(GL_TEXTURE_2D, nFresh);
    const uint8_t indices[4] = {1, 2, 3, 4};
    EXPECT_EQ(o->orvBuild2DMipmaps(GL_TEXTURE_2D, GL_LUMINANCE16, 2, 2, GL_LUMINANCE, GL_UNSIGNED_SHORT, indices), 1);
    o->orvTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 2, 2, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, indices);
    EXPECT_FALSE(SurfaceOf(nFresh));

    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    const ORVuint nName = MakeTexture(GL_RGBA8, GL_RGBA, 2, 2, white);
    ComPtr<IDirectDrawSurface7> pOld = SurfaceOf(nName);
    ASSERT_TRUE(pOld);
    o->orvTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    o->orvTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    o->orvTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 2, 2, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, indices);
    EXPECT_EQ(o->orvBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, 2, -1, GL_RGBA, GL_UNSIGNED_BYTE, white), 1);
    EXPECT_EQ(SurfaceOf(nName).Get(), pOld.Get());
    pOld.Reset();

    for (const bool bMipMaps : {false, true}) {
        const ComPtr<IDirectDrawSurface7> pBefore = SurfaceOf(nName);
        DeviceOf(o)->SetTexture(0, nullptr);
        if (bMipMaps)
            EXPECT_EQ(o->orvBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, white), 0);
        else
            o->orvTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        EXPECT_NE(SurfaceOf(nName).Get(), pBefore.Get());
        DeviceOf(o)->SetTexture(0, nullptr);
        pBefore.Get()->AddRef();
        EXPECT_EQ(pBefore.Get()->Release(), 1u) << "only this test holds the replaced texture";
    }
}

// Rectangles: GL_RGBA is swapped into the texture's blue-first order, GL_BGRA taken as it is,
// GL_RGB read with the unpack row length; rectangles outside the texture and other formats do nothing.
TEST_F(D3DOrvelUploadTest, SubImagesLandInTheirRectangle)
{
    const std::vector<uint32_t> black(16, 0);
    const ORVuint nName = MakeTexture(GL_RGBA8, GL_BGRA, 4, 4, black.data());
    auto texel = [&](int a_nX, int a_nY) {
        const std::vector<uint8_t> bytes = TexelBytes(SurfaceOf(nName).Get());
        uint32_t dwTexel = 0;
        std::memcpy(&dwTexel, &bytes[static_cast<size_t>(a_nY * 4 + a_nX) * 4], 4);
        return dwTexel;
    };

    const uint8_t rgba[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40};
    o->orvBindTexture(GL_TEXTURE_2D, nName);
    o->orvTexSubImage2D(GL_TEXTURE_2D, 0, 1, 2, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(texel(1, 2), 0xFFFF0000u);
    EXPECT_EQ(texel(2, 2), 0xFF00FF00u);
    EXPECT_EQ(texel(1, 3), 0xFF0000FFu);
    EXPECT_EQ(texel(2, 3), 0x280A141Eu);
    EXPECT_EQ(texel(0, 2), 0u);
    EXPECT_EQ(texel(1, 1), 0u);

    const uint32_t bgra[1] = {0x80402010};
    o->orvTexSubImage2D(GL_TEXTURE_2D, 0, 3, 0, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
    EXPECT_EQ(texel(3, 0), 0x80402010u);

    // Rows of three texels, of which the first two are loaded.
    const uint8_t rgb[2 * 3 * 3] = {1, 2, 3, 4, 5, 6, 99, 99, 99, 7, 8, 9, 10, 11, 12, 99, 99, 99};
    o->orvPixelStorei(GL_UNPACK_ROW_LENGTH, 3);
    o->orvTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    EXPECT_EQ(texel(0, 0), 0xFF010203u);
    EXPECT_EQ(texel(1, 0), 0xFF040506u);
    EXPECT_EQ(texel(0, 1), 0xFF070809u);
    EXPECT_EQ(texel(1, 1), 0xFF0A0B0Cu);
    // A row length shorter than the rectangle is refused; negative ones are not taken.
    o->orvPixelStorei(GL_UNPACK_ROW_LENGTH, 1);
    o->orvTexSubImage2D(GL_TEXTURE_2D, 0, 2, 0, 2, 2, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    EXPECT_EQ(texel(2, 0), 0u);
    o->orvPixelStorei(GL_UNPACK_ROW_LENGTH, -5);
    o->orvPixelStorei(GL_UNPACK_ROW_LENGTH, 0);

    const std::vector<uint8_t> before = TexelBytes(SurfaceOf(nName).Get());
    const std::vector<uint8_t> big(64 * 64 * 4, 0xEE);
    o->orvTexSubImage2D(GL_TEXTURE_2D, 0, 3, 3, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, big.data());
    o->orvTexSubImage2D(GL_TEXTURE_2D, 0, -1, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, big.data());
    o->orvTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 64, 64, GL_BGRA, GL_UNSIGNED_BYTE, big.data());
    o->orvTexSubImage2D(GL_TEXTURE_2D, 0, 0x7FFFFFFF, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, big.data());
    o->orvTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_LUMINANCE, GL_UNSIGNED_BYTE, big.data());
    EXPECT_EQ(TexelBytes(SurfaceOf(nName).Get()), before);
}

// The 32 x 1 texture: the given float texels as blue, green, red, 0 (times 255, truncated, held to
// 0 to 255), zeros beyond the width; filled with 0xFF000000 when the data is not float RGB.
TEST_F(D3DOrvelUploadTest, OneDimensionalTextureIs32TexelsOfTheFloatColours)
{
    ORVuint nName = 0;
    o->orvGenTextures(1, &nName);
    o->orvBindTexture(GL_TEXTURE_1D, nName);
    const float rgb[2 * 3] = {1.0f, 0.5f, 0.0f, -1.0f, 0.25f, 2.0f};
    o->orvTexImage1D(GL_TEXTURE_2D, 0, GL_RGB8, 2, 0, GL_RGB, GL_FLOAT, rgb);
    EXPECT_FALSE(SurfaceOf(nName));

    struct Case {
        ORVenum nFormat, nType;
        uint32_t dwTexel0, dwTexel1, dwRest;
    };
    const Case cases[] = {
        {GL_RGB, GL_FLOAT, 0x00FF7F00, 0x00003FFF, 0},
        {GL_BGR, GL_FLOAT, 0x00007FFF, 0x00FF3F00, 0},
        {GL_RGBA, GL_FLOAT, 0xFF000000, 0xFF000000, 0xFF000000},
        {GL_RGB, GL_UNSIGNED_BYTE, 0xFF000000, 0xFF000000, 0xFF000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.nFormat << " " << c.nType);
        o->orvBindTexture(GL_TEXTURE_1D, nName);
        o->orvTexImage1D(GL_TEXTURE_1D, 0, GL_RGB8, 2, 0, c.nFormat, c.nType, rgb);
        DDSURFACEDESC2 desc{};
        const std::vector<uint8_t> bytes = TexelBytes(SurfaceOf(nName).Get(), &desc);
        ASSERT_EQ(desc.dwWidth, 32u);
        ASSERT_EQ(desc.dwHeight, 1u);
        ASSERT_EQ(bytes.size(), 128u);
        std::vector<uint32_t> texels(32);
        std::memcpy(texels.data(), bytes.data(), bytes.size());
        EXPECT_EQ(texels[0], c.dwTexel0);
        EXPECT_EQ(texels[1], c.dwTexel1);
        EXPECT_EQ(std::count(texels.begin() + 2, texels.end(), c.dwRest), 30);
    }
}

// Palettes are kept for get and set; a table shorter than 256 entries is read only as far as it goes.
TEST_F(D3DOrvelUploadTest, ColourTablesAreKeptAsPalettes)
{
    ORVuint nFresh = 0;
    o->orvGenTextures(1, &nFresh);
    o->orvBindTexture(GL_TEXTURE_2D, nFresh);
    std::vector<uint8_t> table(256 * 4);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(i * 7 + 3);
    const uint8_t indices[4] = {};
    o->orvTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, 2, 2, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE, indices);
    o->orvColorTableEXT(GL_TEXTURE_2D, GL_RGBA8, 256, GL_RGBA, GL_UNSIGNED_BYTE, table.data());
    std::vector<uint8_t> got(256 * 4, 0x5A);
    o->orvGetColorTableEXT(GL_TEXTURE_2D, GL_RGBA, GL_UNSIGNED_BYTE, got.data());
    EXPECT_EQ(std::count(got.begin(), got.end(), 0x5A), 1024) << "no texture, no table";

    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    const ORVuint nName = MakeTexture(GL_RGBA8, GL_RGBA, 2, 2, white);
    o->orvColorTableEXT(GL_TEXTURE_2D, GL_RGBA8, 256, GL_RGBA, GL_UNSIGNED_BYTE, table.data());
    o->orvGetColorTableEXT(GL_TEXTURE_2D, GL_RGBA, GL_UNSIGNED_BYTE, got.data());
    EXPECT_EQ(got, table);

    const uint8_t three[3 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    o->orvColorSubTableEXT(GL_TEXTURE_2D, 10, 3, GL_RGBA, GL_UNSIGNED_BYTE, three);
    std::vector<uint8_t> ten(10 * 4, 0xC3);
    o->orvColorSubTableEXT(GL_TEXTURE_2D, 254, 10, GL_RGBA, GL_UNSIGNED_BYTE, ten.data());
    o->orvColorSubTableEXT(GL_TEXTURE_2D, 256, 1, GL_RGBA, GL_UNSIGNED_BYTE, three);
    o->orvColorSubTableEXT(GL_TEXTURE_2D, -1, 1, GL_RGBA, GL_UNSIGNED_BYTE, three);
    std::vector<uint8_t> expected = table;
    std::copy(three, three + 12, expected.begin() + 40);
    std::fill(expected.begin() + 254 * 4, expected.end(), 0xC3);
    o->orvGetColorTableEXT(GL_TEXTURE_2D, GL_RGBA, GL_UNSIGNED_BYTE, got.data());
    EXPECT_EQ(got, expected);

    // A new table replaces the palette, which the texture lets go; a short one leaves the rest 0.
    ComPtr<IDirectDrawPalette> pOld;
    ASSERT_EQ(SurfaceOf(nName)->GetPalette(pOld.Put()), DD_OK);
    const std::vector<uint8_t> four(table.begin(), table.begin() + 16);
    o->orvColorTableEXT(GL_TEXTURE_2D, GL_RGBA8, 4, GL_RGBA, GL_UNSIGNED_BYTE, four.data());
    o->orvGetColorTableEXT(GL_TEXTURE_2D, GL_RGBA, GL_UNSIGNED_BYTE, got.data());
    EXPECT_TRUE(std::equal(four.begin(), four.end(), got.begin()));
    EXPECT_EQ(std::count(got.begin() + 16, got.end(), 0), 1024 - 16);
    pOld.Get()->AddRef();
    EXPECT_EQ(pOld.Get()->Release(), 1u);
}

// The copy from the back buffer needs a frame of at least 256 x 480: a 640 x 480 window of its own.
class D3DOrvelCopyTest : public D3DOrvelTest {
protected:
    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        // The game has one window: the fixture's gives way to a bigger one.
        DestroyWindow(m_hWnd);
        m_hWnd = CreateGameWindow("Kesta Runel", 640, 480, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        const ORVCreateInfo info = Request(m_hWnd, 0, 16, 640, 480);
        m_pOrvel.reset(CreateOrvel(&info));
        ASSERT_NE(m_pOrvel, nullptr) << LastOrvelError();
        o = m_pOrvel.get();
        o->orvMatrixMode(GL_PROJECTION);
        o->orvLoadIdentity();
        o->orvMatrixMode(GL_MODELVIEW);
        o->orvLoadIdentity();
    }
    // Fills a rectangle of the frame (rows from the top) through the viewport.
    void Fill(int a_nX, int a_nY, int a_nWidth, int a_nHeight, float r, float g, float b)
    {
        o->orvViewport(a_nX, 480 - (a_nY + a_nHeight), a_nWidth, a_nHeight);
        o->orvClearColor(r, g, b, 1.0f);
        o->orvClearDepth(1.0);
        o->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    ORVEL* o = nullptr;
};

// Dummy textures take the back buffer's format at the names from the current one on; a copy
// takes the 256 x 256 rectangle at (0, 224) with its top row first and binds the texture to stage 0,
// so a quad with v = 0 at its top shows the rectangle upright.
TEST_F(D3DOrvelCopyTest, DummyTexturesReceiveTheFrameUpright)
{
    o->orvBindTexture(GL_TEXTURE_2D, 5);
    o->D3dMakeDummyTexture(2);
    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    o->orvTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);  // name 7
    IDirect3DDevice7* pDevice = DeviceOf(o);
    for (const ORVuint nName : {5u, 6u, 7u}) {
        pDevice->SetTexture(0, nullptr);
        o->orvBindTexture(GL_TEXTURE_2D, nName);
        ComPtr<IDirectDrawSurface7> pTexture;
        pDevice->GetTexture(0, pTexture.Put());
        ASSERT_TRUE(pTexture) << nName;
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        pTexture->GetSurfaceDesc(&desc);
        EXPECT_EQ(desc.dwWidth, nName == 7 ? 2u : 256u);
    }

    Fill(0, 0, 640, 480, 0, 0, 0);
    Fill(0, 224, 128, 128, 1, 0, 0);
    Fill(128, 224, 128, 128, 0, 1, 0);
    Fill(0, 352, 128, 128, 0, 0, 1);
    Fill(128, 352, 128, 128, 1, 1, 1);
    Fill(0, 200, 256, 24, 1, 1, 0);  // just above the rectangle: not copied
    o->orvViewport(0, 0, 640, 480);
    pDevice->SetTexture(0, nullptr);
    o->D3dCopyToTexture(6);
    ComPtr<IDirectDrawSurface7> pStage0;
    pDevice->GetTexture(0, pStage0.Put());
    ASSERT_TRUE(pStage0);
    DDSURFACEDESC2 desc{};
    const std::vector<uint8_t> texels = TexelBytes(pStage0.Get(), &desc);
    ASSERT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 32u);
    EXPECT_EQ(texels[2], 0xFF);  // row 0 is the rectangle's top row: red, not the yellow above it
    EXPECT_EQ(texels[1], 0x00);

    // The texture drawn over the right half's top, v = 0 at the top.
    const float x0 = 0.2f, x1 = 0.8f, y0 = 0.9f, y1 = 0.1f;
    o->orvColor4f(1, 1, 1, 1);
    o->orvBegin(GL_TRIANGLES);
    const float corners[6][4] = {{x0, y1, 0, 1}, {x1, y1, 1, 1}, {x1, y0, 1, 0},
                                 {x0, y1, 0, 1}, {x1, y0, 1, 0}, {x0, y0, 0, 0}};
    for (const auto& c : corners) {
        o->orvTexCoord2f(c[2], c[3]);
        o->orvVertex3f(c[0], c[1], 0.5f);
    }
    o->orvEnd();
    BackBufferImage image;
    ASSERT_TRUE(ReadBackBuffer(o, &image));
    // The quad spans pixels 384 to 576 across and 24 to 216 down.
    EXPECT_TRUE(ColorNear(image.At(400, 40), 0xFFFF0000));
    EXPECT_TRUE(ColorNear(image.At(560, 40), 0xFF00FF00));
    EXPECT_TRUE(ColorNear(image.At(400, 200), 0xFF0000FF));
    EXPECT_TRUE(ColorNear(image.At(560, 200), 0xFFFFFFFF));
}

// Without a frame tall enough the copy fails and binds nothing.
TEST_F(D3DOrvelUploadTest, CopyFromASmallFrameDoesNothing)
{
    o->orvBindTexture(GL_TEXTURE_2D, 3);
    o->D3dMakeDummyTexture(1);
    DeviceOf(o)->SetTexture(0, nullptr);
    o->D3dCopyToTexture(3);
    ComPtr<IDirectDrawSurface7> pStage0;
    DeviceOf(o)->GetTexture(0, pStage0.Put());
    EXPECT_FALSE(pStage0);
}

}  // namespace

// Texture names, their sampler values as binds hand them to the device, the four units, and the
// queries on formats and sizes.
#include <cstring>
#include <string>

#include "DrawFixture.h"
#include "OrvD3DDrv/D3DDrvTexels.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

namespace {

using D3DOrvelTextureTest = D3DOrvelDrawTest;

const uint32_t kWhite2x2[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};

bool EndsWith(const std::string& a_strText, const std::string& a_strEnd)
{
    return a_strText.size() >= a_strEnd.size() &&
           a_strText.compare(a_strText.size() - a_strEnd.size(), a_strEnd.size(), a_strEnd) == 0;
}

TEST_F(D3DOrvelTextureTest, NamesAreHandedOutFromZeroAndAFullTableIsReportedAsText)
{
    ORVuint names[3] = {99, 99, 99};
    o->orvGenTextures(3, names);
    EXPECT_EQ(names[0], 0u);
    EXPECT_EQ(names[1], 1u);
    EXPECT_EQ(names[2], 2u);
    o->orvDeleteTextures(1, &names[1]);
    ORVuint again[2] = {};
    o->orvGenTextures(2, again);
    EXPECT_EQ(again[0], 1u);
    EXPECT_EQ(again[1], 3u);
    EXPECT_STREQ(LastOrvelError(), "");

    std::vector<ORVuint> rest(4096 - 4);
    o->orvGenTextures(static_cast<ORVsizei>(rest.size()), rest.data());
    EXPECT_EQ(rest.back(), 4095u);
    EXPECT_STREQ(LastOrvelError(), "");
    ORVuint none[2] = {77, 77};
    o->orvGenTextures(2, none);
    EXPECT_EQ(none[0], 0u);
    EXPECT_EQ(none[1], 0u);
    EXPECT_TRUE(EndsWith(LastOrvelError(), " - Out of Texture Count")) << LastOrvelError();

    // Names outside the table are skipped; a freed name is the next one handed out.
    const ORVuint bad[3] = {4096, 0xFFFFFFFF, 7};
    o->orvDeleteTextures(3, bad);
    ORVuint one = 0;
    o->orvGenTextures(1, &one);
    EXPECT_EQ(one, 7u);
}

// The MAG_FILTER mip-map values are read as the filter they name; MIN_FILTER gives the mip filter
// too; the wrap values give the addressing. The stage takes them at the next bind.
TEST_F(D3DOrvelTextureTest, SamplerValuesReachTheStageAtTheNextBind)
{
    const ORVuint nName = MakeTexture(GL_RGBA8, GL_RGBA, 2, 2, kWhite2x2);
    // A fresh name is point, point, no mip filter, wrap, wrap.
    EXPECT_EQ(StageState(0, D3DTSS_MAGFILTER), DWORD(D3DTFG_POINT));
    EXPECT_EQ(StageState(0, D3DTSS_MINFILTER), DWORD(D3DTFN_POINT));
    EXPECT_EQ(StageState(0, D3DTSS_MIPFILTER), DWORD(D3DTFP_NONE));
    EXPECT_EQ(StageState(0, D3DTSS_ADDRESSU), DWORD(D3DTADDRESS_WRAP));

    o->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    EXPECT_EQ(StageState(0, D3DTSS_MAGFILTER), DWORD(D3DTFG_POINT));

    struct Case {
        ORVenum nParam;
        DWORD dwFilter, dwMip;
    };
    const Case cases[] = {
        {GL_NEAREST, D3DTFG_POINT, D3DTFP_NONE},
        {GL_LINEAR, D3DTFG_LINEAR, D3DTFP_NONE},
        {GL_NEAREST_MIPMAP_NEAREST, D3DTFG_POINT, D3DTFP_POINT},
        {GL_LINEAR_MIPMAP_NEAREST, D3DTFG_LINEAR, D3DTFP_POINT},
        {GL_NEAREST_MIPMAP_LINEAR, D3DTFG_POINT, D3DTFP_LINEAR},
        {GL_LINEAR_MIPMAP_LINEAR, D3DTFG_LINEAR, D3DTFP_LINEAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nParam);
        o->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<ORVint>(c.nParam));
        o->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<ORVint>(c.nParam));
        o->orvBindTexture(GL_TEXTURE_2D, nName);
        EXPECT_EQ(StageState(0, D3DTSS_MAGFILTER), c.dwFilter);
        EXPECT_EQ(StageState(0, D3DTSS_MINFILTER), c.dwFilter);
        EXPECT_EQ(StageState(0, D3DTSS_MIPFILTER), c.dwMip);
    }

    o->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    o->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    o->orvBindTexture(GL_TEXTURE_2D, nName);
    EXPECT_EQ(StageState(0, D3DTSS_ADDRESSU), DWORD(D3DTADDRESS_CLAMP));
    EXPECT_EQ(StageState(0, D3DTSS_ADDRESSV), DWORD(D3DTADDRESS_WRAP));
    o->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    o->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    o->orvBindTexture(GL_TEXTURE_2D, nName);
    EXPECT_EQ(StageState(0, D3DTSS_ADDRESSU), DWORD(D3DTADDRESS_WRAP));
    EXPECT_EQ(StageState(0, D3DTSS_ADDRESSV), DWORD(D3DTADDRESS_CLAMP));

    // Other targets, names and values change nothing.
    o->orvTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    o->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_CLAMP);
    o->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_LINEAR);
    o->orvBindTexture(GL_TEXTURE_2D, nName);
    EXPECT_EQ(StageState(0, D3DTSS_MAGFILTER), DWORD(D3DTFG_LINEAR));
    EXPECT_EQ(StageState(0, D3DTSS_ADDRESSU), DWORD(D3DTADDRESS_WRAP));
}

// A bind of a name without a texture, or of a target other than the two texture targets, leaves
// the device's stage as it was; a name without a texture still becomes the current one.
TEST_F(D3DOrvelTextureTest, BindsWithoutATextureLeaveTheStage)
{
    const ORVuint nTextured = MakeTexture(GL_RGBA8, GL_RGBA, 2, 2, kWhite2x2);
    IDirect3DDevice7* pDevice = DeviceOf(o);
    ComPtr<IDirectDrawSurface7> pBound;
    ASSERT_EQ(pDevice->GetTexture(0, pBound.Put()), D3D_OK);
    ASSERT_TRUE(pBound);

    ORVuint nEmpty = 0;
    o->orvGenTextures(1, &nEmpty);
    o->orvBindTexture(GL_TEXTURE_2D, nEmpty);
    ComPtr<IDirectDrawSurface7> pAfter;
    pDevice->GetTexture(0, pAfter.Put());
    EXPECT_EQ(pAfter.Get(), pBound.Get());
    // The empty name is the current one: the upload goes to it, not to the bound texture.
    const uint32_t red[4] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
    o->orvTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
    EXPECT_TRUE(SurfaceOf(nEmpty));
    EXPECT_NE(SurfaceOf(nEmpty).Get(), pBound.Get());
    EXPECT_EQ(SurfaceOf(nTextured).Get(), pBound.Get());

    o->orvBindTexture(GL_TEXTURE_2D, nEmpty);
    o->orvBindTexture(GL_PROXY_TEXTURE_2D, nTextured);
    pAfter.Reset();
    pDevice->GetTexture(0, pAfter.Put());
    EXPECT_NE(pAfter.Get(), pBound.Get());
}

// Units above 0 reach the device only with single-pass multitexturing; then binds and the
// texture targets' enables act on the unit's own stage.
TEST_F(D3DOrvelTextureTest, UnitsAboveZeroNeedSinglePassMultitexturing)
{
    ASSERT_TRUE(o->GetInternalCaps(0)) << "the device draws more than one texture at once";
    const ORVuint nName = MakeTexture(GL_RGBA8, GL_RGBA, 2, 2, kWhite2x2);
    o->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    IDirect3DDevice7* pDevice = DeviceOf(o);

    o->EnableInternalCaps(0, false);
    o->orvSelectTextureUnit(1);
    o->orvBindTexture(GL_TEXTURE_2D, nName);
    o->orvDisable(GL_TEXTURE_2D);
    ComPtr<IDirectDrawSurface7> pStage1;
    pDevice->GetTexture(1, pStage1.Put());
    EXPECT_FALSE(pStage1);
    EXPECT_EQ(StageState(1, D3DTSS_MAGFILTER), DWORD(D3DTFG_POINT));
    EXPECT_EQ(StageState(1, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
    // Unit 0 still reaches its stage.
    o->orvSelectTextureUnit(0);
    o->orvDisable(GL_TEXTURE_2D);
    EXPECT_EQ(StageState(0, D3DTSS_COLOROP), DWORD(D3DTOP_DISABLE));
    o->orvEnable(GL_TEXTURE_1D);
    EXPECT_EQ(StageState(0, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));

    o->EnableInternalCaps(0, true);
    o->orvSelectTextureUnit(1);
    o->orvBindTexture(GL_TEXTURE_2D, nName);
    pDevice->GetTexture(1, pStage1.Put());
    EXPECT_TRUE(pStage1);
    EXPECT_EQ(StageState(1, D3DTSS_MAGFILTER), DWORD(D3DTFG_LINEAR));
    o->orvDisable(GL_TEXTURE_2D);
    EXPECT_EQ(StageState(1, D3DTSS_COLOROP), DWORD(D3DTOP_DISABLE));
    EXPECT_EQ(StageState(0, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
    o->orvEnable(GL_TEXTURE_2D);
    EXPECT_EQ(StageState(1, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
}

TEST_F(D3DOrvelTextureTest, AUnitAboveThreeIsAnAssertionFailure)
{
    o->orvSelectTextureUnit(3);
    for (const ORVuint nUnit : {4u, 0x80000000u}) {
        try {
            o->orvSelectTextureUnit(nUnit);
            ADD_FAILURE() << "unit " << nUnit << " was taken";
        } catch (const AssertionFailedException& e) {
            EXPECT_EQ(e.GetExpression(), "texture>=0 && texture<MAX_MULTITEXTURE");
            EXPECT_NE(e.GetFile().find("D3DOrvel"), std::string::npos) << e.GetFile();
        }
    }
}

TEST_F(D3DOrvelTextureTest, SuitableSizeIsTheNextPowerOfTwoCutToTheDevice)
{
    struct Case {
        ORVuint nWidth, nHeight;
        DWORD dwMaxWidth, dwMaxHeight;
        ORVuint nSide;
    };
    const Case cases[] = {
        {0, 0, 2048, 2048, 1},      {1, 0, 2048, 2048, 1},
        {3, 5, 2048, 2048, 8},      {5, 3, 2048, 2048, 8},
        {256, 16, 2048, 2048, 256}, {257, 16, 2048, 2048, 512},
        {300, 100, 256, 256, 256},  {100, 60, 256, 256, 128},
        {100, 60, 2048, 64, 64},  // the width's limit, then the height's
        {1000, 60, 512, 2048, 512}, {0xFFFFFFFF, 1, 4096, 4096, 4096},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SuitableTextureSize(c.nWidth, c.nHeight, c.dwMaxWidth, c.dwMaxHeight), c.nSide)
            << c.nWidth << " x " << c.nHeight << " within " << c.dwMaxWidth << " x " << c.dwMaxHeight;

    D3DDEVICEDESC7 caps{};
    ASSERT_EQ(DeviceOf(o)->GetCaps(&caps), D3D_OK);
    ASSERT_GE(caps.dwMaxTextureWidth, 256u);
    EXPECT_EQ(o->GetSuitableTextureSize(100, 60), 128u);
    EXPECT_EQ(o->GetSuitableTextureSize(3, 5), 8u);
    EXPECT_EQ(o->GetSuitableTextureSize(0, 0), 1u);
    EXPECT_EQ(o->GetSuitableTextureSize(caps.dwMaxTextureWidth + 1, 1), caps.dwMaxTextureWidth);
}

TEST_F(D3DOrvelTextureTest, EightInternalFormatsAreTexturesAndColourIndicesAreNot)
{
    for (const ORVuint nFormat :
         {GL_ALPHA8, GL_LUMINANCE8, GL_LUMINANCE8_ALPHA8, GL_RGB5, GL_RGB8, GL_RGBA4, GL_RGB5_A1, GL_RGBA8})
        EXPECT_TRUE(o->CheckTextureFormat(nFormat)) << std::hex << nFormat;
    for (const ORVuint nFormat : {ORVuint{GL_COLOR_INDEX8_EXT}, ORVuint{GL_LUMINANCE16}, ORVuint{GL_RGBA}, 0u})
        EXPECT_FALSE(o->CheckTextureFormat(nFormat)) << std::hex << nFormat;
}

// Names outside the table: binds, deletes, parameters and uploads do nothing, and the texture bound
// before is not written by an upload meant for the bad name.
TEST_F(D3DOrvelTextureTest, NamesOutsideTheTableAreIgnored)
{
    const ORVuint nName = MakeTexture(GL_RGBA8, GL_BGRA, 2, 2, kWhite2x2);
    const std::vector<uint8_t> before = TexelBytes(SurfaceOf(nName).Get());
    for (const ORVuint nBad : {4096u, 100000u, 0xFFFFFFFFu}) {
        o->orvBindTexture(GL_TEXTURE_2D, nBad);
        o->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const uint32_t black[4] = {};
        o->orvTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_BGRA, GL_UNSIGNED_BYTE, black);
        EXPECT_EQ(o->orvBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, 2, 2, GL_BGRA, GL_UNSIGNED_BYTE, black), 1);
        o->orvTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, black);
        o->orvDeleteTextures(1, &nBad);
        o->D3dSetTexture(static_cast<ORVint>(nBad));
        o->D3dCopyToTexture(static_cast<ORVint>(nBad));
    }
    o->D3dSetTexture(-1);
    EXPECT_EQ(TexelBytes(SurfaceOf(nName).Get()), before);
    o->orvBindTexture(GL_TEXTURE_2D, nName);
    EXPECT_EQ(StageState(0, D3DTSS_MAGFILTER), DWORD(D3DTFG_POINT));
}

// A deleted name's texture goes; D3dSetTexture binds a name's texture to stage 0 whatever the unit;
// ReleaseAll makes name 0 the current one and keeps the textures.
TEST_F(D3DOrvelTextureTest, DeleteSetTextureAndReleaseAll)
{
    const ORVuint nFirst = MakeTexture(GL_RGBA8, GL_RGBA, 2, 2, kWhite2x2);
    const ORVuint nSecond = MakeTexture(GL_RGBA8, GL_RGBA, 2, 2, kWhite2x2);
    ASSERT_EQ(nFirst, 0u);
    const ComPtr<IDirectDrawSurface7> pSecond = SurfaceOf(nSecond);
    ASSERT_TRUE(pSecond);
    IDirect3DDevice7* pDevice = DeviceOf(o);

    pDevice->SetTexture(0, nullptr);
    o->orvSelectTextureUnit(2);
    o->D3dSetTexture(static_cast<ORVint>(nSecond));
    ComPtr<IDirectDrawSurface7> pStage0;
    pDevice->GetTexture(0, pStage0.Put());
    EXPECT_EQ(pStage0.Get(), pSecond.Get());
    o->orvSelectTextureUnit(0);

    o->ReleaseAll();
    EXPECT_TRUE(SurfaceOf(nSecond));
    o->ReleaseAll();
    const uint32_t red[4] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
    o->orvTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
    EXPECT_EQ(TexelBytes(SurfaceOf(nFirst).Get())[2], 0xFF);  // red in the current name 0

    o->orvDeleteTextures(1, &nSecond);
    EXPECT_FALSE(SurfaceOf(nSecond));
    pDevice->SetTexture(0, nullptr);
    o->D3dSetTexture(static_cast<ORVint>(nSecond));
    pStage0.Reset();
    pDevice->GetTexture(0, pStage0.Put());
    EXPECT_FALSE(pStage0);
    // The device let go too: nothing but this test holds the deleted texture.
    pSecond.Get()->AddRef();
    EXPECT_EQ(pSecond.Get()->Release(), 1u);
}

}  // namespace

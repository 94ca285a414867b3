// The weapon trail and the water surface drawn by the Direct3D driver through the render queue
// and read back from the back buffer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "orvel/Models/ORVSwordLightColor.h"
#include "orvel/Models/ORVWaterPlane.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "orvel/Tables/ORVMesh.h"
#include "tests/OrvD3DDrv/DrawFixture.h"

namespace {

int Red(uint32_t a_dwColor)
{
    return static_cast<int>((a_dwColor >> 16) & 0xFF);
}
int Blue(uint32_t a_dwColor)
{
    return static_cast<int>(a_dwColor & 0xFF);
}

// Pixel column of a clip x, pixel row of a clip y.
int Column(float a_fX)
{
    return static_cast<int>((a_fX + 1.0f) * 0.5f * w);
}
int Row(float a_fY)
{
    return static_cast<int>((1.0f - a_fY) * 0.5f * h);
}

}  // namespace

TEST_F(D3DOrvelDrawTest, AnAdditiveTrailFadesBehindAMovingBlade)
{
    Clear({0, 0, 128});
    ORVMatrix blade;
    unsigned char red[3] = {255, 0, 0};
    // An upright blade from y -0.5 (the edge that keeps its length) to 0.5, additive, each pair
    // nine tenths of the one before.
    ORVSwordLightColor trail(o, 1, &blade, ORVVector3(0, -0.5f, 0), ORVVector3(0, 0.5f, 0), red, red, 0.9f);
    for (int n = 0; n < 10; ++n) {  // moving right by 0.1 a draw, from -0.6 to 0.3
        blade.SetTranslate(-0.6f + 0.1f * static_cast<float>(n), 0, 0);
        ORVClearRender();
        trail.Render();
    }
    ORVRender(o);
    const BackBufferImage image = Read();

    const int nLow = Row(-0.4f);  // covered all along the trail
    const int nHigh = Row(0.4f);  // only near the blade: the second edge narrows
    struct Probe {
        const char* szWhere;
        float fX;
        int nRow;
        int nRedMin, nRedMax;
    };
    // Pair k lies k / 3 draws behind the blade with red 255 x 0.9^k (truncated pair by pair).
    const Probe probes[] = {
        {"ahead of the blade", 0.45f, nLow, 0, 8},     {"just behind", 0.25f, nLow, 195, 240},
        {"three draws behind", 0.0f, nLow, 85, 115},   {"near the old end", -0.5f, nLow, 0, 40},
        {"before the trail began", -0.8f, nLow, 0, 8}, {"high, just behind", 0.25f, nHigh, 195, 240},
        {"high, long behind", -0.3f, nHigh, 0, 8},
    };
    for (const Probe& p : probes) {
        const uint32_t dwColor = image.At(Column(p.fX), p.nRow);
        EXPECT_GE(Red(dwColor), p.nRedMin) << p.szWhere;
        EXPECT_LE(Red(dwColor), p.nRedMax) << p.szWhere;
        EXPECT_NEAR(Blue(dwColor), 128, 8) << p.szWhere << ": added to what was there";
    }
}

// A 64 x 64 reflection map: dark grey at (0, 0), brightening away from it (the texture repeats),
// so that the flat surface, whose reflection vector points back at the eye and so takes the
// texture at (0, 0), looks even and tilted normals show.
class WaterPixelTest : public D3DOrvelDrawTest {
protected:
    static constexpr int kSide = 33;  // vertices per side

    void SetUp() override
    {
        D3DOrvelDrawTest::SetUp();
        std::vector<uint8_t> texels(64 * 64 * 4);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const float fS = (x + 0.5f) / 64.0f, fT = (y + 0.5f) / 64.0f;
                const float d = std::hypot(std::min(fS, 1.0f - fS), std::min(fT, 1.0f - fT));
                const auto v = static_cast<uint8_t>(std::clamp(40.0f + (d - 0.15f) * 2000.0f, 40.0f, 255.0f));
                uint8_t* t = &texels[static_cast<size_t>(4 * (64 * y + x))];
                t[0] = v;
                t[1] = v;
                t[2] = v;
                t[3] = 255;
            }
        }
        const ORVuint nName = MakeTexture(GL_RGBA8, GL_RGBA, 64, 64, texels.data());
        m_nTexture = CreateORVTexture(9001);
        GetORVTexture(m_nTexture)->texname = nName;

        // The surface 10 in front of the eye, x and y as they are.
        const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.0f / 99, 0, 0, 0, -1.0f / 99, 1};
        o->orvMatrixMode(GL_PROJECTION);
        o->orvLoadMatrixf(projection);
        o->orvMatrixMode(GL_MODELVIEW);
        o->orvLoadIdentity();

        for (int i = 0; i < kSide; ++i) {
            for (int j = 0; j < kSide; ++j) {
                const float step = 1.8f / (kSide - 1);
                m_Vertices[i][j] = {-0.9f + step * j, -0.9f + step * i, 0, 0, 0, 1, 0, 0};
                m_Mask[i][j] = 1;
            }
            m_Rows[i] = m_Vertices[i];
            m_MaskRows[i] = m_Mask[i];
        }
        m_Water.m_nRows = kSide;
        m_Water.m_nCols = kSide;
        m_Water.m_ppVertex = m_Rows;
        m_Water.m_ppMask = m_MaskRows;
        m_Water.m_Matrix.SetTranslate(0, 0, -10);
        m_Water.Initialize();
        m_Water.m_fBaseHeight = 0;
        m_Water.m_nTexture = m_nTexture;
        m_Water.m_pOrvel = o;
    }
    void TearDown() override
    {
        ORVClearRender();
        ReleaseORVTexture(m_nTexture);
        D3DOrvelDrawTest::TearDown();
    }

    BackBufferImage Draw()
    {
        Clear({0, 0, 0});
        ORVClearRender();
        m_Water.Render();
        ORVRender(o);
        return Read();
    }

    // Pixels of the ring between two radii (clip units) from the middle that differ from the
    // calm surface's colour.
    static int Disturbed(const BackBufferImage& a_rImage, uint32_t a_dwCalm, float a_fInner, float a_fOuter)
    {
        int nCount = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float r = std::hypot(2.0f * (x + 0.5f) / w - 1.0f, 1.0f - 2.0f * (y + 0.5f) / h);
                if (r >= a_fInner && r < a_fOuter && !ColorNear(a_rImage.At(x, y), a_dwCalm, 24))
                    ++nCount;
            }
        }
        return nCount;
    }

    ORVWaterVertex m_Vertices[kSide][kSide];
    int32_t m_Mask[kSide][kSide];
    ORVWaterVertex* m_Rows[kSide];
    int32_t* m_MaskRows[kSide];
    ORVWaterPlane m_Water;
    int m_nTexture = -1;
};

TEST_F(WaterPixelTest, ASplashSpreadsARingOverTheCalmReflection)
{
    m_Water.ProcessTime();  // normals of the flat surface
    const BackBufferImage calm = Draw();
    const uint32_t dwCalm = calm.At(w / 2, h / 2);
    EXPECT_LT(Red(dwCalm), 90);  // the middle of the map
    EXPECT_GT(Red(dwCalm), 20);
    EXPECT_EQ(Disturbed(calm, dwCalm, 0.0f, 0.85f), 0);
    EXPECT_TRUE(ColorNear(calm.At(5, 5), 0xFF000000)) << "outside the surface";

    m_Water.SplashWorld(ORVVector3(0, 0, -10), -0.6f);  // a splash in the middle
    for (int tick = 0; tick < 30; ++tick)
        m_Water.ProcessTime();
    const BackBufferImage ripple = Draw();
    const int nRing = Disturbed(ripple, dwCalm, 0.2f, 0.5f);
    const int nOutside = Disturbed(ripple, dwCalm, 0.75f, 0.85f);
    EXPECT_GT(nRing, 1000) << "the wave has reached the ring";
    EXPECT_EQ(nOutside, 0) << "and not yet the rim";
}

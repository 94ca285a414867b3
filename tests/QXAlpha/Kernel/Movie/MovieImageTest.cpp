// Movie images: their tiles, textures, uploads, quads and blending, against the recording renderer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/Movie/QXMovieImage.h"
#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/support/AssertionText.h"
#include "tests/support/RecordingOrvel.h"

namespace {

using Lines = std::vector<std::string>;
using R = RecordingOrvel;

// Sets the identity explicitly, so that the tests do not depend on what a newly constructed matrix
// holds.
ORVMatrix Identity()
{
    ORVMatrix m;
    m.SetIdentity();
    return m;
}

// Images, the movie system and the render queue reach the renderer through the global gOrvel, so
// each test gets its own recording renderer there. The draw calls fill the image's vertex array
// and queue the tiles; tests read the array, the queue counts or the recorded calls.
class MovieImageTest : public ::testing::Test {
protected:
    // The render queue is global too and is emptied, so that counts start from zero whatever ran
    // before.
    void SetUp() override
    {
        gOrvel = &m_Orvel;
        ORVClearRender();
    }
    // The image is closed while gOrvel is still set, because its textures are deleted through the
    // renderer. Closing null does nothing, so a test may already have closed its image and reset
    // the pointer.
    void TearDown() override
    {
        CloseImage(m_pImage);
        ORVClearRender();
        gOrvel = nullptr;
    }

    // The image is kept in m_pImage for TearDown to close. An image opened earlier is not closed
    // here: a test that opens several has to close each one before the next. 256 is the largest
    // tile side, so a width of 640 is split into 256, 256 and 128.
    QXMovieImage* Open(uint32_t a_nWidth, uint32_t a_nHeight, int32_t a_bAlpha = 0)
    {
        m_pImage = OpenImage(a_nWidth, a_nHeight, a_bAlpha, 256);
        return m_pImage;
    }

    // The render queue counts its entries in two groups, chosen by the flag. The sum is the number
    // of queued tiles whichever group the blend puts them in.
    static unsigned int QueuedCount() { return ORVGetQueuedRenderCount(false) + ORVGetQueuedRenderCount(true); }

    RecordingOrvel m_Orvel;
    QXMovieSystem m_System;
    QXMovieImage* m_pImage = nullptr;
};

struct TileCase {
    uint32_t nWidth, nHeight;
    // nAcross and nDown count full 256-pixel tiles only; a remnant adds one column or row to the
    // total. 640 x 480 has 2 across and 1 down, with 128 and 224 left over, so (2 + 1) x (1 + 1) =
    // 6.
    uint32_t nTotal, nAcross, nDown;
    // What is left after the full tiles, and the texture size that holds it, rounded up to a power
    // of two: 88 rows need 128. Both are 0 when the size divides evenly, as for 512 x 512.
    uint32_t nRemnantWidth, nRemnantHeight, nRemnantTexWidth, nRemnantTexHeight;
    Lines Textures;  // width × height of each texture in tile order
};

TEST_F(MovieImageTest, TilesAndTextureSizes)
{
    const TileCase cases[] = {
        {640, 480, 6, 2, 1, 128, 224, 128, 256, {"256x256", "256x256", "128x256", "256x256", "256x256", "128x256"}},
        {512, 512, 4, 2, 2, 0, 0, 0, 0, {"256x256", "256x256", "256x256", "256x256"}},
        {320, 100, 2, 1, 0, 64, 100, 64, 128, {"256x128", "64x128"}},
        {3, 600, 3, 0, 2, 3, 88, 4, 128, {"4x256", "4x256", "4x128"}},
    };
    for (const TileCase& c : cases) {
        const std::string strCase = std::to_string(c.nWidth) + "x" + std::to_string(c.nHeight);
        // Drops the calls of the previous case, so that the texture sizes gathered below belong to
        // this image alone.
        m_Orvel.ClearCalls();
        QXMovieImage* pImage = Open(c.nWidth, c.nHeight);
        ASSERT_NE(pImage, nullptr) << strCase;
        EXPECT_EQ(pImage->total_textures, c.nTotal) << strCase;
        EXPECT_EQ(pImage->tiles_across, c.nAcross) << strCase;
        EXPECT_EQ(pImage->tiles_down, c.nDown) << strCase;
        EXPECT_EQ(pImage->remnant_width, c.nRemnantWidth) << strCase;
        EXPECT_EQ(pImage->remnant_height, c.nRemnantHeight) << strCase;
        EXPECT_EQ(pImage->remnant_tex_width, c.nRemnantTexWidth) << strCase;
        EXPECT_EQ(pImage->remnant_tex_height, c.nRemnantTexHeight) << strCase;
        // The pitch is three bytes per pixel rounded up to a multiple of 16: a width of 3 takes 9
        // bytes and gets 16, while 640 takes 1920 and stays there.
        EXPECT_EQ(pImage->pitch % 16, 0u) << strCase;
        EXPECT_GE(pImage->pitch, c.nWidth * 3) << strCase;
        EXPECT_LT(pImage->pitch, c.nWidth * 3 + 16) << strCase;
        EXPECT_EQ(pImage->surface_type, BINKSURFACE24R);
        EXPECT_EQ(pImage->format, static_cast<uint32_t>(GL_RGB));
        EXPECT_EQ(m_Orvel.CallsOf("orvGenTextures"), Lines{R::Line("orvGenTextures", c.nTotal)}) << strCase;
        Lines sizes;
        for (const std::string& strLine : m_Orvel.CallsOf("orvTexImage2D")) {
            // orvTexImage2D(target, level, internal, width, height, ...)
            std::vector<std::string> args;
            // Cuts the recorded text into its arguments: each ends at a comma or the closing
            // bracket, and the step of two skips the comma and the space. After the bracket the
            // step goes past the end of the line, which stops the loop. Width and height are
            // arguments 3 and 4, counted from 0.
            size_t nAt = strLine.find('(') + 1;
            while (nAt < strLine.size()) {
                const size_t nEnd = strLine.find_first_of(",)", nAt);
                args.push_back(strLine.substr(nAt, nEnd - nAt));
                nAt = nEnd + 2;
            }
            sizes.push_back(args[3] + "x" + args[4]);
        }
        EXPECT_EQ(sizes, c.Textures) << strCase;
        EXPECT_EQ(m_Orvel.LiveTextures(), c.nTotal) << strCase;
        CloseImage(m_pImage);
        // Reset so that TearDown does not close the same image again.
        m_pImage = nullptr;
        EXPECT_EQ(m_Orvel.LiveTextures(), 0u) << strCase << ": every texture is deleted";
    }
}

TEST_F(MovieImageTest, NextPow2)
{
    // Powers of two stay as they are and other sizes go up to the next one. 0 stays 0, and the
    // result is capped at 1024, so for 5000 it is smaller than the input.
    const uint32_t cases[][2] = {{0, 0},     {1, 1},     {2, 2},     {3, 4},      {5, 8},      {128, 128},
                                 {200, 256}, {256, 256}, {257, 512}, {600, 1024}, {5000, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(NextPow2(c[0]), c[1]) << c[0];
}

TEST_F(MovieImageTest, TilesAreMadeWithAnAlignmentThatFitsEveryPitch)
{
    // 106 pixels of 3 bytes: pitch 320, which is 2 modulo 3.
    ASSERT_NE(Open(106, 50), nullptr);
    // 106 x 3 = 318 bytes, rounded up to 320. That is not a whole number of pixels, so the row
    // length is given as the width of 106.
    ASSERT_EQ(m_pImage->pitch, 320u);
    const Lines stores = m_Orvel.CallsOf("orvPixelStorei");
    // The last two calls put back OpenGL's defaults, row length 0 and alignment 4, so that later
    // uploads by other code are not read with the movie's layout.
    EXPECT_EQ(
        stores,
        (Lines{R::Line("orvPixelStorei", GL_UNPACK_ROW_LENGTH, 106), R::Line("orvPixelStorei", GL_UNPACK_ALIGNMENT, 1),
               R::Line("orvPixelStorei", GL_UNPACK_ROW_LENGTH, 0), R::Line("orvPixelStorei", GL_UNPACK_ALIGNMENT, 4)}));
    // The picture fits in one tile, whose texture is 128 x 64 for 106 x 50 pixels.
    EXPECT_EQ(m_Orvel.CountOf("orvTexImage2D"), 1u);
    EXPECT_EQ(m_Orvel.CallsOf("orvTexImage2D"),
              Lines{R::Line("orvTexImage2D", GL_TEXTURE_2D, 0, GL_RGB5, 128, 64, 0, GL_RGB, GL_UNSIGNED_BYTE)});
}

TEST_F(MovieImageTest, InternalFormatIsTheFirstTheRendererTakes)
{
    // Limits what the renderer accepts, so that the preferred format is refused and the choice has
    // to move on to a later one.
    m_Orvel.m_SupportedFormats = {GL_RGB8, GL_RGBA8};
    ASSERT_NE(Open(64, 64), nullptr);
    EXPECT_EQ(m_pImage->internal_format, static_cast<uint32_t>(GL_RGB8));
    CloseImage(m_pImage);
    m_Orvel.m_SupportedFormats = {GL_RGBA8};
    // Asking for alpha also changes the pixel layout: four bytes per pixel, and a surface type
    // with alpha for the decoder.
    ASSERT_NE(Open(64, 64, 1), nullptr);
    EXPECT_EQ(m_pImage->internal_format, static_cast<uint32_t>(GL_RGBA8));
    EXPECT_EQ(m_pImage->bpp, 4u);
    EXPECT_EQ(m_pImage->surface_type, BINKSURFACE32RA);
    CloseImage(m_pImage);
    m_Orvel.m_SupportedFormats = {};
    ASSERT_NE(Open(64, 64), nullptr);
    // With no format accepted the image is still opened, using GL_RGBA4 even though no alpha was
    // asked for.
    EXPECT_EQ(m_pImage->internal_format, static_cast<uint32_t>(GL_RGBA4));
}

TEST_F(MovieImageTest, SecondDrawWithoutANewFrameUploadsNothing)
{
    ASSERT_NE(Open(640, 480), nullptr);
    const ORVMatrix m = Identity();
    m_Orvel.ClearCalls();
    // The dirty mark is what makes the next draw upload; the draw clears it again.
    m_System.MarkImageDirty(m_pImage);
    m_System.DrawImageXY(m_pImage, 0, 0, 1, 1, 1, m, 2, 100, 0, 100);
    const Lines uploads = m_Orvel.CallsOf("orvTexSubImage2D");
    // Uploads follow tile order, left to right and then down, and cover only the part of each
    // texture that holds picture: the corner tile sends 128 x 224 into a 128 x 256 texture.
    EXPECT_EQ(uploads,
              (Lines{R::Line("orvTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 256, 256, GL_RGB, GL_UNSIGNED_BYTE),
                     R::Line("orvTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 256, 256, GL_RGB, GL_UNSIGNED_BYTE),
                     R::Line("orvTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 128, 256, GL_RGB, GL_UNSIGNED_BYTE),
                     R::Line("orvTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 256, 224, GL_RGB, GL_UNSIGNED_BYTE),
                     R::Line("orvTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 256, 224, GL_RGB, GL_UNSIGNED_BYTE),
                     R::Line("orvTexSubImage2D", GL_TEXTURE_2D, 0, 0, 0, 128, 224, GL_RGB, GL_UNSIGNED_BYTE)}));
    // A tile's rows are pieces of the image's rows, so the row length is the whole image's width
    // and not the tile's.
    EXPECT_EQ(m_Orvel.CallsOf("orvPixelStorei")[0], R::Line("orvPixelStorei", GL_UNPACK_ROW_LENGTH, 640));
    // The pitch of 1920 is divisible by 8, the largest alignment OpenGL takes.
    EXPECT_EQ(m_Orvel.CallsOf("orvPixelStorei")[1], R::Line("orvPixelStorei", GL_UNPACK_ALIGNMENT, 8));
    EXPECT_EQ(m_Orvel.CountOf("orvBindTexture"), 6u);
    EXPECT_EQ(m_pImage->dirty, 0);

    m_Orvel.ClearCalls();
    m_System.DrawImageXY(m_pImage, 0, 0, 1, 1, 1, m, 2, 100, 0, 100);
    EXPECT_EQ(m_Orvel.CountOf("orvTexSubImage2D"), 0u);
    EXPECT_EQ(m_Orvel.CountOf("orvBindTexture"), 6u) << "every tile is still bound to be drawn";

    m_System.MarkImageDirty(m_pImage);
    m_Orvel.ClearCalls();
    // DrawImage obeys the same dirty mark as DrawImageXY.
    m_System.DrawImage(m_pImage, 0, 0, 1, 1, 1, m);
    EXPECT_EQ(m_Orvel.CountOf("orvTexSubImage2D"), 6u) << "a new frame is uploaded again";
}

TEST_F(MovieImageTest, BlendingFollowsAlphaAndTheImagesChannel)
{
    struct Case {
        float fAlpha;
        int32_t bImageAlpha;
        Lines Expected;
    };
    const Lines on = {R::Line("orvEnable", GL_BLEND), R::Line("orvBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
                      R::Line("orvEnable", GL_TEXTURE_2D)};
    const Lines off = {R::Line("orvDisable", GL_BLEND), R::Line("orvEnable", GL_TEXTURE_2D)};
    // Alpha from 0.9999 up counts as opaque and turns blending off, while 0.9998 still blends. An
    // image with its own alpha channel is blended even at full alpha.
    const Case cases[] = {{0.5f, 0, on}, {1.0f, 0, off}, {0.9999f, 0, off}, {0.9998f, 0, on}, {1.0f, 1, on}};
    for (const Case& c : cases) {
        ASSERT_NE(Open(512, 256, c.bImageAlpha), nullptr);
        m_Orvel.ClearCalls();
        m_System.DrawImage(m_pImage, 0, 0, 1, 1, c.fAlpha, Identity());
        const Lines calls = m_Orvel.Calls();
        // Only the calls that open the draw are compared, as the binding of the tiles follows
        // them.
        EXPECT_EQ(Lines(calls.begin(), calls.begin() + static_cast<long>(c.Expected.size())), c.Expected)
            << "alpha " << c.fAlpha << ", image alpha " << c.bImageAlpha;
        CloseImage(m_pImage);
        m_pImage = nullptr;
    }
}

// The vertices of tile a_nTile: four (x, y, z, u, v).
std::vector<float> TileVertices(const QXMovieImage* a_pImage, uint32_t a_nTile)
{
    // A tile takes 20 floats, four vertices of five, so tile 3 starts at float 60.
    const float* p = a_pImage->pVertex.get() + a_nTile * 20;
    // Copied out because the next draw writes new vertices into the same array.
    return std::vector<float>(p, p + 20);
}

TEST_F(MovieImageTest, QuadsCoverTheirTexturesInTheirPlane)
{
    ASSERT_NE(Open(640, 480), nullptr);
    // Corners come in strip order: top left, bottom left, top right, bottom right. Tile 3 starts
    // at x = 10 and y = 20 + 256 x 0.5 = 148, and ends at 10 + 256 x 2 = 522 and 148 + 128 = 276.
    // Tile 5 starts at x = 10 + 512 x 2 = 1034 and ends 128 x 2 further on, at 1290.
    m_System.DrawImageXY(m_pImage, 10, 20, 2, 0.5f, 1, Identity(), 3, 60, 1, 40);
    // The remnant row's first tile: below the first row (256 × 0.5), 256 × 2 wide, a full 256
    // (× 0.5) high though only 224 rows hold picture.
    EXPECT_EQ(TileVertices(m_pImage, 3),
              (std::vector<float>{10, 148, 0, 0, 0, 10, 276, 0, 0, 1, 522, 148, 0, 1, 0, 522, 276, 0, 1, 1}));
    // The corner: after two full tiles, 128 wide.
    EXPECT_EQ(TileVertices(m_pImage, 5),
              (std::vector<float>{1034, 148, 0, 0, 0, 1034, 276, 0, 0, 1, 1290, 148, 0, 1, 0, 1290, 276, 0, 1, 1}));

    // The second coordinate goes into z here and y stays 0: tile 1 runs from 10 + 256 = 266 to 522
    // in x and from 20 to 276 in z.
    m_System.DrawImage(m_pImage, 10, 20, 1, 1, 1, Identity());
    EXPECT_EQ(TileVertices(m_pImage, 1),
              (std::vector<float>{266, 0, 20, 0, 0, 266, 0, 276, 0, 1, 522, 0, 20, 1, 0, 522, 0, 276, 1, 1}))
        << "x and z in the plane of DrawImage";
}

TEST_F(MovieImageTest, EachTileIsOneQueuedStripWithTheCallersValues)
{
    ASSERT_NE(Open(640, 480), nullptr);
    m_System.DrawImageXY(m_pImage, 0, 0, 1, 1, 1, Identity(), 3, 60, 1, 40);
    // Drawing only queued the tiles. With the uploads and bindings dropped, the calls recorded
    // from here on are those of ORVRender.
    m_Orvel.ClearCalls();
    ORVRender(&m_Orvel);
    EXPECT_EQ(m_Orvel.CountOf("orvBegin"), 6u);
    for (const std::string& strLine : m_Orvel.CallsOf("orvBegin"))
        EXPECT_EQ(strLine, R::Line("orvBegin", GL_TRIANGLE_STRIP));
    // Blend 3 with 60 % alpha and effect 1 at 40 %: the colour is (0.6, 0.6, 0.6, 0.6).
    const Lines colours = m_Orvel.CallsOf("orvColor4fv");
    const float expected[4] = {0.6f, 0.6f, 0.6f, 0.6f};
    EXPECT_EQ(colours, Lines(6, R::Line("orvColor4fv", R::Floats{expected, 4})));
}

// Lights the image's pixels in [left, right) x [top, bottom) with a grey.
void Light(QXMovieImage* a_pImage, uint32_t a_nLeft, uint32_t a_nTop, uint32_t a_nRight, uint32_t a_nBottom)
{
    // Rows are found by the pitch, since padding may follow the last pixel of a row. The pixels
    // are only written: the caller has to mark the image dirty before a draw takes them up.
    for (uint32_t y = a_nTop; y < a_nBottom; ++y)
        for (uint32_t x = a_nLeft; x < a_nRight; ++x)
            for (uint32_t c = 0; c < 3; ++c)
                a_pImage->pPixels[static_cast<size_t>(y) * a_pImage->pitch + x * a_pImage->bpp + c] = 90;
}

TEST_F(MovieImageTest, UnderABlendWhereBlackAddsNothingTilesAreDrawnOnlyWhereTheyAreLit)
{
    ASSERT_NE(Open(640, 480), nullptr);
    // One pixel in the first tile's corner, a block inside the second tile; the rest is black.
    Light(m_pImage, 0, 0, 1, 1);
    // The second tile starts at x = 256, so the block covers texels 44 to 84 across and 100 to 120
    // down.
    Light(m_pImage, 300, 100, 340, 120);
    m_System.MarkImageDirty(m_pImage);
    m_System.DrawImageXY(m_pImage, 0, 0, 1, 1, 1, Identity(), 2, 100, 0, 100);
    ASSERT_EQ(QueuedCount(), 6u) << "an alpha blend darkens where the movie is black: every tile";

    struct Case {
        uint32_t nBlend;
        bool bLitOnly;
    };
    // No new frame is marked between the cases, so the lit parts of the frame first drawn under
    // blend 2 have to serve them all.
    for (const Case c : {Case{4, true}, Case{5, true}, Case{6, true}, Case{7, true}, Case{8, true}, Case{2, false},
                         Case{3, false}, Case{9, false}}) {
        // Empties the queue, so that the count below is that of this blend alone.
        ORVClearRender();
        m_System.DrawImageXY(m_pImage, 0, 0, 1, 1, 1, Identity(), c.nBlend, 100, 0, 100);
        if (!c.bLitOnly) {
            EXPECT_EQ(QueuedCount(), 6u) << "blend " << c.nBlend;
            EXPECT_EQ(TileVertices(m_pImage, 1),
                      (std::vector<float>{256, 0, 0, 0, 0, 256, 256, 0, 0, 1, 512, 0, 0, 1, 0, 512, 256, 0, 1, 1}))
                << "blend " << c.nBlend;
            continue;
        }
        ASSERT_EQ(QueuedCount(), 2u) << "blend " << c.nBlend << ": the black tiles are left out";
        // Two texels of black around the lit part, kept inside the tile.
        EXPECT_EQ(TileVertices(m_pImage, 0),
                  (std::vector<float>{0, 0, 0, 0,          0, 0, 3, 0, 0,          3 / 256.0f,
                                      3, 0, 0, 3 / 256.0f, 0, 3, 3, 0, 3 / 256.0f, 3 / 256.0f}))
            << "blend " << c.nBlend;
        // With the margin, texels 44 to 84 become 42 to 86, which is 298 to 342 on the screen, and
        // rows 100 to 120 become 98 to 122. Position and texture coordinates shrink together, so
        // the picture does not move or stretch.
        EXPECT_EQ(TileVertices(m_pImage, 1),
                  (std::vector<float>{298, 98, 0, 42 / 256.0f, 98 / 256.0f, 298, 122, 0, 42 / 256.0f, 122 / 256.0f,
                                      342, 98, 0, 86 / 256.0f, 98 / 256.0f, 342, 122, 0, 86 / 256.0f, 122 / 256.0f}))
            << "blend " << c.nBlend;
    }

    // The next frame is black throughout: nothing of it is added to the screen.
    std::memset(m_pImage->pPixels.get(), 0, static_cast<size_t>(m_pImage->pitch) * 480);
    m_System.MarkImageDirty(m_pImage);
    ORVClearRender();
    m_System.DrawImageXY(m_pImage, 0, 0, 1, 1, 1, Identity(), 4, 100, 0, 100);
    EXPECT_EQ(QueuedCount(), 0u);
    // Six tiles for each of the two frames marked dirty; the draws in the loop added none.
    EXPECT_EQ(m_Orvel.CountOf("orvTexSubImage2D"), 12u) << "still uploaded, for the blends that draw black";
}

// The vertices of a quad from (x0, y0) to (x1, y1) in the x-y plane, textured from (u0, v0) to
// (u1, v1).
std::vector<float> QuadXY(float a_fX0, float a_fY0, float a_fX1, float a_fY1, float a_fU0, float a_fV0, float a_fU1,
                          float a_fV1)
{
    // The corners are in the strip order the image uses, so the result can be compared directly
    // with TileVertices.
    return {a_fX0, a_fY0, 0, a_fU0, a_fV0, a_fX0, a_fY1, 0, a_fU0, a_fV1,
            a_fX1, a_fY0, 0, a_fU1, a_fV0, a_fX1, a_fY1, 0, a_fU1, a_fV1};
}

// A pixel is lit when any one of its channels is: a movie of pure red, green or blue words on black
// is drawn like one of grey words.
TEST_F(MovieImageTest, ATileLitInOneChannelOnlyIsDrawnWhereItIsLit)
{
    ASSERT_NE(Open(640, 480), nullptr);
    // Were one channel left out when looking for lit pixels, the tile would count as black in that
    // channel's round and nothing would be queued.
    for (uint32_t nChannel = 0; nChannel < 3; ++nChannel) {
        SCOPED_TRACE(nChannel);
        std::memset(m_pImage->pPixels.get(), 0, static_cast<size_t>(m_pImage->pitch) * 480);
        for (uint32_t y = 100; y < 120; ++y)
            for (uint32_t x = 300; x < 340; ++x)
                m_pImage->pPixels[static_cast<size_t>(y) * m_pImage->pitch + x * m_pImage->bpp + nChannel] = 200;
        m_System.MarkImageDirty(m_pImage);
        ORVClearRender();
        m_System.DrawImageXY(m_pImage, 0, 0, 1, 1, 1, Identity(), 4, 100, 0, 100);
        // The five black tiles are left out. The test stops on a wrong count, because the vertices
        // of a tile that was not drawn say nothing about this frame.
        ASSERT_EQ(QueuedCount(), 1u);
        EXPECT_EQ(TileVertices(m_pImage, 1),
                  QuadXY(298, 98, 342, 122, 42 / 256.0f, 98 / 256.0f, 86 / 256.0f, 122 / 256.0f));
    }
}

// The black kept around a lit part ends at its tile's edges: a part that touches them is drawn to
// the edge and no further, its texture coordinates at most 1.
TEST_F(MovieImageTest, ALitPartAtItsTilesRightAndBottomEdgesStaysInsideTheTile)
{
    struct TCase {
        const char* szWhat;
        // Right and bottom are exclusive, as Light takes them.
        uint32_t Lit[4];  // left, top, right, bottom in the image
        uint32_t nTile;
        std::vector<float> Vertices;
    };
    // In the first case 250 - 2 = 248 and 251 - 2 = 249, while 256 + 2 is held at 256. In the
    // second the tile starts at x = 512, so the left edge is texel 636 - 512 - 2 = 122, divided by
    // the remnant texture's width of 128 and not by 256.
    const TCase cases[] = {
        {"a full tile's lower right corner",
         {250, 251, 256, 256},
         0,
         QuadXY(248, 249, 256, 256, 248 / 256.0f, 249 / 256.0f, 1, 1)},
        // 128 wide, at the picture's right edge, down to the tile's bottom.
        {"the remnant column's tile",
         {636, 240, 640, 256},
         2,
         QuadXY(634, 238, 640, 256, 122 / 128.0f, 238 / 256.0f, 1, 1)},
    };
    ASSERT_NE(Open(640, 480), nullptr);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        // Blackens the picture first, or the block of the previous case would light a second tile.
        std::memset(m_pImage->pPixels.get(), 0, static_cast<size_t>(m_pImage->pitch) * 480);
        Light(m_pImage, c.Lit[0], c.Lit[1], c.Lit[2], c.Lit[3]);
        m_System.MarkImageDirty(m_pImage);
        ORVClearRender();
        m_System.DrawImageXY(m_pImage, 0, 0, 1, 1, 1, Identity(), 4, 100, 0, 100);
        ASSERT_EQ(QueuedCount(), 1u);
        EXPECT_EQ(TileVertices(m_pImage, c.nTile), c.Vertices);
    }
}

TEST_F(MovieImageTest, OutlineDrawsEveryTileAndRestoresTexturing)
{
    ASSERT_NE(Open(640, 480), nullptr);
    m_Orvel.ClearCalls();
    m_System.DrawImageOutline(m_pImage, 0, 0, 1, 1);
    EXPECT_EQ(m_Orvel.CountOf("orvBegin"), 6u);
    // The outline is drawn at once instead of being queued, so its vertices are recorded without a
    // call to ORVRender.
    EXPECT_EQ(m_Orvel.CountOf("orvVertex2f"), 6u * 12);
    // Texturing is off while the lines are drawn and is switched on again at the end, as textured
    // drawing after it relies on that.
    EXPECT_EQ(m_Orvel.Calls().front(), R::Line("orvDisable", GL_TEXTURE_2D));
    EXPECT_EQ(m_Orvel.Calls().back(), R::Line("orvEnable", GL_TEXTURE_2D));
}

// A renderer that has no texture names to give.
class NamelessOrvel : public RecordingOrvel {
public:
    // Leaves the caller's array untouched, so the lack of names shows only in the names
    // themselves.
    void orvGenTextures(ORVsizei, ORVuint*) override {}
};

TEST_F(MovieImageTest, NoTextureNamesNoImage)
{
    NamelessOrvel orvel;
    gOrvel = &orvel;
    EXPECT_EQ(OpenImage(640, 480, 0, 256), nullptr);
    // Opening gives up before any texture is created.
    EXPECT_EQ(orvel.CountOf("orvTexImage2D"), 0u);
}

TEST_F(MovieImageTest, NullImagesAreIgnored)
{
    uint8_t* pPixels = nullptr;
    // With no image the result is 0, and the pitch and surface type pointers may be null as well.
    EXPECT_EQ(m_System.GetImageBuffer(nullptr, &pPixels, nullptr, nullptr), 0);
    m_System.MarkImageDirty(nullptr);
    m_System.DrawImage(nullptr, 0, 0, 1, 1, 0.5f, Identity());
    m_System.DrawImageXY(nullptr, 0, 0, 1, 1, 0.5f, Identity(), 2, 100, 0, 100);
    m_System.DrawImageOutline(nullptr, 0, 0, 1, 1);
    CloseImage(nullptr);
    // The renderer is new for this test and SetUp records nothing, so a call found here would come
    // from one of the functions given null.
    EXPECT_TRUE(m_Orvel.Calls().empty());
}

}  // namespace

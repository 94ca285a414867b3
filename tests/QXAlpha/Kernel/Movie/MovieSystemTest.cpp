// The movie system with real movies: opened from pack members through the file layer, decoded into
// the image, drawn over the screen, and closed without waiting for a frame's time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/support/AssertionText.h"
#include "tests/support/FileLayerTest.h"
#include "tests/support/RecordingOrvel.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Media/MovieWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

// Packed as 0xRRGGBB and taken apart with shifts below. The two lie far apart in red, green and
// blue (0xE0 against 0x10 in red), so a tolerance of 8 cannot mistake one for the other.
constexpr uint32_t kFirstSecond = 0xE03010;
constexpr uint32_t kSecondSecond = 0x10A0F0;

// The frame rate doubles as the number of frames per colour, so the picture changes at the
// one-second mark: Movie(10, 20) has ten frames of each colour, while Movie(10, 5) ends before the
// second appears.
std::vector<uint8_t> Movie(int a_nFrameRate, int a_nFrames)
{
    datagen::MovieDesc fixture;
    fixture.nWidth = 320;
    fixture.nHeight = 240;
    fixture.nFrameRate = a_nFrameRate;
    fixture.nFrames = a_nFrames;
    return datagen::MakeMovie(fixture, datagen::ColorPerSecond({kFirstSecond, kSecondSecond}, a_nFrameRate));
}

// A movie opened on the movie system as the object manager opens it, and stepped, decoded and drawn
// as the movie objects do.
struct TestMovie {
    int hFile = -1;
    QXMovieChannel* pChannel = nullptr;
};

void OpenTestMovie(TestMovie& a_Movie, const char* a_szName)
{
    std::uint64_t nLength = 0;
    a_Movie.hFile = BinkOpenHandle(a_szName, &nLength);
    a_Movie.pChannel = g_pMovieSystem->OpenMovie(a_Movie.hFile, nLength);
}

// The channel goes first, while the file it reads is still open. Clearing pChannel tells TearDown
// that nothing is left to close.
void CloseTestMovie(TestMovie& a_Movie)
{
    g_pMovieSystem->CloseMovie(a_Movie.pChannel);
    a_Movie.pChannel = nullptr;
    ::close(a_Movie.hFile);
}

// Needs a channel with an image and a frame already decoded by BinkDoFrame. The image buffer
// supplies the address, pitch and pixel format for the copy, and marking the image dirty makes the
// next draw upload the pixels.
void DecodeTestMovie(TestMovie& a_Movie)
{
    QXMovieImage* pImage = a_Movie.pChannel->pImage;
    uint8_t* pPixels = nullptr;
    uint32_t nPitch = 0;
    uint32_t nSurfaceType = 0;
    g_pMovieSystem->GetImageBuffer(pImage, &pPixels, &nPitch, &nSurfaceType);
    BinkCopyToBuffer(a_Movie.pChannel->hBink, pPixels, static_cast<S32>(nPitch), pImage->height, 0, 0,
                     nSurfaceType | BINKCOPYALL);
    g_pMovieSystem->MarkImageDirty(pImage);
}

class MovieSystemTest : public FileLayerTest {
protected:
    void SetUp() override
    {
        FileLayerTest::SetUp();
        gOrvel = &m_Orvel;
        g_pMovieSystem = m_pSystem.get();
        ASSERT_EQ(m_pSystem->Init(), 1);
        ORVClearRender();
        g_CreateInfo.m_nWidth = 640;
        g_CreateInfo.m_nHeight = 480;
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test early with its movie still open. It is closed here while
        // g_pMovieSystem and gOrvel are still set, because closing goes through both.
        if (m_Movie.pChannel != nullptr)
            CloseTestMovie(m_Movie);
        ORVClearRender();
        g_pMovieSystem = nullptr;
        gOrvel = nullptr;
        FileLayerTest::TearDown();
    }

    RecordingOrvel m_Orvel;
    std::unique_ptr<QXMovieSystem> m_pSystem = std::make_unique<QXMovieSystem>();
    TestMovie m_Movie;
};

TEST_F(MovieSystemTest, PackedMovieIsDecodedIntoTheImageAndDrawnOverTheScreen)
{
    // The movie lies between two other members, so reading from the start of the pack or past the
    // member's end would bring in foreign bytes.
    datagen::WritePack(Work(), "Mov", "Mov.dat",
                       {{"0009.BMC", TestBytes(333, 4)}, {"0010.BMC", Movie(10, 20)}, {"0011.BMC", {1}}});
    OpenTestMovie(m_Movie, "Mov\\0010.BMC");
    ASSERT_NE(m_Movie.pChannel, nullptr);
    QXMovieImage* pImage = m_Movie.pChannel->pImage;
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->width, 320u);
    EXPECT_EQ(pImage->height, 240u);
    // 320 columns make one tile of 256 and a remnant of 64; the 240 rows fit into one row of
    // tiles.
    EXPECT_EQ(pImage->total_textures, 2u);

    uint8_t* pPixels = nullptr;
    uint32_t nPitch = 0;
    uint32_t nType = 0;
    ASSERT_EQ(m_pSystem->GetImageBuffer(pImage, &pPixels, &nPitch, &nType), 1);
    EXPECT_EQ(pPixels, pImage->pPixels.get());
    EXPECT_EQ(nPitch, 960u);
    EXPECT_EQ(nType, BINKSURFACE24R);

    // Through the first second and into the next.
    const HBINK h = m_Movie.pChannel->hBink;
    // At ten frames a second the first colour covers ten frames, so the loop stops past the
    // change. The frame it stops at is decoded after it, without stepping on.
    while (h->FrameNum < 12) {
        BinkDoFrame(h);
        BinkNextFrame(h);
    }
    BinkDoFrame(h);
    m_Orvel.ClearCalls();
    DecodeTestMovie(m_Movie);
    ORVMatrix identity;
    identity.SetIdentity();
    m_pSystem->DrawImageXY(pImage, 0, 0, 640.0f / 320.0f, 480.0f / 240.0f, 1.0f, identity, 2, 100, 0, 100);
    const uint8_t* pCentre = pPixels + 120 * nPitch + 160 * 3;
    EXPECT_NEAR(pCentre[0], kSecondSecond >> 16, 8);
    EXPECT_NEAR(pCentre[1], (kSecondSecond >> 8) & 0xFF, 8);
    EXPECT_NEAR(pCentre[2], kSecondSecond & 0xFF, 8);
    EXPECT_EQ(m_Orvel.CountOf("orvTexSubImage2D"), 2u) << "the new frame is uploaded";
    // Stretched over 640 × 480: the second tile starts at 256 × 2 and its quad is 64 × 2 wide.
    const float* pSecond = pImage->pVertex.get() + 20;
    // A vertex is five floats, position then texture coordinates, and a tile has four, so the
    // second tile starts at float 20. Index 10 is its third vertex's x, (256 + 64) × 2 = 640;
    // index 6 is its second vertex's y.
    EXPECT_FLOAT_EQ(pSecond[0], 512.0f);
    EXPECT_FLOAT_EQ(pSecond[10], 640.0f);
    EXPECT_FLOAT_EQ(pSecond[6], 512.0f) << "240 rows in a 256 texture, scaled by 2";

    CloseTestMovie(m_Movie);
    EXPECT_EQ(m_Orvel.LiveTextures(), 0u);
}

TEST_F(MovieSystemTest, PlacedMovieIsDrawnUnscaledInItsOwnPlane)
{
    WriteLoose(Work(), "Mov/0015.BMC", Movie(10, 5));
    OpenTestMovie(m_Movie, "Mov\\0015.BMC");
    ASSERT_EQ(BinkDoFrame(m_Movie.pChannel->hBink), 0);
    DecodeTestMovie(m_Movie);
    QXMovieImage* pImage = m_Movie.pChannel->pImage;
    EXPECT_EQ(pImage->dirty, 1);
    EXPECT_NEAR(pImage->pPixels[120 * pImage->pitch + 3 * 100], kFirstSecond >> 16, 8);
    m_Orvel.ClearCalls();
    ORVMatrix identity;
    identity.SetIdentity();
    m_pSystem->DrawImage(pImage, 0, 0, 1, 1, 1.0f, identity);
    EXPECT_EQ(m_Orvel.CountOf("orvTexSubImage2D"), 2u);
    // The remnant column's tile: x from 256 to 256 + 64, z from 0 to its texture's 256.
    const float* pSecond = pImage->pVertex.get() + 20;
    const std::vector<float> vertices(pSecond, pSecond + 20);
    // The texture coordinates reach 1 at x 320 and z 256, so the remnant has a texture of its own,
    // 64 wide and 256 high, and the quad extends 16 rows past the picture's 240.
    EXPECT_EQ(vertices, (std::vector<float>{256, 0, 0, 0, 0, 256, 0, 256, 0, 1, 320, 0, 0, 1, 0, 320, 0, 256, 1, 1}));
}

TEST_F(MovieSystemTest, CloseMovieDoesNotWaitForTheFramesTime)
{
    WriteLoose(Work(), "Mov/0012.BMC", Movie(1, 3));  // a frame a second
    OpenTestMovie(m_Movie, "Mov\\0012.BMC");
    const HBINK h = m_Movie.pChannel->hBink;
    // The frame's time starts in its decoding: a close that waited for it would end a second or
    // more after this reading, however fast the machine.
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(BinkDoFrame(h), 0);
    // Shows that the frame's time is still running; otherwise the close would have nothing to wait
    // for and the test would prove nothing.
    ASSERT_EQ(BinkWait(h), 1);
    CloseTestMovie(m_Movie);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
}

TEST_F(MovieSystemTest, UnplayableMovieGivesNoChannel)
{
    WriteLoose(Work(), "Mov/0013.BMC", TestBytes(4000, 5));
    const int hFile = BinkOpenHandle("Mov\\0013.BMC");
    EXPECT_EQ(m_pSystem->OpenMovie(hFile), nullptr);
    EXPECT_NE(std::string(m_pSystem->GetLastError()).find("cannot be opened"), std::string::npos);
    ::close(hFile);
}

TEST_F(MovieSystemTest, NullArgumentsRaiseAssertions)
{
    EXPECT_EQ(FailedAssertion([&] { m_pSystem->CloseMovie(nullptr); }), "a_pChannel != NULL");
    EXPECT_EQ(FailedAssertion([&] { m_pSystem->OpenMovie(-1); }), "a_Handle >= 0");
}

TEST_F(MovieSystemTest, ChannelWithoutImageIsPlayedAndClosedWithoutDrawing)
{
    class NamelessOrvel : public RecordingOrvel {
    public:
        // Hands out no texture names, which leaves the channel without an image.
        void orvGenTextures(ORVsizei, ORVuint*) override {}
    } orvel;
    gOrvel = &orvel;
    WriteLoose(Work(), "Mov/0014.BMC", Movie(10, 5));
    OpenTestMovie(m_Movie, "Mov\\0014.BMC");
    EXPECT_EQ(m_Movie.pChannel->pImage, nullptr);
    CloseTestMovie(m_Movie);
    // orvel ends with this scope, before TearDown runs, so gOrvel must point to the fixture's
    // recorder again.
    gOrvel = &m_Orvel;
}

}  // namespace

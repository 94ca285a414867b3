// The movie calls on movies written by the movie writer: opened from pack members and plain
// files, decoded frame by frame, paced by their frame rate, ended cleanly by damaged data.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/movie/Bink.h"
#include "platform/movie/BinkMovie.h"
#include "tests/support/FakeGameClock.h"
#include "tests/support/FileLayerTest.h"
#include "tests/support/WaitFor.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Media/MovieWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

// The scalers the movie layer has FFmpeg make: this program's definition stands in front of
// FFmpeg's (the program exports its symbols), counts the call and hands it on. The types are
// FFmpeg's own, named here only as far as the call needs them.
struct SwsContext;
struct SwsFilter;
namespace {
int g_nScalersMade = 0;
}  // namespace
extern "C" SwsContext* sws_getContext(int a_nSrcW, int a_nSrcH, int a_nSrcFormat, int a_nDstW, int a_nDstH,
                                      int a_nDstFormat, int a_nFlags, SwsFilter* a_pSrcFilter, SwsFilter* a_pDstFilter,
                                      const double* a_pParam)
{
    using Proc = SwsContext* (*)(int, int, int, int, int, int, int, SwsFilter*, SwsFilter*, const double*);
    static const auto pNext = reinterpret_cast<Proc>(dlsym(RTLD_NEXT, "sws_getContext"));
    ++g_nScalersMade;
    return pNext(a_nSrcW, a_nSrcH, a_nSrcFormat, a_nDstW, a_nDstH, a_nDstFormat, a_nFlags, a_pSrcFilter, a_pDstFilter,
                 a_pParam);
}

namespace {

using Clock = BinkMovie::Clock;
using namespace std::chrono_literals;

constexpr uint32_t kFirstSecond = 0xD02818;
constexpr uint32_t kSecondSecond = 0x1850E0;

// The two-second 320 × 240 movie of 10 frames a second, one colour per second.
std::vector<uint8_t> TwoSecondMovie(datagen::MovieCodec a_Codec = datagen::MovieCodec::Mpeg4,
                                    datagen::MovieContainer a_Container = datagen::MovieContainer::Avi)
{
    datagen::MovieDesc fixture;
    fixture.nWidth = 320;
    fixture.nHeight = 240;
    fixture.nFrameRate = 10;
    fixture.nFrames = 20;
    fixture.Codec = a_Codec;
    fixture.Container = a_Container;
    return datagen::MakeMovie(fixture, datagen::ColorPerSecond({kFirstSecond, kSecondSecond}, 10));
}

// Closes the descriptor and the movie whatever the test's outcome.
struct OpenMovie {
    int hFile = -1;
    HBINK hBink = nullptr;
    ~OpenMovie()
    {
        BinkClose(hBink);
        if (hFile >= 0)
            ::close(hFile);
    }
};

void ExpectColor(const uint8_t* a_pPixel, uint32_t a_nColor, const std::string& a_strWhere)
{
    const int expected[3] = {static_cast<int>(a_nColor >> 16), static_cast<int>((a_nColor >> 8) & 0xFF),
                             static_cast<int>(a_nColor & 0xFF)};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(a_pPixel[c], expected[c], 8) << a_strWhere << " channel " << c;
}

class MovieLayerTest : public FileLayerTest {
protected:
    // Opens a name through the file layer as the movie loader does.
    void Open(OpenMovie& a_rMovie, const char* a_szName)
    {
        std::uint64_t nLength = 0;
        a_rMovie.hFile = BinkOpenHandle(a_szName, &nLength);
        a_rMovie.hBink = BinkOpen(a_rMovie.hFile, BINKFILEHANDLE, nLength);
        ASSERT_NE(a_rMovie.hBink, nullptr) << BinkGetError();
    }
    // Writes and opens four grey 64 x 48 frames at a_nFrameRate frames a second.
    void OpenGreyMovie(OpenMovie& a_rMovie, int a_nFrameRate)
    {
        datagen::MovieDesc fixture;
        fixture.nWidth = 64;
        fixture.nHeight = 48;
        fixture.nFrameRate = a_nFrameRate;
        fixture.nFrames = 4;
        WriteLoose(Work(), "Mov/0009.BMC",
                   datagen::MakeMovie(fixture, datagen::ColorPerSecond({0x808080}, a_nFrameRate)));
        Open(a_rMovie, "Mov\\0009.BMC");
    }

    // The movie as a pack member between two other members, so that neither its start nor its
    // end is the data file's.
    void WritePackedMovie(const std::vector<uint8_t>& a_Movie)
    {
        datagen::WritePack(Work(), "Mov", "Mov.dat",
                           {{"0000.BMC", TestBytes(777, 1)}, {"0001.BMC", a_Movie}, {"0002.BMC", TestBytes(5000, 2)}});
    }
};

TEST_F(MovieLayerTest, PackedMovieDecodesFrameByFrameAndWraps)
{
    WritePackedMovie(TwoSecondMovie());
    OpenMovie movie;
    ASSERT_NO_FATAL_FAILURE(Open(movie, "Mov\\0001.BMC"));
    const HBINK h = movie.hBink;
    EXPECT_EQ(h->Width, 320u);
    EXPECT_EQ(h->Height, 240u);
    EXPECT_EQ(h->Frames, 20u);
    EXPECT_EQ(h->FrameNum, 1u);
    EXPECT_EQ(h->LastFrameNum, 0u);
    EXPECT_EQ(h->FrameRate, 10u * h->FrameRateDiv);

    constexpr int kPitch = 320 * 3 + 16;  // wider than a row: the pitch is the caller's
    std::vector<uint8_t> pixels(kPitch * 240);
    for (uint32_t nFrame = 1; nFrame <= 20; ++nFrame) {
        ASSERT_EQ(h->FrameNum, nFrame);
        ASSERT_EQ(BinkDoFrame(h), 0) << BinkGetError();
        EXPECT_EQ(h->LastFrameNum, nFrame);
        std::fill(pixels.begin(), pixels.end(), 0);
        ASSERT_EQ(BinkCopyToBuffer(h, pixels.data(), kPitch, 240, 0, 0, BINKSURFACE24R | BINKCOPYALL), 0);
        const uint32_t nColor = nFrame <= 10 ? kFirstSecond : kSecondSecond;
        const std::string strFrame = "frame " + std::to_string(nFrame);
        ExpectColor(&pixels[0], nColor, strFrame + " top left");
        ExpectColor(&pixels[120 * kPitch + 160 * 3], nColor, strFrame + " centre");
        ExpectColor(&pixels[239 * kPitch + 319 * 3], nColor, strFrame + " bottom right");
        EXPECT_EQ(pixels[239 * kPitch + 320 * 3], 0) << "the pitch's padding stays untouched";
        BinkNextFrame(h);
    }
    EXPECT_EQ(h->FrameNum, 1u) << "the last frame wraps to the first";
    ASSERT_EQ(BinkDoFrame(h), 0) << BinkGetError();
    ASSERT_EQ(BinkCopyToBuffer(h, pixels.data(), kPitch, 240, 0, 0, BINKSURFACE24R), 0);
    ExpectColor(&pixels[120 * kPitch + 160 * 3], kFirstSecond, "the first frame again");
}

// The writer paints into rows as far apart as FFmpeg lays them out, for a width of 70 pixels more
// than the 210 bytes the width takes: each quarter of the picture painted a colour of its own comes
// back in its place.
TEST_F(MovieLayerTest, AMovieWhoseRowsStandWiderApartThanItsWidthDecodesAsPainted)
{
    constexpr int kWidth = 70, kHeight = 40;
    constexpr uint32_t kQuarters[2][2] = {{0xD02818, 0x1850E0}, {0x20C040, 0xE0E020}};
    datagen::MovieDesc fixture;
    fixture.nWidth = kWidth;
    fixture.nHeight = kHeight;
    fixture.nFrames = 2;
    const auto paintQuarters = [&](int /*a_nFrame*/, uint8_t* a_pRgb, int a_nPitch, int a_nRows) {
        for (int y = 0; y < a_nRows; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t nColor = kQuarters[y < kHeight / 2 ? 0 : 1][x < kWidth / 2 ? 0 : 1];
                uint8_t* p = a_pRgb + static_cast<size_t>(y) * a_nPitch + 3 * x;
                p[0] = static_cast<uint8_t>(nColor >> 16);
                p[1] = static_cast<uint8_t>(nColor >> 8);
                p[2] = static_cast<uint8_t>(nColor);
            }
        }
    };
    WriteLoose(Work(), "Mov/0040.BMC", datagen::MakeMovie(fixture, paintQuarters));
    std::vector<uint8_t> pixels(kWidth * 3 * kHeight);
    OpenMovie movie;
    ASSERT_NO_FATAL_FAILURE(Open(movie, "Mov\\0040.BMC"));
    ASSERT_EQ(BinkDoFrame(movie.hBink), 0) << BinkGetError();
    ASSERT_EQ(BinkCopyToBuffer(movie.hBink, pixels.data(), kWidth * 3, kHeight, 0, 0, BINKSURFACE24R), 0);
    for (int nRow = 0; nRow < 2; ++nRow) {
        for (int nColumn = 0; nColumn < 2; ++nColumn) {
            // The middle of the quarter, away from the colours' mixing at its edges.
            const int x = kWidth / 4 + nColumn * kWidth / 2, y = kHeight / 4 + nRow * kHeight / 2;
            ExpectColor(&pixels[(y * kWidth + x) * 3], kQuarters[nRow][nColumn],
                        "quarter " + std::to_string(nRow) + ", " + std::to_string(nColumn));
        }
    }
}

TEST_F(MovieLayerTest, ThirtyTwoBitCopyHasFullAlpha)
{
    WriteLoose(Work(), "Mov/0003.BMC", TwoSecondMovie(datagen::MovieCodec::Mjpeg, datagen::MovieContainer::Matroska));
    OpenMovie movie;
    ASSERT_NO_FATAL_FAILURE(Open(movie, "Mov\\0003.BMC"));
    EXPECT_EQ(movie.hBink->Frames, 20u) << "counted where the container does not say";
    ASSERT_EQ(BinkDoFrame(movie.hBink), 0);
    std::vector<uint8_t> pixels(320 * 4 * 240);
    ASSERT_EQ(BinkCopyToBuffer(movie.hBink, pixels.data(), 320 * 4, 240, 0, 0, BINKSURFACE32RA), 0);
    ExpectColor(&pixels[(100 * 320 + 50) * 4], kFirstSecond, "32-bit");
    EXPECT_EQ(pixels[(100 * 320 + 50) * 4 + 3], 255);
}

// A scaler turns the decoded pictures into the copy's pixels: one is made for the movie's frames in
// one pixel layout, again only when the copy asks for the other, and not for each frame (FFmpeg's
// own cache would make one a frame of a full-range picture, as a motion JPEG's).
TEST_F(MovieLayerTest, TheScalerIsMadeOncePerPairOfFormatsOverTheFrames)
{
    for (const datagen::MovieCodec codec : {datagen::MovieCodec::Mjpeg, datagen::MovieCodec::Mpeg4}) {
        const bool bJpeg = codec == datagen::MovieCodec::Mjpeg;
        SCOPED_TRACE(bJpeg ? "motion JPEG" : "MPEG-4");
        WriteLoose(Work(), bJpeg ? "Mov/0030.BMC" : "Mov/0031.BMC", TwoSecondMovie(codec));
        OpenMovie movie;
        ASSERT_NO_FATAL_FAILURE(Open(movie, bJpeg ? "Mov\\0030.BMC" : "Mov\\0031.BMC"));
        std::vector<uint8_t> pixels(320 * 4 * 240);
        const auto copyEveryFrame = [&](U32 a_nType, int a_nBytes) {
            for (int nFrame = 0; nFrame < 20; ++nFrame) {
                ASSERT_EQ(BinkDoFrame(movie.hBink), 0) << BinkGetError();
                ASSERT_EQ(BinkCopyToBuffer(movie.hBink, pixels.data(), 320 * a_nBytes, 240, 0, 0, a_nType), 0);
                BinkNextFrame(movie.hBink);
            }
        };
        g_nScalersMade = 0;
        copyEveryFrame(BINKSURFACE24R, 3);
        EXPECT_EQ(g_nScalersMade, 1) << "24-bit copies of 20 frames";
        copyEveryFrame(BINKSURFACE32RA, 4);
        EXPECT_EQ(g_nScalersMade, 2) << "then 32-bit copies of 20 frames";
    }
}

TEST_F(MovieLayerTest, CopyIsClippedToTheBufferAndPlacedAtItsOffset)
{
    WriteLoose(Work(), "Mov/0004.BMC", TwoSecondMovie());
    OpenMovie movie;
    ASSERT_NO_FATAL_FAILURE(Open(movie, "Mov\\0004.BMC"));
    ASSERT_EQ(BinkDoFrame(movie.hBink), 0);
    // 100 rows of 150 pixels, the picture placed at (10, 20): most of it falls outside. The vector
    // is exactly the buffer, so a write past it is an overflow the sanitiser reports.
    constexpr int kPitch = 150 * 3;
    std::vector<uint8_t> pixels(kPitch * 100, 0);
    ASSERT_EQ(BinkCopyToBuffer(movie.hBink, pixels.data(), kPitch, 100, 10, 20, BINKSURFACE24R), 0);
    EXPECT_EQ(pixels[19 * kPitch + 50 * 3], 0) << "above the offset";
    EXPECT_EQ(pixels[50 * kPitch + 9 * 3], 0) << "left of the offset";
    ExpectColor(&pixels[20 * kPitch + 10 * 3], kFirstSecond, "the picture's corner");
    ExpectColor(&pixels[99 * kPitch + 149 * 3], kFirstSecond, "the buffer's last pixel");
}

TEST_F(MovieLayerTest, CopyNeverWritesPastTheBuffer)
{
    // Fault mended: the scaler writes rows in blocks of pixels and ran past the last row of a
    // buffer laid out as the game lays it (rows rounded up to 16 bytes, as many rows as the
    // picture) for widths like 8 to 600, and left the last pixels of each row of a 20-pixel
    // picture unwritten wherever the rows' stride was not one it chose itself.
    constexpr uint8_t kGuard = 0xA5;
    constexpr size_t kGuardBytes = 256;
    constexpr uint32_t kColor = 0x30C050;
    constexpr uint32_t kRows = 32;
    int nMovie = 20;
    for (const int nWidth : {8, 24, 40, 136, 600, 20, 48, 320}) {
        datagen::MovieDesc fixture;
        fixture.nWidth = nWidth;
        fixture.nHeight = static_cast<int>(kRows);
        fixture.nFrames = 2;
        const std::string strName = "Mov/00" + std::to_string(nMovie++) + ".BMC";
        WriteLoose(Work(), strName.c_str(), datagen::MakeMovie(fixture, datagen::ColorPerSecond({kColor}, 10)));
        OpenMovie movie;
        ASSERT_NO_FATAL_FAILURE(Open(movie, strName.c_str()));
        ASSERT_EQ(BinkDoFrame(movie.hBink), 0) << BinkGetError();
        for (const U32 nType : {BINKSURFACE24R, BINKSURFACE32RA}) {
            const int nBytes = nType == BINKSURFACE32RA ? 4 : 3;
            const int nPitch = (nWidth * nBytes + 15) / 16 * 16;
            // At the buffer's origin, placed at an offset (clipped), and in a buffer with rows to
            // spare.
            const std::pair<U32, U32> placements[] = {{0, 0}, {2, 0}, {0, 8}};
            for (const auto& [nAt, nSpare] : placements) {
                SCOPED_TRACE(std::to_string(nWidth) + " wide, " + std::to_string(nBytes) + " bytes a pixel, at " +
                             std::to_string(nAt) + ", " + std::to_string(nSpare) + " rows to spare");
                const U32 nBufferRows = kRows + nSpare;
                std::vector<uint8_t> pixels(static_cast<size_t>(nPitch) * nBufferRows + kGuardBytes, kGuard);
                ASSERT_EQ(BinkCopyToBuffer(movie.hBink, pixels.data(), nPitch, nBufferRows, nAt, nAt, nType), 0);
                const size_t nEnd = static_cast<size_t>(nPitch) * nBufferRows;
                EXPECT_EQ(std::count(pixels.begin() + static_cast<long>(nEnd), pixels.end(), kGuard),
                          static_cast<long>(kGuardBytes))
                    << "bytes past the buffer were written";
                ExpectColor(&pixels[(kRows - 1) * nPitch + static_cast<size_t>(nWidth - 1) * nBytes], kColor,
                            "the last pixel");
                ExpectColor(&pixels[nAt * nPitch + nAt * nBytes], kColor, "the first pixel");
            }
        }
    }
}

TEST_F(MovieLayerTest, NothingToCopyBeforeTheFirstFrameOrInAnUnknownType)
{
    WriteLoose(Work(), "Mov/0005.BMC", TwoSecondMovie());
    OpenMovie movie;
    ASSERT_NO_FATAL_FAILURE(Open(movie, "Mov\\0005.BMC"));
    std::vector<uint8_t> pixels(320 * 4 * 240, 7);
    EXPECT_EQ(BinkCopyToBuffer(movie.hBink, pixels.data(), 320 * 3, 240, 0, 0, BINKSURFACE24R), 1);
    ASSERT_EQ(BinkDoFrame(movie.hBink), 0);
    EXPECT_EQ(BinkCopyToBuffer(movie.hBink, pixels.data(), 320 * 4, 240, 0, 0, 3), 1);
    EXPECT_EQ(pixels[0], 7);
}

TEST_F(MovieLayerTest, SkippedFramesAreDecodedOnTheWay)
{
    WriteLoose(Work(), "Mov/0006.BMC", TwoSecondMovie());
    OpenMovie movie;
    ASSERT_NO_FATAL_FAILURE(Open(movie, "Mov\\0006.BMC"));
    ASSERT_EQ(BinkDoFrame(movie.hBink), 0);
    for (int i = 0; i < 12; ++i)
        BinkNextFrame(movie.hBink);
    ASSERT_EQ(movie.hBink->FrameNum, 13u);
    ASSERT_EQ(BinkDoFrame(movie.hBink), 0);
    std::vector<uint8_t> pixels(320 * 3 * 240);
    ASSERT_EQ(BinkCopyToBuffer(movie.hBink, pixels.data(), 320 * 3, 240, 0, 0, BINKSURFACE24R), 0);
    ExpectColor(&pixels[0], kSecondSecond, "frame 13");
}

TEST_F(MovieLayerTest, ReadsStopAtTheGivenLength)
{
    const std::vector<uint8_t> bytes = TwoSecondMovie(datagen::MovieCodec::Mpeg4, datagen::MovieContainer::Matroska);
    WriteLoose(Work(), "Mov/0007.BMC", bytes);
    OpenMovie movie;
    movie.hFile = BinkOpenHandle("Mov\\0007.BMC");
    // The first two thirds only: a container that does not say its frame count is counted within
    // them, and every frame counted decodes.
    movie.hBink = BinkOpen(movie.hFile, BINKFILEHANDLE, bytes.size() * 2 / 3);
    ASSERT_NE(movie.hBink, nullptr) << BinkGetError();
    const uint32_t nFrames = movie.hBink->Frames;
    EXPECT_GT(nFrames, 5u);
    EXPECT_LT(nFrames, 19u);
    for (uint32_t n = 1; n <= nFrames; ++n) {
        ASSERT_EQ(BinkDoFrame(movie.hBink), 0) << "frame " << n << ": " << BinkGetError();
        BinkNextFrame(movie.hBink);
    }
    EXPECT_EQ(movie.hBink->FrameNum, 1u);
}

// Motion JPEG frames each start with a JPEG start-of-image marker; the n-th of them is frame n.
size_t NthJpeg(const std::vector<uint8_t>& a_Bytes, int a_n)
{
    int nSeen = 0;
    for (size_t i = 0; i + 2 < a_Bytes.size(); ++i)
        if (a_Bytes[i] == 0xFF && a_Bytes[i + 1] == 0xD8 && a_Bytes[i + 2] == 0xFF && ++nSeen == a_n)
            return i;
    return 0;
}

TEST_F(MovieLayerTest, DecoderErrorMidMovieEndsItWithTheLastFrameKept)
{
    std::vector<uint8_t> bytes = TwoSecondMovie(datagen::MovieCodec::Mjpeg);
    // Frame 13's data becomes something no JPEG decoder takes.
    const size_t nAt = NthJpeg(bytes, 13);
    ASSERT_GT(nAt, 0u);
    for (size_t i = nAt; i < nAt + 600; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
    WriteLoose(Work(), "Mov/0008.BMC", bytes);
    OpenMovie movie;
    ASSERT_NO_FATAL_FAILURE(Open(movie, "Mov\\0008.BMC"));
    const HBINK h = movie.hBink;
    while (h->FrameNum < 13) {
        ASSERT_EQ(BinkDoFrame(h), 0) << "frame " << h->FrameNum << ": " << BinkGetError();
        BinkNextFrame(h);
    }
    EXPECT_EQ(BinkDoFrame(h), 1);
    EXPECT_NE(std::string(BinkGetError()).find("ended"), std::string::npos) << BinkGetError();
    EXPECT_EQ(h->LastFrameNum, 12u);
    EXPECT_EQ(BinkWait(h), 0) << "an ended movie keeps nobody waiting";
    BinkNextFrame(h);
    EXPECT_EQ(h->FrameNum, 13u) << "an ended movie stays where it ended";
    EXPECT_EQ(BinkDoFrame(h), 1);
    std::vector<uint8_t> pixels(320 * 3 * 240);
    ASSERT_EQ(BinkCopyToBuffer(h, pixels.data(), 320 * 3, 240, 0, 0, BINKSURFACE24R), 0);
    ExpectColor(&pixels[120 * 320 * 3], kSecondSecond, "frame 12 stays");
}

TEST_F(MovieLayerTest, WaitFollowsTheFrameRate)
{
    OpenMovie movie;
    ASSERT_NO_FATAL_FAILURE(OpenGreyMovie(movie, 20));  // 50 ms a frame
    const HBINK h = movie.hBink;
    EXPECT_EQ(BinkWait(h), 0) << "nothing to wait for before the first frame";
    // The movie's clock starts in the first frame's decoding, between these two readings. The
    // frames' ends are read against stand-in times on either side of them, so that how long the
    // test itself takes does not matter.
    const Clock::time_point before = Clock::now();
    ASSERT_EQ(BinkDoFrame(h), 0);
    const Clock::time_point after = Clock::now();
    const BinkMovie& player = *h->pMovie;
    EXPECT_EQ(player.WaitAt(before + 49ms), 1);
    EXPECT_EQ(player.WaitAt(after + 51ms), 0);
    // On the real clock the frame is let go no sooner than its end.
    ASSERT_TRUE(WaitFor([&] { return BinkWait(h) == 0; }));
    EXPECT_GE(Clock::now() - before, 49ms);

    BinkNextFrame(h);
    ASSERT_EQ(BinkDoFrame(h), 0);
    EXPECT_EQ(player.WaitAt(before + 99ms), 1) << "the second frame's time ends two frames after the first began";
    EXPECT_EQ(player.WaitAt(after + 101ms), 0);

    BinkNextFrame(h);
    ASSERT_EQ(BinkDoFrame(h), 0);
    ASSERT_EQ(player.WaitAt(before + 149ms), 1);
    BinkClosing(h);
    EXPECT_EQ(player.WaitAt(before + 149ms), 0) << "a closing movie is never waited for";
    EXPECT_EQ(BinkWait(h), 0);
}

TEST_F(MovieLayerTest, WaitKeepsThePaceOfTheGamesClockWhereItIsStepped)
{
    OpenMovie movie;
    ASSERT_NO_FATAL_FAILURE(OpenGreyMovie(movie, 10));  // 100 ms a frame
    const HBINK h = movie.hBink;
    FakeGameClock clock(5000);
    ASSERT_EQ(BinkDoFrame(h), 0);
    // Three ticks of 33 ms on the stepped clock, however long they take on the real one.
    for (int nTick = 1; nTick <= 3; ++nTick) {
        EXPECT_EQ(BinkWait(h), 1) << "tick " << nTick;
        clock.Step(33);
    }
    EXPECT_EQ(BinkWait(h), 1) << "99 ms into a frame of 100";
    clock.Step(1);
    EXPECT_EQ(BinkWait(h), 0) << "the frame's 100 ms are over";
}

TEST_F(MovieLayerTest, UnplayableDataIsRefusedWithAReason)
{
    struct Case {
        const char* szName;
        std::vector<uint8_t> Bytes;
    };
    std::vector<uint8_t> truncated = TwoSecondMovie();
    truncated.resize(100);
    const Case cases[] = {
        {"noise", TestBytes(20000, 9)},
        {"a movie's first 100 bytes", truncated},
        {"a sound without picture", datagen::MakeWav(datagen::MakeTone(8000, 1, 8000, 440, 0.5), 1, 8000)},
    };
    for (const Case& c : cases) {
        WriteLoose(Work(), "Mov/0010.BMC", c.Bytes);
        OpenMovie movie;
        movie.hFile = BinkOpenHandle("Mov\\0010.BMC");
        movie.hBink = BinkOpen(movie.hFile, BINKFILEHANDLE);
        EXPECT_EQ(movie.hBink, nullptr) << c.szName;
        EXPECT_NE(std::string(BinkGetError()).find("cannot be opened"), std::string::npos) << c.szName;
    }
    WriteLoose(Work(), "Mov/0011.BMC", TwoSecondMovie());
    OpenMovie movie;
    movie.hFile = BinkOpenHandle("Mov\\0011.BMC");
    EXPECT_EQ(BinkOpen(movie.hFile, 0), nullptr) << "only file handles are taken";
    EXPECT_EQ(BinkOpen(-1, BINKFILEHANDLE), nullptr);
    EXPECT_EQ(BinkOpen(movie.hFile, BINKFILEHANDLE, 0), nullptr) << "an empty range";
}

TEST_F(MovieLayerTest, ReadingLeavesTheDescriptorWhereItWas)
{
    WritePackedMovie(TwoSecondMovie());
    OpenMovie movie;
    ASSERT_NO_FATAL_FAILURE(Open(movie, "Mov\\0001.BMC"));
    EXPECT_EQ(::lseek(movie.hFile, 0, SEEK_CUR), 777);
    ASSERT_EQ(BinkDoFrame(movie.hBink), 0);
    EXPECT_EQ(::lseek(movie.hFile, 0, SEEK_CUR), 777);
}

}  // namespace

// A 640 × 480 movie played the way the screen movie plays it: decode a frame, copy it into the
// movie image, upload the image's tiles through the renderer driver and draw them. Beside it, in
// the same run: FFmpeg's decoding alone of the same movie (the floor the copy and the upload add
// to), and the decode and copy without the upload. Run offscreen: SDL_VIDEODRIVER=offscreen.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <memory>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "bench/support/OffscreenDriver.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Media/MovieWriter.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 60;

// Moving colour bands over a gradient, so that every frame differs as a film's do.
void Paint(int a_nFrame, uint8_t* a_pRgb, int a_nPitch, int a_nRows)
{
    for (int y = 0; y < a_nRows; ++y)
        for (int x = 0; x < a_nPitch / 3; ++x) {
            uint8_t* p = a_pRgb + y * a_nPitch + x * 3;
            p[0] = static_cast<uint8_t>(x * 255 / kWidth);
            p[1] = static_cast<uint8_t>(128 + 100 * std::sin((x + 4 * a_nFrame) * 0.05));
            p[2] = static_cast<uint8_t>(((y + 3 * a_nFrame) / 16 % 2) * 200);
        }
}

// The movie file, written once for the whole run.
const std::string& MoviePath()
{
    static TempDir temp;
    static const std::string strPath = [] {
        datagen::MovieDesc fixture;
        fixture.nWidth = kWidth;
        fixture.nHeight = kHeight;
        fixture.nFrameRate = 30;
        fixture.nFrames = kFrames;
        const std::string strFile = (temp.Path() / "0010.BMC").string();
        datagen::WriteFileBytes(strFile, datagen::MakeMovie(fixture, &Paint));
        return strFile;
    }();
    return strPath;
}

// FFmpeg alone: demux and decode every frame, from the start again at the end.
void BM_FFmpegDecodeOnly(benchmark::State& a_State)
{
    AVFormatContext* pFormat = nullptr;
    if (avformat_open_input(&pFormat, MoviePath().c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(pFormat, nullptr) < 0)
        throw std::runtime_error("cannot open the movie");
    const AVCodec* pCodec = nullptr;
    const int nStream = av_find_best_stream(pFormat, AVMEDIA_TYPE_VIDEO, -1, -1, &pCodec, 0);
    AVCodecContext* pContext = avcodec_alloc_context3(pCodec);
    avcodec_parameters_to_context(pContext, pFormat->streams[nStream]->codecpar);
    avcodec_open2(pContext, pCodec, nullptr);
    AVPacket* pPacket = av_packet_alloc();
    AVFrame* pFrame = av_frame_alloc();
    for (auto _ : a_State) {
        for (;;) {
            if (avcodec_receive_frame(pContext, pFrame) == 0) {
                benchmark::DoNotOptimize(pFrame->data[0]);
                break;
            }
            if (av_read_frame(pFormat, pPacket) < 0) {
                av_seek_frame(pFormat, nStream, 0, AVSEEK_FLAG_BACKWARD);
                avcodec_flush_buffers(pContext);
                continue;
            }
            if (pPacket->stream_index == nStream)
                avcodec_send_packet(pContext, pPacket);
            av_packet_unref(pPacket);
        }
    }
    a_State.counters["fps"] =
        benchmark::Counter(static_cast<double>(a_State.iterations()), benchmark::Counter::kIsRate);
    av_frame_free(&pFrame);
    av_packet_free(&pPacket);
    avcodec_free_context(&pContext);
    avformat_close_input(&pFormat);
}
BENCHMARK(BM_FFmpegDecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The renderer driver on an offscreen window, made once for the whole run: pixel coordinates with
// y down, as the screen movie is drawn.
OffscreenDriver& Driver()
{
    static OffscreenDriver driver(kWidth, kHeight);
    return driver;
}

// The movie system on the driver and one open movie.
class Player {
public:
    Player()
    {
        gOrvel = Driver().Orvel();
        const float projection[16] = {2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
        gOrvel->orvMatrixMode(GL_PROJECTION);
        gOrvel->orvLoadMatrixf(projection);
        gOrvel->orvMatrixMode(GL_MODELVIEW);
        gOrvel->orvLoadIdentity();
        gOrvel->orvDisable(GL_CULL_FACE);
        gOrvel->orvDisable(GL_DEPTH_TEST);
        m_hFile = ::open(MoviePath().c_str(), O_RDONLY);
        m_pChannel = m_System.OpenMovie(m_hFile);
        if (m_pChannel == nullptr)
            throw std::runtime_error(std::string("the movie does not open: ") + BinkGetError());
        if (m_pChannel->pImage == nullptr)
            throw std::runtime_error("the renderer gave no texture names");
        m_Matrix.SetIdentity();
    }
    ~Player()
    {
        m_System.CloseMovie(m_pChannel);
        ::close(m_hFile);
        gOrvel = nullptr;
    }

    // One frame as the screen movie handles it, without the wait; with the upload, the tiles are
    // drawn and the driver finishes before the frame counts.
    void Frame(bool a_bUpload)
    {
        const HBINK h = m_pChannel->hBink;
        QXMovieImage* pImage = m_pChannel->pImage;
        BinkDoFrame(h);
        BinkCopyToBuffer(h, pImage->pPixels.get(), static_cast<S32>(pImage->pitch), pImage->height, 0, 0,
                         pImage->surface_type | BINKCOPYALL);
        BinkNextFrame(h);
        if (!a_bUpload)
            return;
        m_System.MarkImageDirty(pImage);
        ORVClearRender();
        m_System.DrawImageXY(pImage, 0, 0, 1, 1, 1, m_Matrix, 2, 100, 0, 100);
        ORVRender(gOrvel);
        Driver().Finish();
    }

private:
    QXMovieSystem m_System;
    int m_hFile = -1;
    QXMovieChannel* m_pChannel = nullptr;
    ORVMatrix m_Matrix;
};

void BM_MovieDecodeCopy(benchmark::State& a_State)
{
    Player player;
    for (auto _ : a_State)
        player.Frame(false);
    a_State.counters["fps"] =
        benchmark::Counter(static_cast<double>(a_State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MovieDecodeCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MovieDecodeCopyUpload(benchmark::State& a_State)
{
    Player player;
    for (auto _ : a_State) {
        player.Frame(true);
    }
    a_State.counters["fps"] =
        benchmark::Counter(static_cast<double>(a_State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MovieDecodeCopyUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

// Plain OpenGL on the same context: one already decoded frame uploaded into the same six tiles
// (256-texel columns and rows, the remnants padded to powers of two) and drawn as textured quads.
// The floor the driver's upload and drawing add to the decode.
void BM_PlainTileUploadDraw(benchmark::State& a_State)
{
    Driver();
    std::vector<uint8_t> frame(static_cast<size_t>(kWidth) * kHeight * 3);
    Paint(0, frame.data(), kWidth * 3, kHeight);
    struct Tile {
        int x, y, w, h, texW, texH;
        GLuint name;
    };
    std::vector<Tile> tiles;
    for (int y = 0; y < kHeight; y += 256)
        for (int x = 0; x < kWidth; x += 256) {
            const int w = std::min(256, kWidth - x), h = std::min(256, kHeight - y);
            Tile tile{x, y, w, h, 1, 1, 0};
            while (tile.texW < w)
                tile.texW *= 2;
            while (tile.texH < h)
                tile.texH *= 2;
            glGenTextures(1, &tile.name);
            glBindTexture(GL_TEXTURE_2D, tile.name);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, tile.texW, tile.texH, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
            tiles.push_back(tile);
        }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, kWidth);
    for (auto _ : a_State) {
        for (const Tile& tile : tiles) {
            glBindTexture(GL_TEXTURE_2D, tile.name);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tile.w, tile.h, GL_RGB, GL_UNSIGNED_BYTE,
                            &frame[(static_cast<size_t>(tile.y) * kWidth + tile.x) * 3]);
            const float u = static_cast<float>(tile.w) / tile.texW, v = static_cast<float>(tile.h) / tile.texH;
            glBegin(GL_TRIANGLE_STRIP);
            glTexCoord2f(0, 0);
            glVertex2i(tile.x, tile.y);
            glTexCoord2f(u, 0);
            glVertex2i(tile.x + tile.w, tile.y);
            glTexCoord2f(0, v);
            glVertex2i(tile.x, tile.y + tile.h);
            glTexCoord2f(u, v);
            glVertex2i(tile.x + tile.w, tile.y + tile.h);
            glEnd();
        }
        glFinish();
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (const Tile& tile : tiles)
        glDeleteTextures(1, &tile.name);
    a_State.counters["fps"] =
        benchmark::Counter(static_cast<double>(a_State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainTileUploadDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

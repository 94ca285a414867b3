// A 640 × 480 movie played the way the screen movie plays it: decode a frame, copy it into the
// movie image, upload the image's tiles and queue them. Beside it, in the same run: FFmpeg's decoding alone of the same movie (the floor the
// copy and the upload add to), and the decode and copy without the upload.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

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

#include "QXAlpha/Kernel/QXMovieSystem.h"
#include "QXAlpha/Kernel/QXSystem.h"
#include "orvel/ORVELEnums.h"
#include "orvel/ORVRender.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/MovieWriter.h"
#include "tools/datagen/lib/PackWriter.h"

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
        datagen::MovieSpec fixture;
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

// The renderer driver has no texture calls yet, so the uploads go to a renderer that does what a
// software driver does with them: copy the tile's rows into texture storage of its own.
class CopyingOrvel : public ORVEL {
public:
    void orvGenTextures(ORVsizei n, ORVuint* textures) override
    {
        for (ORVsizei i = 0; i < n; ++i) {
            m_Textures.emplace_back();
            textures[i] = static_cast<ORVuint>(m_Textures.size());
        }
    }
    void orvBindTexture(ORVenum, ORVuint texture) override { m_nBound = texture; }
    void orvPixelStorei(ORVenum pname, ORVint param) override
    {
        if (pname == GL_UNPACK_ROW_LENGTH)
            m_nRowLength = param;
        else if (pname == GL_UNPACK_ALIGNMENT)
            m_nAlignment = param;
    }
    void orvTexImage2D(ORVenum, ORVint, ORVint, ORVsizei width, ORVsizei height, ORVint, ORVenum format, ORVenum,
                       const void* pixels) override
    {
        m_Textures[m_nBound - 1].assign(static_cast<size_t>(width) * height * Bpp(format), 0);
        Copy(width, height, format, pixels);
    }
    void orvTexSubImage2D(ORVenum, ORVint, ORVint, ORVint, ORVsizei width, ORVsizei height, ORVenum format, ORVenum,
                          const void* pixels) override
    {
        Copy(width, height, format, pixels);
    }
    bool CheckTextureFormat(ORVuint) override { return true; }

private:
    static int Bpp(ORVenum a_nFormat) { return a_nFormat == GL_RGBA ? 4 : 3; }
    void Copy(ORVsizei a_nWidth, ORVsizei a_nHeight, ORVenum a_nFormat, const void* a_pPixels)
    {
        const int nBpp = Bpp(a_nFormat);
        const size_t nRow = static_cast<size_t>(a_nWidth) * nBpp;
        const size_t nSource = static_cast<size_t>(m_nRowLength > 0 ? m_nRowLength : a_nWidth) * nBpp;
        const size_t nStride = (nSource + m_nAlignment - 1) / m_nAlignment * m_nAlignment;
        std::vector<uint8_t>& texture = m_Textures[m_nBound - 1];
        for (ORVsizei y = 0; y < a_nHeight; ++y)
            std::memcpy(&texture[y * nRow], static_cast<const uint8_t*>(a_pPixels) + y * nStride, nRow);
    }

    std::vector<std::vector<uint8_t>> m_Textures;
    ORVuint m_nBound = 0;
    ORVint m_nRowLength = 0;
    ORVint m_nAlignment = 4;
};

// The movie system on that renderer and one open movie.
class Player {
public:
    Player()
    {
        gOrvel = &m_Orvel;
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

    // One frame as the screen movie handles it, without the wait.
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
    }

private:
    CopyingOrvel m_Orvel;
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

}  // namespace

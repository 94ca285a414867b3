// A 640 × 480 movie played the way the screen movie plays it: decode a frame, copy it into the
// movie image, upload the image's tiles through the real renderer driver (offscreen on Mesa) and
// queue them. Beside it, in the same run: FFmpeg's decoding alone of the same movie (the floor the
// copy and the upload add to), and the decode and copy without the upload.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "QXAlpha/Kernel/QXMovieSystem.h"
#include "QXAlpha/Kernel/QXSystem.h"
#include "orvel/ORVDriver.h"
#include "orvel/ORVRender.h"
#include "platform/win32/Win32Window.h"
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
        datagen::MovieSpec spec;
        spec.nWidth = kWidth;
        spec.nHeight = kHeight;
        spec.nFrameRate = 30;
        spec.nFrames = kFrames;
        const std::string strFile = (temp.Path() / "0010.BMC").string();
        datagen::WriteFileBytes(strFile, datagen::MakeMovie(spec, &Paint));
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

// The real driver on an offscreen window, the movie system and one open movie.
class Player {
public:
    Player()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (LoadOrvelDriver("..\\bin\\Drv\\OrvD3DDrv.dll") != ORVDRV_BOUND || InitializeOrvel() != 1)
            throw std::runtime_error("no renderer driver");
        m_hWnd = CreateGameWindow("Kesta Runel", kWidth, kHeight, nullptr);
        ORVCreateInfo info{};
        info.m_hWnd = m_hWnd;
        info.m_nWidth = kWidth;
        info.m_nHeight = kHeight;
        info.m_nColorBits = 32;
        info.m_nDepthBits = 16;
        m_pOrvel.reset(CreateOrvel(&info));
        gOrvel = m_pOrvel.get();
        m_hFile = ::open(MoviePath().c_str(), O_RDONLY);
        m_pChannel = m_System.OpenMovie(m_hFile);
        if (m_pChannel == nullptr || m_pChannel->pImage == nullptr)
            throw std::runtime_error(BinkGetError());
        m_Matrix.SetIdentity();
    }
    ~Player()
    {
        m_System.CloseMovie(m_pChannel);
        ::close(m_hFile);
        gOrvel = nullptr;
        m_pOrvel.reset();
        DestroyWindow(m_hWnd);
        TerminateOrvel();
        ReleaseOrvelDriver();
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
    void Finish() { m_pOrvel->orvFinish(); }

private:
    HWND m_hWnd = nullptr;
    std::unique_ptr<ORVEL> m_pOrvel;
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
        player.Finish();  // the uploads are done, not only queued in the driver
    }
    a_State.counters["fps"] =
        benchmark::Counter(static_cast<double>(a_State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MovieDecodeCopyUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

/*
 * Encodes a movie with FFmpeg entirely in memory: pictures from a caller's painter and, when asked
 * for, a sine tone, muxed into AVI or Matroska. MakeMovie sets up the byte sink, the encoders and
 * the streams, writes the header, encodes the sound and then the pictures, flushes each encoder
 * and closes with the trailer. Both kinds of frame go through Writer::Encode, whose packets the
 * muxer sends through the I/O callbacks into ByteSink. Writer owns the FFmpeg objects, so a throw
 * at a later step still frees them.
 */
#include "tools/datagen/lib/Media/MovieWriter.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

namespace datagen {

namespace {

// The muxer writes through this: a growing byte vector it may seek in.
struct ByteSink {
    std::vector<uint8_t> Bytes;
    size_t nPosition = 0;
};

// Writes at the current position, which may lie inside the data after a seek back; the vector
// grows only when the write passes its end. A gap left by a seek past the end is filled with zeros
// by resize.
int WriteBytes(void* a_pOpaque, uint8_t* a_pData, int a_nSize)
{
    auto* pSink = static_cast<ByteSink*>(a_pOpaque);
    if (pSink->Bytes.size() < pSink->nPosition + a_nSize)
        pSink->Bytes.resize(pSink->nPosition + a_nSize);
    std::memcpy(pSink->Bytes.data() + pSink->nPosition, a_pData, a_nSize);
    pSink->nPosition += a_nSize;
    return a_nSize;
}

int64_t SeekBytes(void* a_pOpaque, int64_t a_nOffset, int a_nWhence)
{
    auto* pSink = static_cast<ByteSink*>(a_pOpaque);
    // A size query must answer without moving the position.
    if (a_nWhence & AVSEEK_SIZE)
        return static_cast<int64_t>(pSink->Bytes.size());
    // The mask keeps the origin and drops flag bits such as AVSEEK_FORCE that FFmpeg may add to
    // it.
    const int64_t nFrom = (a_nWhence & 3) == SEEK_SET   ? 0
                          : (a_nWhence & 3) == SEEK_CUR ? static_cast<int64_t>(pSink->nPosition)
                                                        : static_cast<int64_t>(pSink->Bytes.size());
    if (nFrom + a_nOffset < 0)
        return -1;
    pSink->nPosition = static_cast<size_t>(nFrom + a_nOffset);
    return static_cast<int64_t>(pSink->nPosition);
}

// FFmpeg reports errors as negative values; zero and positive results both count as success.
void Check(int a_nResult, const char* a_szWhat)
{
    if (a_nResult < 0)
        throw std::runtime_error(std::string("movie writer: ") + a_szWhat + " failed");
}

// Everything one write holds, freed in any case.
struct Writer {
    ByteSink Sink;
    AVIOContext* pIO = nullptr;
    AVFormatContext* pFormat = nullptr;
    AVCodecContext* pVideo = nullptr;
    AVCodecContext* pAudio = nullptr;
    AVFrame* pFrame = nullptr;
    AVFrame* pRgb = nullptr;  // the painter's picture
    AVPacket* pPacket = nullptr;
    SwsContext* pScaler = nullptr;

    ~Writer()
    {
        // The free calls accept null, so a Writer that was only partly set up is released the same
        // way.
        sws_freeContext(pScaler);
        av_packet_free(&pPacket);
        av_frame_free(&pFrame);
        av_frame_free(&pRgb);
        avcodec_free_context(&pVideo);
        avcodec_free_context(&pAudio);
        avformat_free_context(pFormat);
        // The I/O buffer is freed through the context, because FFmpeg may have replaced the one
        // first handed over, and avio_context_free does not free it. This comes after the format
        // context, which refers to pIO.
        if (pIO != nullptr)
            av_freep(&pIO->buffer);
        avio_context_free(&pIO);
    }

    // Sends a frame (null: the end) and writes every packet the encoder gives back.
    void Encode(AVCodecContext* a_pCodec, AVStream* a_pStream, const AVFrame* a_pFrame)
    {
        Check(avcodec_send_frame(a_pCodec, a_pFrame), "encoding");
        // One frame may give no packet or several. The loop ends when the encoder wants more input
        // or, after the null frame, has been drained.
        while (avcodec_receive_packet(a_pCodec, pPacket) == 0) {
            // The muxer may have chosen another time base when the header was written: at 25
            // frames a second, frame 50 becomes 2000 in a stream that counts milliseconds.
            av_packet_rescale_ts(pPacket, a_pCodec->time_base, a_pStream->time_base);
            pPacket->stream_index = a_pStream->index;
            Check(av_interleaved_write_frame(pFormat, pPacket), "writing a packet");
        }
    }
};

// Returns a configured context that is not yet open, as the caller still has to add the global
// header flag before avcodec_open2. The caller owns it.
AVCodecContext* OpenVideo(const MovieDesc& a_Desc)
{
    const bool bJpeg = a_Desc.Codec == MovieCodec::Mjpeg;
    const AVCodec* pCodec = avcodec_find_encoder(bJpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_MPEG4);
    AVCodecContext* pContext = pCodec != nullptr ? avcodec_alloc_context3(pCodec) : nullptr;
    if (pContext == nullptr)
        throw std::runtime_error("movie writer: no picture encoder");
    pContext->width = a_Desc.nWidth;
    pContext->height = a_Desc.nHeight;
    pContext->time_base = AVRational{1, a_Desc.nFrameRate};
    pContext->framerate = AVRational{a_Desc.nFrameRate, 1};
    // JPEG uses the full 0 to 255 range, which the J format states; MPEG-4 gets the ordinary
    // limited-range one.
    pContext->pix_fmt = bJpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    // At most one second passes between key frames, and without B-frames the packets leave in
    // display order.
    pContext->gop_size = a_Desc.nFrameRate;
    pContext->max_b_frames = 0;
    // A fixed fine quantiser keeps flat colours close to what was painted.
    pContext->flags |= AV_CODEC_FLAG_QSCALE;
    pContext->global_quality = FF_QP2LAMBDA * 2;
    return pContext;
}

// Like OpenVideo, returns an unopened context that the caller owns. Its time base is one sample,
// so timestamps are sample numbers.
AVCodecContext* OpenAudio(const MovieDesc& a_Desc)
{
    const AVCodec* pCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    AVCodecContext* pContext = pCodec != nullptr ? avcodec_alloc_context3(pCodec) : nullptr;
    if (pContext == nullptr)
        throw std::runtime_error("movie writer: no sound encoder");
    pContext->sample_fmt = AV_SAMPLE_FMT_S16;
    pContext->sample_rate = a_Desc.nSoundRate;
    pContext->time_base = AVRational{1, a_Desc.nSoundRate};
    av_channel_layout_default(&pContext->ch_layout, 1);
    return pContext;
}

}  // namespace

std::vector<uint8_t> MakeMovie(const MovieDesc& a_Desc, const MoviePainter& a_Paint)
{
    if (a_Desc.nWidth <= 0 || a_Desc.nHeight <= 0 || a_Desc.nFrameRate <= 0 || a_Desc.nFrames <= 0)
        throw std::runtime_error("movie writer: bad movie size");
    Writer w;
    const char* szMuxer = a_Desc.Container == MovieContainer::Avi ? "avi" : "matroska";
    Check(avformat_alloc_output_context2(&w.pFormat, nullptr, szMuxer, nullptr), "choosing the container");
    constexpr int kBufferSize = 65536;
    auto* pBuffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
    // The sink's address goes to FFmpeg here, so the Writer must stay in place while pIO is in
    // use.
    w.pIO = avio_alloc_context(pBuffer, kBufferSize, 1, &w.Sink, nullptr, &WriteBytes, &SeekBytes);
    if (w.pIO == nullptr) {
        // No context took the buffer over, so the Writer's destructor could not free it.
        av_free(pBuffer);
        throw std::runtime_error("movie writer: out of memory");
    }
    w.pFormat->pb = w.pIO;
    w.pFormat->flags |= AVFMT_FLAG_CUSTOM_IO;

    w.pVideo = OpenVideo(a_Desc);
    // Some containers keep the codec's setup data in their own header instead of in the packets.
    // The encoder has to know this before it opens.
    if (w.pFormat->oformat->flags & AVFMT_GLOBALHEADER)
        w.pVideo->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(w.pVideo, w.pVideo->codec, nullptr), "opening the picture encoder");
    AVStream* pVideoStream = avformat_new_stream(w.pFormat, nullptr);
    if (pVideoStream == nullptr)
        throw std::runtime_error("movie writer: out of memory");
    // Copied after opening, since the encoder fills in its setup data at that point.
    Check(avcodec_parameters_from_context(pVideoStream->codecpar, w.pVideo), "describing the picture");
    pVideoStream->time_base = w.pVideo->time_base;
    pVideoStream->avg_frame_rate = w.pVideo->framerate;

    AVStream* pAudioStream = nullptr;
    // A tone of zero or below makes a movie without a sound stream, and pAudio stays null.
    if (a_Desc.fToneHz > 0.0) {
        w.pAudio = OpenAudio(a_Desc);
        Check(avcodec_open2(w.pAudio, w.pAudio->codec, nullptr), "opening the sound encoder");
        pAudioStream = avformat_new_stream(w.pFormat, nullptr);
        if (pAudioStream == nullptr)
            throw std::runtime_error("movie writer: out of memory");
        Check(avcodec_parameters_from_context(pAudioStream->codecpar, w.pAudio), "describing the sound");
        pAudioStream->time_base = w.pAudio->time_base;
    }
    // The header describes the streams, so both must exist by now.
    Check(avformat_write_header(w.pFormat, nullptr), "writing the header");

    w.pFrame = av_frame_alloc();
    w.pPacket = av_packet_alloc();
    if (w.pFrame == nullptr || w.pPacket == nullptr)
        throw std::runtime_error("movie writer: out of memory");

    // The sound first, in one-second frames; the muxer interleaves by time.
    if (w.pAudio != nullptr) {
        // The sound lasts as long as the pictures, rounded down to a whole sample: 45 frames at 30
        // a second and 22050 Hz give 33075 samples, sent as frames of 22050 and 11025.
        const int64_t nTotal = static_cast<int64_t>(a_Desc.nFrames) * a_Desc.nSoundRate / a_Desc.nFrameRate;
        for (int64_t nAt = 0; nAt < nTotal; nAt += a_Desc.nSoundRate) {
            // Unref drops the last buffer, which the encoder may still hold, and resets the
            // fields, so format, rate and layout are set anew each time.
            av_frame_unref(w.pFrame);
            w.pFrame->format = AV_SAMPLE_FMT_S16;
            w.pFrame->sample_rate = a_Desc.nSoundRate;
            w.pFrame->nb_samples = static_cast<int>(std::min<int64_t>(a_Desc.nSoundRate, nTotal - nAt));
            av_channel_layout_default(&w.pFrame->ch_layout, 1);
            Check(av_frame_get_buffer(w.pFrame, 0), "allocating sound");
            auto* pSamples = reinterpret_cast<int16_t*>(w.pFrame->data[0]);
            // The phase counts from the start of the movie through nAt + i, so the tone runs on
            // without a jump between frames. The peak of 16000 is about half the 16-bit range.
            for (int i = 0; i < w.pFrame->nb_samples; ++i)
                pSamples[i] = static_cast<int16_t>(std::lround(
                    16000.0 * std::sin(2.0 * std::numbers::pi * a_Desc.fToneHz * (nAt + i) / a_Desc.nSoundRate)));
            w.pFrame->pts = nAt;
            w.Encode(w.pAudio, pAudioStream, w.pFrame);
        }
        w.Encode(w.pAudio, pAudioStream, nullptr);
    }

    // The painter's picture is a frame of FFmpeg's own making: the scaler reads whole vectors of
    // it, past the last pixel, and such a frame has aligned rows and the padding at its end.
    w.pRgb = av_frame_alloc();
    if (w.pRgb == nullptr)
        throw std::runtime_error("movie writer: out of memory");
    w.pRgb->format = AV_PIX_FMT_RGB24;
    w.pRgb->width = a_Desc.nWidth;
    w.pRgb->height = a_Desc.nHeight;
    Check(av_frame_get_buffer(w.pRgb, 0), "allocating the painted picture");
    w.pScaler = sws_getContext(a_Desc.nWidth, a_Desc.nHeight, AV_PIX_FMT_RGB24, a_Desc.nWidth, a_Desc.nHeight,
                               w.pVideo->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (w.pScaler == nullptr)
        throw std::runtime_error("movie writer: no colour converter");
    for (int nFrame = 0; nFrame < a_Desc.nFrames; ++nFrame) {
        // The painted picture is reused, so pixels a painter leaves alone keep their values from
        // the frame before.
        Check(av_frame_make_writable(w.pRgb), "allocating the painted picture");
        // The pitch passed on is the frame's real row length, which alignment can make longer than
        // 3 * nWidth.
        a_Paint(nFrame, w.pRgb->data[0], w.pRgb->linesize[0], a_Desc.nHeight);
        av_frame_unref(w.pFrame);
        w.pFrame->format = w.pVideo->pix_fmt;
        w.pFrame->width = a_Desc.nWidth;
        w.pFrame->height = a_Desc.nHeight;
        Check(av_frame_get_buffer(w.pFrame, 0), "allocating a picture");
        sws_scale(w.pScaler, w.pRgb->data, w.pRgb->linesize, 0, a_Desc.nHeight, w.pFrame->data, w.pFrame->linesize);
        // The time base is one frame, so the frame number is the timestamp.
        w.pFrame->pts = nFrame;
        w.pFrame->quality = w.pVideo->global_quality;
        w.Encode(w.pVideo, pVideoStream, w.pFrame);
    }
    // The null frame drains the encoder; its last packets must be written before the trailer.
    w.Encode(w.pVideo, pVideoStream, nullptr);
    Check(av_write_trailer(w.pFormat), "writing the trailer");
    // Bytes still in the I/O buffer have to reach the sink before its vector is moved out.
    avio_flush(w.pIO);
    return std::move(w.Sink.Bytes);
}

MoviePainter ColorPerSecond(const std::vector<uint32_t>& a_Colors, int a_nFrameRate)
{
    // The colours are captured by value, so the painter may outlive the caller's vector.
    return [a_Colors, a_nFrameRate](int a_nFrame, uint8_t* a_pRgb, int a_nPitch, int a_nRows) {
        // Whole seconds pick the colour and wrap around: with 3 colours at 25 frames a second,
        // frame 80 is in second 3 and takes colour 0 again. The list must not be empty nor the
        // rate zero, as both are divisors.
        const uint32_t nColor = a_Colors[static_cast<size_t>(a_nFrame / a_nFrameRate) % a_Colors.size()];
        for (int i = 0; i < a_nPitch / 3 * a_nRows; ++i) {
            a_pRgb[3 * i] = static_cast<uint8_t>(nColor >> 16);
            a_pRgb[3 * i + 1] = static_cast<uint8_t>(nColor >> 8);
            a_pRgb[3 * i + 2] = static_cast<uint8_t>(nColor);
        }
    };
}

}  // namespace datagen

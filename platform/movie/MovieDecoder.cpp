/*
 * Turns the bytes of a movie source into pictures and copies them out as packed RGB or RGBA
 * pixels. FFmpeg reads through the two callbacks below; OpenInput builds the reader and decoder on
 * them, and CloseInput takes them down. DecodeNext moves forward by one picture and keeps it in
 * m_pPicture, which Copy converts into m_pRgb and clips to the caller's buffer. Rewind goes back
 * by seeking or, failing that, by opening the input again. The other calls need an object that
 * Open has returned.
 */
#include "platform/movie/MovieDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kIOBufferSize = 32768;

int ReadPacket(void* a_pOpaque, uint8_t* a_pBuffer, int a_nSize)
{
    const int nRead = static_cast<MovieSource*>(a_pOpaque)->Read(a_pBuffer, a_nSize);
    // FFmpeg does not accept 0 as a result here, so a read that brings nothing is reported as the
    // end of the data.
    return nRead > 0 ? nRead : AVERROR_EOF;
}

int64_t SeekPacket(void* a_pOpaque, int64_t a_nOffset, int a_nWhence)
{
    auto* pSource = static_cast<MovieSource*>(a_pOpaque);
    // FFmpeg asks for the size through the seek callback; this must not move the position.
    if (a_nWhence & AVSEEK_SIZE)
        return pSource->Size();
    // The force bit is only a hint and is removed, which leaves a plain SEEK_SET, SEEK_CUR or
    // SEEK_END.
    return pSource->Seek(a_nOffset, a_nWhence & ~AVSEEK_FORCE);
}

std::string ErrorText(int a_nError)
{
    char szText[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(a_nError, szText, sizeof(szText));
    return szText;
}

bool IsUsableRate(AVRational a_Rate)
{
    // At most a thousand frames a second and at least one a minute.
    return a_Rate.num > 0 && a_Rate.den > 0 && av_q2d(a_Rate) <= 1000.0 && av_q2d(a_Rate) >= 1.0 / 60.0;
}

}  // namespace

std::unique_ptr<MovieDecoder> MovieDecoder::Open(const MovieSource& a_Source, std::string& a_strError)
{
    // Each early return below destroys a half-built object; the destructor copes because FFmpeg's
    // free functions accept null pointers.
    std::unique_ptr<MovieDecoder> pDecoder(new MovieDecoder(a_Source));
    if (!pDecoder->m_Source.Valid()) {
        a_strError = "the movie file cannot be read";
        return nullptr;
    }
    if (!pDecoder->OpenInput(a_strError))
        return nullptr;
    const AVStream* pStream = pDecoder->m_pFormat->streams[pDecoder->m_nStream];
    AVRational rate = pStream->avg_frame_rate;
    // The average rate is preferred; the stream's base rate is the fallback when the average is
    // missing or out of range.
    if (!IsUsableRate(rate))
        rate = pStream->r_frame_rate;
    if (!IsUsableRate(rate)) {
        a_strError = "the movie has no usable frame rate";
        return nullptr;
    }
    pDecoder->m_nRate = static_cast<uint32_t>(rate.num);
    pDecoder->m_nRateDiv = static_cast<uint32_t>(rate.den);
    // A count from the container saves reading the whole movie. It may be too high, in which case
    // DecodeNext reports the end early.
    if (pStream->nb_frames > 0 && pStream->nb_frames <= UINT32_MAX)
        pDecoder->m_nFrames = static_cast<uint32_t>(pStream->nb_frames);
    else if (!pDecoder->CountFrames(a_strError))
        return nullptr;
    pDecoder->m_pFrame = av_frame_alloc();
    pDecoder->m_pPicture = av_frame_alloc();
    if (pDecoder->m_pFrame == nullptr || pDecoder->m_pPicture == nullptr) {
        a_strError = "out of memory";
        return nullptr;
    }
    return pDecoder;
}

// Used at the first opening, after counting and by Rewind. It expects the input to be closed and
// starts at the source's first byte. On failure it leaves what it has built for CloseInput to
// free.
bool MovieDecoder::OpenInput(std::string& a_strError)
{
    m_Source.Seek(0, SEEK_SET);
    m_bInputEnded = false;
    auto* pBuffer = static_cast<uint8_t*>(av_malloc(kIOBufferSize));
    m_pIO = pBuffer != nullptr
                ? avio_alloc_context(pBuffer, kIOBufferSize, 0, &m_Source, &ReadPacket, nullptr, &SeekPacket)
                : nullptr;
    m_pFormat = avformat_alloc_context();
    // The packet survives CloseInput, so a reopened input uses it again.
    m_pPacket = m_pPacket != nullptr ? m_pPacket : av_packet_alloc();
    if (m_pIO == nullptr || m_pFormat == nullptr || m_pPacket == nullptr) {
        // Without an I/O context nobody else owns the buffer; with one, CloseInput frees it
        // through the context.
        if (m_pIO == nullptr)
            av_free(pBuffer);
        a_strError = "out of memory";
        return false;
    }
    m_pFormat->pb = m_pIO;
    // Tells FFmpeg that the I/O context is ours, so closing the format does not close it as well.
    m_pFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    int nResult = avformat_open_input(&m_pFormat, nullptr, nullptr, nullptr);
    if (nResult < 0) {
        // avformat_open_input frees the context on failure.
        a_strError = "unreadable movie data (" + ErrorText(nResult) + ")";
        return false;
    }
    if ((nResult = avformat_find_stream_info(m_pFormat, nullptr)) < 0) {
        a_strError = "unreadable movie data (" + ErrorText(nResult) + ")";
        return false;
    }
    const AVCodec* pCodec = nullptr;
    m_nStream = av_find_best_stream(m_pFormat, AVMEDIA_TYPE_VIDEO, -1, -1, &pCodec, 0);
    if (m_nStream < 0 || pCodec == nullptr) {
        a_strError = "no picture in the movie data";
        return false;
    }
    const AVCodecParameters* pParameters = m_pFormat->streams[m_nStream]->codecpar;
    // Rejected before a decoder is made, so later size calculations work with positive sides of at
    // most kMaxSide.
    if (pParameters->width <= 0 || pParameters->height <= 0 || pParameters->width > kMaxSide ||
        pParameters->height > kMaxSide) {
        a_strError = "the movie's picture size is out of range";
        return false;
    }
    m_pCodec = avcodec_alloc_context3(pCodec);
    if (m_pCodec == nullptr || avcodec_parameters_to_context(m_pCodec, pParameters) < 0 ||
        (nResult = avcodec_open2(m_pCodec, pCodec, nullptr)) < 0) {
        a_strError = "no decoder for the movie's picture";
        return false;
    }
    // These sizes hold for the whole movie: the scaler and m_pRgb are built for them, and
    // DecodeNext refuses a picture of another size.
    m_nWidth = pParameters->width;
    m_nHeight = pParameters->height;
    return true;
}

void MovieDecoder::CloseInput()
{
    // The format context uses m_pIO, so it must be closed first. The buffer is freed through the
    // context because FFmpeg may have replaced the one allocated in OpenInput, and
    // avio_context_free does not free it.
    avcodec_free_context(&m_pCodec);
    avformat_close_input(&m_pFormat);
    if (m_pIO != nullptr)
        av_freep(&m_pIO->buffer);
    avio_context_free(&m_pIO);
}

// For containers that do not say: every picture packet is one frame.
bool MovieDecoder::CountFrames(std::string& a_strError)
{
    // Packets are read but not decoded, which is enough for a count.
    uint64_t nCount = 0;
    while (av_read_frame(m_pFormat, m_pPacket) >= 0) {
        if (m_pPacket->stream_index == m_nStream)
            ++nCount;
        av_packet_unref(m_pPacket);
    }
    if (nCount == 0 || nCount > UINT32_MAX) {
        a_strError = "the movie has no frames";
        return false;
    }
    m_nFrames = static_cast<uint32_t>(nCount);
    // Counting has read to the end, so the input is opened anew and decoding starts at the first
    // frame.
    CloseInput();
    return OpenInput(a_strError);
}

MovieDecoder::~MovieDecoder()
{
    sws_freeContext(m_pScaler);
    av_frame_free(&m_pRgb);
    av_packet_free(&m_pPacket);
    av_frame_free(&m_pFrame);
    av_frame_free(&m_pPicture);
    CloseInput();
}

// True means a new picture is in m_pPicture. False with an empty text means the movie is over;
// false with a text means an error. In both false cases the previous picture stays.
bool MovieDecoder::DecodeNext(std::string& a_strError)
{
    a_strError.clear();
    for (;;) {
        // Finished pictures are taken out before more data goes in: one packet need not give
        // exactly one picture, and a decoder may hold some back for reordering.
        int nResult = avcodec_receive_frame(m_pCodec, m_pFrame);
        if (nResult == 0) {
            if (m_pFrame->width != m_nWidth || m_pFrame->height != m_nHeight) {
                av_frame_unref(m_pFrame);
                a_strError = "the movie's picture changed its size";
                return false;
            }
            // Moving a reference overwrites the target without freeing it, so the old picture must
            // be released first.
            av_frame_unref(m_pPicture);
            av_frame_move_ref(m_pPicture, m_pFrame);
            return true;
        }
        if (nResult == AVERROR_EOF)
            return false;
        if (nResult != AVERROR(EAGAIN)) {
            a_strError = "the movie's picture cannot be decoded (" + ErrorText(nResult) + ")";
            return false;
        }
        if (m_bInputEnded)
            return false;
        nResult = av_read_frame(m_pFormat, m_pPacket);
        if (nResult == AVERROR_EOF) {
            m_bInputEnded = true;
            // An empty packet starts draining: the decoder now hands out the pictures it held
            // back, then reports the end.
            avcodec_send_packet(m_pCodec, nullptr);
            continue;
        }
        if (nResult < 0) {
            a_strError = "the movie cannot be read (" + ErrorText(nResult) + ")";
            return false;
        }
        // Packets of other streams, such as sound, are dropped; nResult then keeps its value from
        // the read, which is not negative.
        if (m_pPacket->stream_index == m_nStream)
            nResult = avcodec_send_packet(m_pCodec, m_pPacket);
        av_packet_unref(m_pPacket);
        if (nResult < 0 && nResult != AVERROR(EAGAIN)) {
            a_strError = "the movie's picture cannot be decoded (" + ErrorText(nResult) + ")";
            return false;
        }
    }
}

bool MovieDecoder::Rewind(std::string& a_strError)
{
    const AVStream* pStream = m_pFormat->streams[m_nStream];
    // A stream's first timestamp need not be 0. The backward flag lets the seek land on a key
    // frame at or before it.
    const int64_t nStart = pStream->start_time != AV_NOPTS_VALUE ? pStream->start_time : 0;
    if (av_seek_frame(m_pFormat, m_nStream, nStart, AVSEEK_FLAG_BACKWARD) >= 0) {
        // Drops pictures left from the old position and ends draining; without it the decoder
        // would take no new packets after the end.
        avcodec_flush_buffers(m_pCodec);
        m_bInputEnded = false;
        return true;
    }
    // A container that cannot seek is read again from its first byte.
    CloseInput();
    return OpenInput(a_strError);
}

bool MovieDecoder::HasPicture() const
{
    // The picture frame exists from Open on but has no data until the first DecodeNext succeeds. A
    // rewind leaves it in place.
    return m_pPicture != nullptr && m_pPicture->data[0] != nullptr;
}

bool MovieDecoder::Copy(uint8_t* a_pDest, int a_nPitch, uint32_t a_nRows, uint32_t a_nX, uint32_t a_nY,
                        int a_nBytesPerPixel)
{
    if (!HasPicture() || a_pDest == nullptr || a_nPitch <= 0)
        return false;
    // Signed 64-bit values let a start beyond the edge come out negative. A pitch of 2560 with 4
    // bytes a pixel and a_nX 100 leaves 540 columns.
    const int64_t nColumns = a_nPitch / a_nBytesPerPixel - static_cast<int64_t>(a_nX);
    const int64_t nRows = static_cast<int64_t>(a_nRows) - a_nY;
    // A picture that lies wholly outside the buffer counts as copied.
    if (nColumns <= 0 || nRows <= 0)
        return true;
    if (!Convert(a_nBytesPerPixel))
        return false;
    uint8_t* pTarget = a_pDest + static_cast<size_t>(a_nY) * a_nPitch + static_cast<size_t>(a_nX) * a_nBytesPerPixel;
    // In that example a movie 640 pixels wide is cut to 540, so 2160 bytes are copied from each
    // row.
    const size_t nCopy = static_cast<size_t>(std::min<int64_t>(nColumns, m_nWidth)) * a_nBytesPerPixel;
    const int nCopyRows = static_cast<int>(std::min<int64_t>(nRows, m_nHeight));
    // The two row lengths differ in general: FFmpeg may pad its rows, and the caller's pitch may
    // be wider than the picture.
    for (int y = 0; y < nCopyRows; ++y)
        std::memcpy(pTarget + static_cast<size_t>(y) * a_nPitch,
                    m_pRgb->data[0] + static_cast<size_t>(y) * m_pRgb->linesize[0], nCopy);
    return true;
}

// The scaler converts rows in blocks of pixels: it writes past a row's last pixel (and past the
// last row), and with strides it does not choose itself leaves a row's last pixels unwritten. So
// it writes only into a frame of FFmpeg's own making, whose rows and end leave it the room.
bool MovieDecoder::Convert(int a_nBytesPerPixel)
{
    const AVPixelFormat target = a_nBytesPerPixel == 4 ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24;
    // The frame is kept between calls and made again only when the caller changes between 24 and
    // 32 bits.
    if (m_pRgb == nullptr || m_pRgb->format != target) {
        av_frame_free(&m_pRgb);
        m_pRgb = av_frame_alloc();
        if (m_pRgb == nullptr)
            return false;
        m_pRgb->format = target;
        m_pRgb->width = m_nWidth;
        m_pRgb->height = m_nHeight;
        if (av_frame_get_buffer(m_pRgb, 0) < 0) {
            // Freed so that the next call does not take a frame without a buffer for a ready one.
            av_frame_free(&m_pRgb);
            return false;
        }
    }
    // Made again only for other formats: FFmpeg's own cache does not know a scaler it made for a
    // full-range (JPEG) picture again and would make one for every frame of such a movie.
    if (m_pScaler == nullptr || m_nScalerFrom != m_pPicture->format || m_nScalerTo != target) {
        sws_freeContext(m_pScaler);
        m_nScalerFrom = m_nScalerTo = -1;
        m_pScaler = sws_getContext(m_nWidth, m_nHeight, static_cast<AVPixelFormat>(m_pPicture->format), m_nWidth,
                                   m_nHeight, target, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (m_pScaler == nullptr)
            return false;
        m_nScalerFrom = m_pPicture->format;
        m_nScalerTo = target;
    }
    // sws_scale returns the number of rows written; fewer than the full height is a failure.
    return sws_scale(m_pScaler, m_pPicture->data, m_pPicture->linesize, 0, m_nHeight, m_pRgb->data, m_pRgb->linesize) ==
           m_nHeight;
}

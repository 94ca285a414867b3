/*
 * Pulls sound bytes through a SoundReader into FFmpeg's demuxer and decoder, and converts each
 * decoded frame to 16-bit samples with a resampler. Open builds the whole chain or returns
 * nothing. Read hands out samples from m_Pending and calls DecodeMore when it runs dry; DecodeMore
 * passes each frame to Convert, which remakes the resampler when the input changes. SeekMs has to
 * reset every stage, because the codec, the resampler and m_Pending all hold sound from the old
 * position. There is no locking here, so a decoder must be used by one thread at a time.
 */
#include "platform/sound/SoundDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

constexpr int kIOBufferSize = 4096;

// FFmpeg expects an explicit end code instead of 0. A failed read is reported as the end as well,
// so it ends the sound quietly.
int ReadPacket(void* a_pOpaque, uint8_t* a_pBuffer, int a_nSize)
{
    const int nRead = static_cast<SoundReader*>(a_pOpaque)->Read(a_pBuffer, a_nSize);
    return nRead > 0 ? nRead : AVERROR_EOF;
}

int64_t SeekPacket(void* a_pOpaque, int64_t a_nOffset, int a_nWhence)
{
    auto* pReader = static_cast<SoundReader*>(a_pOpaque);
    // With AVSEEK_SIZE FFmpeg asks for the total size and nothing may move. AVSEEK_FORCE is a hint
    // that is masked off below, leaving plain SEEK_SET, SEEK_CUR or SEEK_END.
    if (a_nWhence & AVSEEK_SIZE)
        return pReader->Size();
    return pReader->Seek(a_nOffset, a_nWhence & ~AVSEEK_FORCE);
}

std::string ErrorText(int a_nError)
{
    char szText[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(a_nError, szText, sizeof(szText));
    return szText;
}

}  // namespace

// The reader is stored before OpenStream runs, because the I/O context keeps a raw pointer to it.
// When OpenStream fails, the destructor releases whatever was already built, so its error exits
// need no clean-up of their own.
std::unique_ptr<SoundDecoder> SoundDecoder::Open(std::unique_ptr<SoundReader> a_pReader, const char* a_szFormat,
                                                 std::string& a_strError)
{
    std::unique_ptr<SoundDecoder> pDecoder(new SoundDecoder);
    pDecoder->m_pReader = std::move(a_pReader);
    if (!pDecoder->OpenStream(a_szFormat, a_strError))
        return nullptr;
    return pDecoder;
}

bool SoundDecoder::OpenStream(const char* a_szFormat, std::string& a_strError)
{
    // The buffer must come from av_malloc, since FFmpeg may free it and put another in its place.
    auto* pBuffer = static_cast<uint8_t*>(av_malloc(kIOBufferSize));
    m_pIO = avio_alloc_context(pBuffer, kIOBufferSize, 0, m_pReader.get(), &ReadPacket, nullptr, &SeekPacket);
    if (m_pIO == nullptr) {
        // Without a context nothing owns the buffer yet, so it is freed by hand.
        av_free(pBuffer);
        a_strError = "out of memory";
        return false;
    }
    m_pFormat = avformat_alloc_context();
    if (m_pFormat == nullptr) {
        a_strError = "out of memory";
        return false;
    }
    // The I/O context has to be in place before the input is opened. The flag tells FFmpeg that it
    // belongs to us, so closing the input leaves it for the destructor.
    m_pFormat->pb = m_pIO;
    m_pFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    // A name that FFmpeg does not know gives null as well, and so falls back to probing.
    const AVInputFormat* pInput = a_szFormat != nullptr ? av_find_input_format(a_szFormat) : nullptr;
    int nResult = avformat_open_input(&m_pFormat, nullptr, pInput, nullptr);
    if (nResult < 0) {
        // avformat_open_input frees the context on failure.
        a_strError = "unreadable sound data (" + ErrorText(nResult) + ")";
        return false;
    }
    // Reads ahead into the data to fill in what the header leaves out, such as the rate of a bare
    // MP3.
    if ((nResult = avformat_find_stream_info(m_pFormat, nullptr)) < 0) {
        a_strError = "unreadable sound data (" + ErrorText(nResult) + ")";
        return false;
    }
    const AVCodec* pCodec = nullptr;
    m_nStream = av_find_best_stream(m_pFormat, AVMEDIA_TYPE_AUDIO, -1, -1, &pCodec, 0);
    if (m_nStream < 0 || pCodec == nullptr) {
        a_strError = "no sound in the data";
        return false;
    }
    const AVStream* pStream = m_pFormat->streams[m_nStream];
    m_pCodec = avcodec_alloc_context3(pCodec);
    if (m_pCodec == nullptr || avcodec_parameters_to_context(m_pCodec, pStream->codecpar) < 0 ||
        (nResult = avcodec_open2(m_pCodec, pCodec, nullptr)) < 0) {
        a_strError = "no decoder for the sound data";
        return false;
    }
    m_nRate = m_pCodec->sample_rate;
    // Mono stays mono and anything wider than stereo is mixed down to two channels. These two
    // values fix the output format; later frames are converted to them.
    m_nChannels = std::min(m_pCodec->ch_layout.nb_channels, 2);
    if (m_nRate <= 0 || m_nChannels <= 0) {
        a_strError = "sound data without rate or channels";
        return false;
    }
    // The container's length is in microseconds: 2500000 / 1000 gives 2500 ms. Failing that, the
    // stream's own length is scaled: 88200 ticks of 1/44100 s give 2000 ms. An unknown length is
    // negative, so neither test passes and 0 stays.
    if (m_pFormat->duration > 0)
        m_nLengthMs = m_pFormat->duration / (AV_TIME_BASE / 1000);
    else if (pStream->duration > 0)
        m_nLengthMs = av_rescale_q(pStream->duration, pStream->time_base, AVRational{1, 1000});
    m_pFrame = av_frame_alloc();
    m_pPacket = av_packet_alloc();
    if (m_pFrame == nullptr || m_pPacket == nullptr) {
        a_strError = "out of memory";
        return false;
    }
    return true;
}

// Must cope with a chain built only part-way, so each step accepts null. The demuxer goes before
// the I/O context it reads through, and the reader, being a member, goes after both.
SoundDecoder::~SoundDecoder()
{
    av_packet_free(&m_pPacket);
    av_frame_free(&m_pFrame);
    swr_free(&m_pResampler);
    if (m_pInLayout != nullptr)
        av_channel_layout_uninit(m_pInLayout);
    av_freep(&m_pInLayout);
    avcodec_free_context(&m_pCodec);
    avformat_close_input(&m_pFormat);
    // The buffer is taken from the context and not from the pointer first allocated, because
    // FFmpeg may have replaced it. Freeing the context does not free it.
    if (m_pIO != nullptr)
        av_freep(&m_pIO->buffer);
    avio_context_free(&m_pIO);
}

void SoundDecoder::LimitChannels(int a_nMax)
{
    // Can lower the count but not raise it; a limit of 0 or less counts as 1.
    m_nChannels = std::min(m_nChannels, std::max(a_nMax, 1));
    // A resampler made for the old layout goes; the next frame makes one for the new.
    swr_free(&m_pResampler);
    // Samples waiting here are interleaved for the old channel count and would be misread.
    // Dropping them loses sound, hence the rule to call this before the first Read.
    m_Pending.clear();
    m_nPendingAt = 0;
}

// Counts in frames, while m_Pending counts in samples; a_pOut needs room for a_nFrames times
// Channels() samples. In stereo, with 2304 samples pending, a request for 1000 frames copies 2000
// and leaves 304, so the next call starts with those 152 frames.
int SoundDecoder::Read(int16_t* a_pOut, int a_nFrames)
{
    int nDone = 0;
    while (nDone < a_nFrames) {
        if (m_nPendingAt == m_Pending.size()) {
            m_Pending.clear();
            m_nPendingAt = 0;
            if (!DecodeMore())
                break;
            continue;
        }
        const size_t nSamples = std::min(m_Pending.size() - m_nPendingAt,
                                         static_cast<size_t>(a_nFrames - nDone) * static_cast<size_t>(m_nChannels));
        std::memcpy(a_pOut + static_cast<size_t>(nDone) * m_nChannels, m_Pending.data() + m_nPendingAt,
                    nSamples * sizeof(int16_t));
        m_nPendingAt += nSamples;
        nDone += static_cast<int>(nSamples / m_nChannels);
    }
    return nDone;
}

// Decodes the next frame into m_Pending; false at the end.
bool SoundDecoder::DecodeMore()
{
    while (!m_bEnded) {
        // Frames are collected before more input is sent. EAGAIN means that the codec needs
        // another packet, and one packet may give several frames or none.
        const int nReceived = avcodec_receive_frame(m_pCodec, m_pFrame);
        if (nReceived == 0) {
            const bool bConverted = Convert(m_pFrame);
            av_frame_unref(m_pFrame);
            // A failed conversion ends the sound, but samples already converted are still handed
            // out first.
            if (!bConverted)
                m_bEnded = true;
            // The resampler may keep a short frame to itself; then the loop goes on instead of
            // returning with nothing.
            if (!m_Pending.empty())
                return true;
            continue;
        }
        if (nReceived != AVERROR(EAGAIN)) {
            m_bEnded = true;  // drained, or a decoding error that ends the sound
            break;
        }
        // A codec that still asks for input after the end would otherwise keep this loop turning
        // for ever.
        if (m_bInputEnded) {
            m_bEnded = true;
            break;
        }
        const int nRead = av_read_frame(m_pFormat, m_pPacket);
        if (nRead < 0) {
            m_bInputEnded = true;
            // A null packet starts draining: the codec gives up the frames it held back, then
            // reports its end.
            avcodec_send_packet(m_pCodec, nullptr);
            continue;
        }
        if (m_pPacket->stream_index == m_nStream && avcodec_send_packet(m_pCodec, m_pPacket) < 0) {
            // A damaged packet is skipped; the decoder goes on with the next one.
        }
        av_packet_unref(m_pPacket);
    }
    return false;
}

// Appends the frame, converted to the decoder's layout and rate, to m_Pending.
bool SoundDecoder::Convert(const AVFrame* a_pFrame)
{
    if (m_pResampler == nullptr || !IsConverterFor(a_pFrame)) {
        // What the old resampler still holds comes before the new frame.
        if (m_pResampler != nullptr && !Resample(nullptr))
            return false;
        if (!MakeConverter(a_pFrame))
            return false;
    }
    return Resample(a_pFrame);
}

// A comparison that fails gives a negative result, which counts as different and leads to a new
// resampler.
bool SoundDecoder::IsConverterFor(const AVFrame* a_pFrame) const
{
    return a_pFrame->format == m_nInFormat && a_pFrame->sample_rate == m_nInRate &&
           av_channel_layout_compare(&a_pFrame->ch_layout, m_pInLayout) == 0;
}

bool SoundDecoder::MakeConverter(const AVFrame* a_pFrame)
{
    swr_free(&m_pResampler);
    if (m_pInLayout == nullptr &&
        (m_pInLayout = static_cast<AVChannelLayout*>(av_mallocz(sizeof(AVChannelLayout)))) == nullptr)
        return false;
    // The layout is recorded just as the frame states it, even if unspecified, so that the next
    // frame of the same kind compares equal and keeps the resampler.
    av_channel_layout_uninit(m_pInLayout);
    if (av_channel_layout_copy(m_pInLayout, &a_pFrame->ch_layout) < 0)
        return false;
    m_nInFormat = a_pFrame->format;
    m_nInRate = a_pFrame->sample_rate;
    // Zeroed: copying into a layout first releases what it holds, and a stray custom map would be freed.
    AVChannelLayout inLayout{};
    // An unspecified layout carries just a channel count, so the usual layout for that count is
    // assumed, such as left and right for 2.
    if (a_pFrame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&inLayout, a_pFrame->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&inLayout, &a_pFrame->ch_layout) < 0)
        return false;
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, m_nChannels);
    const int nResult =
        swr_alloc_set_opts2(&m_pResampler, &outLayout, AV_SAMPLE_FMT_S16, m_nRate, &inLayout,
                            static_cast<AVSampleFormat>(a_pFrame->format), a_pFrame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (nResult < 0 || swr_init(m_pResampler) < 0) {
        // Leaves m_pResampler null, which Convert takes to mean that one must still be made.
        swr_free(&m_pResampler);
        return false;
    }
    return true;
}

// Appends what the resampler gives for the frame (null: what it still holds) to m_Pending.
bool SoundDecoder::Resample(const AVFrame* a_pFrame)
{
    const int nIn = a_pFrame != nullptr ? a_pFrame->nb_samples : 0;
    // An upper bound, so m_Pending is grown to it and then cut to what came out. In stereo, room
    // for 1200 frames adds 2400 samples; if 1152 frames arrive, 2304 remain. An error cuts it back
    // to the old size.
    const int nRoom = swr_get_out_samples(m_pResampler, nIn);
    if (nRoom < 0)
        return false;
    const size_t nAt = m_Pending.size();
    m_Pending.resize(nAt + static_cast<size_t>(nRoom) * m_nChannels);
    // Taken after the resize, which may move the storage.
    auto* pOut = reinterpret_cast<uint8_t*>(m_Pending.data() + nAt);
    const auto** ppIn = a_pFrame != nullptr ? const_cast<const uint8_t**>(a_pFrame->extended_data) : nullptr;
    const int nConverted = swr_convert(m_pResampler, &pOut, nRoom, ppIn, nIn);
    m_Pending.resize(nAt + static_cast<size_t>(std::max(nConverted, 0)) * m_nChannels);
    return nConverted >= 0;
}

bool SoundDecoder::SeekMs(int64_t a_nMilliseconds)
{
    const AVStream* pStream = m_pFormat->streams[m_nStream];
    int64_t nTarget = av_rescale_q(std::max<int64_t>(a_nMilliseconds, 0), AVRational{1, 1000}, pStream->time_base);
    // Timestamps need not begin at 0. With a time base of 1/44100, 1500 ms is 66150 ticks, plus
    // the stream's first timestamp.
    if (pStream->start_time != AV_NOPTS_VALUE)
        nTarget += pStream->start_time;
    // Tries for a point at or before the target, then accepts any point the demuxer can reach, so
    // playback may resume away from the exact millisecond. If both fail, the codec, the pending
    // samples and the end flags are left as they were.
    if (av_seek_frame(m_pFormat, m_nStream, nTarget, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(m_pFormat, m_nStream, INT64_MIN, nTarget, INT64_MAX, 0) < 0)
        return false;
    // Also needed after the end was reached, because a drained codec takes no new packets until it
    // is flushed.
    avcodec_flush_buffers(m_pCodec);
    // Closing and initialising again drops the samples held inside but keeps the formats that were
    // set.
    if (m_pResampler != nullptr)
        swr_close(m_pResampler), swr_init(m_pResampler);
    m_Pending.clear();
    m_nPendingAt = 0;
    m_bInputEnded = false;
    m_bEnded = false;
    return true;
}

/*
 * Synthesises sine tones and packs sound into byte images. MakeTone yields interleaved 16-bit
 * samples that can go straight to MakeWav or be compressed by MakeMp3, whose result MakeMp3Wav can
 * wrap in a RIFF header. The channel count and rate travel as separate arguments, so the caller
 * must pass the same values at each step. MakeSvd puts a fixed header before sound data that it
 * doesn't inspect. Only the MP3 path depends on libavcodec, and it reports failures by throwing.
 */
#include "tools/datagen/lib/Media/SoundWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

namespace datagen {

namespace {

// Little-endian, as RIFF requires: the shift moves up one byte per pass, so 0x01020304 is stored
// as 04 03 02 01.
void PutU32(std::vector<uint8_t>& a_Out, uint32_t a_nValue)
{
    for (int i = 0; i < 4; ++i)
        a_Out.push_back(static_cast<uint8_t>(a_nValue >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& a_Out, uint16_t a_nValue)
{
    a_Out.push_back(static_cast<uint8_t>(a_nValue));
    a_Out.push_back(static_cast<uint8_t>(a_nValue >> 8));
}

void PutTag(std::vector<uint8_t>& a_Out, const char* a_szTag)
{
    // Byte by byte: gcc 12 at -O2 takes a range insert into the empty vector for an overflow.
    for (int i = 0; i < 4; ++i)
        a_Out.push_back(static_cast<uint8_t>(a_szTag[i]));
}

// Sends a frame (null: the end) and appends every packet the encoder gives back.
void Encode(AVCodecContext* a_pCodec, const AVFrame* a_pFrame, AVPacket* a_pPacket, std::vector<uint8_t>& a_Out)
{
    // A null frame puts the encoder into draining mode, after which it accepts no more frames.
    if (avcodec_send_frame(a_pCodec, a_pFrame) < 0)
        throw std::runtime_error("MP3 encoder refused a frame");
    // A frame may yield no packet at all, since the encoder can hold samples back. The loop ends
    // when it wants more input or is fully drained.
    while (avcodec_receive_packet(a_pCodec, a_pPacket) == 0) {
        a_Out.insert(a_Out.end(), a_pPacket->data, a_pPacket->data + a_pPacket->size);
        av_packet_unref(a_pPacket);
    }
}

}  // namespace

std::vector<int16_t> MakeTone(int a_nFrames, int a_nChannels, int a_nRate, double a_fFrequency, double a_fAmplitude)
{
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(a_nFrames) * a_nChannels);
    for (int i = 0; i < a_nFrames; ++i) {
        // The phase comes from the frame index rather than a running sum, so rounding errors don't
        // build up. At 22050 Hz a 441 Hz tone repeats every 50 frames. The amplitude must stay
        // within 0 to 1 for the result to fit 16 bits.
        const double fValue = a_fAmplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * a_fFrequency * i / a_nRate);
        for (int c = 0; c < a_nChannels; ++c)
            samples.push_back(static_cast<int16_t>(std::lround(fValue)));
    }
    return samples;
}

std::vector<uint8_t> MakeWav(const std::vector<int16_t>& a_Samples, int a_nChannels, int a_nRate)
{
    const auto nData = static_cast<uint32_t>(a_Samples.size() * 2);
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 8 + 16 for the format chunk and
    // 8 for the data header make 36.
    PutU32(out, 36 + nData);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, static_cast<uint16_t>(a_nChannels));
    PutU32(out, static_cast<uint32_t>(a_nRate));
    // Bytes a second, then bytes per frame over all channels: stereo at 22050 Hz gives 88200 and
    // 4.
    PutU32(out, static_cast<uint32_t>(a_nRate * a_nChannels * 2));
    PutU16(out, static_cast<uint16_t>(a_nChannels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, nData);
    for (int16_t nSample : a_Samples)
        PutU16(out, static_cast<uint16_t>(nSample));
    return out;
}

std::vector<uint8_t> MakeMp3(const std::vector<int16_t>& a_Samples, int a_nChannels, int a_nRate, int a_nBitRate)
{
    const AVCodec* pEncoder = avcodec_find_encoder(AV_CODEC_ID_MP3);
    if (pEncoder == nullptr)
        throw std::runtime_error("libavcodec has no MP3 encoder");
    AVCodecContext* pCodec = avcodec_alloc_context3(pEncoder);
    AVFrame* pFrame = av_frame_alloc();
    AVPacket* pPacket = av_packet_alloc();
    std::vector<uint8_t> out;
    try {
        if (pCodec == nullptr || pFrame == nullptr || pPacket == nullptr)
            throw std::runtime_error("out of memory");
        pCodec->sample_rate = a_nRate;
        pCodec->bit_rate = a_nBitRate;
        av_channel_layout_default(&pCodec->ch_layout, a_nChannels);
        // The encoder takes 16-bit samples, interleaved or planar.
        pCodec->sample_fmt = AV_SAMPLE_FMT_S16P;
        // Planar is the starting choice; interleaved replaces it when the encoder lists that
        // format.
        for (const AVSampleFormat* p = pEncoder->sample_fmts; p != nullptr && *p != AV_SAMPLE_FMT_NONE; ++p)
            if (*p == AV_SAMPLE_FMT_S16)
                pCodec->sample_fmt = AV_SAMPLE_FMT_S16;
        if (avcodec_open2(pCodec, pEncoder, nullptr) < 0)
            throw std::runtime_error("MP3 encoder does not open");
        // The encoder sets its frame size while opening, so it can't be read earlier.
        const int nFrameSize = pCodec->frame_size;
        // Counts frames across all channels; leftover samples that don't fill a whole frame are
        // dropped.
        const int nFrames = static_cast<int>(a_Samples.size() / a_nChannels);
        for (int nAt = 0; nAt < nFrames; nAt += nFrameSize) {
            // The last chunk may be short: with a frame size of 1152, 2500 frames are sent as
            // 1152, 1152 and 196.
            const int nCount = std::min(nFrameSize, nFrames - nAt);
            pFrame->nb_samples = nCount;
            pFrame->format = pCodec->sample_fmt;
            av_channel_layout_copy(&pFrame->ch_layout, &pCodec->ch_layout);
            pFrame->sample_rate = a_nRate;
            // The buffer size is derived from the sample count, format and channel layout, so
            // those are set first.
            if (av_frame_get_buffer(pFrame, 0) < 0)
                throw std::runtime_error("out of memory");
            for (int i = 0; i < nCount; ++i)
                for (int c = 0; c < a_nChannels; ++c) {
                    const int16_t nSample = a_Samples[static_cast<size_t>(nAt + i) * a_nChannels + c];
                    // Interleaved data shares one plane, with channel c of frame i at i * channels
                    // + c; planar data has one plane per channel.
                    if (pCodec->sample_fmt == AV_SAMPLE_FMT_S16)
                        reinterpret_cast<int16_t*>(pFrame->data[0])[i * a_nChannels + c] = nSample;
                    else
                        reinterpret_cast<int16_t*>(pFrame->extended_data[c])[i] = nSample;
                }
            // The timestamp counts sample frames from the start of the sound.
            pFrame->pts = nAt;
            Encode(pCodec, pFrame, pPacket, out);
            // Releases the samples and resets the frame's fields, which is why each pass sets them
            // again.
            av_frame_unref(pFrame);
        }
        // Drains the samples the encoder still holds; without this the end of the sound would be
        // missing.
        Encode(pCodec, nullptr, pPacket, out);
    } catch (...) {
        // The free functions accept pointers that are still null, so this also covers a failed
        // allocation.
        av_packet_free(&pPacket);
        av_frame_free(&pFrame);
        avcodec_free_context(&pCodec);
        throw;
    }
    av_packet_free(&pPacket);
    av_frame_free(&pFrame);
    avcodec_free_context(&pCodec);
    return out;
}

std::vector<uint8_t> MakeMp3Wav(const std::vector<uint8_t>& a_Mp3, int a_nChannels, int a_nRate)
{
    const auto nData = static_cast<uint32_t>(a_Mp3.size());
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // Counts WAVE, the 8 + 30 byte format chunk, the data header, the data and its pad byte. For
    // 417 bytes of MP3 that is 4 + 8 + 30 + 8 + 417 + 1 = 468.
    PutU32(out, 4 + 8 + 30 + 8 + nData + (nData & 1));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    // 18 bytes of common fields, the extension length included, plus the 12-byte extension.
    PutU32(out, 30);
    PutU16(out, 0x55);  // MPEG layer III
    PutU16(out, static_cast<uint16_t>(a_nChannels));
    PutU32(out, static_cast<uint32_t>(a_nRate));
    PutU32(out, 16000);  // bytes a second at 128 kbit/s
    PutU16(out, 1);
    PutU16(out, 0);
    PutU16(out, 12);  // the MPEG layer III extension that follows
    // The extension fields take 2 + 4 + 2 + 2 + 2 bytes. Like the byte rate above, they are
    // constants that don't follow the arguments.
    PutU16(out, 1);
    PutU32(out, 2);
    PutU16(out, 417);
    PutU16(out, 1);
    PutU16(out, 1393);
    PutTag(out, "data");
    PutU32(out, nData);
    out.insert(out.end(), a_Mp3.begin(), a_Mp3.end());
    // RIFF chunks start on even offsets, so odd data gets a pad byte. The RIFF size counts it, the
    // data chunk's own size doesn't.
    if (nData & 1)
        out.push_back(0);
    return out;
}

// Taking the filter values as a reference to an array of exactly ten fixes the header at 8 + 4 + 4
// + 40 = 56 bytes at compile time.
std::vector<uint8_t> MakeSvd(int32_t a_nValue, int32_t a_nFilter, const int32_t (&a_FilterValues)[10],
                             const std::vector<uint8_t>& a_SoundData)
{
    std::vector<uint8_t> out(8, 0);
    PutU32(out, static_cast<uint32_t>(a_nValue));
    PutU32(out, static_cast<uint32_t>(a_nFilter));
    for (int32_t nFilterValue : a_FilterValues)
        PutU32(out, static_cast<uint32_t>(nFilterValue));
    out.insert(out.end(), a_SoundData.begin(), a_SoundData.end());
    return out;
}

}  // namespace datagen

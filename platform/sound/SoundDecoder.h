// Decodes one sound file (any format FFmpeg reads; WAV/PCM, ADPCM and MP3 in the game) into
// interleaved signed 16-bit frames at the file's own rate, in one or two channels. Frames that
// change their channels or rate part-way (MP3 frames each state their own) come out in the
// layout and rate the decoder reports.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/SoundReader.h"

struct AVChannelLayout;
struct AVFormatContext;
struct AVIOContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

class SoundDecoder {
public:
    // a_szFormat is the container's short name ("wav", "mp3") or null to probe. Null, with the
    // reason in a_strError, when nothing in the bytes decodes.
    static std::unique_ptr<SoundDecoder> Open(std::unique_ptr<SoundReader> a_pReader, const char* a_szFormat,
                                              std::string& a_strError);
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    int Channels() const { return m_nChannels; }
    int Rate() const { return m_nRate; }
    // The length in milliseconds (0 when the file does not say).
    int64_t LengthMs() const { return m_nLengthMs; }
    // Down-mixes to at most a_nMax channels (1 or more); before the first Read.
    void LimitChannels(int a_nMax);

    // Up to a_nFrames frames; fewer only at the end of the sound (or on a read or decode error).
    int Read(int16_t* a_pOut, int a_nFrames);
    // Goes back to a_nMilliseconds from the start; false when the file cannot seek.
    bool SeekMs(int64_t a_nMilliseconds);

private:
    SoundDecoder() = default;
    bool OpenStream(const char* a_szFormat, std::string& a_strError);
    bool DecodeMore();
    bool Convert(const AVFrame* a_pFrame);
    bool IsConverterFor(const AVFrame* a_pFrame) const;
    bool MakeConverter(const AVFrame* a_pFrame);
    bool Resample(const AVFrame* a_pFrame);

    std::unique_ptr<SoundReader> m_pReader;
    AVIOContext* m_pIO = nullptr;
    AVFormatContext* m_pFormat = nullptr;
    AVCodecContext* m_pCodec = nullptr;
    SwrContext* m_pResampler = nullptr;
    AVChannelLayout* m_pInLayout = nullptr;  // of the frames the resampler was made for
    int m_nInFormat = -1;
    int m_nInRate = 0;
    AVFrame* m_pFrame = nullptr;
    AVPacket* m_pPacket = nullptr;
    int m_nStream = -1;
    int m_nChannels = 0;
    int m_nRate = 0;
    int64_t m_nLengthMs = 0;
    bool m_bInputEnded = false;      // the demuxer has no more packets (the decoder is being drained)
    bool m_bEnded = false;           // the decoder is drained too
    std::vector<int16_t> m_Pending;  // converted frames not handed out yet
    size_t m_nPendingAt = 0;         // first sample of m_Pending not handed out
};

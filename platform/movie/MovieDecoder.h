// The picture track of one movie: FFmpeg's demuxer over a MovieSource, its video decoder and the
// scaler that turns a decoded frame into 24-bit or 32-bit RGB rows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/movie/MovieSource.h"

struct AVFormatContext;
struct AVIOContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

class MovieDecoder {
public:
    // Null, with the reason in a_strError, when the bytes hold no picture track FFmpeg decodes, or
    // its size, frame rate or frame count is unusable.
    static std::unique_ptr<MovieDecoder> Open(const MovieSource& a_Source, std::string& a_strError);
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // The largest side accepted: a picture beyond it is bad data, not a movie.
    static constexpr int kMaxSide = 8192;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    uint32_t Frames() const { return m_nFrames; }
    // Frames per m_nRateDiv seconds, both positive.
    uint32_t Rate() const { return m_nRate; }
    uint32_t RateDiv() const { return m_nRateDiv; }

    // Decodes the next frame and keeps it as the picture. False at the end of the data (a_strError
    // empty) or on a read or decoding error (a_strError says what); the picture stays as it was.
    bool DecodeNext(std::string& a_strError);
    // Back to the first frame; the picture stays until the next DecodeNext.
    bool Rewind(std::string& a_strError);
    bool HasPicture() const;

    // Writes the picture at (a_nX, a_nY) of a buffer of a_nRows rows of a_nPitch bytes, 3 or 4
    // bytes a pixel (alpha 255), clipped to the buffer; nothing outside the buffer is written.
    // False without a picture.
    bool Copy(uint8_t* a_pDest, int a_nPitch, uint32_t a_nRows, uint32_t a_nX, uint32_t a_nY, int a_nBytesPerPixel);

private:
    explicit MovieDecoder(const MovieSource& a_Source) : m_Source(a_Source) {}
    bool OpenInput(std::string& a_strError);
    void CloseInput();
    bool CountFrames(std::string& a_strError);
    bool Convert(int a_nBytesPerPixel);

    MovieSource m_Source;
    AVIOContext* m_pIO = nullptr;
    AVFormatContext* m_pFormat = nullptr;
    AVCodecContext* m_pCodec = nullptr;
    AVFrame* m_pFrame = nullptr;    // receives frames
    AVFrame* m_pPicture = nullptr;  // the last good frame
    AVPacket* m_pPacket = nullptr;
    SwsContext* m_pScaler = nullptr;
    int m_nScalerFrom = -1;  // the pixel formats m_pScaler converts between
    int m_nScalerTo = -1;
    int m_nStream = -1;
    int m_nWidth = 0;
    int m_nHeight = 0;
    uint32_t m_nFrames = 0;
    uint32_t m_nRate = 0;
    uint32_t m_nRateDiv = 1;
    bool m_bInputEnded = false;
    AVFrame* m_pRgb = nullptr;  // the picture converted, copied from into the caller's buffer
};

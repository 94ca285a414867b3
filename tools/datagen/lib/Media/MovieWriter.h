// Writer of movie files for the movie player's tests and the demo: pictures encoded by libavcodec
// (MPEG-4 or Motion JPEG) in an AVI or Matroska container, with an optional sound track of a tone
// (16-bit PCM), as bytes to store under the game's ".BMC" names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace datagen {

enum class MovieCodec { Mpeg4, Mjpeg };
enum class MovieContainer { Avi, Matroska };

struct MovieDesc {
    int nWidth = 320;
    int nHeight = 240;
    int nFrameRate = 10;  // frames a second
    int nFrames = 20;
    MovieCodec Codec = MovieCodec::Mpeg4;
    MovieContainer Container = MovieContainer::Avi;
    double fToneHz = 0.0;  // > 0: a mono sound track of that sine for the movie's length
    int nSoundRate = 22050;
};

// Fills frame a_nFrame (0 first): a_nRows 24-bit RGB rows of a_nPitch bytes, which may be more
// than the picture's width takes.
using MoviePainter = std::function<void(int a_nFrame, uint8_t* a_pRgb, int a_nPitch, int a_nRows)>;

// Throws std::runtime_error when FFmpeg cannot write it.
std::vector<uint8_t> MakeMovie(const MovieDesc& a_Desc, const MoviePainter& a_Paint);

// A painter of one colour per whole second of the movie: a_Colors[second % size], as 0xRRGGBB.
MoviePainter ColorPerSecond(const std::vector<uint32_t>& a_Colors, int a_nFrameRate);

}  // namespace datagen

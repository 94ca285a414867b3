// Words painted into the demo battle's pictures and movies: a line of text rendered with the demo's
// outline font, anti-aliased, in one colour with a dark rim so that it reads over the scene.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "tools/datagen/lib/Media/PictureWriter.h"

namespace datagen {

// The line a_strUtf8 at a_nPixels pixels high as a 32-bit picture (red, green, blue, alpha) just
// large enough for it, clear around the letters. Throws std::runtime_error when the font or a
// character cannot be rendered.
Picture TextPicture(const std::string& a_strUtf8, int a_nPixels, std::uint32_t a_nColor);
// A 32-bit picture as background picture a_nID ("Bgr\%04d.bgr", a Targa with its alpha): in the
// top-left corner of a clear square whose side is a power of two, so that its texture keeps every
// pixel. Throws std::runtime_error when the picture is larger than a texture may be.
void WriteSquarePicture(const std::filesystem::path& a_Root, int a_nID, const Picture& a_Picture);
// The line as background picture a_nID, as WriteSquarePicture writes it. Returns the line's width
// and height.
std::pair<int32_t, int32_t> WriteTextPicture(const std::filesystem::path& a_Root, int a_nID,
                                             const std::string& a_strUtf8, int a_nPixels, std::uint32_t a_nColor);
// Movie a_nID ("Mov\%04d.BMC"), 320 x 240 at 10 frames a second for a_nFrames frames: the line
// across the middle of a black picture, its centre a_nCentreY rows down, fading in over the first
// frames. Shown added to the scene, the black leaves the scene as it is.
void WriteTextMovie(const std::filesystem::path& a_Root, int a_nID, const std::string& a_strUtf8, int a_nPixels,
                    std::uint32_t a_nColor, int a_nFrames, int a_nCentreY);

}  // namespace datagen

// A picture of the game's screen reduced to blocks of 4 x 4 pixels, compared with a reference kept
// beside the test: the software rasteriser may differ from another build by a few levels and along
// edges, so a block counts as different only beyond a tolerance, and a few such blocks pass.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct BackBufferImage;

struct ScreenPicture {
    int nWidth = 0;  // in blocks
    int nHeight = 0;
    std::vector<uint8_t> Rgb;  // three bytes a block, rows top first

    static ScreenPicture Reduce(const BackBufferImage& a_rImage);
    // A binary PPM file; an empty picture when the file is missing or not one.
    static ScreenPicture Read(const std::string& a_strPath);
    bool Write(const std::string& a_strPath) const;
};

// The picture the renderer shows next, read from its render target as it goes to the window;
// a_OnShown, when given, looks at it then, while the mode that drew it still stands (an empty
// picture when it could not be read).
void AskForNextPicture(std::function<void(const BackBufferImage&)> a_OnShown = nullptr);
// True once the picture asked for has been shown, with it in a_pImage.
bool TakeShownPicture(BackBufferImage* a_pImage);

// Compares a_rActual with the reference file a_strName under the references' folder. With
// KR_WRITE_REFERENCES=1 in the environment the picture becomes the reference instead; a picture
// that differs is written beside the test program for a look.
::testing::AssertionResult MatchesReference(const ScreenPicture& a_rActual, const std::string& a_strName);

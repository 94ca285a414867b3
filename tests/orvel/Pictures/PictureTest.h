// Shared set-up of the picture tests: fixture files in the work root, read and written through
// engine file handles, and comparison with the picture they were made from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvel/Pictures/CImage.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

class PictureTest : public FileLayerTest {
protected:
    // Writes the bytes to Work/<name> and reads them with CImage::ReadFile(handle, type).
    int ReadBytes(CImage& a_Image, const std::vector<uint8_t>& a_Bytes, int a_nType, const char* a_szName = "pic.bin");
    // Writes the picture with CImage::SaveFile(handle, type) to Work/<name> and gives the bytes.
    int SaveBytes(CImage& a_Image, int a_nType, std::vector<uint8_t>& a_Bytes, const char* a_szName = "out.bin");
};

// Every pixel of the image against the picture (top-down rows), colours within a_nTolerance.
void ExpectPicture(const CImage& a_Image, const datagen::Picture& a_Picture, int a_nTolerance = 0);
// The red, green, blue of the image's pixel (x, y), y counted from the top.
std::vector<int> ColourAt(const CImage& a_Image, int32_t a_nX, int32_t a_nY);

// The window icon's writer: a BMP file that SDL reads back pixel for pixel.
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Media/IconWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The picture of a BMP file as 0xRRGGBB values, top row first; empty when SDL cannot read it.
std::vector<std::uint32_t> ReadBmp(const std::string& a_strPath, int* a_pnWidth, int* a_pnHeight)
{
    SDL_Surface* pLoaded = SDL_LoadBMP(a_strPath.c_str());
    if (pLoaded == nullptr)
        return {};
    SDL_Surface* pSurface = SDL_ConvertSurfaceFormat(pLoaded, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(pLoaded);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < pSurface->h; ++y) {
        const auto* pRow = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pSurface->pixels) +
                                                                  static_cast<size_t>(y) * pSurface->pitch);
        for (int x = 0; x < pSurface->w; ++x)
            pixels.push_back(pRow[x] & 0xFFFFFF);
    }
    *a_pnWidth = pSurface->w;
    *a_pnHeight = pSurface->h;
    SDL_FreeSurface(pSurface);
    return pixels;
}

TEST(IconWriter, BmpHoldsEveryPixelWhereItWasPut)
{
    // Three pixels wide (rows padded to 12 bytes), two high, no two pixels alike.
    const std::vector<std::uint32_t> picture = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFEDCBA, 0x808000};
    const std::vector<std::uint8_t> bytes = datagen::EncodeBmp24(3, 2, picture);
    EXPECT_EQ(bytes.size(), 14u + 40u + 2u * 12u);
    TempDir dir;
    const std::string strPath = (dir.Path() / "small.bmp").string();
    std::ofstream(strPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    int nWidth = 0;
    int nHeight = 0;
    EXPECT_EQ(ReadBmp(strPath, &nWidth, &nHeight), picture);
    EXPECT_EQ(nWidth, 3);
    EXPECT_EQ(nHeight, 2);
    EXPECT_THROW(datagen::EncodeBmp24(3, 3, picture), std::invalid_argument);
}

TEST(IconWriter, DemoDataHoldsTheWindowIcon)
{
    TempDir dir;
    datagen::WriteDemoData(dir.Path());
    int nWidth = 0;
    int nHeight = 0;
    const std::vector<std::uint32_t> pixels = ReadBmp((dir.Path() / "KestaRunel.bmp").string(), &nWidth, &nHeight);
    ASSERT_EQ(nWidth, 32);
    ASSERT_EQ(nHeight, 32);
    EXPECT_EQ(pixels, datagen::GameIconPixels());
    EXPECT_NE(pixels[0], pixels[16 * 32 + 16]) << "a picture, not a plain square";
}

}  // namespace

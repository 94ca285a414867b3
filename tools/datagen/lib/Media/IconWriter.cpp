/*
 * Paints a small icon in memory, encodes it as a BMP file and writes that to disk. WriteGameIcon
 * drives the chain: it hands the pixels of GameIconPixels to EncodeBmp24 and stores the returned
 * bytes in one go. Pixels travel as 0xRRGGBB values with the top row first, and only the encoder
 * turns them into the bottom-up, blue-first order of the file.
 */
#include "tools/datagen/lib/Media/IconWriter.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace datagen {

namespace {

constexpr std::uint32_t kBackground = 0x1A2340;
constexpr std::uint32_t kDiamond = 0xE8B64A;
constexpr std::uint32_t kCore = 0xB03020;

// Low byte first, as BMP fields need on any host: 54 in 4 bytes becomes 36 00 00 00. a_nBytes may
// be at most 4, the width of the value.
void PutLe(std::vector<std::uint8_t>& a_rBytes, std::uint32_t a_nValue, int a_nBytes)
{
    for (int i = 0; i < a_nBytes; ++i)
        a_rBytes.push_back(static_cast<std::uint8_t>(a_nValue >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(int a_nWidth, int a_nHeight, const std::vector<std::uint32_t>& a_Pixels)
{
    if (a_nWidth <= 0 || a_nHeight <= 0 || a_Pixels.size() != static_cast<size_t>(a_nWidth) * a_nHeight)
        throw std::invalid_argument("EncodeBmp24: the pixels do not match the size");
    // A width of 5 gives 15 bytes of colour and a row of 16; the icon's 32 pixels give 96, which
    // needs no padding.
    const std::uint32_t nRow = (static_cast<std::uint32_t>(a_nWidth) * 3 + 3) & ~3u;  // rows padded to 4 bytes
    const std::uint32_t nImage = nRow * static_cast<std::uint32_t>(a_nHeight);
    constexpr std::uint32_t kHeaders = 14 + 40;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kHeaders + nImage);
    // File header.
    bytes.push_back('B');
    bytes.push_back('M');
    PutLe(bytes, kHeaders + nImage, 4);
    PutLe(bytes, 0, 4);
    PutLe(bytes, kHeaders, 4);
    // Bitmap header: bottom-up rows, one plane, 24 bits, no compression.
    PutLe(bytes, 40, 4);
    PutLe(bytes, static_cast<std::uint32_t>(a_nWidth), 4);
    PutLe(bytes, static_cast<std::uint32_t>(a_nHeight), 4);
    PutLe(bytes, 1, 2);
    PutLe(bytes, 24, 2);
    PutLe(bytes, 0, 4);
    PutLe(bytes, nImage, 4);
    PutLe(bytes, 2835, 4);  // 72 dots per inch
    PutLe(bytes, 2835, 4);
    PutLe(bytes, 0, 4);
    PutLe(bytes, 0, 4);
    for (int y = a_nHeight - 1; y >= 0; --y) {
        const size_t nStart = bytes.size();
        for (int x = 0; x < a_nWidth; ++x) {
            const std::uint32_t nColor = a_Pixels[static_cast<size_t>(y) * a_nWidth + x];
            bytes.push_back(static_cast<std::uint8_t>(nColor));        // blue
            bytes.push_back(static_cast<std::uint8_t>(nColor >> 8));   // green
            bytes.push_back(static_cast<std::uint8_t>(nColor >> 16));  // red
        }
        // Growing to the full row length appends the zero padding, and adds nothing when the row
        // already ends on 4 bytes.
        bytes.resize(nStart + nRow, 0);
    }
    return bytes;
}

std::vector<std::uint32_t> GameIconPixels()
{
    std::vector<std::uint32_t> pixels(static_cast<size_t>(GAME_ICON_SIZE) * GAME_ICON_SIZE, kBackground);
    // The centre of 32 pixels lies between two of them, at 15.5, which keeps the figure symmetric.
    // Pixel (15, 3) is 0.5 + 12.5 = 13 away and still diamond; (15, 2) is 14 away and background.
    const float fCentre = (GAME_ICON_SIZE - 1) / 2.0f;
    for (int y = 0; y < GAME_ICON_SIZE; ++y) {
        for (int x = 0; x < GAME_ICON_SIZE; ++x) {
            const float fDistance = std::fabs(x - fCentre) + std::fabs(y - fCentre);
            std::uint32_t& rPixel = pixels[static_cast<size_t>(y) * GAME_ICON_SIZE + x];
            if (fDistance <= 4.0f)
                rPixel = kCore;
            else if (fDistance <= 13.0f)
                rPixel = kDiamond;
        }
    }
    return pixels;
}

std::filesystem::path WriteGameIcon(const std::filesystem::path& a_Folder)
{
    std::filesystem::create_directories(a_Folder);
    const std::filesystem::path path = a_Folder / GAME_ICON_FILE;
    const std::vector<std::uint8_t> bytes = EncodeBmp24(GAME_ICON_SIZE, GAME_ICON_SIZE, GameIconPixels());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

}  // namespace datagen

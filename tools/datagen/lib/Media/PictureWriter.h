// Writers of small pictures in the formats the engine reads (BMP, TGA, GIF, JPEG) and of texture
// files "Txrs\%04d.txr", for test fixtures and the demo data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace datagen {

// A picture as a writer takes it: rows from the top down, pixels packed. Depth 8: palette
// indices; 24: red, green, blue; 32: red, green, blue, alpha.
struct Picture {
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    int nDepth = 24;
    std::vector<uint8_t> Pixels;
    std::vector<std::array<uint8_t, 3>> Palette;  // red, green, blue; depth 8 only

    // Bytes of one pixel.
    size_t PixelBytes() const { return static_cast<size_t>(nDepth / 8); }
    const uint8_t* At(int32_t a_nX, int32_t a_nY) const
    {
        return Pixels.data() +
               (static_cast<size_t>(a_nY) * static_cast<size_t>(nWidth) + static_cast<size_t>(a_nX)) * PixelBytes();
    }
};

// A picture whose every pixel differs from its neighbours: colour (x * 7 + y * 13, x * 3, y * 5)
// and, at 32 bits, alpha x + y; at 8 bits index (x + 2 * y) % nColors through a palette of
// nColors distinct colours.
Picture PatternPicture(int32_t a_nWidth, int32_t a_nHeight, int a_nDepth, int a_nColors = 256);

// A Windows bitmap: 14-byte file header (unless a_bFileHeader is false) and 40-byte header,
// colour table of the palette's size, rows bottom-up padded to 4 bytes.
std::vector<uint8_t> WriteBmp(const Picture& a_Picture, bool a_bFileHeader = true);
// Offsets of header fields inside WriteBmp's output with a file header, for tests that damage them.
constexpr size_t BMP_OFF_BITS = 10, BMP_INFO_SIZE = 14, BMP_WIDTH = 18, BMP_HEIGHT = 22, BMP_BIT_COUNT = 28,
                 BMP_SIZE_IMAGE = 34, BMP_CLR_USED = 46;

// An uncompressed true-colour Targa (image type 2, 24 or 32 bits), rows bottom-up, blue, green,
// red (, alpha) per pixel.
std::vector<uint8_t> WriteTga(const Picture& a_Picture);
constexpr size_t TGA_ID_LENGTH = 0, TGA_IMAGE_TYPE = 2, TGA_BIT_COUNT = 16;

// A GIF of an 8-bit picture (giflib's encoder): one image, a graphic control extension with that
// transparent index when a_nTransparent >= 0, interlaced when asked.
std::vector<uint8_t> WriteGif(const Picture& a_Picture, int a_nTransparent = -1, bool a_bInterlace = false);

// A baseline JPEG (libjpeg): colour from a 24-bit picture, greyscale from an 8-bit one whose
// indices are the grey levels.
std::vector<uint8_t> WriteJpeg(const Picture& a_Picture, int a_nQuality = 90);

// A texture file: the picture type, 28 zero bytes, the picture.
std::vector<uint8_t> WriteTxr(uint32_t a_nType, const std::vector<uint8_t>& a_Picture);

}  // namespace datagen

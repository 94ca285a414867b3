/*
 * Generates synthetic pictures and encodes them into byte vectors in memory, with no file access
 * here. PatternPicture builds the pixels; each encoder then walks a Picture through At, whose rows
 * run from the top down in red, green, blue order, and rearranges rows and channels to suit its
 * format. BMP and TGA are laid out by hand with the little-endian helpers, while GIF and JPEG go
 * through giflib and libjpeg, whose calls must keep a fixed order. WriteTxr wraps bytes that are
 * already encoded and doesn't look inside them.
 */
#include "tools/datagen/lib/Media/PictureWriter.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <gif_lib.h>
#include <jpeglib.h>

namespace datagen {

namespace {

// Low byte first; bits above 16 are dropped, so 0x12345 is stored as 45 23. Put32 relies on that
// cut when it passes its whole value for the low half.
void Put16(std::vector<uint8_t>& a_Out, uint32_t a_n)
{
    a_Out.push_back(static_cast<uint8_t>(a_n));
    a_Out.push_back(static_cast<uint8_t>(a_n >> 8));
}
void Put32(std::vector<uint8_t>& a_Out, uint32_t a_n)
{
    Put16(a_Out, a_n);
    Put16(a_Out, a_n >> 16);
}

}  // namespace

Picture PatternPicture(int32_t a_nWidth, int32_t a_nHeight, int a_nDepth, int a_nColors)
{
    Picture picture;
    picture.nWidth = a_nWidth;
    picture.nHeight = a_nHeight;
    picture.nDepth = a_nDepth;
    if (a_nDepth == 8) {
        // Red equals the index, which keeps up to 256 entries distinct even though blue wraps:
        // entry 100 gets 300 mod 256 = 44.
        for (int i = 0; i < a_nColors; ++i)
            picture.Palette.push_back(
                {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3)});
    }
    for (int32_t y = 0; y < a_nHeight; ++y) {
        for (int32_t x = 0; x < a_nWidth; ++x) {
            if (a_nDepth == 8) {
                // Needs a_nColors of at least 1, as it is the divisor. With 256 colours, x = 3 and
                // y = 2 give index 7.
                picture.Pixels.push_back(static_cast<uint8_t>((x + 2 * y) % a_nColors));
                continue;
            }
            // The casts keep the value modulo 256: x = 30, y = 10 gives 340, stored as 84.
            picture.Pixels.push_back(static_cast<uint8_t>(x * 7 + y * 13));
            picture.Pixels.push_back(static_cast<uint8_t>(x * 3));
            picture.Pixels.push_back(static_cast<uint8_t>(y * 5));
            if (a_nDepth == 32)
                picture.Pixels.push_back(static_cast<uint8_t>(x + y));
        }
    }
    return picture;
}

std::vector<uint8_t> WriteBmp(const Picture& a_Picture, bool a_bFileHeader)
{
    // Rounds the row up to whole 32-bit words. Five pixels at 24 bits are 120 bits: (120 + 31) /
    // 32 = 4 words, so 16 bytes for 15 bytes of pixels.
    const uint32_t nRow =
        (static_cast<uint32_t>(a_Picture.nWidth) * static_cast<uint32_t>(a_Picture.nDepth) + 31) / 32 * 4;
    const uint32_t nImage = nRow * static_cast<uint32_t>(a_Picture.nHeight);
    const uint32_t nColors = static_cast<uint32_t>(a_Picture.Palette.size());
    // Pixel data follows both headers and four bytes per palette entry: 54 without a palette, 1078
    // with 256 colours.
    const uint32_t nOffset = 14 + 40 + 4 * nColors;
    std::vector<uint8_t> out;
    if (a_bFileHeader) {
        out.push_back('B');
        out.push_back('M');
        Put32(out, nOffset + nImage);
        Put32(out, 0);
        Put32(out, nOffset);
    }
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(a_Picture.nWidth));
    Put32(out, static_cast<uint32_t>(a_Picture.nHeight));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(a_Picture.nDepth));
    Put32(out, 0);
    Put32(out, nImage);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, nColors);
    Put32(out, 0);
    // Palette entries are stored blue first with a zero fourth byte, the reverse of the order in
    // Picture.
    for (const auto& colour : a_Picture.Palette) {
        out.push_back(colour[2]);
        out.push_back(colour[1]);
        out.push_back(colour[0]);
        out.push_back(0);
    }
    // The height is written as a positive number, which in a BMP means that the bottom row comes
    // first.
    for (int32_t y = a_Picture.nHeight - 1; y >= 0; --y) {
        const size_t nStart = out.size();
        for (int32_t x = 0; x < a_Picture.nWidth; ++x) {
            const uint8_t* p = a_Picture.At(x, y);
            if (a_Picture.nDepth == 8) {
                out.push_back(p[0]);
                continue;
            }
            out.insert(out.end(), {p[2], p[1], p[0]});
            if (a_Picture.nDepth == 32)
                out.push_back(p[3]);
        }
        // Zero-fills the row up to the stride computed above; a reader steps by that stride.
        out.resize(nStart + nRow, 0);
    }
    return out;
}

std::vector<uint8_t> WriteTga(const Picture& a_Picture)
{
    // Twelve fixed bytes: no identification text, no colour map, image type 2, origin at zero.
    // Size, depth and descriptor complete the 18-byte header.
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(out, static_cast<uint32_t>(a_Picture.nWidth));
    Put16(out, static_cast<uint32_t>(a_Picture.nHeight));
    out.push_back(static_cast<uint8_t>(a_Picture.nDepth));
    // The descriptor's low four bits count the alpha bits. Its top-to-bottom bit stays clear,
    // which matches the bottom-up loop below.
    out.push_back(a_Picture.nDepth == 32 ? 8 : 0);
    for (int32_t y = a_Picture.nHeight - 1; y >= 0; --y) {
        for (int32_t x = 0; x < a_Picture.nWidth; ++x) {
            const uint8_t* p = a_Picture.At(x, y);
            out.insert(out.end(), {p[2], p[1], p[0]});
            if (a_Picture.nDepth == 32)
                out.push_back(p[3]);
        }
    }
    return out;
}

namespace {

// Write callback for giflib: UserData is the output vector given to EGifOpen. Returning the full
// size reports that everything was written.
int GifOutput(GifFileType* a_pGif, const GifByteType* a_pData, int a_nSize)
{
    auto* pOut = static_cast<std::vector<uint8_t>*>(a_pGif->UserData);
    pOut->insert(pOut->end(), a_pData, a_pData + a_nSize);
    return a_nSize;
}

}  // namespace

std::vector<uint8_t> WriteGif(const Picture& a_Picture, int a_nTransparent, bool a_bInterlace)
{
    if (a_Picture.nDepth != 8)
        throw std::invalid_argument("WriteGif: an 8-bit picture");
    std::vector<uint8_t> out;
    int nError = 0;
    GifFileType* pGif = EGifOpen(&out, GifOutput, &nError);
    // giflib accepts only colour maps whose size is a power of two, so 5 palette entries get a map
    // of 8.
    int nMapSize = 2;
    while (nMapSize < static_cast<int>(a_Picture.Palette.size()))
        nMapSize *= 2;
    ColorMapObject* pMap = GifMakeMapObject(nMapSize, nullptr);
    for (size_t i = 0; i < a_Picture.Palette.size(); ++i)
        pMap->Colors[i] = GifColorType{a_Picture.Palette[i][0], a_Picture.Palette[i][1], a_Picture.Palette[i][2]};
    // Selects GIF89a, which the graphic control extension needs. It has to precede the screen
    // descriptor, because that call writes the version signature.
    EGifSetGifVersion(pGif, true);
    EGifPutScreenDesc(pGif, a_Picture.nWidth, a_Picture.nHeight, 8, 0, pMap);
    if (a_nTransparent >= 0) {
        // Flag bit 0 switches transparency on, the two delay bytes are zero, and the last byte is
        // the transparent index. The block applies to the image that follows it, so it goes out
        // before the image descriptor.
        const GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(a_nTransparent)};
        EGifPutExtension(pGif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    }
    EGifPutImageDesc(pGif, 0, 0, a_Picture.nWidth, a_Picture.nHeight, a_bInterlace, nullptr);
    std::vector<int32_t> order;
    if (a_bInterlace) {
        // giflib doesn't reorder lines, so they must be supplied in interlace order. For a height
        // of 10 the passes are 0 8, then 4, then 2 6, then 1 3 5 7 9.
        const int32_t starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
        for (int nPass = 0; nPass < 4; ++nPass) {
            for (int32_t y = starts[nPass]; y < a_Picture.nHeight; y += steps[nPass])
                order.push_back(y);
        }
    } else {
        for (int32_t y = 0; y < a_Picture.nHeight; ++y)
            order.push_back(y);
    }
    for (int32_t y : order)
        EGifPutLine(pGif, const_cast<GifPixelType*>(a_Picture.At(0, y)), a_Picture.nWidth);
    // Closing writes the end of the stream and frees pGif, so the output is complete only after
    // this. The map is freed separately because giflib keeps its own copy.
    EGifCloseFile(pGif, &nError);
    GifFreeMapObject(pMap);
    return out;
}

std::vector<uint8_t> WriteJpeg(const Picture& a_Picture, int a_nQuality)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error handler has to be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // A null buffer of size zero makes jpeg_mem_dest allocate, and grow, the memory itself.
    unsigned char* pBuffer = nullptr;
    unsigned long nSize = 0;
    jpeg_mem_dest(&cinfo, &pBuffer, &nSize);
    cinfo.image_width = static_cast<JDIMENSION>(a_Picture.nWidth);
    cinfo.image_height = static_cast<JDIMENSION>(a_Picture.nHeight);
    const bool bGrey = a_Picture.nDepth == 8;
    cinfo.input_components = bGrey ? 1 : 3;
    cinfo.in_color_space = bGrey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so it is set first; the quality then replaces the
    // default tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, a_nQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // The library advances next_scanline with each line written, so it serves as the row counter.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(a_Picture.At(0, static_cast<int32_t>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Pointer and size are final only after jpeg_finish_compress. The buffer outlives the
    // compressor and belongs to the caller, hence the copy and the free.
    std::vector<uint8_t> out(pBuffer, pBuffer + nSize);
    std::free(pBuffer);
    return out;
}

std::vector<uint8_t> WriteTxr(uint32_t a_nType, const std::vector<uint8_t>& a_Picture)
{
    std::vector<uint8_t> out;
    Put32(out, a_nType);
    // Pads the four type bytes to 32, so the picture starts at the same offset for every type.
    out.resize(32, 0);
    out.insert(out.end(), a_Picture.begin(), a_Picture.end());
    return out;
}

}  // namespace datagen

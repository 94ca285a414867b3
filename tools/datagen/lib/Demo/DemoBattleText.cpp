/*
 * Renders one line of UTF-8 text through FreeType and stores it as a background picture or a short
 * movie. RenderLine turns the decoded characters into a single coverage map, and TextPicture
 * colours that map and lays a dark rim under it. WriteTextPicture passes the result to
 * WriteSquarePicture, which pads it for its texture, while WriteTextMovie paints the same kind of
 * picture into frames. No state is kept between calls: each line opens the library and the face
 * again and closes them.
 */
#include "tools/datagen/lib/Demo/DemoBattleText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Media/MovieWriter.h"

namespace datagen {

namespace {

// The rim around the letters, in pixels.
constexpr int kRim = 2;
// The bold cut of the demo's outline font: its strokes keep their colour when a picture is drawn
// smoothed.
constexpr const char* kBoldFace = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
// The side of the largest texture a background picture keeps at its size.
constexpr int32_t kLargestTexture = 256;

// The lead byte tells how many bytes follow it (nMore), and each of those adds six bits. The bytes
// EC BD A4 have nMore 2: EC leaves 0xC, then BD adds 0x3D and A4 adds 0x24, which makes U+CF64.
std::vector<char32_t> DecodeUtf8(const std::string& a_str)
{
    std::vector<char32_t> codes;
    for (size_t i = 0; i < a_str.size();) {
        const auto c = static_cast<unsigned char>(a_str[i]);
        const int nMore = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // The mask strips the length bits off the lead byte: it keeps five bits with one byte to
        // follow, four with two and three with three.
        char32_t code = nMore == 0 ? c : c & (0x3F >> nMore);
        // The last byte of the sequence must lie inside the string, so this check has to come
        // before the loop that reads on.
        if (i + static_cast<size_t>(nMore) >= a_str.size())
            throw std::runtime_error("text picture: a cut UTF-8 sequence");
        for (int k = 1; k <= nMore; ++k)
            code = (code << 6) | (static_cast<unsigned char>(a_str[i + static_cast<size_t>(k)]) & 0x3F);
        codes.push_back(code);
        i += static_cast<size_t>(nMore) + 1;
    }
    return codes;
}

// Coverage (0 to 255) of the line's letters, a_nWidth x a_nHeight, the rim's room on every side.
std::vector<std::uint8_t> RenderLine(const std::string& a_strUtf8, int a_nPixels, int* a_pWidth, int* a_pHeight)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("text picture: FreeType does not start");
    FT_Face face = nullptr;
    if (FT_New_Face(library, kBoldFace, 0, &face) != 0) {
        FT_Done_FreeType(library);
        throw std::runtime_error(std::string("text picture: cannot read the face ") + kBoldFace);
    }
    // Releases the face and then the library that owns it on every way out from here, including
    // the throws below and the one in DecodeUtf8.
    struct Done {
        FT_Library l;
        FT_Face f;
        ~Done()
        {
            FT_Done_Face(f);
            FT_Done_FreeType(l);
        }
    } done{library, face};
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(a_nPixels));
    // FreeType gives these metrics in 64ths of a pixel, hence the shifts. The descender is
    // negative below the baseline, so its sign is turned to make it a height.
    const int nAscender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int nDescender = static_cast<int>(-(face->size->metrics.descender >> 6));
    const std::vector<char32_t> codes = DecodeUtf8(a_strUtf8);
    // The pen's advance first, then the letters into a buffer of that width.
    int nPen = 0;
    // This pass only measures, because the buffer needs its width before a letter can be drawn. It
    // also stops on a character that fails to load, before the drawing pass begins.
    for (const char32_t code : codes) {
        if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0)
            throw std::runtime_error("text picture: no glyph for a character");
        nPen += static_cast<int>(face->glyph->advance.x >> 6);
    }
    const int nWidth = nPen + 2 * kRim;
    const int nHeight = nAscender + nDescender + 2 * kRim;
    std::vector<std::uint8_t> coverage(static_cast<size_t>(nWidth) * nHeight, 0);
    nPen = kRim;
    for (const char32_t code : codes) {
        FT_Load_Char(face, code, FT_LOAD_RENDER);
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned int row = 0; row < bitmap.rows; ++row) {
            for (unsigned int col = 0; col < bitmap.width; ++col) {
                const int x = nPen + slot->bitmap_left + static_cast<int>(col);
                // The baseline lies kRim + nAscender rows down, and bitmap_top counts upwards from
                // it to the glyph's first row.
                const int y = kRim + nAscender - slot->bitmap_top + static_cast<int>(row);
                // A glyph may reach beyond its advance or the face's metrics; what falls outside
                // the buffer is cut off.
                if (x < 0 || y < 0 || x >= nWidth || y >= nHeight)
                    continue;
                std::uint8_t& cell = coverage[static_cast<size_t>(y) * nWidth + x];
                // Neighbouring letters may overlap, and the stronger coverage wins so that a later
                // letter's faint edge doesn't erase an earlier one. Rows are stepped by the pitch,
                // which can be larger than the width.
                cell = std::max(cell, bitmap.buffer[row * static_cast<unsigned int>(bitmap.pitch) + col]);
            }
        }
        nPen += static_cast<int>(slot->advance.x >> 6);
    }
    *a_pWidth = nWidth;
    *a_pHeight = nHeight;
    return coverage;
}

}  // namespace

// The size is the coverage map's, with kRim pixels of room on each side even when the thin rim is
// used, so changing the threshold of 20 doesn't move the text.
Picture TextPicture(const std::string& a_strUtf8, int a_nPixels, std::uint32_t a_nColor)
{
    int nWidth = 0, nHeight = 0;
    const std::vector<std::uint8_t> coverage = RenderLine(a_strUtf8, a_nPixels, &nWidth, &nHeight);
    // Small letters take a thin rim, or the rim would swallow their strokes.
    const int nRim = a_nPixels < 20 ? 1 : kRim;
    Picture picture;
    picture.nWidth = nWidth;
    picture.nHeight = nHeight;
    picture.nDepth = 32;
    picture.Pixels.resize(static_cast<size_t>(nWidth) * nHeight * 4);
    const float colour[3] = {static_cast<float>((a_nColor >> 16) & 0xFF), static_cast<float>((a_nColor >> 8) & 0xFF),
                             static_cast<float>(a_nColor & 0xFF)};
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            // The rim: the strongest letter pixel within its reach, three quarters opaque.
            int nNear = 0;
            for (int dy = -nRim; dy <= nRim; ++dy) {
                for (int dx = -nRim; dx <= nRim; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx >= 0 && sy >= 0 && sx < nWidth && sy < nHeight)
                        nNear = std::max(nNear, int{coverage[static_cast<size_t>(sy) * nWidth + sx]});
                }
            }
            // The letter laid over its black rim: the colour stays the letter's, not darkened by
            // the alpha, which the drawing applies.
            const float fInk = coverage[static_cast<size_t>(y) * nWidth + x] / 255.0f;
            const float fRim = 0.75f * static_cast<float>(nNear) / 255.0f;
            // Ink over rim, as in ordinary alpha blending. With coverage 51 beside a full letter
            // pixel, fInk is 0.2 and fRim 0.75, so fAlpha is 0.2 + 0.75 * 0.8 = 0.8, stored as
            // 204.
            const float fAlpha = fInk + fRim * (1.0f - fInk);
            std::uint8_t* p = &picture.Pixels[(static_cast<size_t>(y) * nWidth + x) * 4];
            // Dividing by the alpha leaves only the rim's share of black in the colour: in that
            // example a channel of 255 becomes 255 * 0.2 / 0.8, stored as 64. Where the alpha is
            // zero the division is skipped and the pixel stays clear black.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(fAlpha > 0.0f ? colour[c] * fInk / fAlpha + 0.5f : 0.0f);
            p[3] = static_cast<std::uint8_t>(fAlpha * 255.0f + 0.5f);
        }
    }
    return picture;
}

void WriteSquarePicture(const std::filesystem::path& a_Root, int a_nID, const Picture& a_Picture)
{
    // A picture becomes a square texture of a power of two, squeezed when it is not one: the
    // picture goes into the top-left corner of such a square, clear elsewhere, and keeps every pixel.
    int32_t nSide = 1;
    // The longer side decides: a line of 130 x 25 gets a square of 256. A side above 256 is
    // refused before anything is written.
    while (nSide < std::max(a_Picture.nWidth, a_Picture.nHeight))
        nSide *= 2;
    if (nSide > kLargestTexture)
        throw std::runtime_error("picture: wider than a picture's texture");
    Picture square;
    square.nWidth = nSide;
    square.nHeight = nSide;
    square.nDepth = 32;
    square.Pixels.assign(static_cast<size_t>(nSide) * nSide * 4, 0);
    // Each row is copied as four bytes a pixel, so a_Picture must have a depth of 32.
    for (int32_t y = 0; y < a_Picture.nHeight; ++y)
        std::copy_n(a_Picture.At(0, y), static_cast<size_t>(a_Picture.nWidth) * 4,
                    &square.Pixels[static_cast<size_t>(y) * nSide * 4]);
    WriteDataFile(a_Root, BGR_FILE, a_nID, EncodeBgr({}, BGR_TYPE_TGA, WriteTga(square)));
}

// The size returned is the line's, not that of the padded square, because the screens centre their
// words by it.
std::pair<int32_t, int32_t> WriteTextPicture(const std::filesystem::path& a_Root, int a_nID,
                                             const std::string& a_strUtf8, int a_nPixels, std::uint32_t a_nColor)
{
    const Picture text = TextPicture(a_strUtf8, a_nPixels, a_nColor);
    WriteSquarePicture(a_Root, a_nID, text);
    return {text.nWidth, text.nHeight};
}

// The words are rendered once and copied into each frame at a growing brightness.
void WriteTextMovie(const std::filesystem::path& a_Root, int a_nID, const std::string& a_strUtf8, int a_nPixels,
                    std::uint32_t a_nColor, int a_nFrames, int a_nCentreY)
{
    const Picture text = TextPicture(a_strUtf8, a_nPixels, a_nColor);
    MovieDesc desc;
    desc.nWidth = 320;
    desc.nHeight = 240;
    desc.nFrameRate = 10;
    desc.nFrames = a_nFrames;
    desc.Codec = MovieCodec::Mjpeg;
    constexpr int kFadeFrames = 4;
    // The painter holds text and desc by reference, so both must outlive the MakeMovie call below.
    const MoviePainter paint = [&](int a_nFrame, uint8_t* a_pRgb, int a_nPitch, int a_nRows) {
        // Frame 0 shows a quarter of the brightness and frame 3 the whole; later frames stay
        // there.
        const int nLevel = std::min(a_nFrame + 1, kFadeFrames);
        const int nLeft = (desc.nWidth - text.nWidth) / 2;
        const int nTop = a_nCentreY - text.nHeight / 2;
        for (int y = 0; y < a_nRows; ++y) {
            uint8_t* pRow = a_pRgb + static_cast<ptrdiff_t>(y) * a_nPitch;
            // The whole row is blacked first, including rows the text doesn't touch, so nothing
            // relies on what the buffer held before.
            std::fill(pRow, pRow + desc.nWidth * 3, 0);
            const int ty = y - nTop;
            if (ty < 0 || ty >= text.nHeight)
                continue;
            for (int tx = 0; tx < text.nWidth; ++tx) {
                // A line wider than the movie makes nLeft negative and loses its two ends alike.
                const int x = nLeft + tx;
                if (x < 0 || x >= desc.nWidth)
                    continue;
                const std::uint8_t* p = text.At(tx, ty);
                // Only the three colour bytes are used. The alpha is dropped, so the black rim
                // vanishes into the black frame.
                for (int c = 0; c < 3; ++c)
                    pRow[x * 3 + c] = static_cast<uint8_t>(p[c] * nLevel / kFadeFrames);
            }
        }
    };
    char szName[32];
    std::snprintf(szName, sizeof(szName), "Mov/%04d.BMC", a_nID);
    WriteFileBytes(a_Root / szName, MakeMovie(desc, paint));
}

}  // namespace datagen

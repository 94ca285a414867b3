#include "tools/datagen/lib/Media/LabelPicture.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "QXAlpha/Engine/Text/QXFont.h"
#include "QXAlpha/Engine/Text/QXFontSet.h"

namespace datagen {

namespace {

// The largest side of a picture the game shows at its own size.
constexpr std::int32_t kLargestSide = 256;
// A picture is filtered between its texels and drawn half a pixel off them (the renderer's pixel
// centres lie on whole coordinates), so every pixel shown is the mean of a square of four texels.
// Each glyph pixel is a block of kStroke x kStroke texels, which shows it whole; the black outline
// reaches kOutline texels around the block.
constexpr std::int32_t kStroke = 2;
constexpr std::int32_t kOutline = 1;
constexpr std::int32_t kMargin = kStroke + 2 * kOutline - 1;

// A font of the game made from a rasterised one, as its loader would read it from the file.
std::unique_ptr<QXFont> GameFont(const BitmapFont& a_Font)
{
    auto pFont = std::make_unique<QXFont>();
    pFont->Header.byHasWidth = a_Font.Widths.empty() ? 0 : 1;
    pFont->Header.nCellSize = a_Font.nCellSize;
    pFont->Header.nRowBytes = a_Font.nRowBytes;
    pFont->Header.nWidthSize = static_cast<std::uint32_t>(a_Font.Widths.size());
    pFont->Header.nGlyphSize = static_cast<std::uint32_t>(a_Font.Glyphs.size());
    if (!a_Font.Widths.empty()) {
        pFont->pWidth = std::make_unique<std::uint8_t[]>(a_Font.Widths.size());
        std::memcpy(pFont->pWidth.get(), a_Font.Widths.data(), a_Font.Widths.size());
    }
    pFont->pGlyph = std::make_unique<std::uint8_t[]>(a_Font.Glyphs.size());
    std::memcpy(pFont->pGlyph.get(), a_Font.Glyphs.data(), a_Font.Glyphs.size());
    return pFont;
}

// The game's font set over the three fonts, which it shares and never frees.
class LabelFonts {
public:
    explicit LabelFonts(const GameFonts& a_Fonts)
        : m_pEng(GameFont(a_Fonts.Eng)), m_pKor(GameFont(a_Fonts.Kor)), m_pChi(GameFont(a_Fonts.Chi))
    {
        m_Set.SetSharedEngFont(m_pEng.get());
        m_Set.SetSharedKorFont(m_pKor.get());
        m_Set.SetSharedChiFont(m_pChi.get());
        m_Set.UpdateLineHeight();
    }
    QXFontSet& Set() { return m_Set; }

private:
    std::unique_ptr<QXFont> m_pEng, m_pKor, m_pChi;
    QXFontSet m_Set;  // after the fonts: it lets go of them first
};

// The glyphs' pixels of the text, one byte each: the game's own glyph walk, drawn in one pass.
std::vector<std::uint8_t> GlyphMask(QXFontSet& a_rSet, const std::string& a_strCp949, std::int32_t a_nWidth,
                                    std::int32_t a_nHeight)
{
    std::vector<std::uint32_t> text(static_cast<size_t>(a_nWidth) * static_cast<size_t>(a_nHeight), 0);
    a_rSet.SetColor(255, 255, 255);
    std::int32_t nPen = 0;
    for (const char* p = a_strCp949.c_str(); *p != '\0';)
        p += a_rSet.DrawChar(0, 0, p, &nPen, text.data(), a_nWidth);
    std::vector<std::uint8_t> mask(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        mask[i] = text[i] != 0 ? 1 : 0;
    return mask;
}

}  // namespace

LabelSize MeasureLabel(const GameFonts& a_Fonts, const std::string& a_strCp949)
{
    LabelFonts fonts(a_Fonts);
    return {fonts.Set().GetTextWidth(a_strCp949.c_str()) + kMargin, fonts.Set().GetLineHeight() + kMargin};
}

Picture DrawLabel(const GameFonts& a_Fonts, const std::string& a_strCp949, std::array<std::uint8_t, 3> a_Color)
{
    LabelFonts fonts(a_Fonts);
    QXFontSet& set = fonts.Set();
    const std::int32_t nTextWidth = set.GetTextWidth(a_strCp949.c_str());
    const std::int32_t nTextHeight = set.GetLineHeight();
    const LabelSize size{nTextWidth + kMargin, nTextHeight + kMargin};
    if (size.nWidth > kLargestSide || size.nHeight > kLargestSide)
        throw std::invalid_argument("label picture: the text is wider than a picture shows unscaled");
    std::int32_t nSide = 8;
    while (nSide < std::max(size.nWidth, size.nHeight))
        nSide *= 2;

    Picture picture;
    picture.nWidth = nSide;
    picture.nHeight = nSide;
    picture.nDepth = 32;
    picture.Pixels.assign(static_cast<size_t>(nSide) * static_cast<size_t>(nSide) * 4, 0);
    const auto paint = [&](std::int32_t a_nX, std::int32_t a_nY, std::array<std::uint8_t, 3> a_Rgb) {
        std::uint8_t* pOut = &picture.Pixels[(static_cast<size_t>(a_nY) * nSide + a_nX) * 4];
        pOut[0] = a_Rgb[0];
        pOut[1] = a_Rgb[1];
        pOut[2] = a_Rgb[2];
        pOut[3] = 255;
    };
    // The outline first, then the text over it, each glyph pixel a block of texels.
    const std::vector<std::uint8_t> mask = GlyphMask(set, a_strCp949, nTextWidth, nTextHeight);
    for (const bool bText : {false, true}) {
        const std::int32_t nFirst = bText ? kOutline : 0;
        const std::int32_t nLast = bText ? kOutline + kStroke - 1 : kMargin;
        for (std::int32_t y = 0; y < nTextHeight; ++y) {
            for (std::int32_t x = 0; x < nTextWidth; ++x) {
                if (mask[static_cast<size_t>(y) * static_cast<size_t>(nTextWidth) + x] == 0)
                    continue;
                for (std::int32_t dy = nFirst; dy <= nLast; ++dy)
                    for (std::int32_t dx = nFirst; dx <= nLast; ++dx)
                        paint(x + dx, y + dy, bText ? a_Color : std::array<std::uint8_t, 3>{0, 0, 0});
            }
        }
    }
    return picture;
}

}  // namespace datagen

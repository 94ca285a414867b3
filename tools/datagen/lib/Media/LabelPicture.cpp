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
// The game's outline reaches one pixel past the text's advance; the pixel left of a line's first
// column it drops, on the screen as here.
constexpr std::int32_t kOutlineRight = 1;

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

LabelSize SizeIn(const QXFontSet& a_rSet, const std::string& a_strCp949)
{
    return {a_rSet.GetTextWidth(a_strCp949.c_str()) + kOutlineRight, a_rSet.GetLineHeight()};
}

}  // namespace

LabelSize MeasureLabel(const GameFonts& a_Fonts, const std::string& a_strCp949)
{
    LabelFonts fonts(a_Fonts);
    return SizeIn(fonts.Set(), a_strCp949);
}

Picture DrawLabel(const GameFonts& a_Fonts, const std::string& a_strCp949, std::array<std::uint8_t, 3> a_Color)
{
    LabelFonts fonts(a_Fonts);
    QXFontSet& set = fonts.Set();
    const LabelSize size = SizeIn(set, a_strCp949);
    if (size.nWidth > kLargestSide || size.nHeight > kLargestSide)
        throw std::invalid_argument("label picture: the text is wider than a picture shows unscaled");
    std::int32_t nSide = 8;
    while (nSide < std::max(size.nWidth, size.nHeight))
        nSide *= 2;

    // The text as the game draws it, pixels 0xAABBGGRR, 0 where it leaves them.
    std::vector<std::uint32_t> text(static_cast<size_t>(size.nWidth) * static_cast<size_t>(size.nHeight), 0);
    set.SetColor(a_Color[0], a_Color[1], a_Color[2]);
    set.DrawText(a_strCp949.c_str(), text.data(), size.nWidth);

    Picture picture;
    picture.nWidth = nSide;
    picture.nHeight = nSide;
    picture.nDepth = 32;
    picture.Pixels.assign(static_cast<size_t>(nSide) * static_cast<size_t>(nSide) * 4, 0);
    for (std::int32_t y = 0; y < size.nHeight; ++y) {
        for (std::int32_t x = 0; x < size.nWidth; ++x) {
            const std::uint32_t nPixel = text[static_cast<size_t>(y) * static_cast<size_t>(size.nWidth) + x];
            std::uint8_t* pOut = &picture.Pixels[(static_cast<size_t>(y) * nSide + x) * 4];
            for (int c = 0; c < 4; ++c)
                pOut[c] = static_cast<std::uint8_t>(nPixel >> (8 * c));
        }
    }
    return picture;
}

}  // namespace datagen

/*
 * Measures and draws strings of mixed one-byte and two-byte characters with up to three fonts.
 * Classify turns the bytes at a position into a font, a glyph index and a byte count, and both the
 * measuring and the drawing loops step through the string by that count. The font slots are either
 * owned or shared, which decides whether they are deleted. UpdateLineHeight has to run after the
 * fonts are set, since the line height limits the rows drawn.
 */
#include "QXAlpha/Engine/Text/QXFontSet.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "QXAlpha/Engine/Text/QXFont.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

uint32_t Byte(const char* a_p, int a_nIndex)
{
    // Where char is signed, a byte such as 0xB0 would be negative; the cast keeps it at 176 for
    // the arithmetic and comparisons.
    return static_cast<uint8_t>(a_p[a_nIndex]);
}

}  // namespace

QXFontSet::QXFontSet()
    : m_pKorFont(nullptr),
      m_pEngFont(nullptr),
      m_pChiFont(nullptr),
      m_bKorShared(0),
      m_bEngShared(0),
      m_bChiShared(0),
      m_nLineHeight(0),
      m_nColor(0)
{
    SetColor(255, 0, 0);
}

QXFontSet::~QXFontSet()
{
    FreeFont(m_pKorFont, m_bKorShared);
    FreeFont(m_pEngFont, m_bEngShared);
    FreeFont(m_pChiFont, m_bChiShared);
}

// Deletes the font when the slot owns it and merely forgets it when shared. The flag stays
// unchanged, so a caller that refills the slot sets it anew.
void QXFontSet::FreeFont(QXFont*& a_rpSlot, int32_t a_bShared)
{
    if (a_bShared == 0)
        delete a_rpSlot;
    a_rpSlot = nullptr;
}

void QXFontSet::LoadFont(QXFont*& a_rpSlot, int32_t& a_rbShared, const char* a_szPath)
{
    auto pFont = std::make_unique<QXFont>();
    // Loaded into a local first, so that an exception from Load leaves the slot and its old font
    // untouched.
    pFont->Load(a_szPath);
    FreeFont(a_rpSlot, a_rbShared);
    a_rpSlot = pFont.release();
    a_rbShared = 0;
}

void QXFontSet::SetShared(QXFont*& a_rpSlot, int32_t& a_rbShared, QXFont* a_pFont)
{
    FreeFont(a_rpSlot, a_rbShared);
    a_rpSlot = a_pFont;
    // Marks the font as belonging to someone else, who must keep it alive while this set uses it.
    a_rbShared = 1;
}

void QXFontSet::LoadKorFont(const char* a_szPath)
{
    LoadFont(m_pKorFont, m_bKorShared, a_szPath);
}

void QXFontSet::LoadEngFont(const char* a_szPath)
{
    LoadFont(m_pEngFont, m_bEngShared, a_szPath);
}

void QXFontSet::LoadChiFont(const char* a_szPath)
{
    LoadFont(m_pChiFont, m_bChiShared, a_szPath);
}

void QXFontSet::SetSharedKorFont(QXFont* a_pFont)
{
    SetShared(m_pKorFont, m_bKorShared, a_pFont);
}

void QXFontSet::SetSharedEngFont(QXFont* a_pFont)
{
    SetShared(m_pEngFont, m_bEngShared, a_pFont);
}

void QXFontSet::SetSharedChiFont(QXFont* a_pFont)
{
    SetShared(m_pChiFont, m_bChiShared, a_pFont);
}

// Takes the largest cell size of the fonts present; without fonts the old height stays. The
// loading and sharing methods here do not call it, and while the height is still 0 DrawChar sets
// no pixel.
void QXFontSet::UpdateLineHeight()
{
    int32_t nHeight = -1;
    for (const QXFont* pFont : {m_pKorFont, m_pEngFont, m_pChiFont})
        if (pFont != nullptr)
            nHeight = std::max(nHeight, pFont->CellSize());
    if (nHeight >= 0)
        m_nLineHeight = nHeight;
}

int32_t QXFontSet::GetKorGlyph(const char* a_pChar)
{
    // The bytes B0 A1 give glyph 1, and B1 A1 give 257: a step of the lead byte skips 256 glyphs.
    return static_cast<int32_t>(Byte(a_pChar, 0) * 256 + Byte(a_pChar, 1)) - 0xB0A0;
}

int32_t QXFontSet::GetEngGlyph(const char* a_pChar)
{
    const uint32_t b = Byte(a_pChar, 0);
    // One-byte characters start at the space: 'A' is 65 - 32 = 33, and control codes come out
    // negative, which HasGlyph rejects. Two-byte ones continue in the same font, so A4 A1 gives
    // 257.
    if (b < 0xA4)
        return static_cast<int32_t>(b) - 32;
    return static_cast<int32_t>(b * 256 + Byte(a_pChar, 1)) - 0xA3A0;
}

int32_t QXFontSet::GetChiGlyph(const char* a_pChar)
{
    return static_cast<int32_t>(Byte(a_pChar, 0) * 256 + Byte(a_pChar, 1)) - 0xCAA0;
}

// The lead byte picks the font: A4 to AF the English slot, B0 to C9 the Korean, higher ones the
// Chinese. Glyph -1 marks a character without a picture, which still takes up room. The font may
// be null if its slot is empty.
QXFontSet::Char QXFontSet::Classify(const char* a_pChar) const
{
    const uint32_t b = Byte(a_pChar, 0);
    if (!IsLeadByte(static_cast<uint8_t>(b)))
        return {m_pEngFont, b < 0x81 ? GetEngGlyph(a_pChar) : -1, 1};
    Char ch;
    if (b < 0xA4)
        ch = {m_pEngFont, -1, 2};
    else if (b <= 0xAF)
        ch = {m_pEngFont, GetEngGlyph(a_pChar), 2};
    else if (b <= 0xC9)
        ch = {m_pKorFont, GetKorGlyph(a_pChar), 2};
    else
        ch = {m_pChiFont, GetChiGlyph(a_pChar), 2};
    const uint32_t nTrail = Byte(a_pChar, 1);
    // Stepping two bytes here would carry the caller's loop past the terminator.
    if (nTrail == 0)
        ch.nBytes = 1;  // the lead byte ends the string
    if (nTrail < 0xA1)
        ch.nGlyph = -1;
    return ch;
}

// Gives the pen step for drawn and missing glyphs alike: a missing glyph leaves a gap of one cell,
// a missing font takes no room. DrawChar uses the same value, so GetTextWidth matches the pen's
// final position.
int32_t QXFontSet::Advance(const Char& a_rChar)
{
    if (a_rChar.pFont == nullptr)
        return 0;
    if (!a_rChar.pFont->HasGlyph(a_rChar.nGlyph))
        return a_rChar.pFont->CellSize();
    return a_rChar.pFont->Advance(a_rChar.nGlyph);
}

int32_t QXFontSet::GetTextWidth(const char* a_szString) const
{
    int32_t nWidth = 0;
    for (const char* p = a_szString; *p != '\0';) {
        const Char ch = Classify(p);
        nWidth += Advance(ch);
        p += ch.nBytes;
    }
    return nWidth;
}

// Counts a full cell per character and ignores the width table, so a proportional font measures
// wider or narrower here than in GetTextWidth.
int32_t QXFontSet::GetTextWidthFixed(const char* a_szString) const
{
    int32_t nWidth = 0;
    for (const char* p = a_szString; *p != '\0';) {
        const Char ch = Classify(p);
        if (ch.pFont != nullptr)
            nWidth += ch.pFont->CellSize();
        p += ch.nBytes;
    }
    return nWidth;
}

int QXFontSet::DrawText(const char* a_szString, uint32_t* a_pBuffer, int32_t a_nPitch)
{
    // The black copies sit diagonally around the final text, which is drawn at (0, 1): one pixel
    // left and right, one up and down.
    static constexpr int32_t kOutline[4][2] = {{-1, 0}, {1, 0}, {-1, 2}, {1, 2}};
    const uint32_t nColor = m_nColor;
    // DrawChar paints in m_nColor, so the member is swapped for the outline passes and put back
    // before the last one.
    m_nColor = kBlack;
    for (const auto& offset : kOutline) {
        int32_t nPen = 0;
        for (const char* p = a_szString; *p != '\0';)
            p += DrawChar(offset[0], offset[1], p, &nPen, a_pBuffer, a_nPitch);
    }
    m_nColor = nColor;
    // The coloured pass comes last, or the outlines of neighbouring characters would cover it. The
    // pen starts at 0 again, as in the outline passes.
    int32_t nPen = 0;
    for (const char* p = a_szString; *p != '\0';)
        p += DrawChar(0, 1, p, &nPen, a_pBuffer, a_nPitch);
    return 1;
}

int QXFontSet::DrawChar(int32_t a_nX, int32_t a_nY, const char* a_pChar, int32_t* a_pPen, uint32_t* a_pBuffer,
                        int32_t a_nPitch)
{
    const Char ch = Classify(a_pChar);
    const int32_t nAdvance = Advance(ch);
    if (ch.pFont != nullptr && ch.pFont->HasGlyph(ch.nGlyph)) {
        const QXFont& font = *ch.pFont;
        // Columns past the row's bits are blank; pixels beside the buffer's rows are dropped.
        const int32_t nColumns = std::min<int32_t>(nAdvance, font.Header.nRowBytes * 8);
        const int32_t nLeft = *a_pPen + a_nX;
        for (int32_t r = 0; r < font.CellSize(); ++r) {
            const int32_t y = r + a_nY;
            // The buffer must hold m_nLineHeight rows of a_nPitch pixels; rows shifted out of that
            // range by the offset are skipped.
            if (y < 0 || y >= m_nLineHeight)
                continue;
            const uint8_t* pRow = font.Row(ch.nGlyph, r);
            uint32_t* pLine = a_pBuffer + static_cast<ptrdiff_t>(y) * a_nPitch;
            for (int32_t nByte = 0; nByte * 8 < nColumns; ++nByte) {
                const uint32_t nBits = pRow[nByte];
                if (nBits == 0)
                    continue;
                // Stops inside a byte when the advance does: with 12 columns the second byte ends
                // at 12, not 16.
                const int32_t nEnd = std::min(nColumns, nByte * 8 + 8);
                for (int32_t c = nByte * 8; c < nEnd; ++c) {
                    const int32_t x = nLeft + c;
                    // The least significant bit is the leftmost pixel. The x test keeps a glyph
                    // from running into the next or previous row of the buffer.
                    if ((nBits >> (c & 7)) & 1u && x >= 0 && x < a_nPitch)
                        pLine[x] = m_nColor;
                }
            }
        }
    }
    *a_pPen += nAdvance;
    // The pen has moved even if nothing was drawn. The count is 1 or 2, so the loops in DrawText
    // make progress.
    return ch.nBytes;
}

int QXFontSet::GetGlyphBit(const QXFont* a_pFont, int32_t a_nGlyph, int32_t a_nColumn, int32_t a_nRow)
{
    // Out-of-range arguments and a null font read as an unset pixel. The glyph is checked against
    // the bitmap data alone, not the width table.
    if (a_pFont == nullptr || a_pFont->GlyphCount() <= a_nGlyph || a_nGlyph < 0 || a_nColumn < 0 ||
        a_nColumn >= a_pFont->Header.nRowBytes * 8 || a_nRow < 0 || a_nRow >= a_pFont->CellSize())
        return 0;
    return (a_pFont->Row(a_nGlyph, a_nRow)[a_nColumn / 8] >> (a_nColumn % 8)) & 1;
}

void QXFontSet::SetColor(int32_t a_nRed, int32_t a_nGreen, int32_t a_nBlue)
{
    // Red lies in the lowest byte and alpha is full: (255, 0, 0) becomes 0xFF0000FF. Components
    // are masked to 8 bits rather than clamped, so 256 turns into 0.
    m_nColor = 0xFF000000u | (static_cast<uint32_t>(a_nBlue) & 0xFF) << 16 |
               (static_cast<uint32_t>(a_nGreen) & 0xFF) << 8 | (static_cast<uint32_t>(a_nRed) & 0xFF);
}

// Three bitmap fonts that together cover code page 949 text, a line height and a text colour.
//
// The first byte b of a character picks its font and glyph index:
//   b below 0x81     one byte   English   b - 32
//   0x81 to 0xA3     two bytes  English   none: code page 949's extended syllables and the first
//                                         symbol rows, which the fonts do not hold
//   0xA4 to 0xAF     two bytes  English   b x 256 + second - 0xA3A0
//   0xB0 to 0xC9     two bytes  Korean    b x 256 + second - 0xB0A0
//   0xCA to 0xFE     two bytes  Chinese   b x 256 + second - 0xCAA0
//   0xFF             one byte   English   none (no lead byte of code page 949)
// A character without a glyph (a byte below 0x20, a second byte below 0xA1, a lead byte that ends
// the string, an index past the font's data, the rows above) is a blank of the font's cell size:
// it draws nothing and both measures count it alike, and a two-byte one is never taken apart.
// Drawing advances by the same width the proportional measure adds, so a text drawn into a buffer
// of its measured size always fits.
#pragma once

#include <cstdint>

struct QXFont;

class QXFontSet {
public:
    QXFontSet();
    ~QXFontSet();
    QXFontSet(const QXFontSet&) = delete;
    QXFontSet& operator=(const QXFontSet&) = delete;

    // Each reads a font file into its slot, replacing the font there.
    void LoadKorFont(const char* a_szPath);
    void LoadEngFont(const char* a_szPath);
    void LoadChiFont(const char* a_szPath);
    // A font owned elsewhere, which this set never frees.
    void SetSharedKorFont(QXFont* a_pFont);
    void SetSharedEngFont(QXFont* a_pFont);
    void SetSharedChiFont(QXFont* a_pFont);
    // The largest cell size of the fonts present (the common one when the set is made with one
    // size); unchanged without fonts. The size queries report it as every text's height and text
    // buffers have that many rows.
    void UpdateLineHeight();
    int32_t GetLineHeight() const { return m_nLineHeight; }

    int32_t GetTextWidth(const char* a_szString) const;
    // English characters by the English cell size, Korean and Chinese by their own.
    int32_t GetTextWidthFixed(const char* a_szString) const;
    // Outlined text into a buffer of a_nPitch x line height pixels: four black passes at (-1, 0),
    // (1, 0), (-1, 2), (1, 2), then the text colour at (0, 1). Pixels no glyph sets are left as
    // they were; nothing is written outside the buffer. Returns 1.
    int DrawText(const char* a_szString, uint32_t* a_pBuffer, int32_t a_nPitch);

    // 1 for a lead byte of code page 949 (0x81 to 0xFE), else 0.
    static int IsLeadByte(uint8_t a_nByte) { return a_nByte >= 0x81 && a_nByte <= 0xFE ? 1 : 0; }
    // Glyph indices by the table above, unchecked.
    static int32_t GetKorGlyph(const char* a_pChar);
    static int32_t GetEngGlyph(const char* a_pChar);
    static int32_t GetChiGlyph(const char* a_pChar);
    // Draws one character with its top-left at (pen + a_nX, a_nY), advances the pen, returns the
    // character's byte length.
    int DrawChar(int32_t a_nX, int32_t a_nY, const char* a_pChar, int32_t* a_pPen, uint32_t* a_pBuffer,
                 int32_t a_nPitch);
    // Non-zero when the glyph's pixel is set; 0 for anything outside the font's data.
    static int GetGlyphBit(const QXFont* a_pFont, int32_t a_nGlyph, int32_t a_nColumn, int32_t a_nRow);
    // Alpha 255, then blue, green, red from the high bits down (bytes R, G, B, A in memory).
    void SetColor(int32_t a_nRed, int32_t a_nGreen, int32_t a_nBlue);
    uint32_t GetColor() const { return m_nColor; }
    // A colour GetColor gave: the colour is shared by every text made, so a caller that sets its
    // own puts back the one it found.
    void RestoreColor(uint32_t a_nColor) { m_nColor = a_nColor; }

    QXFont* GetKorFont() const { return m_pKorFont; }
    QXFont* GetEngFont() const { return m_pEngFont; }
    QXFont* GetChiFont() const { return m_pChiFont; }

private:
    // One character: its font (null when that slot is empty), glyph index (-1 for a blank) and bytes.
    struct Char {
        const QXFont* pFont;
        int32_t nGlyph;
        int nBytes;
    };
    Char Classify(const char* a_pChar) const;
    // The width drawing advances by and the proportional measure adds.
    static int32_t Advance(const Char& a_rChar);
    void LoadFont(QXFont*& a_rpSlot, int32_t& a_rbShared, const char* a_szPath);
    void SetShared(QXFont*& a_rpSlot, int32_t& a_rbShared, QXFont* a_pFont);
    static void FreeFont(QXFont*& a_rpSlot, int32_t a_bShared);

    QXFont* m_pKorFont;
    QXFont* m_pEngFont;
    QXFont* m_pChiFont;
    int32_t m_bKorShared;
    int32_t m_bEngShared;
    int32_t m_bChiShared;
    int32_t m_nLineHeight;
    uint32_t m_nColor;
};

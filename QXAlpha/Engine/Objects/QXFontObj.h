// The rendered-text record of the object manager (kind 10): a text drawn by the font system into
// a 32-bit picture, cut across into pieces at most 256 pixels wide, each uploaded into a texture
// slot. A text is one row of pieces, each the text's full height.
#pragma once

#include <cstdint>
#include <memory>

struct QXTSlot;

constexpr int32_t QX_FONT_PIECE_WIDTH = 256;

// One piece: its slot, and where it lies in the rendered picture (y is always 0).
struct QXFontWord {
    QXTSlot* pSlot = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
};

struct QXFontObj {
    int32_t nKey = 0;                     // the record's own slot index
    std::unique_ptr<char[]> pString;      // the text (code page 949); null for an empty text
    int32_t nLength = 0;                  // bytes of the text without its terminator
    std::unique_ptr<QXFontWord[]> pWord;  // the pieces
    int32_t nWord = 0;
    int32_t nFixedWidth = 0;  // the rendered picture: the text's fixed-width measure
    int32_t nFixedHeight = 0;
    int32_t nTextWidth = 0;  // the text's proportional measure
    int32_t nTextHeight = 0;
};

// Copies a rectangle of 32-bit pixels: row i of a_pDest (a_nWidth pixels, packed) is row a_nY + i
// of the source from column a_nX. The rectangle must lie inside the source.
void CopyRect(int32_t a_nSrcWidth, int32_t a_nSrcHeight, const uint32_t* a_pSrc, int32_t a_nX, int32_t a_nY,
              int32_t a_nWidth, int32_t a_nHeight, uint32_t* a_pDest);

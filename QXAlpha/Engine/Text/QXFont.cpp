/*
 * Reads a bitmap font into memory and answers lookups on it. Load fills the header and tables that
 * the other methods rely on; HasGlyph has to accept an index before Advance or Row may use it.
 */
#include "QXAlpha/Engine/Text/QXFont.h"

#include <memory>

#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "orvel/Files/CLoadManager.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"

void QXFont::Load(const char* a_szPath)
{
    CFilePtr pFile(Cfopen(a_szPath, "rb"));
    CFILE* file = pFile.get();
    ASSERT(file != NULL);
    QXReadData(file, &Header, sizeof(Header));

    // Both tables must lie in the file before either is allocated.
    const uint64_t nLength = static_cast<uint32_t>(file->nLast + 1u);
    // Summed in 64 bits: two table sizes of 0x80000000 would wrap to 0 in 32 bits and pass the
    // check.
    const uint64_t nNeed = sizeof(Header) + (HasWidthTable() ? uint64_t{Header.nWidthSize} : 0) + Header.nGlyphSize;
    if (nNeed > nLength)
        ErrorCritical("[%s] Font Size Error", file->szName);

    // Loading again over a font with widths must not leave the old table behind.
    pWidth.reset();
    if (HasWidthTable()) {
        pWidth = std::make_unique<uint8_t[]>(Header.nWidthSize);
        QXReadData(file, pWidth.get(), Header.nWidthSize);
    }
    pGlyph = std::make_unique<uint8_t[]>(Header.nGlyphSize);
    QXReadData(file, pGlyph.get(), Header.nGlyphSize);
}

int32_t QXFont::GlyphCount() const
{
    const uint32_t nGlyphBytes = uint32_t{Header.nCellSize} * Header.nRowBytes;
    if (nGlyphBytes == 0 || pGlyph == nullptr)
        return 0;
    // Rounds down, so a partial glyph at the end is not counted: 100 bytes at 32 per glyph give 3.
    return static_cast<int32_t>(Header.nGlyphSize / nGlyphBytes);
}

bool QXFont::HasGlyph(int32_t a_nGlyph) const
{
    if (a_nGlyph < 0 || a_nGlyph >= GlyphCount())
        return false;
    return !HasWidthTable() || static_cast<uint32_t>(a_nGlyph) < Header.nWidthSize;
}

int32_t QXFont::Advance(int32_t a_nGlyph) const
{
    // The index is not checked here; the caller must have asked HasGlyph.
    return HasWidthTable() ? pWidth[a_nGlyph] : Header.nCellSize;
}

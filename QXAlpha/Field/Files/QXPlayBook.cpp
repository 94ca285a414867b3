/*
 * Loads a play book into memory and finds its texts by id. Load reads the entries, then the string
 * pool, and checks every offset against the pool before it fills the book, so FindText can add an
 * offset to the pool without a check of its own.
 */
#include "QXAlpha/Field/Files/QXPlayBook.h"

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Field/Files/QXFldFile.h"

namespace {

constexpr uint32_t kEntryBytes = 12;

}  // namespace

QXPlayBook QXPlayBook::Load(int32_t a_nBookID)
{
    const CFilePtr pFile = QXOpenFieldFile("FPB\\%04d.fpb", a_nBookID);
    QXGidReader reader(pFile.get(), "Play Book Error");
    QXPlayBook book;
    // Without entries nothing more is read, whatever follows.
    const int32_t nText = QXReadSectionCount(reader, kEntryBytes, "The text count does not fit the file.");
    if (nText == 0)
        return book;
    auto pText = std::make_unique<QXPlayText[]>(static_cast<size_t>(nText));
    for (int32_t i = 0; i < nText; ++i) {
        pText[i].nID = reader.Int();
        pText[i].nOffset = reader.Int();
        pText[i].nReserved = reader.Int();
    }
    const int32_t nString = QXReadSectionCount(reader, 1, "The string pool does not fit the file.");
    std::unique_ptr<char[]> pString;
    if (nString > 0) {
        pString = std::make_unique<char[]>(static_cast<size_t>(nString));
        reader.Bytes(pString.get(), static_cast<uint32_t>(nString));
    }
    // An entry's text must start inside the pool and end there: at or before the pool's last NUL.
    int32_t nLastNul = nString - 1;
    // In the 5 bytes a, b, NUL, c, d the last NUL is at 2: offset 2 is an empty text and 3 is
    // refused. An empty pool gives -1, which refuses every entry.
    while (nLastNul >= 0 && pString[nLastNul] != '\0')
        --nLastNul;
    for (int32_t i = 0; i < nText; ++i) {
        if (pText[i].nOffset < 0 || pText[i].nOffset > nLastNul)
            reader.Fail("A text lies outside the string pool or has no end in it.");
    }
    book.nText = nText;
    book.pText = std::move(pText);
    book.nString = nString;
    book.pString = std::move(pString);
    return book;
}

const char* QXPlayBook::FindText(int32_t a_nTextID) const
{
    // The pointer returned goes into this book's pool and is good only as long as the pool lives.
    for (int32_t i = 0; i < nText; ++i) {
        if (pText[i].nID == a_nTextID)
            return pString.get() + pText[i].nOffset;
    }
    return nullptr;
}

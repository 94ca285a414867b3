/*
 * Checks how a play book loads and how its texts are found by id. A book starts with a text count
 * and a pool size; its entries pair an id with an offset into a pool of null-terminated strings.
 * The tests build books with the data writer, damage some of them, and expect either the right
 * text or a SystemError that names the file and the reason.
 */
#include "tests/QXAlpha/Field/Files/FieldFileTestSupport.h"

#include "QXAlpha/Field/Files/QXPlayBook.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"

namespace {

using datagen::PlayEntry;

// The expected error messages spell this number as 0007, so the two must change together.
constexpr int kBook = 7;

class PlayBook : public FieldFileTest {
protected:
    void WriteBook(const std::vector<std::uint8_t>& a_Bytes) { Write(datagen::PLAY_BOOK_FILE, kBook, a_Bytes); }
};

TEST_F(PlayBook, FindTextGivesTheFirstEntryOfAnId)
{
    WriteBook(datagen::EncodePlayBook({{10, "ten"}, {3, "three"}, {10, "ten again"}, {-1, ""}}));
    const QXPlayBook book = QXPlayBook::Load(kBook);
    ASSERT_EQ(book.nText, 4);
    // Each text counts with its terminator: 4 + 6 + 10 + 1 = 21, which also puts "three" at offset
    // 4.
    EXPECT_EQ(book.nString, 21);
    EXPECT_EQ(book.pText[1].nOffset, 4);
    EXPECT_EQ(book.pText[1].nReserved, 7);
    EXPECT_STREQ(book.FindText(10), "ten");
    EXPECT_STREQ(book.FindText(3), "three");
    EXPECT_STREQ(book.FindText(-1), "");
    // An unknown id gives null, while the id -1 above is an ordinary one whose text is empty.
    EXPECT_EQ(book.FindText(4), nullptr);
}

TEST_F(PlayBook, EntriesMayShareTextsInAnyOrder)
{
    // The pool's order is the book's own: entries point anywhere a text starts or inside one.
    WriteBook(datagen::EncodePlayBookEntries({{1, 6, 0}, {2, 0, 0}, {3, 8, 0}}, std::string("first\0second\0", 13)));
    const QXPlayBook book = QXPlayBook::Load(kBook);
    EXPECT_STREQ(book.FindText(1), "second");
    EXPECT_STREQ(book.FindText(2), "first");
    // "second" starts at 6, so offset 8 begins two characters into it.
    EXPECT_STREQ(book.FindText(3), "cond");
}

TEST_F(PlayBook, BookWithoutEntriesHasNoPool)
{
    // Nothing after the count is read, however much follows.
    std::vector<std::uint8_t> bytes = datagen::EncodePlayBookEntries({}, std::string("text\0", 5));
    WriteBook(bytes);
    QXPlayBook book = QXPlayBook::Load(kBook);
    EXPECT_EQ(book.nText, 0);
    EXPECT_EQ(book.nString, 0);
    EXPECT_EQ(book.pText, nullptr);
    EXPECT_EQ(book.pString, nullptr);
    EXPECT_EQ(book.FindText(0), nullptr);

    // A negative count loads as an empty book too, and the pool size in the next word is then not
    // checked.
    PatchI32(bytes, 0, -4);
    PatchI32(bytes, 4, 0x7FFFFFFF);  // a pool size that would not fit
    WriteBook(bytes);
    book = QXPlayBook::Load(kBook);
    EXPECT_EQ(book.nText, 0);
    EXPECT_EQ(book.pString, nullptr);
}

TEST_F(PlayBook, EntriesOutsideThePoolAreRefused)
{
    struct Case {
        const char* szWhat;
        std::vector<PlayEntry> entries;
        std::string strPool;
        // Left empty, these two override nothing; a value is stored in place of the real one, such
        // as a count of 3 with a single entry.
        std::optional<std::int32_t> nCount;
        std::optional<std::int32_t> nPoolSize;
        const char* szMessage;
    };
    // The explicit length keeps the embedded terminators, which a plain literal would lose after
    // "one". With 8 bytes in the pool, offset 8 is the first one outside.
    const std::string strPool("one\0two\0", 8);
    const char* const kOutside = "A text lies outside the string pool or has no end in it.";
    const Case cases[] = {
        {"offset at the pool's end", {{1, 0, 0}, {2, 8, 0}}, strPool, {}, {}, kOutside},
        {"offset past the pool", {{1, 400, 0}}, strPool, {}, {}, kOutside},
        {"negative offset", {{1, -1, 0}}, strPool, {}, {}, kOutside},
        {"text without its end", {{1, 4, 0}}, std::string("one\0two", 7), {}, {}, kOutside},
        {"entries without a pool", {{1, 0, 0}}, "", {}, {}, kOutside},
        {"entries without a pool, size negative", {{1, 0, 0}}, "", {}, -3, kOutside},
        {"more entries than the file holds", {{1, 0, 0}}, strPool, 3, {}, "The text count does not fit the file."},
        {"pool larger than the file", {{1, 0, 0}}, strPool, {}, 9, "The string pool does not fit the file."},
    };
    for (const Case& c : cases) {
        WriteBook(datagen::EncodePlayBookEntries(c.entries, c.strPool, c.nCount, c.nPoolSize));
        const std::string strText = SystemErrorText([] { QXPlayBook::Load(kBook); });
        EXPECT_NE(strText.find("Play Book Error : FPB\\0007.fpb"), std::string::npos) << c.szWhat << ": " << strText;
        EXPECT_NE(strText.find(c.szMessage), std::string::npos) << c.szWhat << ": " << strText;
    }
}

TEST_F(PlayBook, CutBookIsRefused)
{
    const std::vector<std::uint8_t> good = datagen::EncodePlayBook({{1, "one"}, {2, "two"}});
    // The cuts fall inside the count, two bytes past the pool size, and one byte before the end.
    // Only the shared message prefix is checked, not which rule refuses each length.
    for (size_t nKeep : {size_t{2}, size_t{10}, good.size() - 1}) {
        WriteBook(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(nKeep)));
        EXPECT_NE(SystemErrorText([] { QXPlayBook::Load(kBook); }).find("Play Book Error : FPB\\0007.fpb"),
                  std::string::npos)
            << nKeep;
    }
}

}  // namespace

// The reading operations of text scenes, on files read in blocks of every small size, so that each
// item also meets a block end.
#include "orvel/Scene/MAXLexer.h"
#include "orvel/Scene/ORVTextNumber.h"
#include "tests/orvel/Scene/SceneTestSupport.h"

#include <bit>
#include <cmath>
#include <functional>

namespace {

class Lexer : public SceneTest {
protected:
    // Runs a_Check on a lexer over a_strText for the default block and blocks of 1 to 9 bytes.
    void ForEachBlock(const std::string& a_strText, const std::function<void(MAXLexer&, size_t)>& a_Check)
    {
        WriteLoose(Work(), "lex.txt", TextBytes(a_strText));
        // With blocks of one byte, pairs such as CR LF are always split between two blocks; the
        // other small sizes move the split to different places within an item.
        for (size_t nBlock : {MAXLexer::DEFAULT_BLOCK, size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{5}, size_t{6},
                              size_t{7}, size_t{8}, size_t{9}}) {
            CFILE* pFile = Cfopen(WorkPath("lex.txt").c_str(), "rt");
            {
                // The inner scope destroys the lexer before its file is closed, so the lexer never
                // outlives the handle it was given. Reopening the file for the next size starts
                // that check at the first byte.
                MAXLexer lexer(pFile, nBlock);
                a_Check(lexer, nBlock);
            }
            Cfclose(pFile);
        }
    }
};

// Returns an owned copy, so a comparison does not depend on what the lexer does with its storage
// in later reads.
std::string Token(MAXLexer& a_rLexer)
{
    return std::string(a_rLexer.ReadToken());
}

}  // namespace

TEST_F(Lexer, TokensTakeTheirSeparator)
{
    // The line feed that ends a token goes with it, so a line skip after it takes the next line.
    for (const char* szText : {"ab\t cd\nskipped\nef", "ab\t cd\r\nskipped\r\nef"}) {
        ForEachBlock(szText, [&](MAXLexer& a_rLex, size_t a_nBlock) {
            EXPECT_EQ(Token(a_rLex), "ab") << a_nBlock;
            EXPECT_EQ(Token(a_rLex), "cd") << a_nBlock;
            a_rLex.SkipRestOfLine();
            EXPECT_EQ(Token(a_rLex), "ef") << a_nBlock;
            // An empty token is how the end of the input shows; it is not an error.
            EXPECT_EQ(Token(a_rLex), "") << a_nBlock;
            EXPECT_TRUE(a_rLex.AtEnd());
        });
    }
}

TEST_F(Lexer, LoneCarriageReturnIsWhiteSpace)
{
    ForEachBlock("a\rb\r\r\nc\n", [&](MAXLexer& a_rLex, size_t a_nBlock) {
        EXPECT_EQ(Token(a_rLex), "a") << a_nBlock;
        EXPECT_EQ(Token(a_rLex), "b") << a_nBlock;  // its CR goes; the CR LF after it stays a line end
        // What is left of this line is just CR LF, so the skip stops before "c". Had the read of
        // "b" taken the line end too, this skip would swallow "c" as well.
        a_rLex.SkipRestOfLine();
        EXPECT_EQ(Token(a_rLex), "c") << a_nBlock;
    });
}

TEST_F(Lexer, HighBytesAreNotWhiteSpace)
{
    // These bytes are negative where char is signed, and some character sets class 0xA0 and 0x85
    // as white space. Splitting on them would break names written in a multi-byte code page.
    ForEachBlock("\xA0\xB5\xB9 \x85x", [&](MAXLexer& a_rLex, size_t a_nBlock) {
        EXPECT_EQ(Token(a_rLex), "\xA0\xB5\xB9") << a_nBlock;
        EXPECT_EQ(Token(a_rLex), "\x85x") << a_nBlock;
    });
}

TEST_F(Lexer, LongTokensAndStringsAreCutAndPassedOver)
{
    const std::string strLong(1000, 'k');
    const std::string strText =
        strLong + " next \"" + std::string(600, 's') + "\r\n" + std::string(600, 't') + "\" after";
    ForEachBlock(strText, [&](MAXLexer& a_rLex, size_t a_nBlock) {
        // The first 255 characters are kept and the other 745 are consumed with the token. If they
        // stayed in the input, the next read would return more of the same run instead of "next".
        EXPECT_EQ(Token(a_rLex), strLong.substr(0, 255)) << a_nBlock;
        EXPECT_EQ(Token(a_rLex), "next") << a_nBlock;
        // The cut does not end the string: the remaining characters, the line break and the second
        // run are passed over up to the closing quote, so reading resumes at "after".
        EXPECT_EQ(a_rLex.ReadQuotedString(), std::string(255, 's')) << a_nBlock;
        EXPECT_EQ(Token(a_rLex), "after") << a_nBlock;
    });
}

TEST_F(Lexer, QuotedStrings)
{
    struct Case {
        const char* szText;
        const char* szFirst;
        const char* szSecond;
    };
    // Whatever stands before an opening quote is passed over, braces and line ends included. A CR
    // LF inside the quotes comes back as one line feed. An empty pair of quotes and a missing
    // string both give "", so a caller cannot tell them apart by the result.
    const Case cases[] = {
        {"*NAME \"Box 01\" \"\"", "Box 01", ""},
        {"\n\nskip { this \"two\r\nlines\" x \"tail", "two\nlines", "tail"},  // to the end of the file
        {"no quote at all", "", ""},
        {"\"\xC7\xD1\xB1\xDB\"", "\xC7\xD1\xB1\xDB", ""},
    };
    for (const Case& c : cases) {
        ForEachBlock(c.szText, [&](MAXLexer& a_rLex, size_t a_nBlock) {
            EXPECT_EQ(a_rLex.ReadQuotedString(), c.szFirst) << c.szText << " " << a_nBlock;
            EXPECT_EQ(a_rLex.ReadQuotedString(), c.szSecond) << c.szText << " " << a_nBlock;
        });
    }
}

TEST_F(Lexer, NestedBlocksAreSkippedWithoutRecursion)
{
    ForEachBlock("a { b { } { { c } } } d } e", [&](MAXLexer& a_rLex, size_t a_nBlock) {
        // The skip starts at depth 1, having "a" and the first brace still ahead. The depth climbs
        // to 4 around "c", falls back to 1 before "d" and reaches 0 at the brace after it, which
        // leaves "e".
        a_rLex.SkipBlock();  // from inside the outermost block
        EXPECT_EQ(Token(a_rLex), "e") << a_nBlock;
    });
    // One call per open brace would need 200000 stack frames here, while a counter just grows. The
    // blocks are never closed, so the end of the file has to end the skip as well.
    std::string strDeep;
    for (int i = 0; i < 200000; ++i)
        strDeep += "{ ";
    WriteLoose(Work(), "deep.txt", TextBytes(strDeep + "x"));
    CFILE* pFile = Cfopen(WorkPath("deep.txt").c_str(), "rt");
    MAXLexer lexer(pFile);
    lexer.SkipBlock();  // 200000 blocks deep when the file ends
    EXPECT_TRUE(lexer.AtEnd());
    Cfclose(pFile);
}

TEST_F(Lexer, WordsLeaveTheirSeparator)
{
    ForEachBlock("w\nx\n", [&](MAXLexer& a_rLex, size_t a_nBlock) {
        // Unlike ReadToken, SkipWord leaves the line feed in place. With ReadToken here, the line
        // skip that follows would take the "x" line.
        EXPECT_TRUE(a_rLex.SkipWord());
        a_rLex.SkipRestOfLine();  // only the line feed after the word
        EXPECT_EQ(Token(a_rLex), "x") << a_nBlock;
        // False means that no word was left before the end of the input.
        EXPECT_FALSE(a_rLex.SkipWord());
    });
}

TEST_F(Lexer, IntegersAsTheFormattedRead)
{
    struct Case {
        const char* szText;
        bool bRead;
        std::int32_t nValue;  // -1 when the field keeps its value
        const char* szNext;   // the token after the read
    };
    // Reading stops at the first character that cannot continue the number, so "3.5" gives 3 and
    // leaves ".5". A sign without a digit is left unread, even when the sign and the next
    // character lie in different blocks. An out-of-range number still counts as read, so a true
    // result does not prove that the field changed.
    const Case cases[] = {
        {"12 x", true, 12, "x"},
        {"\n\t -7\nx", true, -7, "x"},
        {"+5 x", true, 5, "x"},
        {"3.5 x", true, 3, ".5"},
        {"2147483647 x", true, 2147483647, "x"},
        {"-2147483648 x", true, INT32_MIN, "x"},
        {"99999999999 x", true, -1, "x"},  // out of range: passed over, field kept
        {"abc x", false, -1, "abc"},
        {"- 4", false, -1, "-"},
        {"+-4", false, -1, "+-4"},
        {"", false, -1, ""},
    };
    for (const Case& c : cases) {
        ForEachBlock(c.szText, [&](MAXLexer& a_rLex, size_t a_nBlock) {
            // No row reads -1 as its number, so finding -1 afterwards shows that the field was not
            // written.
            std::int32_t nValue = -1;
            EXPECT_EQ(a_rLex.ReadInt(nValue), c.bRead) << c.szText << " " << a_nBlock;
            EXPECT_EQ(nValue, c.nValue) << c.szText << " " << a_nBlock;
            EXPECT_EQ(Token(a_rLex), c.szNext) << c.szText << " " << a_nBlock;
        });
    }
}

TEST_F(Lexer, FloatsAreCorrectlyRoundedInTheCLocale)
{
    struct Case {
        const char* szText;
        bool bRead;
        float fValue;  // -1 when the field keeps its value
        const char* szNext;
    };
    // The row just above the halfway point needs direct rounding to float: going through double
    // would first drop the tiny tail, land exactly on the halfway value and then round to even,
    // giving 1. A hexadecimal prefix is not accepted, so "0x10" reads 0 and leaves "x10".
    const Case cases[] = {
        {"1.5 x", true, 1.5f, "x"},
        {"-0.25\nx", true, -0.25f, "x"},
        {"+2 x", true, 2.0f, "x"},
        {"1e3 x", true, 1000.0f, "x"},
        {"-.5 x", true, -0.5f, "x"},
        {"5. x", true, 5.0f, "x"},
        {"0.1 x", true, 0.1f, "x"},
        {"3,25 x", true, 3.0f, ",25"},  // a comma is no decimal point
        {"0x10 x", true, 0.0f, "x10"},
        // Exactly halfway between 1 and the next float: to even; a hair above: up.
        {"1.000000059604644775390625 x", true, 1.0f, "x"},
        {"1.00000005960464477539062500000000001 x", true, std::nextafter(1.0f, 2.0f), "x"},
        {"1e-50 x", true, -1.0f, "x"},  // out of range: passed over, field kept
        {"1e50 x", true, -1.0f, "x"},
        {"e5 x", false, -1.0f, "e5"},
        {"} x", false, -1.0f, "}"},
    };
    for (const Case& c : cases) {
        ForEachBlock(c.szText, [&](MAXLexer& a_rLex, size_t a_nBlock) {
            float fValue = -1.0f;
            EXPECT_EQ(a_rLex.ReadFloat(fValue), c.bRead) << c.szText << " " << a_nBlock;
            // Comparing bits also tells 0 from negative zero, which == treats as equal.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(fValue), std::bit_cast<std::uint32_t>(c.fValue))
                << c.szText << " " << a_nBlock;
            EXPECT_EQ(Token(a_rLex), c.szNext) << c.szText << " " << a_nBlock;
        });
    }
    float fNaN = 0.0f;
    ORVScanFloat("nan", "nan" + 3, fNaN);
    EXPECT_TRUE(std::isnan(fNaN));
    float fInf = 0.0f;
    ORVScanFloat("-inf", "-inf" + 4, fInf);
    EXPECT_EQ(fInf, -INFINITY);
}

TEST_F(Lexer, FormattedReadsStopAtTheFirstMissingNumber)
{
    ForEachBlock("1 2 } 4\n5 6 7", [&](MAXLexer& a_rLex, size_t a_nBlock) {
        float values[3] = {-1, -1, -1};
        // The numbers before the gap are stored and the third keeps its -1. The brace is not
        // consumed, so the caller can still act on it as a token.
        EXPECT_FALSE(a_rLex.ReadFloats(values, 3));
        EXPECT_EQ(std::vector<float>(values, values + 3), (std::vector<float>{1, 2, -1})) << a_nBlock;
        EXPECT_EQ(Token(a_rLex), "}");
        a_rLex.SkipRestOfLine();
        std::int32_t ints[3] = {};
        EXPECT_TRUE(a_rLex.ReadInts(ints, 3));
        EXPECT_EQ(std::vector<std::int32_t>(ints, ints + 3), (std::vector<std::int32_t>{5, 6, 7})) << a_nBlock;
    });
}

TEST_F(Lexer, TrailingSpaceOfAFormat)
{
    ForEachBlock("3 \r\n\n \t*NEXT {\nheader\n", [&](MAXLexer& a_rLex, size_t a_nBlock) {
        std::int32_t n = 0;
        a_rLex.ReadInt(n);
        // SkipSpace crosses line ends up to the "*". Without it, the line skip would take just the
        // blank rest of the line after 3, and the next token would be "*NEXT".
        a_rLex.SkipSpace();
        a_rLex.SkipRestOfLine();  // the whole "*NEXT {" line
        EXPECT_EQ(Token(a_rLex), "header") << a_nBlock;
    });
}

TEST_F(Lexer, BytesLeftCountsWhatIsNotConsumed)
{
    ForEachBlock("abc def\n", [&](MAXLexer& a_rLex, size_t a_nBlock) {
        // The count covers bytes still in the file as well as those already loaded, so it is the
        // same for all block sizes. "abc" and its space take 4 of the 8 bytes.
        EXPECT_EQ(a_rLex.BytesLeft(), 8u) << a_nBlock;
        Token(a_rLex);
        EXPECT_EQ(a_rLex.BytesLeft(), 4u) << a_nBlock;
        a_rLex.SkipRestOfLine();
        EXPECT_EQ(a_rLex.BytesLeft(), 0u) << a_nBlock;
        EXPECT_TRUE(a_rLex.AtEnd());
    });
}

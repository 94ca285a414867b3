// The reading operations of text scenes (internal to the engine). The lexer pulls the file through
// Cfread in large blocks, so plain files, pack members (up to the member's end) and preload buffers
// read alike, and scans the bytes in memory.
//
// The file is taken as text: a carriage return right before a line feed is dropped, so a file
// with CR LF line ends reads exactly as the same file with LF. White space is that of the classic
// locale (space, tab, line feed, vertical tab, form feed, carriage return); bytes of 128 and above
// are never white space. Tokens and quoted strings keep at most MAX_TEXT bytes; the rest of a
// longer one is read and dropped, so the reading stays in step with the file.
#pragma once

#include "orvel/Files/ORVFile.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct ORVNumberScan;

class MAXLexer {
public:
    static constexpr size_t MAX_TEXT = 255;
    static constexpr size_t DEFAULT_BLOCK = 256 * 1024;

    // a_nBlock: the most bytes one Cfread asks for (tests use tiny blocks to cross block ends).
    explicit MAXLexer(CFILE* a_pFile, size_t a_nBlock = DEFAULT_BLOCK);
    MAXLexer(const MAXLexer&) = delete;
    MAXLexer& operator=(const MAXLexer&) = delete;

    // Skips white space and collects bytes up to the next white space, which is consumed too; an
    // empty view at the end of the file. The view lasts until the next call.
    inline std::string_view ReadToken();
    // Skips every byte up to a double quote and returns the text up to the closing one (consumed)
    // or the end of the file; empty when the file ends before an opening quote.
    std::string ReadQuotedString();
    // Consumes bytes up to and including the next line feed, or to the end of the file.
    void SkipRestOfLine();
    // Consumes tokens to the "}" that closes the current block, entering nested blocks.
    void SkipBlock();

    // Formatted input as "%d", "%f" and "%s": each skips white space first and stops right after
    // its item, leaving the white space after it. False when no item is there (the end of the
    // file, or no number at the position); an out-of-range number is passed over with its field
    // left as it was, and counts as read.
    bool ReadInt(std::int32_t& a_rnValue);
    bool ReadFloat(float& a_rfValue);
    // "%f%f..." and "%d%d..." as one formatted read: stop at the first number that is not there.
    bool ReadFloats(float* a_pValues, int a_nCount);
    bool ReadInts(std::int32_t* a_pValues, int a_nCount);
    bool SkipWord();
    // The trailing "\n" of a format: skips all white space.
    void SkipSpace();

    bool AtEnd();
    // Bytes of the file not consumed yet.
    std::uint64_t BytesLeft() const;
    const char* Path() const { return m_pFile->szPath; }

private:
    static constexpr size_t MAX_LOOKAHEAD = 4096;  // bytes kept ahead of a number being converted
    static constexpr std::array<bool, 256> SPACE = [] {
        std::array<bool, 256> table{};
        for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'})
            table[c] = true;
        return table;
    }();
    static bool IsSpace(char a_c) { return SPACE[static_cast<unsigned char>(a_c)]; }

    // The scanning runs inline; only block ends leave it.
    bool Fill();
    bool SkipSpaceAndFill()
    {
        while (m_pCur < m_pEnd && IsSpace(*m_pCur))
            ++m_pCur;
        return m_pCur < m_pEnd || SkipSpaceAcrossBlocks();
    }
    bool SkipSpaceAcrossBlocks();
    std::string_view ReadTokenAcrossBlocks(char* a_pEnd);
    void ConsumeSeparator()
    {
        if (*m_pCur++ != '\r')
            return;
        if (m_pCur < m_pEnd) {
            if (*m_pCur == '\n')
                ++m_pCur;
        } else {
            m_bSkipLF = true;
        }
    }
    void EnsureLookahead()
    {
        if (static_cast<size_t>(m_pEnd - m_pCur) < MAX_LOOKAHEAD)
            FillLookahead();
    }
    void FillLookahead();
    // The next a_c in the buffer, or null.
    char* Find(char a_c) const;
    // Consumes bytes up to and including the next a_c: false when the file ends first.
    bool SkipPast(char a_c);
    template <class T>
    bool ReadNumber(T& a_rValue, ORVNumberScan (*a_pScan)(const char*, const char*, T&));

    CFILE* m_pFile;
    size_t m_nBlock = 0;
    size_t m_nCapacity = 0;
    std::unique_ptr<char[]> m_pBuffer;
    char* m_pCur = nullptr;
    char* m_pEnd = nullptr;
    std::uint64_t m_nFileLeft = 0;  // bytes not yet read from the file
    bool m_bFileEnd = false;        // Cfread has given everything
    bool m_bSkipLF = false;         // a token ended with CR at the end of the buffer
    char m_Token[MAX_TEXT];
};

std::string_view MAXLexer::ReadToken()
{
    if (!SkipSpaceAndFill())
        return {};
    char* p = m_pCur;
    while (p < m_pEnd && !IsSpace(*p))
        ++p;
    if (p == m_pEnd)
        return ReadTokenAcrossBlocks(p);
    const std::string_view token(m_pCur, std::min<size_t>(static_cast<size_t>(p - m_pCur), MAX_TEXT));
    m_pCur = p;
    ConsumeSeparator();
    return token;
}

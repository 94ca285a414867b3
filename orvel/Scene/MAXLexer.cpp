/*
 * Turns a text file into tokens, quoted strings and numbers while holding only a window of it in
 * memory. The unread bytes at hand lie between m_pCur and m_pEnd; Fill moves them to the front of
 * the buffer and appends the next block, so a pointer into the buffer must not be used across it.
 * The scanning methods work on these bytes and call Fill when they run out, or when a number needs
 * more lookahead.
 */
#include "orvel/Scene/MAXLexer.h"

#include "orvel/Scene/ORVTextNumber.h"

#include <algorithm>
#include <array>
#include <cstring>

MAXLexer::MAXLexer(CFILE* a_pFile, size_t a_nBlock) : m_pFile(a_pFile)
{
    // An empty file keeps nLast as the largest value, so the length wraps to 0.
    const std::uint64_t nLength = static_cast<std::uint32_t>(a_pFile->nLast + 1u);
    const std::uint64_t nPos = Cftell(a_pFile);
    m_nFileLeft = nPos < nLength ? nLength - nPos : 0;
    // A small file takes a buffer of its own size, read at once.
    m_nBlock = static_cast<size_t>(std::clamp<std::uint64_t>(m_nFileLeft, 1, std::max<size_t>(a_nBlock, 1)));
    // Leaves room for a whole block behind nearly MAX_LOOKAHEAD kept bytes: a file with 10 bytes
    // left gets a block of 10 and a buffer of 4106.
    m_nCapacity = MAX_LOOKAHEAD + m_nBlock;
    m_pBuffer.reset(new char[m_nCapacity]);
    m_pCur = m_pEnd = m_pBuffer.get();
}

// True means that bytes came in, not that one is unread: a block holding just the line feed of a
// split CR LF is dropped at once and leaves the buffer empty, so callers must test again.
bool MAXLexer::Fill()
{
    const size_t nKeep = static_cast<size_t>(m_pEnd - m_pCur);
    if (m_bFileEnd) {
        m_bSkipLF = false;
        return false;
    }
    std::memmove(m_pBuffer.get(), m_pCur, nKeep);
    m_pCur = m_pBuffer.get();
    m_pEnd = m_pCur + nKeep;
    const size_t nAsk = std::min(m_nCapacity - nKeep, m_nBlock);
    if (nAsk == 0)
        return false;
    const std::uint32_t nGot = Cfread(m_pEnd, 1, static_cast<std::uint32_t>(nAsk), m_pFile);
    if (nGot == 0) {
        m_bFileEnd = true;
        m_bSkipLF = false;
        return false;
    }
    m_nFileLeft -= std::min<std::uint64_t>(nGot, m_nFileLeft);
    m_pEnd += nGot;
    // The CR was the last byte of the previous buffer, so its line feed can only be the first new
    // byte.
    if (m_bSkipLF) {
        m_bSkipLF = false;
        if (nKeep == 0 && *m_pCur == '\n')
            ++m_pCur;
    }
    return true;
}

bool MAXLexer::SkipSpaceAcrossBlocks()
{
    for (;;) {
        if (!Fill())
            return false;
        while (m_pCur < m_pEnd && IsSpace(*m_pCur))
            ++m_pCur;
        if (m_pCur < m_pEnd)
            return true;
    }
}

void MAXLexer::FillLookahead()
{
    while (static_cast<size_t>(m_pEnd - m_pCur) < MAX_LOOKAHEAD && Fill()) {}
}

// Entered with m_pCur at the token's start and a_pEnd at the end of the buffer. Each piece is
// copied before Fill overwrites it; beyond MAX_TEXT bytes are consumed but not copied, so a
// 300-byte token returns its first 255.
std::string_view MAXLexer::ReadTokenAcrossBlocks(char* a_pEnd)
{
    // The token runs into the next block: collect it in m_Token.
    char* p = a_pEnd;
    size_t nLength = 0;
    for (;;) {
        const size_t nTake = std::min<size_t>(static_cast<size_t>(p - m_pCur), MAX_TEXT - nLength);
        std::memcpy(m_Token + nLength, m_pCur, nTake);
        nLength += nTake;
        m_pCur = p;
        if (p < m_pEnd) {
            ConsumeSeparator();
            break;
        }
        if (!Fill())
            break;
        p = m_pCur;
        while (p < m_pEnd && !IsSpace(*p))
            ++p;
    }
    return {m_Token, nLength};
}

char* MAXLexer::Find(char a_c) const
{
    return static_cast<char*>(std::memchr(m_pCur, a_c, static_cast<size_t>(m_pEnd - m_pCur)));
}

bool MAXLexer::SkipPast(char a_c)
{
    for (;;) {
        if (char* p = Find(a_c)) {
            m_pCur = p + 1;
            return true;
        }
        m_pCur = m_pEnd;
        if (!Fill())
            return false;
    }
}

std::string MAXLexer::ReadQuotedString()
{
    if (!SkipPast('"'))
        return {};
    // Enough raw bytes that MAX_TEXT remain when every CR LF in them becomes LF.
    constexpr size_t MAX_RAW = 2 * MAX_TEXT + 1;
    std::string strText;
    for (;;) {
        char* pQuote = Find('"');
        char* pStop = pQuote != nullptr ? pQuote : m_pEnd;
        const size_t nTake = std::min<size_t>(static_cast<size_t>(pStop - m_pCur), MAX_RAW - strText.size());
        strText.append(m_pCur, nTake);
        m_pCur = pStop;
        if (pQuote != nullptr) {
            ++m_pCur;
            break;
        }
        if (!Fill())
            break;
    }
    // Done on the collected text rather than block by block, since a CR LF may be split between
    // two blocks. A lone CR stays.
    size_t nOut = 0;
    for (size_t i = 0; i < strText.size(); ++i) {
        if (strText[i] == '\r' && i + 1 < strText.size() && strText[i + 1] == '\n')
            continue;
        strText[nOut++] = strText[i];
    }
    strText.resize(std::min(nOut, MAX_TEXT));
    return strText;
}

void MAXLexer::SkipRestOfLine()
{
    SkipPast('\n');
}

// Expects the block's opening brace to be consumed already. A brace counts only as a token of its
// own, and the end of the file ends the skip too.
void MAXLexer::SkipBlock()
{
    // Counted rather than recursive: a file of nothing but "{" must not exhaust the stack.
    size_t nDepth = 0;
    for (;;) {
        const std::string_view token = ReadToken();
        if (token.empty())
            return;
        if (token == "}") {
            if (nDepth == 0)
                return;
            --nDepth;
        } else if (token == "{") {
            ++nDepth;
        }
    }
}

template <class T>
bool MAXLexer::ReadNumber(T& a_rValue, ORVNumberScan (*a_pScan)(const char*, const char*, T&))
{
    if (!SkipSpaceAndFill())
        return false;
    // Without bytes ahead, a number cut by a block end would be converted in part: 1234 split
    // after the 2 would read as 12.
    EnsureLookahead();
    const ORVNumberScan scan = a_pScan(m_pCur, m_pEnd, a_rValue);
    if (scan.pNext == m_pCur)
        return false;
    m_pCur = const_cast<char*>(scan.pNext);
    return true;
}

bool MAXLexer::ReadInt(std::int32_t& a_rnValue)
{
    return ReadNumber(a_rnValue, &ORVScanInt);
}

bool MAXLexer::ReadFloat(float& a_rfValue)
{
    return ReadNumber(a_rfValue, &ORVScanFloat);
}

bool MAXLexer::ReadFloats(float* a_pValues, int a_nCount)
{
    return std::all_of(a_pValues, a_pValues + a_nCount, [this](float& a_rf) { return ReadFloat(a_rf); });
}

bool MAXLexer::ReadInts(std::int32_t* a_pValues, int a_nCount)
{
    return std::all_of(a_pValues, a_pValues + a_nCount, [this](std::int32_t& a_rn) { return ReadInt(a_rn); });
}

bool MAXLexer::SkipWord()
{
    if (!SkipSpaceAndFill())
        return false;
    for (;;) {
        while (m_pCur < m_pEnd && !IsSpace(*m_pCur))
            ++m_pCur;
        // A word that runs to the end of the file still counts as skipped; only a missing word
        // gives false.
        if (m_pCur < m_pEnd || !Fill())
            return true;
    }
}

void MAXLexer::SkipSpace()
{
    SkipSpaceAndFill();
}

bool MAXLexer::AtEnd()
{
    while (m_pCur == m_pEnd) {
        if (!Fill())
            return true;
    }
    return false;
}

std::uint64_t MAXLexer::BytesLeft() const
{
    return static_cast<std::uint64_t>(m_pEnd - m_pCur) + m_nFileLeft;
}

// Formatting into a fixed buffer: the text cut at the end, the length of what was written, and an
// empty text when the format fails.
#include "platform/pivrel/FormatBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(FormatBuffer, CutsAtTheBufferEndAndReturnsTheLengthWritten)
{
    struct TCase {
        size_t nSize;
        const char* szExpected;
    };
    const TCase cases[] = {{16, "ab-12345"}, {9, "ab-12345"}, {8, "ab-1234"}, {4, "ab-"}, {1, ""}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.nSize);
        char szBuffer[16];
        std::memset(szBuffer, 'x', sizeof szBuffer);
        const size_t nLength = FormatBuffer(szBuffer, c.nSize, "%s-%d", "ab", 12345);
        EXPECT_STREQ(szBuffer, c.szExpected);
        EXPECT_EQ(nLength, std::strlen(c.szExpected));
        if (c.nSize < sizeof szBuffer) {
            EXPECT_EQ(szBuffer[c.nSize], 'x') << "nothing written past the given size";
        }
    }
}

TEST(FormatBuffer, FailedFormatGivesAnEmptyText)
{
    // A wide character with no form in the C locale makes the format fail (EILSEQ).
    char szBuffer[16];
    std::memset(szBuffer, 'x', sizeof szBuffer);
    EXPECT_EQ(FormatBuffer(szBuffer, sizeof szBuffer, "abc%ls", L"\u4E2D"), 0u);
    EXPECT_STREQ(szBuffer, "");
}

}  // namespace

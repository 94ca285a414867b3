/*
 * Runs text through the conversions between CP949 and UTF-8 and through the debug output, and
 * compares the resulting bytes. The two Hangul constants hold the same two characters, and each
 * serves as input in one place and as expected result in another.
 */
#include "platform/win32/Win32Debug.h"
#include "platform/win32/Win32Text.h"

#include <gtest/gtest.h>

namespace {

// "한글" in both encodings.
const std::string kHangulCp949 = "\xC7\xD1\xB1\xDB";
const std::string kHangulUtf8 = "\xED\x95\x9C\xEA\xB8\x80";

TEST(Win32Text, ConvertsKoreanBothWays)
{
    EXPECT_EQ(Cp949ToUtf8(kHangulCp949), kHangulUtf8);
    EXPECT_EQ(Utf8ToCp949(kHangulUtf8), kHangulCp949);
    EXPECT_EQ(Cp949ToUtf8("Kesta Runel " + kHangulCp949 + "!"), "Kesta Runel " + kHangulUtf8 + "!");
    EXPECT_EQ(Cp949ToUtf8(""), "");
}

TEST(Win32Text, BadInputBecomesQuestionMarks)
{
    struct TCase {
        const char* szName;
        std::string strIn;
        std::string strOut;
        bool bToUtf8;
    };
    // In the last case 0xE0 announces a three-byte sequence that z cannot continue, so the
    // question mark replaces that one byte and z is read afresh.
    const TCase cases[] = {
        {"lone CP949 lead byte at the end", "ab\xC7", "ab?", true},
        {"CP949 byte that starts nothing", "a\xFFz", "a?z", true},
        {"character without a CP949 form", "a\xF0\x9F\x98\x80z", "a?z", false},
        {"broken UTF-8 keeps the text after it", "a\xE0z" + kHangulUtf8, "a?z" + kHangulCp949, false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.bToUtf8 ? Cp949ToUtf8(c.strIn) : Utf8ToCp949(c.strIn), c.strOut) << c.szName;
    }
}

TEST(Win32Text, TextOfUnknownOriginPrefersCp949ThenUtf8)
{
    EXPECT_EQ(TextToUtf8(kHangulCp949), kHangulUtf8);
    // These UTF-8 texts are not CP949, so they are taken as they stand.
    EXPECT_EQ(TextToUtf8("a \xE2\x86\x92 b"), "a \xE2\x86\x92 b");
    EXPECT_EQ(TextToUtf8(kHangulUtf8), kHangulUtf8);
    // A lone 0xFF is valid in neither encoding, so only that byte is replaced.
    EXPECT_EQ(TextToUtf8("x\xFF"), "x?");
}

TEST(Win32Debug, WritesUtf8LinesToStandardError)
{
    testing::internal::CaptureStderr();
    OutputDebugString((kHangulCp949 + " 42\r\n").c_str());
    OutputDebugString(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), kHangulUtf8 + " 42\n");
}

}  // namespace

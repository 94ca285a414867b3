/*
 * Checks the messages and assertion details that exceptions carry, the replaceable function that
 * displays an exception, and the allocator. Messages are numbered from 0 in the order they were
 * added, and what() joins them with newlines. The display function is set globally, so the test
 * that swaps it resets it at its end.
 */
#include "platform/pivrel/Cmalloc.h"
#include "platform/pivrel/Exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// The ASSERT in CheckPositive stands three lines below this one, and the exception must report
// exactly that line. Adding or removing a line between them, even a comment, breaks the test
// unless the 3 changes too.
constexpr int kAssertLine = __LINE__ + 3;
int CheckPositive(int a_nValue)
{
    ASSERT(a_nValue > 0);
    return a_nValue;
}

TEST(Exception, AssertionCarriesExpressionFileAndLine)
{
    EXPECT_EQ(CheckPositive(3), 3);
    try {
        CheckPositive(-1);
        FAIL() << "no exception";
    } catch (const AssertionFailedException& e) {
        EXPECT_EQ(e.GetExpression(), "a_nValue > 0");
        EXPECT_EQ(e.GetFile(), __FILE__);
        EXPECT_EQ(e.GetLine(), kAssertLine);
        EXPECT_NE(e.GetText().find("a_nValue > 0"), std::string::npos);
    }
}

TEST(Exception, AssertionIsAnException)
{
    EXPECT_THROW(RaiseAssertionFailedException("NULL", "f.cpp", 7), Exception);
}

TEST(Exception, PushMessagefAppendsFormattedMessages)
{
    SystemError e;
    EXPECT_EQ(e.GetMessageCount(), 0);
    e.PushMessagef("File Open Error : %s", "Field\\0001.fld");
    e.PushMessagef("%d x %d bytes", 4, 16);
    ASSERT_EQ(e.GetMessageCount(), 2);
    EXPECT_EQ(e.GetMessage(0), "File Open Error : Field\\0001.fld");
    EXPECT_EQ(e.GetMessage(1), "4 x 16 bytes");
    EXPECT_STREQ(e.what(), "File Open Error : Field\\0001.fld\n4 x 16 bytes");
}

TEST(Exception, LongMessageIsKeptWhole)
{
    Exception e("first");
    const std::string strLong(5000, 'x');
    e.PushMessagef("%s", strLong.c_str());
    // The constructor's text took index 0, so the pushed message is at 1.
    EXPECT_EQ(e.GetMessage(1), strLong);
}

TEST(Exception, UnexpectedExceptionWrapsForeignFailures)
{
    const UnexpectedException fromStd(std::runtime_error("bad thing"));
    EXPECT_NE(fromStd.GetText().find("bad thing"), std::string::npos);
    const UnexpectedException unknown;
    EXPECT_GT(unknown.GetMessageCount(), 0);
}

std::string g_strShown;
bool RecordingShower(const char*, const char* a_szText)
{
    g_strShown = a_szText;
    return true;
}
// Returning false tells ShowException that nothing was displayed, and the text then goes to
// stderr.
bool NoDisplayShower(const char*, const char*)
{
    return false;
}

TEST(Exception, ShowExceptionUsesInstalledShowerOrStderr)
{
    SetExceptionShower(RecordingShower);
    ShowException(Exception("to the box"), nullptr);
    EXPECT_EQ(g_strShown, "to the box");

    SetExceptionShower(NoDisplayShower);
    testing::internal::CaptureStderr();
    ShowException(Exception("to stderr"), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("to stderr"), std::string::npos);
    SetExceptionShower(nullptr);
}

TEST(Cmalloc, ReturnsBlocksThatFreeAccepts)
{
    // The C standard lets malloc(0) return null; Cmalloc must give a block even for size 0.
    for (size_t nSize : {size_t{0}, size_t{1}, size_t{4096}}) {
        void* p = Cmalloc(nSize);
        ASSERT_NE(p, nullptr);
        std::free(p);
    }
}

}  // namespace

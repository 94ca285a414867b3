/*
 * Checks what becomes of a message box's text: CP949 bytes go in, and UTF-8 comes out, either in a
 * recorder that stands in for the box and supplies its answer or on standard error. Exceptions are
 * followed along the same path, through ShowException to a recorded box.
 */
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Text.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class Win32MessageBoxTest : public ::testing::Test {};

TEST_F(Win32MessageBoxTest, KoreanCp949TextArrivesAsUtf8)
{
    MessageBoxRecorder recorder(7);
    const char* szLeadUtf8 = "다음과 같은 치명적인 오류로 인해 프로그램을 종료합니다! ( Error Level 1 )\n";
    // Only the Korean part needs converting, since plain ASCII has the same bytes in CP949 and
    // UTF-8.
    const std::string strText = Utf8ToCp949(szLeadUtf8) + "Missing file";
    const int nResult = MessageBox(nullptr, strText.c_str(), "Kesta Runel - Critical", MB_ICONHAND | MB_SYSTEMMODAL);
    // The 7 given to the recorder comes back as the box's answer.
    EXPECT_EQ(nResult, 7);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].strCaption, "Kesta Runel - Critical");
    EXPECT_EQ(RecordedBoxes()[0].strText, std::string(szLeadUtf8) + "Missing file");
    EXPECT_EQ(RecordedBoxes()[0].uType, MB_ICONHAND | MB_SYSTEMMODAL);
}

TEST_F(Win32MessageBoxTest, ExceptionsAreShownAsStopBoxes)
{
    MessageBoxRecorder recorder(7);
    SystemError error("first");
    error.PushMessage("second");
    ShowException(error, nullptr);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].strCaption, "Exception");
    // The messages are joined oldest first, with a line break between them.
    EXPECT_EQ(RecordedBoxes()[0].strText, "first\nsecond");
    EXPECT_EQ(RecordedBoxes()[0].uType, MB_ICONHAND | MB_SYSTEMMODAL);
}

TEST_F(Win32MessageBoxTest, WithoutADisplayTheBoxGoesToStandardError)
{
    const char* szDriver = std::getenv("SDL_VIDEODRIVER");
    if (szDriver == nullptr || std::string(szDriver) != "offscreen")
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen, as test.sh sets it";
    testing::internal::CaptureStderr();
    // No recorder is alive here, so the call takes the real path. The four bytes are two Korean
    // letters in CP949, printed below as UTF-8.
    const int nResult = MessageBox(nullptr, "\xC7\xD1\xB1\xDB", "Kesta Runel - Warning", MB_ICONINFORMATION);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Kesta Runel - Warning\n한글\n");
    EXPECT_EQ(nResult, IDOK);
}

}  // namespace

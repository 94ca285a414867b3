/*
 * Checks what the error and message calls put in a box, on standard error and in the exit status.
 * Tests on the fixture read recorded boxes inside the test process. Calls that end the process run
 * in a child, as death tests or as a separate helper program, and are judged by exit code and
 * output. Message text goes in as code page 949 and is compared as UTF-8, so length limits have to
 * be counted in the former.
 */
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Text.h"
#include "tests/support/MessageBoxRecorder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class SystemErrorBox : public ::testing::Test {
protected:
    // Lives as long as the test, so the boxes raised in the test body land in RecordedBoxes() and
    // can be counted from zero.
    MessageBoxRecorder m_Boxes;
};

TEST_F(SystemErrorBox, LevelsTwoAndThreeShowTheKoreanLeadLineAndReturn)
{
    struct TCase {
        int (*pShow)(const char*, ...);
        const char* szLead;
        const char* szCaption;
        uint32_t uType;
    };
    const TCase cases[] = {
        {&ErrorDanger, "다음과 같은 이유로 위험한 상황이 발생했습니다! ( Error Level 2 )\n", "Kesta Runel - Danger",
         MB_ICONEXCLAMATION | MB_SYSTEMMODAL},
        {&ErrorWarning, "다음과 같은 이유로 경고합니다! ( Error Level 3 )\n", "Kesta Runel - Warning",
         MB_ICONINFORMATION | MB_SYSTEMMODAL},
    };
    for (const TCase& c : cases) {
        // The list grows with each box, so without this the second case would find two entries and
        // read the first case's box at index 0.
        RecordedBoxes().clear();
        EXPECT_EQ(c.pShow("[%s] Fiile Open Error %d", "Abi\\0003.Abi", 7), IDOK);
        ASSERT_EQ(RecordedBoxes().size(), 1u);
        EXPECT_EQ(RecordedBoxes()[0].strCaption, c.szCaption);
        // The lead ends its own line and a second newline leaves a blank line before the formatted
        // message.
        EXPECT_EQ(RecordedBoxes()[0].strText, std::string(c.szLead) + "\n[Abi\\0003.Abi] Fiile Open Error 7");
        EXPECT_EQ(RecordedBoxes()[0].uType, c.uType);
    }
}

TEST_F(SystemErrorBox, GameTextInTheMessageStaysReadable)
{
    // The one syllable is two bytes here and three in the UTF-8 text expected below, so the test
    // fails if the bytes reach the box unconverted.
    const std::string strName = Utf8ToCp949("검");
    ErrorWarning("%s", strName.c_str());
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].strText, "다음과 같은 이유로 경고합니다! ( Error Level 3 )\n\n검");
}

TEST_F(SystemErrorBox, OverlongMessageIsCutAt2047Characters)
{
    const std::string strLong(3000, 'x');
    ErrorWarning("%s", strLong.c_str());
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    // The cut counts code page 949 bytes. The lead takes 49 of them (13 syllables at two bytes, 23
    // single-byte characters) but 62 in UTF-8, so the recorded text must be converted back before
    // it is measured.
    const std::string strText = Utf8ToCp949(RecordedBoxes()[0].strText);
    const std::string strLead = Utf8ToCp949("다음과 같은 이유로 경고합니다! ( Error Level 3 )\n");
    EXPECT_EQ(strText.size(), 2047u);
    EXPECT_EQ(strText.compare(0, strLead.size(), strLead), 0);
    // After 49 bytes of lead and one newline, 2047 - 49 - 1 = 1997 of the 3000 x's remain.
    EXPECT_EQ(strText.substr(strLead.size() + 1), std::string(2047 - strLead.size() - 1, 'x'));
}

TEST_F(SystemErrorBox, ShowMessageIsAPlainBoxCutAt255)
{
    ShowMessage("Slot %d is empty", 4);
    ShowMessage("%s", std::string(400, 'y').c_str());
    ASSERT_EQ(RecordedBoxes().size(), 2u);
    EXPECT_EQ(RecordedBoxes()[0].strCaption, "Kesta Runel");
    EXPECT_EQ(RecordedBoxes()[0].strText, "Slot 4 is empty");
    EXPECT_EQ(RecordedBoxes()[0].uType, MB_OK);
    EXPECT_EQ(RecordedBoxes()[1].strText, std::string(255, 'y'));
}

TEST(SystemDebugPrint, LineGoesToTheDebuggerOutputCutToFit)
{
    testing::internal::CaptureStderr();
    DebugPrint("frame %d", 12);
    DebugPrint("%s", std::string(300, 'z').c_str());
    const std::string strOutput = testing::internal::GetCapturedStderr();
    // DebugPrint adds the newline itself, and the cut leaves room for it: 253 of the 300 z's, then
    // the line end.
    EXPECT_EQ(strOutput, "frame 12\n" + std::string(253, 'z') + "\n");
}

TEST(SystemDirectDrawError, EveryCodeHasItsName)
{
    struct TCase {
        uint32_t uCode;
        const char* szName;
    };
    // The last two rows pin the fallback: an unlisted code that shares the 0x8876 upper half with
    // listed ones, and a small positive value, both give the unknown name.
    const TCase cases[] = {
        {0x00000000, "DD OK"},
        {0x80004001, "UNSUPPORTED"},
        {0x80004005, "GENERIC"},
        {0x8007000E, "OUT OF MEMORY"},
        {0x80070057, "INVALID PARAMETERS"},
        {0x88760037, "EXCEPTION"},
        {0x88760082, "INVALID OBJECT"},
        {0x88760096, "INVALID RECT"},
        {0x887600A0, "Locked Surfaces"},
        {0x887601AE, "SURFACE BUSY"},
        {0x887601B3, "Can't Lock Surface"},
        {0x887601C2, "SURFACE LOST"},
        {0x8876021C, "WAS STILL DRAWING"},
        {0x8876023C, "NO PALETTE ATTACHED"},
        {0x8876023F, "NO BLT HW"},
        {0x88760248, "Not Locked"},
        {0x88760249, "Can't Create DC"},
        {0x8876024D, "NOT PALETTIZED"},
        {0x88760250, "Invalid Surface Type"},
        {0x8876026C, "DC Already Created"},
        {0x8878000A, "ALLOCATED"},
        {0x88780032, "INVALID CALL"},
        {0x88780046, "PRIORITY LEVEL NEEDED"},
        {0x88780096, "BUFFER LOST"},
        {0x88760001, "UNKNOWN ERROR"},
        {0x00000001, "UNKNOWN ERROR"},
    };
    for (const TCase& c : cases)
        EXPECT_STREQ(GetDirectDrawErrorName(static_cast<int32_t>(c.uCode)), c.szName) << std::hex << c.uCode;
}

TEST(SystemErrorBoxDeathTest, DirectDrawErrorIsCritical)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Without a display the box is written to standard error.
    EXPECT_EXIT(ShowDirectDrawError(static_cast<int32_t>(0x887601C2), "Blt failed"), testing::ExitedWithCode(1),
                "Kesta Runel - Critical(.|\n)*SURFACE LOST - Blt failed");
}

// Kept at namespace scope because an atexit handler takes no arguments. The id can still be looked
// up after the window is destroyed, when a pointer could not be used.
Uint32 g_nExitWindowId = 0;

// Registered before the window, so it runs after the window layer's exit hook.
void CheckWindowGoneAtExit()
{
    const bool bGone = GetGameWindow() == nullptr && SDL_GetWindowFromID(g_nExitWindowId) == nullptr;
    // _exit skips the stdio flush, so pending output is written first. Its status replaces the
    // critical error's own: 7 when the window is gone, 8 when it is still there.
    std::fflush(nullptr);
    _exit(bGone ? 7 : 8);
}

TEST(SystemErrorBoxDeathTest, CriticalErrorEndsTheProcessAndGivesBackTheDisplay)
{
    // This style starts the child as a fresh run of the test program, so its exit hooks and window
    // state do not come from tests that ran earlier.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto criticalError = [] {
        std::atexit(CheckWindowGoneAtExit);
        g_CreateInfo = ORVCreateInfo{1, nullptr, 640, 480, 16, 16, 0};
        CreateMainWindow();
        g_nExitWindowId = SDL_GetWindowID(GetMainWindow());
        // Code 9 marks a failed set-up, so it cannot be taken for either result of the exit check.
        if (g_nExitWindowId == 0 || SetWindowFullScreen(GetMainWindow(), 1) != 1)
            _exit(9);
        ErrorCritical("[%s] Fiile Open Error", "CharData\\0001.cha");
    };
    // The pattern is a regular expression: brackets are escaped, and the dot after CharData
    // matches the backslash of the path.
    EXPECT_EXIT(
        criticalError(), testing::ExitedWithCode(7),
        "Kesta Runel - Critical\n다음과 같은 치명적인 오류로 인해 프로그램을 종료합니다! \\( Error Level 1 \\)\n\n"
        "\\[CharData.0001.cha\\] Fiile Open Error");
}

// A critical error on another thread (the sound library's callbacks have their own) while the
// main thread goes on with its frames: the box is shown and the process ends with code 1, every
// time, without anything torn down under the main thread (which the sanitisers would report).
TEST(SystemErrorBoxThreads, CriticalErrorFromAnotherThreadEndsTheProcessEveryTime)
{
    // Twenty runs, five at a time. A process that tears itself down under a running thread may
    // hang in the sanitiser's report instead of ending: it is killed after a while (status 137).
    constexpr int kRuns = 20;
    constexpr int kAtOnce = 5;
    for (int nFirst = 0; nFirst < kRuns; nFirst += kAtOnce) {
        std::vector<FILE*> pipes;
        for (int i = 0; i < kAtOnce; ++i) {
            // All five are started before any is read, so they overlap. Standard error is joined
            // to the pipe because the checks below search it.
            pipes.push_back(popen("timeout -s KILL 60 '" KR_CRITICAL_FROM_THREAD "' 2>&1", "r"));
            ASSERT_NE(pipes.back(), nullptr);
        }
        for (int i = 0; i < kAtOnce; ++i) {
            SCOPED_TRACE("run " + std::to_string(nFirst + i));
            std::string strOutput;
            char szBuffer[4096];
            // Reads to end of file before pclose, so the helper cannot block on a full pipe while
            // it is being waited for.
            for (size_t nRead; (nRead = std::fread(szBuffer, 1, sizeof szBuffer, pipes[i])) > 0;)
                strOutput.append(szBuffer, nRead);
            const int nStatus = pclose(pipes[i]);
            EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 1) << "status " << nStatus << "\n" << strOutput;
            EXPECT_NE(strOutput.find("Kesta Runel - Critical"), std::string::npos) << strOutput;
            EXPECT_NE(strOutput.find("[Sound\\0001.wav] Fiile Open Error"), std::string::npos) << strOutput;
            // An address sanitiser report also exits with 1 by default, so the status alone does
            // not prove a quiet end and the output is searched as well.
            EXPECT_EQ(strOutput.find("Sanitizer"), std::string::npos) << strOutput;
            EXPECT_EQ(strOutput.find("runtime error"), std::string::npos) << strOutput;
        }
    }
}

}  // namespace

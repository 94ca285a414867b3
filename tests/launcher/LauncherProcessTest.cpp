// The launcher as a player starts it, in a process of its own beside the game in bin/ (offscreen
// video, no sound device, settings in a folder of the test's own): the battle job that a command
// line cannot start, and the game's end on SIGTERM and SIGINT: at its title as when its window is
// closed, at once on a second signal or while a message box is up, and the watcher's grace after
// the signal when it does not leave, each told by what the watcher says on standard error; and its
// end when the X server it shows on goes away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "platform/win32/Win32DisplayLoss.h"
#include "platform/win32/Win32Signal.h"
#include "tests/launcher/LauncherRun.h"

extern char** environ;

namespace {

using namespace launcher_test;

// The watcher's own end of a game that has not left since the signal came.
constexpr milliseconds kFallback = kQuitGrace;
// How soon a signal must end a game that does not leave: by then the watcher has ended it.
constexpr milliseconds kSignalTime = kFallback + milliseconds(2000);
// How soon the watcher ends the game at once: before its note come only the signal's delivery and
// the wake of a thread, and after it only the process's end. A watcher that lets the game run on
// for half its grace or more, before its note or after it, fails.
constexpr milliseconds kAtOnce = kQuitGrace / 2;
// How soon a game whose display went away must have ended: the frame under way finds the broken
// connection. A game that waits on the dead connection never ends.
constexpr milliseconds kDisplayLossTime{5000};
// Xvfb takes well under a second to start; a virtual display that has not come by then never will.
constexpr milliseconds kDisplayStartTime{20000};

// The times from the signal to what the watcher said and to the game's end are kept as the test's
// properties note_ms_<signal> and end_ms_<signal>.
struct WatcherEnd {
    milliseconds noted;
    milliseconds ended;
};
void RecordEnd(int a_nSignal, const WatcherEnd& a_End)
{
    if (a_End.noted != milliseconds::max())
        ::testing::Test::RecordProperty("note_ms_" + std::to_string(a_nSignal), static_cast<int>(a_End.noted.count()));
    if (a_End.ended != milliseconds::max())
        ::testing::Test::RecordProperty("end_ms_" + std::to_string(a_nSignal), static_cast<int>(a_End.ended.count()));
}

// A virtual X server (Xvfb) of the test's own, on a display number it finds free and names; killed
// and reaped at the end if it still runs.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(kReportFd), "-screen", "0", "640x480x24"};
        std::vector<char*> argv;
        for (std::string& strArg : args)
            argv.push_back(strArg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, report[1], kReportFd);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&m_nPid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_nPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(report[1]);
        // The server writes its display number once it takes connections.
        std::string strNumber;
        const auto deadline = Clock::now() + kDisplayStartTime;
        while (m_nPid > 0 && strNumber.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd fd{report[0], POLLIN, 0};
            if (poll(&fd, 1, 50) <= 0)
                continue;
            char buffer[16];
            const ssize_t n = read(report[0], buffer, sizeof(buffer));
            if (n <= 0)
                break;
            strNumber.append(buffer, static_cast<size_t>(n));
        }
        close(report[0]);
        if (strNumber.find('\n') != std::string::npos)
            m_strName = ":" + strNumber.substr(0, strNumber.find('\n'));
    }
    ~VirtualDisplay() { Kill(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Started() const { return !m_strName.empty(); }
    // The display's name, as DISPLAY takes it.
    const std::string& Name() const { return m_strName; }
    // Ends the server at once, as a crashed one ends.
    void Kill()
    {
        if (m_nPid <= 0)
            return;
        kill(m_nPid, SIGKILL);
        waitpid(m_nPid, nullptr, 0);
        m_nPid = -1;
    }

private:
    static constexpr int kReportFd = 3;
    pid_t m_nPid = -1;
    std::string m_strName;
};

// Sends a_nSignal to a game that the watcher is to end and returns the times until the watcher said
// a_szNote and until the game ended (kNever for what did not come): the game ends with 128 + the
// signal, and the watcher has said that alone, on standard error alone, before the end.
WatcherEnd WatcherEndsTheGame(LauncherRun& a_Run, int a_nSignal, const char* a_szNote)
{
    const auto sent = Clock::now();
    WatcherEnd end{a_Run.SignalUntil(a_nSignal, a_szNote, kSignalTime), LauncherRun::kNever};
    if (a_Run.WaitForExit(kSignalTime))
        end.ended = std::chrono::duration_cast<milliseconds>(Clock::now() - sent);
    EXPECT_NE(end.ended, LauncherRun::kNever) << a_Run.Output();
    EXPECT_EQ(a_Run.WatcherSaid(), a_szNote) << a_Run.Output();
    EXPECT_EQ(a_Run.Out().find(LauncherRun::kWatcher), std::string::npos) << a_Run.Output();
    EXPECT_EQ(a_Run.ExitCode(), 128 + a_nSignal) << a_Run.Output();
    return end;
}

TEST(LauncherProcess, JobFortyOneFromTheCommandLineEndsWithAMessageAndAFailure)
{
    const std::vector<std::vector<std::string>> cases = {{"/job:41"}, {"/job:41", "/file:0"}, {"/job:41", "/file:700"}};
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args.size() > 1 ? args[1] : "no /file:");
        LauncherRun run(args);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForExit(kStartTime)) << run.Output();
        ASSERT_TRUE(WIFEXITED(run.Status())) << run.Output();
        EXPECT_NE(WEXITSTATUS(run.Status()), 0) << run.Output();
        EXPECT_NE(run.Err().find("/job:41 is the battle that an encounter of the field starts"), std::string::npos)
            << run.Output();
        EXPECT_NE(run.Err().find("/job:42 /file:<stage>"), std::string::npos) << run.Output();
        EXPECT_EQ(run.Err().find("Assertion failed"), std::string::npos) << run.Output();
    }
}

// While a box waits for the player the watcher ends the game on the signal at once, saying so, and
// nothing else, on standard error alone.
TEST(LauncherProcess, ASignalEndsTheGameWhileAnErrorBoxWaitsForThePlayer)
{
    for (const int nSignal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(nSignal);
        LauncherRun run({"/job:41"}, KR_HELD_BOX);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForError("box shown: ", kStartTime)) << run.Output();
        const WatcherEnd end = WatcherEndsTheGame(run, nSignal, kQuitPlayerWaitNote);
        RecordEnd(nSignal, end);
        EXPECT_LT(end.noted, kAtOnce) << run.Output();
        EXPECT_LT(end.ended, kAtOnce) << run.Output();
    }
}

// The title runs, and the game leaves as when its window is closed: its frame loop ends, it shuts
// down and ends with status 0, before the watcher's fallback would end it with 128 + the signal.
// (The leak checker's pass at the end of a sanitized process alone may take longer than the
// fallback's wait; the game's shut-down is checked for leaks where it runs in the test's own process.)
TEST(LauncherProcess, ASignalEndsTheGameAtItsTitle)
{
    for (const int nSignal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(nSignal);
        LauncherRun run({"/job:51", "/file:-1"}, KR_PUMP_WATCH, false);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForError("pumping", kStartTime)) << run.Output();
        EXPECT_LT(run.EndWith(nSignal, kFallback), kFallback);
        EXPECT_EQ(run.ExitCode(), 0) << run.Output();
        EXPECT_EQ(run.WatcherSaid(), "") << run.Output();
    }
}

// A game that has not left on the first signal (here one that does not hear it) runs on, and the
// watcher says nothing, until a second ends it at once, with 128 + the first signal, as the
// watcher says.
TEST(LauncherProcess, ASecondSignalEndsTheGameAtOnce)
{
    for (const int nSignal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(nSignal);
        LauncherRun run({"/job:51", "/file:0"}, KR_DEAF_PUMP);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForError("pumping", kStartTime)) << run.Output();
        kill(run.Pid(), nSignal);
        ASSERT_TRUE(run.WaitForDelivery(nSignal, kSignalTime)) << run.Output();
        EXPECT_TRUE(run.Running()) << "the game that does not hear the signal left on its own";
        EXPECT_EQ(run.WatcherSaid(), "") << run.Output();
        const WatcherEnd end = WatcherEndsTheGame(run, nSignal, kQuitSecondSignalNote);
        RecordEnd(nSignal, end);
        EXPECT_LT(end.noted, kAtOnce) << run.Output();
        EXPECT_LT(end.ended, kAtOnce) << run.Output();
    }
}

// A game that does not leave after one signal is ended by the watcher its grace after it, as the
// watcher says on standard error.
TEST(LauncherProcess, AGameThatDoesNotLeaveIsEndedItsGraceAfterTheSignal)
{
    for (const int nSignal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(nSignal);
        LauncherRun run({"/job:51", "/file:0"}, KR_DEAF_PUMP);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForError("pumping", kStartTime)) << run.Output();
        const WatcherEnd end = WatcherEndsTheGame(run, nSignal, kQuitGraceNote);
        RecordEnd(nSignal, end);
        EXPECT_GE(end.noted, kFallback);
        EXPECT_NE(end.noted, LauncherRun::kNever) << run.Output();
        EXPECT_LT(end.ended, kFallback + kAtOnce) << run.Output();
    }
}

// The X server the game shows on at its title goes away, as at a logout or a crash of the display:
// the game ends at once with a failure and says why on standard error, or the broken connection's
// SIGPIPE ends it; it never stays behind on the dead connection.
TEST(LauncherProcess, AGameWhoseDisplayGoesAwayEndsAtOnce)
{
    VirtualDisplay display;
    if (!display.Started())
        GTEST_SKIP() << "no virtual X server (Xvfb) could start";
    LauncherRun run({"/job:51", "/file:-1"}, KR_PUMP_WATCH, false,
                    {"SDL_VIDEODRIVER=x11", "DISPLAY=" + display.Name()});
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForError("pumping", kStartTime)) << run.Output();
    const auto lost = Clock::now();
    display.Kill();
    ASSERT_TRUE(run.WaitForExit(kDisplayLossTime)) << "the game still runs without its display\n" << run.Output();
    RecordProperty("end_ms_display",
                   static_cast<int>(std::chrono::duration_cast<milliseconds>(Clock::now() - lost).count()));
    if (WIFSIGNALED(run.Status())) {
        EXPECT_EQ(WTERMSIG(run.Status()), SIGPIPE) << run.Output();
    } else {
        EXPECT_NE(run.ExitCode(), 0) << run.Output();
        EXPECT_NE(run.Err().find(kDisplayLostNote + display.Name()), std::string::npos) << run.Output();
    }
}

}  // namespace

// The launcher (KR_LAUNCHER) as a player starts it, in a process of its own beside the game in bin/:
// offscreen video unless the test says otherwise, no sound device, settings and saves in a folder
// of the test's own; its two output streams apart, its signals and its end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace launcher_test {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A start of the game with the sanitizers can take a while on a loaded machine.
constexpr milliseconds kStartTime{90000};

// One run of the launcher; killed and reaped if it is still running at the end.
class LauncherRun {
public:
    // a_szPreload: a library loaded into the process before the game's, or null. a_bLeakCheck: the
    // leak checker's pass at the end of a sanitized process (its end then takes longer). a_Env:
    // variables ("NAME=value") set for the game in place of the test's own; an XDG_CONFIG_HOME
    // among them names the game's settings folder in place of a fresh one of the run's own.
    LauncherRun(const std::vector<std::string>& a_Args, const char* a_szPreload = nullptr, bool a_bLeakCheck = true,
                const std::vector<std::string>& a_Env = {});
    ~LauncherRun();
    LauncherRun(const LauncherRun&) = delete;
    LauncherRun& operator=(const LauncherRun&) = delete;

    bool Started() const { return m_nPid > 0; }
    pid_t Pid() const { return m_nPid; }
    const std::string& Out() const { return m_strOut; }
    const std::string& Err() const { return m_strErr; }
    // Both streams, for the messages of failed checks.
    std::string Output() const { return "standard output:\n" + m_strOut + "standard error:\n" + m_strErr; }
    // The lines in which the signal watcher said why it ended the game, on standard error.
    std::string WatcherSaid() const;
    static constexpr const char* kWatcher = "quit signal: ";
    int Status() const { return m_nStatus; }

    // Reads the output until standard error holds a_strText; false when the time ran out or the
    // process's output ended without it.
    bool WaitForError(const std::string& a_strText, milliseconds a_Timeout);
    // Waits for the process to end, reading its output; false when the time ran out.
    bool WaitForExit(milliseconds a_Timeout);
    // Sends a_nSignal and waits for the process to end: the time that took, or kNever when it
    // still runs a_Wait after the signal.
    milliseconds EndWith(int a_nSignal, milliseconds a_Wait);
    // Sends a_nSignal and waits for a_strNote on standard error: the time that took, or kNever when
    // it has not come a_Wait after the signal.
    milliseconds SignalUntil(int a_nSignal, const std::string& a_strNote, milliseconds a_Wait);
    static constexpr milliseconds kNever = milliseconds::max();
    // The process's exit code, or -1 when a signal ended it.
    int ExitCode() const;
    // True once a signal sent to the process has been taken by it (none is pending).
    bool WaitForDelivery(int a_nSignal, milliseconds a_Timeout);
    // True while the process has not ended.
    bool Running();

private:
    // Takes what the process wrote within a_Wait on either stream; false when nothing came.
    bool ReadOutput(milliseconds a_Wait);
    bool OutputEnded() const { return m_nOut < 0 && m_nErr < 0; }

    TempDir m_Store;
    pid_t m_nPid = -1;
    int m_nOut = -1;
    int m_nErr = -1;
    int m_nStatus = 0;
    bool m_bEnded = false;
    std::string m_strOut;
    std::string m_strErr;
};

}  // namespace launcher_test

/*
 * Starts the launcher in a child process with a rebuilt environment and two pipes, then lets a
 * test follow its output, signals and end. The timed waits all pass through ReadOutput, which
 * moves what has come on either pipe into m_strOut and m_strErr, so the child is not held up by a
 * full pipe while a test waits for it. Whichever method reaps the child sets m_bEnded and leaves
 * the result in m_nStatus, and the pid is not waited for again. A stream that has ended is marked
 * by a descriptor of -1.
 */
#include "tests/launcher/LauncherRun.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace launcher_test {

namespace {

// Appends what the stream has to a_strTo, or closes it at its end; false when it had nothing.
bool ReadStream(const pollfd& a_Polled, int& a_nFd, std::string& a_strTo)
{
    // revents can hold POLLHUP without POLLIN once the writers are gone; the read below then
    // returns 0 and the stream is closed.
    if (a_nFd < 0 || a_Polled.revents == 0)
        return false;
    char buffer[4096];
    const ssize_t n = read(a_nFd, buffer, sizeof(buffer));
    if (n <= 0) {
        close(a_nFd);
        a_nFd = -1;
        // The close counts as progress, so the draining loop in WaitForExit goes round again for
        // the other stream.
        return true;
    }
    a_strTo.append(buffer, static_cast<size_t>(n));
    return true;
}

}  // namespace

LauncherRun::LauncherRun(const std::vector<std::string>& a_Args, const char* a_szPreload, bool a_bLeakCheck,
                         const std::vector<std::string>& a_Env)
{
    std::vector<std::string> env;
    // The test's own settings folder, preload and sanitizer options, and a_Env's names, replace
    // the variables of the same names.
    std::vector<std::string> replaced = {"XDG_CONFIG_HOME=", "LD_PRELOAD=", "ASAN_OPTIONS="};
    // Keeps the '=' in the prefix: "KR_MUSIC_VOLUME=42" gives "KR_MUSIC_VOLUME=", which cannot
    // match a longer name. Each entry must hold a '='.
    for (const std::string& strSet : a_Env)
        replaced.push_back(strSet.substr(0, strSet.find('=') + 1));
    for (char** p = environ; *p != nullptr; ++p) {
        const std::string strVar = *p;
        if (std::none_of(replaced.begin(), replaced.end(),
                         [&strVar](const std::string& a_strName) { return strVar.rfind(a_strName, 0) == 0; }))
            env.push_back(strVar);
    }
    env.insert(env.end(), a_Env.begin(), a_Env.end());
    if (std::none_of(a_Env.begin(), a_Env.end(),
                     [](const std::string& a_strSet) { return a_strSet.rfind("XDG_CONFIG_HOME=", 0) == 0; }))
        env.push_back("XDG_CONFIG_HOME=" + m_Store.Path().string());
    // The inherited options were left out of env above; they go back in here with the additions
    // joined by colons, so "a=1" becomes "a=1:detect_leaks=0".
    const char* szAsan = std::getenv("ASAN_OPTIONS");
    std::string strAsan = szAsan != nullptr ? szAsan : "";
    if (a_szPreload != nullptr) {
        env.push_back(std::string("LD_PRELOAD=") + a_szPreload);
        // A library loaded ahead of the sanitizers' runtime is one the test chose.
        strAsan += (strAsan.empty() ? "" : ":") + std::string("verify_asan_link_order=0");
    }
    if (!a_bLeakCheck)
        strAsan += (strAsan.empty() ? "" : ":") + std::string("detect_leaks=0");
    if (!strAsan.empty())
        env.push_back("ASAN_OPTIONS=" + strAsan);

    std::vector<std::string> args = {KR_LAUNCHER};
    args.insert(args.end(), a_Args.begin(), a_Args.end());
    std::vector<char*> argv;
    // argv and envp point into the strings of args and env, which must stay unchanged until the
    // spawn.
    for (std::string& strArg : args)
        argv.push_back(strArg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& strVar : env)
        envp.push_back(strVar.data());
    envp.push_back(nullptr);

    // Standard output and standard error apart, so that a test sees which one a line went to.
    int out[2];
    int err[2];
    // Close-on-exec keeps these descriptors out of other children, whose copy of a write end would
    // hold the stream open. On failure m_nPid stays -1 and Started() is false.
    if (pipe2(out, O_CLOEXEC) != 0)
        return;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    m_nOut = out[0];
    m_nErr = err[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not carry the close-on-exec flag, so the launcher keeps them as
    // its descriptors 1 and 2.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (posix_spawn(&m_nPid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        m_nPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With a write end still open here, the reads would never come to an end of file.
    close(out[1]);
    close(err[1]);
}

LauncherRun::~LauncherRun()
{
    // A reaped pid may already belong to another process, and kill with -1 would signal every
    // process it may reach.
    if (m_nPid > 0 && !m_bEnded) {
        kill(m_nPid, SIGKILL);
        waitpid(m_nPid, &m_nStatus, 0);
    }
    for (const int nFd : {m_nOut, m_nErr}) {
        if (nFd >= 0)
            close(nFd);
    }
}

std::string LauncherRun::WatcherSaid() const
{
    std::string strSaid;
    size_t nAt = 0;
    // Takes each match up to and including its newline: "x quit signal: a\ny\n" gives "quit
    // signal: a\n". A last line without a newline leaves nAt at npos, where the next find fails
    // and the loop ends.
    while ((nAt = m_strErr.find(kWatcher, nAt)) != std::string::npos) {
        const size_t nEnd = m_strErr.find('\n', nAt);
        strSaid += m_strErr.substr(nAt, nEnd == std::string::npos ? std::string::npos : nEnd + 1 - nAt);
        nAt = nEnd;
    }
    return strSaid;
}

bool LauncherRun::WaitForError(const std::string& a_strText, milliseconds a_Timeout)
{
    const auto deadline = Clock::now() + a_Timeout;
    // Searches all of standard error read so far, so a text that came before the call succeeds at
    // once; this holds for SignalUntil's note too.
    while (m_strErr.find(a_strText) == std::string::npos) {
        if (Clock::now() >= deadline || OutputEnded())
            return false;
        ReadOutput(milliseconds(50));
    }
    return true;
}

bool LauncherRun::WaitForExit(milliseconds a_Timeout)
{
    const auto deadline = Clock::now() + a_Timeout;
    while (!m_bEnded) {
        const pid_t nDone = waitpid(m_nPid, &m_nStatus, WNOHANG);
        if (nDone == m_nPid) {
            m_bEnded = true;
            break;
        }
        if (Clock::now() >= deadline)
            return false;
        ReadOutput(milliseconds(10));
    }
    // The process may have left output in the pipes; a zero wait takes it until nothing is there.
    while (ReadOutput(milliseconds(0))) {}
    return true;
}

milliseconds LauncherRun::EndWith(int a_nSignal, milliseconds a_Wait)
{
    const auto sent = Clock::now();
    kill(m_nPid, a_nSignal);
    if (!WaitForExit(a_Wait))
        return kNever;
    return std::chrono::duration_cast<milliseconds>(Clock::now() - sent);
}

milliseconds LauncherRun::SignalUntil(int a_nSignal, const std::string& a_strNote, milliseconds a_Wait)
{
    const auto sent = Clock::now();
    kill(m_nPid, a_nSignal);
    if (!WaitForError(a_strNote, a_Wait))
        return kNever;
    return std::chrono::duration_cast<milliseconds>(Clock::now() - sent);
}

int LauncherRun::ExitCode() const
{
    // The initial status of 0 reads as a normal exit with code 0, so the answer counts only once
    // the end has been seen.
    return WIFEXITED(m_nStatus) ? WEXITSTATUS(m_nStatus) : -1;
}

bool LauncherRun::WaitForDelivery(int a_nSignal, milliseconds a_Timeout)
{
    const auto deadline = Clock::now() + a_Timeout;
    while (Clock::now() < deadline) {
        std::ifstream status("/proc/" + std::to_string(m_nPid) + "/status");
        std::string strLine;
        bool bPending = false;
        while (std::getline(status, strLine)) {
            // The masks are hexadecimal with signal n at bit n - 1: SIGTERM (15) pending shows as
            // 4000, and 0x4000 >> 14 is 1. Both the main thread's own and the process's shared
            // signals count.
            if (strLine.rfind("ShdPnd:", 0) == 0 || strLine.rfind("SigPnd:", 0) == 0)
                bPending = bPending || ((std::stoull(strLine.substr(7), nullptr, 16) >> (a_nSignal - 1)) & 1) != 0;
        }
        if (!bPending)
            return true;
        ReadOutput(milliseconds(1));
    }
    return false;
}

bool LauncherRun::Running()
{
    if (m_bEnded)
        return false;
    if (waitpid(m_nPid, &m_nStatus, WNOHANG) == m_nPid)
        m_bEnded = true;
    return !m_bEnded;
}

bool LauncherRun::ReadOutput(milliseconds a_Wait)
{
    if (OutputEnded()) {
        // Sleeps for the wait, since with both streams closed the callers' loops would otherwise
        // spin.
        poll(nullptr, 0, static_cast<int>(a_Wait.count()));
        return false;
    }
    // poll passes over a stream already ended (a negative descriptor).
    pollfd fds[2] = {{m_nOut, POLLIN, 0}, {m_nErr, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(a_Wait.count())) <= 0)
        return false;
    // Two separate calls, because a single || expression would skip standard error whenever
    // standard output had something.
    const bool bOut = ReadStream(fds[0], m_nOut, m_strOut);
    const bool bErr = ReadStream(fds[1], m_nErr, m_strErr);
    return bOut || bErr;
}

}  // namespace launcher_test

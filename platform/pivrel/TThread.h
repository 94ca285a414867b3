// Base of an object that owns one thread.
#pragma once

#include <atomic>
#include <thread>

class TThread {
public:
    TThread() = default;  // starts nothing
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;
    // Joins a thread that is still running. A derived class whose Main reads its own members
    // must stop and Wait in its own destructor, since those members are gone by the time this runs.
    virtual ~TThread();

    // Starts the thread, which calls Main; false when it is already running or cannot start.
    bool Run();
    // Waits for the thread to end; false when no thread was started.
    bool Wait();

    bool IsRunning() const { return m_bRunning.load(); }
    int GetExitCode() const { return m_nExitCode.load(); }

protected:
    // The thread body; its result ends the thread.
    virtual int Main() = 0;

private:
    std::thread m_Thread;
    std::atomic<bool> m_bRunning{false};
    std::atomic<int> m_nExitCode{0};
};

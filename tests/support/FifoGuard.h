// A FIFO made where a regular file is expected. Code that opens it without care would block for
// ever; the guard frees such an open after a few seconds by opening the write end once, and then
// reports that it had to (Unblocked), so the test fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

class FifoGuard {
public:
    explicit FifoGuard(std::filesystem::path a_Path, std::chrono::milliseconds a_Patience = std::chrono::seconds(5))
        : m_Path(std::move(a_Path))
    {
        std::filesystem::create_directories(m_Path.parent_path());
        if (::mkfifo(m_Path.c_str(), 0600) != 0)
            throw std::runtime_error("mkfifo failed: " + m_Path.string());
        m_Thread = std::thread([this, a_Patience] { Watch(a_Patience); });
    }
    ~FifoGuard()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_bStop = true;
        }
        m_Stop.notify_all();
        m_Thread.join();
        std::filesystem::remove(m_Path);
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    // True when the patience ran out before the guard was destroyed: an open was left waiting.
    bool Unblocked() const { return m_bUnblocked.load(); }

private:
    void Watch(std::chrono::milliseconds a_Patience)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_Stop.wait_for(lock, a_Patience, [this] { return m_bStop; }))
            return;
        // Still running: something waits on the FIFO. Opening both ends at once (never blocking on
        // Linux) frees a reader or writer waiting in its open; a reader then sees the end of the data.
        m_bUnblocked = true;
        do {
            const int fd = ::open(m_Path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        } while (!m_Stop.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_bStop; }));
    }

    std::filesystem::path m_Path;
    std::mutex m_Mutex;
    std::condition_variable m_Stop;
    bool m_bStop = false;
    std::atomic<bool> m_bUnblocked{false};
    std::thread m_Thread;
};

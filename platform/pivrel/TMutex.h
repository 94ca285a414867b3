// Mutexes of the base library. Like the critical sections the game was written for, a TMutex may
// be locked again by the thread that holds it. lock/unlock make it usable with std::lock_guard,
// std::unique_lock and std::condition_variable_any.
#pragma once

#include <mutex>

class TMutex {
public:
    TMutex() = default;
    TMutex(const TMutex&) = delete;
    TMutex& operator=(const TMutex&) = delete;
    virtual ~TMutex() = default;

    void Lock() { m_Mutex.lock(); }
    void Unlock() { m_Mutex.unlock(); }
    bool TryLock() { return m_Mutex.try_lock(); }

    void lock() { Lock(); }
    void unlock() { Unlock(); }
    bool try_lock() { return TryLock(); }

private:
    std::recursive_mutex m_Mutex;
};

// The mutex an owner keeps as a member: made with its owner, locked through TMutex::Lock/Unlock.
class TAutoMutex : public TMutex {};

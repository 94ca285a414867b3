#include "platform/pivrel/TMutex.h"
#include "platform/pivrel/TThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

class CountingThread : public TThread {
public:
    ~CountingThread() override { Wait(); }
    std::atomic<int> m_nRuns{0};

protected:
    int Main() override
    {
        ++m_nRuns;
        return 42;
    }
};

TEST(TThread, RunStartsMainAndWaitJoins)
{
    CountingThread thread;
    EXPECT_EQ(thread.m_nRuns.load(), 0);  // the constructor starts nothing
    EXPECT_TRUE(thread.Run());
    EXPECT_TRUE(thread.Wait());
    EXPECT_EQ(thread.m_nRuns.load(), 1);
    EXPECT_EQ(thread.GetExitCode(), 42);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(TThread, WaitWithoutRunAndSecondWaitReturnFalse)
{
    CountingThread thread;
    EXPECT_FALSE(thread.Wait());
    thread.Run();
    EXPECT_TRUE(thread.Wait());
    EXPECT_FALSE(thread.Wait());
}

// A thread that runs until told to stop; its destructor must join it.
class BlockingThread : public TThread {
public:
    ~BlockingThread() override
    {
        Stop();
        Wait();
    }
    void Stop()
    {
        std::lock_guard lock(m_Mutex);
        m_bStop = true;
        m_Cond.notify_all();
    }

protected:
    int Main() override
    {
        std::unique_lock lock(m_Mutex);
        m_Cond.wait(lock, [this] { return m_bStop; });
        return 0;
    }

private:
    TAutoMutex m_Mutex;
    std::condition_variable_any m_Cond;
    bool m_bStop = false;
};

TEST(TThread, DestructorOfRunningThreadReturns)
{
    auto pThread = std::make_unique<BlockingThread>();
    pThread->Run();
    EXPECT_TRUE(pThread->IsRunning());
    EXPECT_FALSE(pThread->Run());  // already running
    pThread.reset();
}

// What a thread body shares with the test; it outlives the thread object.
struct SharedRun {
    std::atomic<bool> bStarted{false};
    std::atomic<bool> bGo{false};
    std::atomic<bool> bFinished{false};
};

// A thread whose own destructor does not wait: only TThread's destructor joins it. Its body
// reads nothing of the object, so it may outlive the derived part.
class UnjoinedThread : public TThread {
public:
    explicit UnjoinedThread(SharedRun& a_Shared) : m_Shared(a_Shared) {}

protected:
    int Main() override
    {
        SharedRun& shared = m_Shared;
        shared.bStarted = true;
        while (!shared.bGo.load())
            std::this_thread::yield();
        // Long enough that a destructor that did not join would return first.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shared.bFinished = true;
        return 0;
    }

private:
    SharedRun& m_Shared;
};

TEST(TThread, BaseDestructorJoinsTheThread)
{
    SharedRun shared;
    auto pThread = std::make_unique<UnjoinedThread>(shared);
    ASSERT_TRUE(pThread->Run());
    while (!shared.bStarted.load())
        std::this_thread::yield();
    shared.bGo = true;
    pThread.reset();
    EXPECT_TRUE(shared.bFinished.load());
}

TEST(TMutex, LockIsRecursiveLikeACriticalSection)
{
    TMutex mutex;
    mutex.Lock();
    mutex.Lock();
    mutex.Unlock();
    mutex.Unlock();
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
}

TEST(TMutex, ExcludesAnotherThread)
{
    TAutoMutex mutex;
    mutex.Lock();
    bool bOtherGotIt = true;
    std::thread([&] { bOtherGotIt = mutex.TryLock(); }).join();
    EXPECT_FALSE(bOtherGotIt);
    mutex.Unlock();

    // Two threads add to one count with a gap between reading and writing it: only exclusion
    // keeps every increment.
    long nCount = 0;
    auto add = [&] {
        for (int i = 0; i < 2000; ++i) {
            std::lock_guard<TMutex> lock(mutex);
            const long nRead = nCount;
            std::this_thread::yield();
            nCount = nRead + 1;
        }
    };
    std::thread other(add);
    add();
    other.join();
    EXPECT_EQ(nCount, 4000);
}

}  // namespace

#include "platform/pivrel/TMutex.h"
#include "platform/pivrel/TThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>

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

}  // namespace

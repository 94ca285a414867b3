/*
 * Runs Main on an owned thread; even after Main returns, Wait must join before Run can start
 * another.
 */
#include "platform/pivrel/TThread.h"

#include <system_error>

TThread::~TThread()
{
    Wait();
}

bool TThread::Run()
{
    if (m_Thread.joinable())
        return false;
    // Set before the thread exists; set afterwards, it could overwrite the false stored by a Main
    // that finished quickly.
    m_bRunning = true;
    try {
        m_Thread = std::thread([this] {
            m_nExitCode = Main();
            m_bRunning = false;
        });
    } catch (const std::system_error&) {
        m_bRunning = false;
        return false;
    }
    return true;
}

bool TThread::Wait()
{
    if (!m_Thread.joinable())
        return false;
    if (m_Thread.get_id() == std::this_thread::get_id())
        return false;  // a thread cannot wait for itself
    m_Thread.join();
    return true;
}

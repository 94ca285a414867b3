// Fetches one file over HTTP(S), into memory or onto disk, on a thread of its own or on the
// caller's. The state, the bytes received, the length and the error are atomics that any thread
// may read while the download runs; the data only once the state is 3.
#pragma once

#include "platform/pivrel/TThread.h"
#include "platform/wirlo/THttpStream.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class QXDownloader : public TThread {
public:
    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_REQUESTING = 1;
    static constexpr int STATE_RECEIVING = 2;
    static constexpr int STATE_DONE = 3;
    // Nothing larger is fetched: a response stating more, or a body running past it, fails.
    static constexpr int MAX_DOWNLOAD = 64 * 1024 * 1024;

    QXDownloader();
    ~QXDownloader() override;

    // A server text shorter than 9 characters is ignored; empty path or file texts are ignored.
    void SetSource(const char* a_pServer, const char* a_pPath, const char* a_pFile);
    // Where a download to file goes: the folder (made when missing, one level) and the name. The
    // folders from this one on must be real ones, not links.
    void SetTarget(const char* a_pDir, const char* a_pFile);
    // -1 for any length; a length below -1 makes the download fail before it asks.
    void SetExpectedLength(int a_nLength) { m_nLength.store(a_nLength, std::memory_order_release); }
    void SetToFile(int a_bToFile) { m_bToFile = a_bToFile; }
    // Mode 1 downloads on the calling thread; any other mode starts the thread.
    void Start(int a_nMode);
    void Reset();

    int GetState() const { return m_nState.load(std::memory_order_acquire); }
    int GetReceived() const { return m_nReceived.load(std::memory_order_acquire); }
    int GetLength() const { return m_nLength.load(std::memory_order_acquire); }
    int GetError() const { return m_nError.load(std::memory_order_acquire); }
    // The downloaded bytes (to memory), valid once the state is 3.
    const std::vector<uint8_t>& GetData() const { return m_pData; }

protected:
    // 1 on success, -1 on failure (the state stays at 1 or 2).
    int Main() override;

private:
    int ReceiveToFile(THttpStream& a_Stream);
    int ReceiveToMemory(THttpStream& a_Stream);
    void AddReceived(int a_nBytes);

    THttpStream m_Stream;  // kept with the downloader; each download opens a stream of its own
    std::string m_pServer;
    std::string m_pPath;
    std::string m_pFile;
    std::string m_pLocalDir;   // with backslashes
    std::string m_pLocalFile;  // with backslashes
    std::atomic<int> m_nError{0};
    std::vector<uint8_t> m_pData;
    std::atomic<int> m_nLength{-1};
    std::atomic<int> m_nReceived{-1};
    int m_bToFile = 0;
    std::atomic<int> m_nState{STATE_IDLE};
    int m_nUnused = -1;
};

// A small HTTP/1.1 server on 127.0.0.1 for the network tests: serves fixed responses by path on a
// thread of its own, one connection at a time, and stops when destroyed. Every wait is bounded.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class LocalHttpServer {
public:
    struct Response {
        int nStatus = 200;
        std::string strBody;
        bool bStateLength = true;  // send Content-Length (else the body ends with the connection)
        // When >= 0, the stated length instead of the body's own (for short or long bodies).
        long nStatedLength = -1;
    };

    LocalHttpServer();
    ~LocalHttpServer();

    // Paths not set answer 404.
    void Set(const std::string& a_strPath, const Response& a_Response);
    uint16_t Port() const { return m_nPort; }
    // "http://127.0.0.1:<port>"
    std::string Url() const;
    int RequestCount() const { return m_nRequests.load(); }

private:
    void Serve();
    void Answer(int a_nClient);

    int m_nListen = -1;
    uint16_t m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nRequests{0};
    std::mutex m_Mutex;
    std::map<std::string, Response> m_Responses;
    std::thread m_Thread;
};

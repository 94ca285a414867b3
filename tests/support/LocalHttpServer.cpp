/*
 * Runs an HTTP responder whose worker thread alternates between polling the listening socket and
 * answering one accepted connection from start to finish. Set hands replies to that thread through
 * a map guarded by m_Mutex, while the stop flag and the request counter are atomics and need no
 * lock. The constructor has the port before it starts the thread, so Port and Url are valid once
 * it returns. The destructor raises the flag, joins the thread and only then closes the socket it
 * polls.
 */
#include "tests/support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

// Longest single wait in poll, and so about how long a raised m_bStop can go unnoticed while a
// socket is idle.
constexpr int kPollMs = 50;
constexpr int kReadTimeoutMs = 5000;

void SendAll(int a_nSocket, const std::string& a_strData)
{
    size_t nSent = 0;
    while (nSent < a_strData.size()) {
        // MSG_NOSIGNAL turns a write to a client that has hung up into an error return; a SIGPIPE
        // would end the whole test process. A partial send resumes at nSent.
        const ssize_t n = ::send(a_nSocket, a_strData.data() + nSent, a_strData.size() - nSent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        nSent += static_cast<size_t>(n);
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer()
{
    m_nListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname reads back below.
    address.sin_port = 0;
    socklen_t nLength = sizeof address;
    if (m_nListen < 0 || ::bind(m_nListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_nListen, 8) != 0 || ::getsockname(m_nListen, reinterpret_cast<sockaddr*>(&address), &nLength) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    m_nPort = ntohs(address.sin_port);
    m_Thread = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer()
{
    m_bStop = true;
    m_Thread.join();
    ::close(m_nListen);
}

void LocalHttpServer::Set(const std::string& a_strPath, const Response& a_Response)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Responses[a_strPath] = a_Response;
}

std::string LocalHttpServer::Url() const
{
    return "http://127.0.0.1:" + std::to_string(m_nPort);
}

void LocalHttpServer::Serve()
{
    while (!m_bStop) {
        pollfd entry{m_nListen, POLLIN, 0};
        if (::poll(&entry, 1, kPollMs) <= 0)
            continue;
        const int nClient = ::accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (nClient < 0)
            continue;
        Answer(nClient);
        ::close(nClient);
    }
}

void LocalHttpServer::Answer(int a_nClient)
{
    std::string strRequest;
    char buffer[1024];
    for (int nWaited = 0; strRequest.find("\r\n\r\n") == std::string::npos && nWaited < kReadTimeoutMs && !m_bStop;) {
        pollfd entry{a_nClient, POLLIN, 0};
        if (::poll(&entry, 1, kPollMs) <= 0) {
            // Only idle polls use up the limit: 5000 / 50 allows 100 of them per request.
            nWaited += kPollMs;
            continue;
        }
        const ssize_t n = ::recv(a_nClient, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        strRequest.append(buffer, static_cast<size_t>(n));
    }
    ++m_nRequests;
    // "GET <path> HTTP/1.1"
    const size_t nStart = strRequest.find(' ') + 1;
    const std::string strPath = strRequest.substr(nStart, strRequest.find(' ', nStart) - nStart);
    Response response{404, "not found", true, -1};
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const auto it = m_Responses.find(strPath);
        if (it != m_Responses.end())
            response = it->second;
    }
    std::string strHead = "HTTP/1.1 " + std::to_string(response.nStatus) +
                          (response.nStatus == 200 ? " OK" : " Error") + "\r\nConnection: close\r\n";
    if (response.bStateLength) {
        // A stated length of 10 with a 4-byte body leaves the client short of 6 bytes when the
        // connection ends.
        const long nLength =
            response.nStatedLength >= 0 ? response.nStatedLength : static_cast<long>(response.strBody.size());
        strHead += "Content-Length: " + std::to_string(nLength) + "\r\n";
    }
    SendAll(a_nClient, strHead + "\r\n" + response.strBody);
    ::shutdown(a_nClient, SHUT_WR);
}

// One HTTP(S) GET whose body is read as a stream, as the update client reads it.
// Decided here once:
// - The server text is a URL's scheme and host ("http://host", "https://host:8443"; no scheme means
//   http); the request path is appended to it. Only http and https are spoken, redirects are not
//   followed, and HTTPS always checks the peer's certificate and name.
// - The port argument (network byte order, as the game passes it) is used when the server text
//   names no port and the scheme is http; https without a port uses its own default.
// - Nothing waits for ever: connecting gives up after 15 s, and a transfer that moves less than
//   one byte a second for 30 s is abandoned (an error, like any failed transfer).
// - A response counts as found only with status 200; any other status is the stream's error.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

// What to fetch: the server, the method (1 = GET, the only one) and the path.
struct THttpRequest {
    const char* m_pServer = nullptr;
    int m_nMethod = 1;
    const char* m_pPath = nullptr;
};

class THttpStream {
public:
    // Error codes of GetError besides an HTTP status (a status is 100..599).
    static constexpr int ERROR_NONE = 0;
    static constexpr int ERROR_BAD_REQUEST = -1;  // no server, no path, a method other than GET
    static constexpr int ERROR_TRANSFER = -2;     // could not connect, timed out, broken transfer
    static constexpr int ERROR_CLOSED = -3;       // read on a stream that is not open

    THttpStream();
    ~THttpStream();
    THttpStream(const THttpStream&) = delete;
    THttpStream& operator=(const THttpStream&) = delete;

    // Sends the request and waits for the response's head. a_nReserved is not used (-1).
    // False when the request could not be made or no response came; GetError says why.
    bool Open(const THttpRequest& a_Request, int a_nReserved, uint16_t a_nPortNet);
    // Up to a_nSize body bytes; waits for some when none are buffered. 0 at the end or on error.
    int Read(void* a_pBuffer, int a_nSize);
    void Close();

    // The failure so far; a transfer that broke off counts once the bytes before the break are read.
    int GetError() const
    {
        return m_nError != ERROR_NONE ? m_nError : (m_bDone && m_Body.empty() ? m_nBroken : ERROR_NONE);
    }
    bool IsResponseFound() const { return m_bResponse; }
    // The body's length stated by the response, -1 when it states none.
    int64_t GetContentLength() const { return m_nContentLength; }

    // True after a failure.
    bool operator!() const { return GetError() != ERROR_NONE; }
    // True while the body may still give bytes.
    explicit operator bool() const { return GetError() == ERROR_NONE && m_bResponse && (!m_Body.empty() || !m_bDone); }

private:
    struct Transfer;
    static size_t OnBody(char* a_pData, size_t a_nSize, size_t a_nCount, void* a_pStream);
    static size_t OnHeader(char* a_pData, size_t a_nSize, size_t a_nCount, void* a_pStream);
    // Runs the transfer until a_Until holds, it ends, or it fails.
    template <typename Until>
    void Pump(Until a_Until);
    void Finish(int a_nResult);

    std::unique_ptr<Transfer> m_pTransfer;
    std::deque<uint8_t> m_Body;
    int m_nError = ERROR_NONE;   // the request or its response failed
    int m_nBroken = ERROR_NONE;  // the transfer broke off after the response's head
    bool m_bResponse = false;
    bool m_bHeadDone = false;
    bool m_bDone = false;
    int64_t m_nContentLength = -1;
};

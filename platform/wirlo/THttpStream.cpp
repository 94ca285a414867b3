/*
 * Fetches one HTTP body through libcurl's multi interface while looking like a blocking stream to
 * its caller. Open builds the URL, sets up the transfer and runs Pump until the response's head is
 * in; Read runs Pump until body bytes are buffered. The transfer moves on only inside Pump, where
 * curl calls OnHeader and OnBody on the caller's thread, and these set the flags and fill the
 * buffer that Pump's stop conditions look at. Finish records how the transfer ended.
 */
#include "platform/wirlo/THttpStream.h"

#include <curl/curl.h>
#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace {

constexpr long kConnectTimeoutSeconds = 15;
constexpr long kLowSpeedBytes = 1;
constexpr long kLowSpeedSeconds = 30;
constexpr int kPollMilliseconds = 100;

// Streams may be constructed on several threads, so call_once makes the late ones wait until
// curl's global set-up is complete.
void InitCurlOnce()
{
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The URL of a request, and whether the port argument applies to it.
bool BuildUrl(const THttpRequest& a_Request, uint16_t a_nPortNet, CURL* a_pCurl)
{
    if (a_Request.m_pServer == nullptr || a_Request.m_pPath == nullptr || a_Request.m_nMethod != 1 ||
        a_Request.m_pServer[0] == '\0')
        return false;
    std::string strUrl = a_Request.m_pServer;
    if (strUrl.find("://") == std::string::npos)
        strUrl = "http://" + strUrl;
    std::string strPath = a_Request.m_pPath;
    if (!strPath.empty() && strPath[0] != '/' && strUrl.back() != '/')
        strUrl += '/';
    strUrl += strPath;

    CURLU* pUrl = curl_url();
    if (pUrl == nullptr)
        return false;
    bool bOk = curl_url_set(pUrl, CURLUPART_URL, strUrl.c_str(), 0) == CURLUE_OK;
    char* szScheme = nullptr;
    char* szPort = nullptr;
    if (bOk && curl_url_get(pUrl, CURLUPART_SCHEME, &szScheme, 0) == CURLUE_OK &&
        curl_url_get(pUrl, CURLUPART_PORT, &szPort, 0) == CURLUE_NO_PORT && std::strcmp(szScheme, "http") == 0) {
        const std::string strPort = std::to_string(ntohs(a_nPortNet));
        bOk = curl_url_set(pUrl, CURLUPART_PORT, strPort.c_str(), 0) == CURLUE_OK;
    }
    char* szFinal = nullptr;
    if (bOk)
        bOk = curl_url_get(pUrl, CURLUPART_URL, &szFinal, 0) == CURLUE_OK;
    if (bOk)
        bOk = curl_easy_setopt(a_pCurl, CURLOPT_URL, szFinal) == CURLE_OK;
    curl_free(szFinal);
    curl_free(szPort);
    curl_free(szScheme);
    curl_url_cleanup(pUrl);
    return bOk;
}

}  // namespace

struct THttpStream::Transfer {
    CURL* pCurl = nullptr;
    CURLM* pMulti = nullptr;
    bool bAdded = false;

    // The order matters: the easy handle has to leave the multi handle before either is cleaned
    // up. Handles that were never made are skipped, so an Open that failed half-way cleans up here
    // too.
    ~Transfer()
    {
        if (bAdded)
            curl_multi_remove_handle(pMulti, pCurl);
        if (pCurl != nullptr)
            curl_easy_cleanup(pCurl);
        if (pMulti != nullptr)
            curl_multi_cleanup(pMulti);
    }
};

THttpStream::THttpStream()
{
    InitCurlOnce();
}

THttpStream::~THttpStream()
{
    Close();
}

size_t THttpStream::OnHeader(char* a_pData, size_t a_nSize, size_t a_nCount, void* a_pStream)
{
    auto* pThis = static_cast<THttpStream*>(a_pStream);
    const size_t nBytes = a_nSize * a_nCount;
    if (nBytes >= 5 && std::memcmp(a_pData, "HTTP/", 5) == 0)
        pThis->m_bHeadDone = false;  // a new (possibly final) response begins
    else if ((nBytes == 2 && a_pData[0] == '\r' && a_pData[1] == '\n') || (nBytes == 1 && a_pData[0] == '\n')) {
        // curl passes one header line per call, and the blank line ends the head. A 100 response
        // leaves m_bHeadDone false, so Open goes on waiting for the final status.
        long nStatus = 0;
        curl_easy_getinfo(pThis->m_pTransfer->pCurl, CURLINFO_RESPONSE_CODE, &nStatus);
        if (nStatus >= 200) {  // informational responses are followed by the real one
            pThis->m_bHeadDone = true;
            if (nStatus != 200) {
                // Set before the transfer is cut off: returning fewer bytes than were given makes
                // curl fail it, and Finish then keeps this status, such as 404, instead of
                // ERROR_TRANSFER.
                pThis->m_nError = static_cast<int>(nStatus);
                return 0;  // abandon the transfer
            }
            pThis->m_bResponse = true;
            curl_off_t nLength = -1;
            if (curl_easy_getinfo(pThis->m_pTransfer->pCurl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &nLength) == CURLE_OK)
                pThis->m_nContentLength = nLength >= 0 ? nLength : -1;
        }
    }
    return nBytes;
}

size_t THttpStream::OnBody(char* a_pData, size_t a_nSize, size_t a_nCount, void* a_pStream)
{
    auto* pThis = static_cast<THttpStream*>(a_pStream);
    const size_t nBytes = a_nSize * a_nCount;
    pThis->m_Body.insert(pThis->m_Body.end(), a_pData, a_pData + nBytes);
    return nBytes;
}

void THttpStream::Finish(int a_nResult)
{
    // Set for success and failure alike, since it is what ends the loop in Pump.
    m_bDone = true;
    if (a_nResult == CURLE_OK || m_nError != ERROR_NONE)
        return;
    // Before the head a failure is the request's; after it, the bytes that came are still read.
    if (m_bResponse)
        m_nBroken = ERROR_TRANSFER;
    else
        m_nError = ERROR_TRANSFER;
}

template <typename Until>
void THttpStream::Pump(Until a_Until)
{
    while (!m_bDone && !a_Until()) {
        int nRunning = 0;
        if (curl_multi_perform(m_pTransfer->pMulti, &nRunning) != CURLM_OK) {
            Finish(CURLE_FAILED_INIT);
            return;
        }
        int nQueued = 0;
        while (CURLMsg* pMessage = curl_multi_info_read(m_pTransfer->pMulti, &nQueued))
            if (pMessage->msg == CURLMSG_DONE)
                Finish(pMessage->data.result);
        // Looked at again before waiting, because the perform above may just have brought what the
        // caller wants; without this the data could sit through a needless wait.
        if (m_bDone || a_Until())
            return;
        curl_multi_poll(m_pTransfer->pMulti, nullptr, 0, kPollMilliseconds, nullptr);
    }
}

bool THttpStream::Open(const THttpRequest& a_Request, int /*a_nReserved*/, uint16_t a_nPortNet)
{
    // Drops any earlier transfer with its buffer and flags. Close leaves the error codes alone, so
    // they are reset here.
    Close();
    m_nError = ERROR_NONE;
    m_nBroken = ERROR_NONE;
    m_pTransfer = std::make_unique<Transfer>();
    m_pTransfer->pCurl = curl_easy_init();
    m_pTransfer->pMulti = curl_multi_init();
    CURL* pCurl = m_pTransfer->pCurl;
    if (pCurl == nullptr || m_pTransfer->pMulti == nullptr || !BuildUrl(a_Request, a_nPortNet, pCurl)) {
        m_nError = ERROR_BAD_REQUEST;
        m_bDone = true;
        return false;
    }
    curl_easy_setopt(pCurl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect therefore reaches OnHeader as an ordinary status and ends as an error, such as
    // 301.
    curl_easy_setopt(pCurl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(pCurl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(pCurl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
    curl_easy_setopt(pCurl, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    // Keeps curl from using signals for its timeouts, which would not suit a process with several
    // threads.
    curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(pCurl, CURLOPT_HEADERFUNCTION, &THttpStream::OnHeader);
    curl_easy_setopt(pCurl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, &THttpStream::OnBody);
    curl_easy_setopt(pCurl, CURLOPT_WRITEDATA, this);
    if (curl_multi_add_handle(m_pTransfer->pMulti, pCurl) != CURLM_OK) {
        m_nError = ERROR_TRANSFER;
        m_bDone = true;
        return false;
    }
    // Only now may the destructor remove the handle from the multi handle.
    m_pTransfer->bAdded = true;
    Pump([this] { return m_bHeadDone; });
    // Covers a transfer that ended without a usable head although no error was recorded.
    if (!m_bResponse && m_nError == ERROR_NONE)
        m_nError = ERROR_TRANSFER;
    return m_nError == ERROR_NONE;
}

int THttpStream::Read(void* a_pBuffer, int a_nSize)
{
    if (!m_pTransfer) {
        m_nError = ERROR_CLOSED;
        return 0;
    }
    // GetError holds back a broken transfer while bytes are buffered, so those are still handed
    // out first.
    if (a_nSize <= 0 || GetError() != ERROR_NONE)
        return 0;
    // Returns at once when bytes are waiting or the transfer is over. With 10 bytes buffered and a
    // size of 4, successive reads give 4, 4 and 2; a later 0 means the end or a failure, which
    // GetError tells apart.
    Pump([this] { return !m_Body.empty(); });
    const size_t nCount = std::min(m_Body.size(), static_cast<size_t>(a_nSize));
    std::copy_n(m_Body.begin(), nCount, static_cast<uint8_t*>(a_pBuffer));
    m_Body.erase(m_Body.begin(), m_Body.begin() + static_cast<std::ptrdiff_t>(nCount));
    return static_cast<int>(nCount);
}

// m_nError outlives the close, so the reason for a failed request can still be asked for until the
// next Open, or until a Read replaces it with ERROR_CLOSED.
void THttpStream::Close()
{
    m_pTransfer.reset();
    m_Body.clear();
    m_bResponse = false;
    m_bHeadDone = false;
    m_bDone = false;
    m_nContentLength = -1;
}

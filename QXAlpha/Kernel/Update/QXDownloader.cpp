#include "QXAlpha/Kernel/Update/QXDownloader.h"

#include "platform/win32/Win32Path.h"
#include "platform/win32/Win32Time.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr int kReadBlock = 512;
constexpr uint32_t kReadPauseMs = 10;
constexpr size_t kMaxLocalPath = 259;

std::string WithBackslashes(const char* a_pText)
{
    std::string strText = a_pText;
    std::replace(strText.begin(), strText.end(), '/', '\\');
    return strText;
}

}  // namespace

QXDownloader::QXDownloader() = default;

QXDownloader::~QXDownloader()
{
    Wait();
    Reset();
}

void QXDownloader::SetSource(const char* a_pServer, const char* a_pPath, const char* a_pFile)
{
    if (a_pServer != nullptr && std::char_traits<char>::length(a_pServer) >= 9)
        m_pServer = a_pServer;
    if (a_pPath != nullptr && a_pPath[0] != '\0')
        m_pPath = a_pPath;
    if (a_pFile != nullptr && a_pFile[0] != '\0')
        m_pFile = a_pFile;
}

void QXDownloader::SetTarget(const char* a_pDir, const char* a_pFile)
{
    if (a_pDir != nullptr && a_pDir[0] != '\0')
        m_pLocalDir = WithBackslashes(a_pDir);
    if (a_pFile != nullptr && a_pFile[0] != '\0')
        m_pLocalFile = WithBackslashes(a_pFile);
}

void QXDownloader::Start(int a_nMode)
{
    if (a_nMode == 1)
        Main();
    else
        Run();
}

void QXDownloader::Reset()
{
    m_nLength = -1;
    m_nReceived.store(-1, std::memory_order_release);
    m_bToFile = 0;
    m_nState.store(STATE_IDLE, std::memory_order_release);
    m_nUnused = -1;
    m_pServer.clear();
    m_pPath.clear();
    m_pFile.clear();
    m_pLocalDir.clear();
    m_pLocalFile.clear();
    m_pData.clear();
    m_pData.shrink_to_fit();
}

void QXDownloader::AddReceived(int a_nBytes)
{
    m_nReceived.store(m_nReceived.load(std::memory_order_relaxed) + a_nBytes, std::memory_order_release);
}

int QXDownloader::Main()
{
    m_nState.store(STATE_REQUESTING, std::memory_order_release);
    // Both parts of the request path must have been set.
    if (m_pServer.empty() || m_pPath.empty() || m_pFile.empty())
        return -1;
    const std::string strRequestPath = m_pPath + m_pFile;
    if (strRequestPath.size() < 2)
        return -1;

    THttpStream stream;
    const THttpRequest request{m_pServer.c_str(), 1, strRequestPath.c_str()};
    if (!stream.Open(request, -1, htons(80)) || !stream.IsResponseFound()) {
        m_nError = stream.GetError();
        return -1;
    }
    // A response longer than anything we take, or of another length than expected, is refused
    // before a byte of it is read.
    const int64_t nStated = stream.GetContentLength();
    if (nStated > MAX_DOWNLOAD || m_nLength > MAX_DOWNLOAD)
        return -1;
    if (m_nLength != -1 && nStated != -1 && nStated != m_nLength)
        return -1;
    if (nStated != -1)
        m_nLength = static_cast<int>(nStated);
    m_nReceived.store(0, std::memory_order_release);
    m_nState.store(STATE_RECEIVING, std::memory_order_release);

    const int nResult = m_bToFile != 0 ? ReceiveToFile(stream) : ReceiveToMemory(stream);
    stream.Close();
    if (nResult != 1)
        return -1;
    m_nState.store(STATE_DONE, std::memory_order_release);
    return 1;
}

int QXDownloader::ReceiveToFile(THttpStream& a_Stream)
{
    const std::string strLocal = m_pLocalDir + m_pLocalFile;
    if (m_pLocalFile.empty() || strLocal.size() > kMaxLocalPath)
        return -1;
    const std::string strPath = Win32OSName(strLocal);
    const size_t nSlash = strPath.rfind('/');
    if (nSlash != std::string::npos && nSlash > 0) {
        std::error_code error;
        std::filesystem::create_directory(strPath.substr(0, nSlash), error);
    }
    // The bytes go to a file beside the target, which takes its place only when complete.
    const std::string strPart = strPath + ".part";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pFile(std::fopen(strPart.c_str(), "w+b"), &std::fclose);
    if (!pFile)
        return -1;
    bool bOk = true;
    uint8_t block[kReadBlock];
    int64_t nTotal = 0;
    while (bOk && a_Stream) {
        const int nRead = a_Stream.Read(block, kReadBlock);
        if (nRead > 0) {
            nTotal += nRead;
            bOk = nTotal <= MAX_DOWNLOAD &&
                  std::fwrite(block, 1, static_cast<size_t>(nRead), pFile.get()) == static_cast<size_t>(nRead);
            AddReceived(nRead);
        }
        Sleep(kReadPauseMs);
    }
    bOk = bOk && !!a_Stream && (m_nLength == -1 || nTotal == m_nLength);
    bOk = std::fclose(pFile.release()) == 0 && bOk;
    if (bOk)
        bOk = std::rename(strPart.c_str(), strPath.c_str()) == 0;
    if (!bOk)
        std::remove(strPart.c_str());
    return bOk ? 1 : -1;
}

int QXDownloader::ReceiveToMemory(THttpStream& a_Stream)
{
    std::vector<uint8_t> data;
    if (m_nLength != -1)
        data.reserve(static_cast<size_t>(m_nLength));
    uint8_t block[kReadBlock];
    bool bOk = true;
    while (bOk && a_Stream) {
        const int nRead = a_Stream.Read(block, kReadBlock);
        if (nRead > 0) {
            // A stated length bounds the buffer; without one, the cap does.
            const size_t nLimit = m_nLength != -1 ? static_cast<size_t>(m_nLength) : MAX_DOWNLOAD;
            bOk = data.size() + static_cast<size_t>(nRead) <= nLimit;
            if (bOk)
                data.insert(data.end(), block, block + nRead);
            AddReceived(nRead);
        }
        Sleep(kReadPauseMs);
    }
    if (!bOk || !a_Stream || (m_nLength != -1 && data.size() != static_cast<size_t>(m_nLength)))
        return -1;
    m_pData = std::move(data);
    return 1;
}

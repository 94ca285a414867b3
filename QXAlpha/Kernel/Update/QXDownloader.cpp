#include "QXAlpha/Kernel/Update/QXDownloader.h"

#include "platform/win32/Win32Path.h"
#include "platform/win32/Win32Time.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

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

std::vector<std::string> PathParts(const std::string& a_strPath)
{
    std::vector<std::string> parts;
    for (size_t nStart = 0; nStart <= a_strPath.size();) {
        const size_t nEnd = std::min(a_strPath.find('/', nStart), a_strPath.size());
        if (nEnd > nStart)
            parts.push_back(a_strPath.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    return parts;
}

// Opens the folder a download to a_strPath goes to, -1 when it cannot. The folders from the local
// folder a_strDir on (that folder itself and any the file name adds) are opened one at a time
// without following a link, so that the file lands where the names say; the last is made when
// missing (one level). Both are operating-system paths, a_strPath starting with a_strDir.
int OpenTargetFolder(const std::string& a_strDir, const std::string& a_strPath)
{
    std::vector<std::string> parts = PathParts(a_strPath);
    if (parts.empty())
        return -1;
    parts.pop_back();  // the file's own name
    const size_t nDirParts = PathParts(a_strDir).size();
    const size_t nFirst = nDirParts > 0 ? std::min(nDirParts - 1, parts.size()) : 0;
    std::string strBase = a_strPath[0] == '/' ? "/" : "./";
    for (size_t i = 0; i < nFirst; ++i)
        strBase += parts[i] + "/";
    int nFolder = ::open(strBase.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (size_t i = nFirst; i < parts.size() && nFolder >= 0; ++i) {
        int nNext = -1;
        if (parts[i] != "." && parts[i] != "..") {
            if (i + 1 == parts.size())
                ::mkdirat(nFolder, parts[i].c_str(), 0777);
            nNext = ::openat(nFolder, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        ::close(nFolder);
        nFolder = nNext;
    }
    return nFolder;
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
    m_nLength.store(-1, std::memory_order_release);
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

    // A length below -1 is no length: refused before anybody is asked.
    const int nExpected = m_nLength.load(std::memory_order_acquire);
    if (nExpected < -1 || nExpected > MAX_DOWNLOAD)
        return -1;

    THttpStream stream;
    const THttpRequest request{m_pServer.c_str(), 1, strRequestPath.c_str()};
    if (!stream.Open(request, -1, htons(80)) || !stream.IsResponseFound()) {
        m_nError.store(stream.GetError(), std::memory_order_release);
        return -1;
    }
    // A response longer than anything we take, or of another length than expected, is refused
    // before a byte of it is read.
    const int64_t nStated = stream.GetContentLength();
    if (nStated > MAX_DOWNLOAD)
        return -1;
    if (nExpected != -1 && nStated != -1 && nStated != nExpected)
        return -1;
    if (nStated != -1)
        m_nLength.store(static_cast<int>(nStated), std::memory_order_release);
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
    const std::string strName = strPath.substr(nSlash == std::string::npos ? 0 : nSlash + 1);
    const int nFolder = OpenTargetFolder(Win32OSName(m_pLocalDir), strPath);
    if (nFolder < 0 || strName.empty()) {
        if (nFolder >= 0)
            ::close(nFolder);
        return -1;
    }
    // The bytes go to a new file beside the target, which takes its place only when complete;
    // whatever stood at that name before (a link above all) goes, and is never written through.
    const std::string strPart = strName + ".part";
    ::unlinkat(nFolder, strPart.c_str(), 0);
    const int nFile = ::openat(nFolder, strPart.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pFile(nFile >= 0 ? ::fdopen(nFile, "wb") : nullptr, &std::fclose);
    if (!pFile) {
        if (nFile >= 0) {
            ::close(nFile);
            ::unlinkat(nFolder, strPart.c_str(), 0);
        }
        ::close(nFolder);
        return -1;
    }
    const int nLength = m_nLength.load(std::memory_order_relaxed);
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
    bOk = bOk && !!a_Stream && (nLength == -1 || nTotal == nLength);
    bOk = std::fclose(pFile.release()) == 0 && bOk;
    if (bOk)
        bOk = ::renameat(nFolder, strPart.c_str(), nFolder, strName.c_str()) == 0;
    if (!bOk)
        ::unlinkat(nFolder, strPart.c_str(), 0);
    ::close(nFolder);
    return bOk ? 1 : -1;
}

int QXDownloader::ReceiveToMemory(THttpStream& a_Stream)
{
    const int nLength = m_nLength.load(std::memory_order_relaxed);
    std::vector<uint8_t> data;
    if (nLength != -1)
        data.reserve(static_cast<size_t>(nLength));
    uint8_t block[kReadBlock];
    bool bOk = true;
    while (bOk && a_Stream) {
        const int nRead = a_Stream.Read(block, kReadBlock);
        if (nRead > 0) {
            // A stated length bounds the buffer; without one, the cap does.
            const size_t nLimit = nLength != -1 ? static_cast<size_t>(nLength) : MAX_DOWNLOAD;
            bOk = data.size() + static_cast<size_t>(nRead) <= nLimit;
            if (bOk)
                data.insert(data.end(), block, block + nRead);
            AddReceived(nRead);
        }
        Sleep(kReadPauseMs);
    }
    if (!bOk || !a_Stream || (nLength != -1 && data.size() != static_cast<size_t>(nLength)))
        return -1;
    m_pData = std::move(data);
    return 1;
}

/*
 * Turns two plain texts into heap objects and merges packages into one download list. LineReader
 * cuts a text into lines with ReadUpdateLine, NextUpdateToken splits a line in place, and the
 * loaders size their arrays from counts found in the text. Each loader builds under a unique_ptr
 * and releases it only at the end, so an early null return frees the half-built list. A finished
 * list belongs to the caller, who ends it with the matching Free function. BuildDownloadList
 * copies the names it keeps, so its result outlives the list it came from.
 */
#include "QXAlpha/Kernel/Update/QXUpdate.h"

#include "platform/pivrel/Exception.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kServerLineLimit = 512;
constexpr int kPackageLineLimit = 1024;

std::unique_ptr<char[]> CopyText(const char* a_pText)
{
    const size_t nLength = std::strlen(a_pText);
    auto pCopy = std::make_unique<char[]>(nLength + 1);
    std::memcpy(pCopy.get(), a_pText, nLength + 1);
    return pCopy;
}

// A whole token as a decimal int32; false for anything else.
bool ParseInt(const char* a_pToken, int& a_nValue)
{
    const char* pEnd = a_pToken + std::strlen(a_pToken);
    // The end test refuses "12x" and the error code refuses "3000000000", which does not fit an
    // int. from_chars also takes no leading space or plus sign.
    const auto result = std::from_chars(a_pToken, pEnd, a_nValue);
    return result.ec == std::errc() && result.ptr == pEnd;
}

// Reads the list's lines one after the other.
class LineReader {
public:
    LineReader(const char* a_pText, int a_nLimit) : m_pCursor(a_pText), m_Line(a_nLimit) {}

    // The next line, or null at the text's end or on a line that does not end within the limit.
    char* Next()
    {
        // ReadUpdateLine uses 0 characters at the text's end, so without this test the end would
        // come back as endless empty lines and NextToken would never stop.
        if (*m_pCursor == '\0')
            return nullptr;
        const int nUsed = ReadUpdateLine(m_pCursor, m_Line.data(), static_cast<int>(m_Line.size()));
        if (nUsed < 0)
            return nullptr;
        m_pCursor += nUsed;
        // One buffer serves all lines: the pointer, and any token cut from it, keeps its text only
        // until the next call.
        return m_Line.data();
    }

    // The first token of the next line that has one, with the line's cursor after it.
    char* NextToken(char** a_ppRest)
    {
        while (char* pLine = Next()) {
            *a_ppRest = pLine;
            if (char* pToken = NextUpdateToken(a_ppRest))
                return pToken;
        }
        return nullptr;
    }

private:
    const char* m_pCursor;
    std::vector<char> m_Line;
};

}  // namespace

void QXUpdateServer::Set(const char* a_pFirst, const char* a_pSecond)
{
    // The texts are copied, so the caller may reuse its buffers; a null argument clears the text.
    m_pFirst = a_pFirst != nullptr ? CopyText(a_pFirst) : nullptr;
    m_pSecond = a_pSecond != nullptr ? CopyText(a_pSecond) : nullptr;
}

QXUpdateServerList::QXUpdateServerList(int a_nServer) : m_nServer(a_nServer)
{
    ASSERT(a_nServer > 0);
    m_pServer = std::make_unique<QXUpdateServer[]>(static_cast<size_t>(a_nServer));
}

void QXUpdateFile::Set(const char* a_pName, int a_nB, int a_nA)
{
    ASSERT(a_pName != NULL);
    m_nNameLen = static_cast<int>(std::strlen(a_pName)) + 1;
    ASSERT(m_nNameLen > 0);
    m_pName = std::make_unique<char[]>(static_cast<size_t>(m_nNameLen));
    ASSERT(m_pName != NULL);
    std::memcpy(m_pName.get(), a_pName, static_cast<size_t>(m_nNameLen));
    m_nB = a_nB;
    m_nA = a_nA;
}

void QXUpdatePackage::Setup(int a_nVersion, int a_nCount)
{
    m_pFile.reset();
    m_nVersion = a_nVersion;
    m_nCount = a_nCount;
    if (a_nCount > 0)
        m_pFile = std::make_unique<QXUpdateFile[]>(static_cast<size_t>(a_nCount));
}

QXUpdatePackageList::QXUpdatePackageList(int a_nPackage) : m_nPackage(a_nPackage)
{
    ASSERT(a_nPackage > 0);
    m_pPackage = std::make_unique<QXUpdatePackage[]>(static_cast<size_t>(a_nPackage));
}

int ReadUpdateLine(const char* a_pSource, char* a_pDest, int a_nLimit)
{
    // The line and its end must fit the destination: at most a_nLimit - 1 characters before it.
    for (int i = 0; i < a_nLimit; ++i) {
        // Only a CR or the text's end closes a line; a lone LF is copied like any other character.
        // "ab\r\ncd" gives "ab" and returns 4, and the next call gives "cd" and returns 2.
        const char c = a_pSource[i];
        if (c == '\0' || c == '\r') {
            a_pDest[i] = '\0';
            if (c == '\0')
                return i;
            return a_pSource[i + 1] == '\n' ? i + 2 : i + 1;
        }
        // The last place is kept for the terminator. With a limit of 4, "abc\r" fits, while "abcd"
        // stops at index 3 and gives -1.
        if (i == a_nLimit - 1)
            break;
        a_pDest[i] = c;
    }
    // A refused line still leaves a terminated text in the destination; with a limit of 0 or below
    // nothing is written.
    if (a_nLimit > 0)
        a_pDest[a_nLimit - 1] = '\0';
    return -1;
}

char* NextUpdateToken(char** a_ppCursor)
{
    char* p = *a_ppCursor;
    // The cast matters for bytes above 127, as in code page 949 names: isspace is undefined for a
    // negative char.
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '\0') {
        *a_ppCursor = p;
        return nullptr;
    }
    char* pToken = p;
    while (*p != '\0' && !std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // The cursor must step past the new terminator, or the next call would take it for the line's
    // end. A token that runs to the end leaves the cursor on the old terminator, so the next call
    // gives null.
    if (*p != '\0')
        *p++ = '\0';
    *a_ppCursor = p;
    return pToken;
}

bool IsSafeUpdateName(const char* a_pName)
{
    const std::string_view name(a_pName);
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string_view::npos)
        return false;
    size_t nStart = 0;
    // The bound includes size() so that a closing separator yields one last, empty part: for "a/"
    // the second round starts at 2, finds nothing there and refuses the name. For "a/b" the start
    // moves from 2 to 4 and the loop ends.
    while (nStart <= name.size()) {
        const size_t nEnd = std::min(name.find_first_of("/\\", nStart), name.size());
        const std::string_view part = name.substr(nStart, nEnd - nStart);
        if (part.empty() || part == "." || part == "..")
            return false;
        nStart = nEnd + 1;
    }
    return true;
}

QXUpdateServerList* LoadServerList(const char* a_pText)
{
    if (a_pText == nullptr)
        return nullptr;
    LineReader lines(a_pText, kServerLineLimit);
    const char* pCount = lines.Next();
    if (pCount == nullptr)
        return nullptr;
    // atoi gives 0 when the line holds no number, which the next test refuses.
    const int nServer = std::atoi(pCount);
    // Every server takes two lines of at least their line ends: more cannot be in the text.
    if (nServer <= 0 || static_cast<size_t>(nServer) > std::strlen(a_pText))
        return nullptr;
    auto pList = std::make_unique<QXUpdateServerList>(nServer);
    for (int i = 0; i < nServer; ++i) {
        // Blank lines are not skipped here, unlike in the package list: a server's two texts are
        // whole lines and may be empty.
        const char* pFirst = lines.Next();
        if (pFirst == nullptr)
            return nullptr;
        // Copied because reading the second line overwrites the buffer that pFirst points into.
        const std::string strFirst = pFirst;
        const char* pSecond = lines.Next();
        if (pSecond == nullptr)
            return nullptr;
        pList->m_pServer[i].Set(strFirst.c_str(), pSecond);
    }
    return pList.release();
}

void FreeServerList(QXUpdateServerList* a_pInfo)
{
    ASSERT(a_pInfo != NULL);
    delete a_pInfo;
}

QXUpdatePackageList* LoadPackageList(const char* a_pText)
{
    if (a_pText == nullptr)
        return nullptr;
    const size_t nTextLength = std::strlen(a_pText);
    // A count can never exceed the text's length: each entry needs a line of its own.
    const auto CountFits = [nTextLength](int a_nCount) { return static_cast<size_t>(a_nCount) <= nTextLength; };

    LineReader lines(a_pText, kPackageLineLimit);
    char* pRest = nullptr;
    const char* pToken = lines.NextToken(&pRest);
    if (pToken == nullptr)
        return nullptr;
    const int nPackage = std::atoi(pToken);
    if (nPackage <= 0 || !CountFits(nPackage))
        return nullptr;
    auto pList = std::make_unique<QXUpdatePackageList>(nPackage);
    for (int p = 0; p < nPackage; ++p) {
        // Version and count each take the first token of a line of their own; NextToken moves on
        // to a new line, so further tokens on these lines are ignored.
        if ((pToken = lines.NextToken(&pRest)) == nullptr)
            return nullptr;
        const int nVersion = std::atoi(pToken);
        if ((pToken = lines.NextToken(&pRest)) == nullptr)
            return nullptr;
        // A count of 0 or below is accepted as a package without files: Setup makes no array and
        // the file loop does not run. A positive count is bounded before Setup allocates for it.
        const int nCount = std::atoi(pToken);
        if (nCount > 0 && !CountFits(nCount))
            return nullptr;
        QXUpdatePackage& package = pList->m_pPackage[p];
        package.Setup(nVersion, nCount);
        for (int f = 0; f < nCount; ++f) {
            // Name, A and B must share one line. All three pointers lead into the line buffer, so
            // they are used up before the next line is read.
            const char* pName = lines.NextToken(&pRest);
            const char* pA = pName != nullptr ? NextUpdateToken(&pRest) : nullptr;
            const char* pB = pA != nullptr ? NextUpdateToken(&pRest) : nullptr;
            int nA = 0;
            int nB = 0;
            // A missing name or A also leaves pB null, so this one test covers all three; it must
            // come first because the others read the strings.
            if (pB == nullptr || !IsSafeUpdateName(pName) || !ParseInt(pA, nA) || !ParseInt(pB, nB) || nA < 0 || nB < 0)
                return nullptr;
            package.m_pFile[f].Set(pName, nB, nA);
        }
    }
    return pList.release();
}

void FreePackageList(QXUpdatePackageList* a_pDataBase)
{
    ASSERT(a_pDataBase != NULL);
    delete a_pDataBase;
}

QXUpdatePackage* BuildDownloadList(const QXUpdatePackageList* a_pList)
{
    if (a_pList == nullptr)
        return nullptr;
    // The client's own package may stand anywhere in the list, so the whole list is searched
    // before merging.
    bool bHasOwn = false;
    for (int p = 0; p < a_pList->m_nPackage; ++p)
        bHasOwn = bHasOwn || a_pList->m_pPackage[p].m_nVersion == QX_UPDATE_CLIENT_VERSION;
    if (!bHasOwn)
        return nullptr;

    // When several packages name the same file, the first in list order is kept with its own
    // numbers. The pointers here and the views in known lead into a_pList, so it must stay
    // unchanged until the copy below.
    std::vector<const QXUpdateFile*> collected;
    std::set<std::string_view> known;  // the names in collected
    const QXUpdateFile* pNumberFile = nullptr;
    // Without a number file the merged list takes the newest version it merged.
    int nVersion = QX_UPDATE_CLIENT_VERSION;
    for (int p = 0; p < a_pList->m_nPackage; ++p) {
        const QXUpdatePackage& package = a_pList->m_pPackage[p];
        if (package.m_nVersion <= QX_UPDATE_CLIENT_VERSION)
            continue;
        // A number file fixes the version for good: with packages 61, 63 and 65 and the number
        // file in 63, the result is 63.
        if (pNumberFile == nullptr)
            nVersion = std::max(nVersion, package.m_nVersion);
        for (int f = 0; f < package.m_nCount; ++f) {
            const QXUpdateFile& file = package.m_pFile[f];
            if (std::strcmp(file.m_pName.get(), QX_UPDATE_NUMBER_FILE) == 0) {
                if (pNumberFile == nullptr) {
                    pNumberFile = &file;
                    // Assigned, not maximised: when 65 is listed before 61 and only 61 has the
                    // number file, the version goes back to 61.
                    nVersion = package.m_nVersion;
                }
                continue;
            }
            // Lists near the download cap name tens of thousands of files: each is looked up in
            // the names kept so far, not compared with all of them.
            if (known.insert(std::string_view(file.m_pName.get())).second)
                collected.push_back(&file);
        }
    }
    if (pNumberFile != nullptr)
        collected.push_back(pNumberFile);

    // With no newer package the result is still an object, with version 60, count 0 and no file
    // array; null is kept for a missing list or a missing own package.
    auto pMerged = std::make_unique<QXUpdatePackage>();
    pMerged->Setup(nVersion, static_cast<int>(collected.size()));
    for (size_t i = 0; i < collected.size(); ++i)
        pMerged->m_pFile[i].Set(collected[i]->m_pName.get(), collected[i]->m_nB, collected[i]->m_nA);
    return pMerged.release();
}

void FreePackage(QXUpdatePackage* a_pInfo)
{
    ASSERT(a_pInfo != NULL);
    delete a_pInfo;
}

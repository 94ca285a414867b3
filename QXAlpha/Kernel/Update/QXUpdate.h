// The update client's lists: the server list and the package list (plain texts that a server
// hands out), and the merge of the packages newer than this client into one list of files to
// fetch. Nothing in the game calls them yet; they are ready for an updater in the game.
// The texts come from the network, so they are read as untrusted: a list whose counts, numbers
// or file names do not hold up is refused whole (null), never asserted on.
#pragma once

#include <cstdint>
#include <memory>

// The client's own version; packages above it are newer.
constexpr int QX_UPDATE_CLIENT_VERSION = 60;
// The file that every newer package may carry; only the first one counts, and it comes last.
constexpr const char* QX_UPDATE_NUMBER_FILE = "NetDat/Num.dat_";

class QXUpdateServer {
public:
    virtual ~QXUpdateServer() = default;
    void Set(const char* a_pFirst, const char* a_pSecond);

    std::unique_ptr<char[]> m_pFirst;   // null until set
    std::unique_ptr<char[]> m_pSecond;  // null until set
};

class QXUpdateServerList {
public:
    explicit QXUpdateServerList(int a_nServer);
    virtual ~QXUpdateServerList() = default;

    int m_nServer;
    std::unique_ptr<QXUpdateServer[]> m_pServer;
};

class QXUpdateFile {
public:
    virtual ~QXUpdateFile() = default;
    // The numbers in the order the list gives them after the name: A, then B.
    void Set(const char* a_pName, int a_nB, int a_nA);

    int m_nB = -1;
    int m_nA = 0;
    int m_nNameLen = -1;  // the name's length plus one
    std::unique_ptr<char[]> m_pName;
};

class QXUpdatePackage {
public:
    virtual ~QXUpdatePackage() = default;
    // Drops the old files and makes a_nCount empty ones (none for a count of 0 or below).
    void Setup(int a_nVersion, int a_nCount);

    int m_nVersion = -1;
    int m_nCount = -1;
    std::unique_ptr<QXUpdateFile[]> m_pFile;  // null when the count is 0 or below
};

class QXUpdatePackageList {
public:
    explicit QXUpdatePackageList(int a_nPackage);
    virtual ~QXUpdatePackageList() = default;

    int m_nPackage;
    std::unique_ptr<QXUpdatePackage[]> m_pPackage;
};

// Copies one line (up to a CR or the text's end) into a_pDest and ends it there. Returns the
// source characters used, counting a CR and the LF right after it; -1 when the line does not end
// within a_nLimit - 1 characters.
int ReadUpdateLine(const char* a_pSource, char* a_pDest, int a_nLimit);
// The next run of non-space characters, ended in place; the cursor moves past it. Null at the end.
char* NextUpdateToken(char** a_ppCursor);

// A file name a package may install: relative, with no drive, no empty, "." or ".." part.
bool IsSafeUpdateName(const char* a_pName);

QXUpdateServerList* LoadServerList(const char* a_pText);
void FreeServerList(QXUpdateServerList* a_pInfo);
QXUpdatePackageList* LoadPackageList(const char* a_pText);
void FreePackageList(QXUpdatePackageList* a_pDataBase);
// The files of every package newer than the client, or null when the list has no package of the
// client's own version.
QXUpdatePackage* BuildDownloadList(const QXUpdatePackageList* a_pList);
void FreePackage(QXUpdatePackage* a_pInfo);

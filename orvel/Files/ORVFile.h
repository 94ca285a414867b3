// The engine's file layer: data files opened by name from the work root, from pack archives under
// it, from the second root, or from a buffer the preloader has already read. Callers read, seek
// and close the same way whichever it was.
//
// Positions are relative to the file or pack member: position 0 is its first byte, and it ends
// after position nLast. Reads, seeks and line reads never leave a pack member.
//
// Pack archives and the second root serve read-only modes ("rb", "rt") only. Any mode that can
// write ("wb", "ab", "r+b", ...) opens the name under the work root (or the absolute path) and
// nowhere else, so a write never reaches a pack data file; for a packed name that means the loose
// file under the work root, which from then on shadows the member.
//
// A relative name that climbs above its root with ".." is refused; absolute names keep their
// meaning. Where a data file is expected, only a regular file is opened (a FIFO never blocks).
//
// Every failure throws SystemError with a text that names the file; Cfopen never returns null.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct LOADINFO;  // a preload request, owned by the preloader

enum {
    FT_FILE = 0,    // a handle on an open stream: a plain file or a pack member
    FT_BUFFER = 1,  // a handle on a preload buffer
};

constexpr int ORV_MAX_PATH = 260;  // a composed path has at most ORV_MAX_PATH - 1 characters

// The engine file handle. The game reads nLast (the length minus one) straight from it, and some
// readers use pStream of a stream handle directly; the fields keep this order.
struct CFILE {
    std::int32_t Type;          // FT_FILE or FT_BUFFER
    std::FILE* pStream;         // the stream of an FT_FILE handle; null for FT_BUFFER
    std::uint32_t nBase;        // offset of position 0 inside the stream: 0, or the member's offset
    std::uint32_t nLast;        // index of the last byte relative to nBase
    char szPath[ORV_MAX_PATH];  // the path actually opened, for error messages
    char szName[ORV_MAX_PATH];  // the name given to Cfopen
    LOADINFO* pInfo;            // the preload request of an FT_BUFFER handle; null for FT_FILE
};

extern char WorkDir[ORV_MAX_PATH];              // the install directory, ending with '/'
extern char CDDir[ORV_MAX_PATH];                // the second root, ending with '/'; empty when there is none
extern std::atomic<std::uint32_t> Opened;       // stream handles open now
extern std::atomic<std::uint32_t> TotalOpened;  // stream handles opened since start

// Sets the roots, creates the preloader g_pLM (or, after ORVOffFile, takes the same one again) and
// starts its thread: 1 on success, 0 with nothing changed when a_szWorkDir is not a directory. A
// second start-up without ORVOffFile is a failed precondition. The two last texts are accepted for
// the callers' sake and ignored.
int ORVInitFile(const char* a_szCDDir, const char* a_szWorkDir, const char* a_szUnused1 = nullptr,
                const char* a_szUnused2 = nullptr);
// Sets the two roots without the checks and start-up work of ORVInitFile (tools and tests).
void ORVSetRoots(const char* a_szCDDir, const char* a_szWorkDir);
// Stops and joins the preloader's thread and drops every request that no open handle holds;
// g_pLM is null afterwards and Cfopen opens every name itself. The preloader object lives on until
// the process ends, so a buffer handle still open keeps reading and closing as before.
void ORVOffFile();

// Non-zero when the path itself (not joined to a root) names an existing file or directory.
int ORVFileExist(const char* a_szPath);
// True when the path itself names an existing directory.
bool ORVIsDirectory(const char* a_szPath);
// The name itself when it exists, else the second root joined to it.
std::string ORVResolvePath(const char* a_szName);

// Backslash-separated name helpers. PathOnly keeps the trailing backslash; PathOnly and FileOnly
// are empty when the last backslash is the first character or there is none. ExtOnly is the last
// three characters, or "" for a shorter name.
std::string ORVGetPathOnly(std::string a_strPath);
std::string ORVGetExtOnly(std::string a_strPath);
std::string ORVGetFileOnly(std::string a_strPath);

[[nodiscard]] CFILE* Cfopen(const char* a_szName, const char* a_szMode);
// Non-zero when Cfopen would find the data file for reading, where it would look: a regular file
// under the work root, a pack member whose data file holds it, or a file under the second root.
// Nothing is opened, so no preload buffer is waited on or given back; a name Cfopen would refuse
// is not found.
int Cfexist(const char* a_szName);
// 0, or EOF when the stream's close failed (a write it still held did not reach the file); the
// handle is gone either way.
int Cfclose(CFILE* a_pFile);

// Owns a handle from Cfopen and closes it on scope end.
struct CfcloseDeleter {
    void operator()(CFILE* a_pFile) const { Cfclose(a_pFile); }
};
using CFilePtr = std::unique_ptr<CFILE, CfcloseDeleter>;
std::uint32_t Cfread(void* a_pDest, std::uint32_t a_nSize, std::uint32_t a_nCount, CFILE* a_pFile);
std::uint32_t Cfwrite(const void* a_pSrc, std::uint32_t a_nSize, std::uint32_t a_nCount, CFILE* a_pFile);
// Mode 0 from the start, 1 from the current position, 2 from the end. 0 on a stream handle; on an
// FT_BUFFER handle the offset, or -1 when the target lies outside the buffer.
int Cfseek(CFILE* a_pFile, std::int32_t a_nOffset, int a_nMode);
std::uint32_t Cftell(CFILE* a_pFile);
int Cfeof(CFILE* a_pFile);
char* Cfgets(char* a_pBuffer, std::int32_t a_nSize, CFILE* a_pFile);
std::uint32_t CfwriteEnc(const void* a_pSrc, std::uint32_t a_nSize, std::uint32_t a_nCount, CFILE* a_pFile);
std::uint32_t CfreadDec(void* a_pDest, std::uint32_t a_nSize, std::uint32_t a_nCount, CFILE* a_pFile);

// An operating-system file descriptor open for reading and positioned at the first byte of the
// file or pack member, for the movie player; the caller closes it. a_pnLength (optional) receives
// the length of the file or member, since the bytes after a member belong to other files.
[[nodiscard]] int BinkOpenHandle(const char* a_szName, std::uint64_t* a_pnLength = nullptr);

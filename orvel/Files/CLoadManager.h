// The preloader: reads whole data files into one fixed arena on a background thread, so that the
// game can ask for a file early and later open it with Cfopen as a handle that reads from memory.
//
// Request handles are 32-bit serial numbers, never 0 and never repeated within a run. A request is
// known by its file name: Open by path and Open by (type, number) find each other's requests.
//
// Holders: a request's FT_BUFFER handle is handed to one Cfopen at a time. A second Cfopen of the
// name while the first still holds it opens the file itself (its own stream and cursor). The
// holder's Cfclose gives the buffer back at once and the loader removes the request.
//
// A request that found no room in the arena keeps IsComplete at 0 while a block in the arena can
// still be given back (its request is being read, or an open handle holds it); once nothing can
// free room it answers complete. Cfopen of a reserved name waits for the request to finish, except
// when the request waits for room (or nothing serves the queue any more): then the request is
// cancelled and the file is opened directly, since the room may only come from the caller's own
// handles. A request that failed on the loader thread makes the next Cfopen of its name throw that
// error on the calling thread.
//
// One queue lock guards the queue, each request's step and holder, the allocation list and the
// used count. The loader releases it for file reads and closes; nobody holds it while waiting.
#pragma once

#include "orvel/Files/ORVFile.h"
#include "orvel/Files/ORVFileHook.h"
#include "platform/pivrel/TMutex.h"
#include "platform/pivrel/TThread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum {
    STEP_WAIT = 0,     // queued with its stream open, no buffer yet
    STEP_LOADING = 1,  // buffer taken, being read by the loader thread
    STEP_FINISH = 2,   // buffer full, stream closed; Cfopen hands out FC
    STEP_RELEASE = 3,  // closed by its holder or cancelled; the loader removes it
    STEP_FAILED = 4,   // reading failed; the next Cfopen of its name throws ErrorMessages
};

constexpr std::int32_t ORV_PRELOAD_ARENA_KB = 10240;

struct FILEINFO;

// One allocated block of the arena.
struct ALLOCINFO {
    std::uint8_t* pPtr;
    std::int32_t nSize;
};

// One preload request, owned by the preloader.
struct LOADINFO {
    std::uint16_t nType = 0;         // type code of a request made by (type, number); 0 by path
    std::uint32_t nID = 0;           // file number of a request made by (type, number); 0 by path
    char szName[ORV_MAX_PATH] = {};  // the file name, as given or as GetFileName formats it
    std::int8_t nReqCnt = 0;         // holders: 1 when made; the holder's Close drops it
    std::uint8_t nStep = STEP_WAIT;
    CFilePtr pFile;                   // the stream until the loader has read it
    std::unique_ptr<CFILE> FC;        // the FT_BUFFER handle Cfopen hands out
    std::uint32_t nSize = 0;          // bytes to load: the stream's nLast + 1
    std::uint8_t* pCurPtr = nullptr;  // read cursor (game thread only)
    std::uint8_t* pPtr = nullptr;     // the buffer in the arena; null until STEP_LOADING

    std::uint32_t nHandle = 0;               // the request handle Open returns
    bool bOpened = false;                    // FC is handed out and not yet closed
    std::vector<std::string> ErrorMessages;  // why it failed (STEP_FAILED)
    ORVPreloadHook* pOwner = nullptr;        // the preloader that serves its FT_BUFFER handle
};

class CLoadManager final : public TThread, public ORVPreloadHook {
public:
    // Makes the arena and, unless a_bStartThread is false (tests drive RunOnePass themselves),
    // starts the loader thread.
    explicit CLoadManager(std::int32_t a_nKBytes = ORV_PRELOAD_ARENA_KB, bool a_bStartThread = true);
    // Stops and joins the loader, then frees every request and the arena.
    ~CLoadManager() override;

    // Starts the loader thread, also again after Stop.
    void Start();
    // Ends the loader's loop and joins its thread, then drops every request that no open handle
    // holds. A held request stays until its handle is closed.
    void Stop();

    // The handle of the queued request for the name, or of a new one. A file larger than the arena,
    // and an empty file, are not queued: their handle names no request and counts as complete.
    // A file found nowhere throws Cfopen's SystemError "File Open Error : %s".
    std::uint32_t Open(const char* a_szPath);
    std::uint32_t Open(std::uint16_t a_nType, std::uint32_t a_nID);

    std::unique_ptr<LOADINFO> CreateLoadInfo(const char* a_szPath);
    std::unique_ptr<LOADINFO> CreateLoadInfo(std::uint16_t a_nType, std::uint32_t a_nID);
    void ReleaseLoadInfo(std::unique_ptr<LOADINFO> a_pInfo);

    // Writes the file name of a type code and number; type 6 and codes above 11 leave it untouched.
    static void GetFileName(std::uint16_t a_nType, std::uint32_t a_nID, char* a_pName);
    void GetFileInfo(std::uint16_t /*a_nType*/, std::int32_t /*a_nID*/, FILEINFO* /*a_pInfo*/) {}

    // First fit in address order; the space in front of the lowest block is only reused once the
    // list is empty. Null when no gap fits; throws "Buffer Alloc Failed" when even the empty arena
    // is too small.
    std::uint8_t* AllocBuffer(std::int32_t a_nSize);
    // Gives a block back; a pointer that starts no block is ignored.
    void FreeBuffer(std::uint8_t* a_pPtr);

    // The file layer's side (Cfopen step 1 and the calls on FT_BUFFER handles).
    CFILE* OpenReserved(const char* a_szName) override;
    // All a_nSize bytes or none; 0 bytes reads nothing.
    std::uint32_t Read(CFILE* a_pFile, void* a_pDest, std::uint32_t a_nSize) override;
    // Mode 0 from the start, 1 from the cursor, 2 from the end: the offset, or -1 when the target
    // lies outside the buffer; any other mode throws "Seek Unknown Mode\n".
    int Seek(CFILE* a_pFile, std::int32_t a_nOffset, int a_nMode) override;
    std::uint32_t Tell(CFILE* a_pFile) override;
    void Close(CFILE* a_pFile) override;
    void Close(LOADINFO* a_pInfo);

    std::unique_ptr<CFILE> CreateFileControl(LOADINFO* a_pInfo);
    void ReleaseFileControl(std::unique_ptr<CFILE> a_pFileHandle);

    // The first queued request of the name that is not released, or null.
    LOADINFO* IsReservedLoad(const char* a_szName);

    // 1 when every queued request is settled: finished, failed, or waiting for room that nothing
    // in the arena can free.
    int IsComplete();
    // 0 while the request is queued and not settled; else 1 (also for handles that name no queued
    // request).
    int IsComplete(std::uint32_t a_nRequest);
    int GetReqCount();

    int IsBusy() const { return m_bBusy.load(); }
    void EnableBusy() { m_bBusy = 1; }
    void DisableBusy() { m_bBusy = 0; }
    int IsEnableResLoadWork() const { return m_bWork.load(); }
    void EnableLoadWork() { m_bWork = 1; }
    // Ends the loader's loop (it finishes the file it is reading first).
    void DisableLoadWork();

    // The queued request of a handle, or null.
    LOADINFO* GetLoadInfo(std::uint32_t a_nRequest);
    // The step of a handle's request, read under the queue lock; -1 when it is not queued.
    int GetStep(std::uint32_t a_nRequest);
    // True when the loader's last try found no room for the first waiting request.
    bool IsWaitingForRoom();

    // One pass of the loader over the queue: true when it loaded, failed or removed a request.
    bool RunOnePass();

    // For tests and tools.
    std::int32_t GetUsed();
    std::int32_t GetBufSize() const { return m_nBufSize; }
    const std::uint8_t* GetArena() const { return m_pBuffer.get(); }
    std::vector<ALLOCINFO> GetAllocList();

protected:
    int Main() override;

private:
    struct FreeArena {
        void operator()(std::uint8_t* a_p) const;
    };
    using RequestList = std::vector<std::unique_ptr<LOADINFO>>;

    std::uint32_t OpenNamed(const char* a_szName, std::uint16_t a_nType, std::uint32_t a_nID);
    std::unique_ptr<LOADINFO> CreateNamed(const char* a_szName, std::uint16_t a_nType, std::uint32_t a_nID);
    RequestList::iterator FindHandle(std::uint32_t a_nRequest);
    RequestList::iterator FindName(const char* a_szName);
    LOADINFO* FindReserved(const char* a_szName);
    bool IsQueued(const LOADINFO* a_pInfo) const;
    bool IsSettled(const LOADINFO& a_Info) const;
    bool CanFreeRoom() const;
    bool IsServed() const;
    void Cancel(LOADINFO& a_Info);
    bool Load(LOADINFO& a_Info, std::unique_lock<TMutex>& a_Lock);
    void KickLoader();
    static std::uint32_t NewHandle();

    std::unique_ptr<std::uint8_t, FreeArena> m_pBuffer;
    std::int32_t m_nUsed = 0;
    std::int32_t m_nBufSize = 0;
    std::vector<ALLOCINFO> m_AllocList;
    std::atomic<int> m_bBusy{0};
    RequestList m_ReqList;
    std::atomic<int> m_bWork{1};

    TAutoMutex m_Lock;                       // the queue lock
    std::condition_variable_any m_LoaderCV;  // wakes the loader: new work, freed memory, stop
    std::condition_variable_any m_StepCV;    // wakes a waiting Cfopen: a request changed step
    bool m_bKick = false;                    // something changed since the loader's last pass
    bool m_bStalled = false;                 // the last pass found no memory for the head request
    bool m_bThread = false;                  // a loader thread was started
};

// The engine's preloader, made by ORVInitFile and removed by ORVOffFile.
extern CLoadManager* g_pLM;

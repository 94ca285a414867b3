// The movie calls: handles, errors and the sound system.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "platform/movie/Bink.h"
#include "platform/movie/BinkMovie.h"

namespace {

// Read once by BinkOpen for each new movie, so a change does not touch movies that are already
// open.
std::atomic<bool> g_bSound{false};

std::mutex g_ErrorMutex;
std::string g_strError;

// A successful call does not clear the text, so BinkGetError is meaningful only after a call has
// reported failure.
void SetError(const std::string& a_strText)
{
    std::lock_guard<std::mutex> lock(g_ErrorMutex);
    g_strError = a_strText;
}

}  // namespace

// Touches no device: it reports success so that BinkSetSoundSystem can switch the sound on.
S32 BinkOpenDirectSound(UINTa /*a_nParam*/)
{
    return 1;
}

S32 BinkSetSoundSystem(BINKSNDSYSOPEN a_pOpen, UINTa a_nParam)
{
    const bool bOn = a_pOpen != nullptr && a_pOpen(a_nParam) != 0;
    g_bSound = bOn;
    if (!bOn)
        SetError("The sound system could not be opened.");
    return bOn ? 1 : 0;
}

HBINK BinkOpen(int a_hFile, U32 a_nFlags, uint64_t a_nLength)
{
    if ((a_nFlags & BINKFILEHANDLE) == 0 || a_hFile < 0) {
        SetError("Movies open from a file handle only.");
        return nullptr;
    }
    auto pBink = std::make_unique<BINK>();
    std::string strError;
    // The movie keeps a reference to this record, so the record lives on the heap at a fixed
    // address and must outlive the movie.
    std::unique_ptr<BinkMovie> pMovie = BinkMovie::Open(*pBink, a_hFile, a_nLength, g_bSound, strError);
    if (pMovie == nullptr) {
        SetError("The movie cannot be opened: " + strError + ".");
        return nullptr;
    }
    // From here the caller owns both objects through the handle, until BinkClose takes them back.
    pBink->pMovie = pMovie.release();
    return pBink.release();
}

void BinkClose(HBINK a_hBink)
{
    if (a_hBink == nullptr)
        return;
    // Locals die in reverse order, so the movie goes before the record it refers to. Swapping
    // these two lines would leave it with a dangling reference.
    std::unique_ptr<BINK> pBink(a_hBink);
    std::unique_ptr<BinkMovie> pMovie(pBink->pMovie);
}

char* BinkGetError()
{
    // Each thread reads its own copy, so a later error elsewhere cannot change it under the reader.
    thread_local char szText[256];
    std::lock_guard<std::mutex> lock(g_ErrorMutex);
    // Longer texts are cut to 255 bytes to leave room for the terminator.
    const size_t nLength = std::min(g_strError.size(), sizeof(szText) - 1);
    std::memcpy(szText, g_strError.data(), nLength);
    szText[nLength] = '\0';
    return szText;
}

S32 BinkDoFrame(HBINK a_hBink)
{
    if (a_hBink == nullptr)
        return 1;
    std::string strError;
    const S32 nResult = a_hBink->pMovie->DoFrame(strError);
    // The text is filled only by the call that ends the movie. Later calls return 1 with it empty,
    // so the first reason is kept.
    if (!strError.empty())
        SetError("The movie has ended: " + strError + ".");
    return nResult;
}

void BinkNextFrame(HBINK a_hBink)
{
    if (a_hBink != nullptr)
        a_hBink->pMovie->NextFrame();
}

S32 BinkWait(HBINK a_hBink)
{
    return a_hBink != nullptr ? a_hBink->pMovie->Wait() : 0;
}

void BinkClosing(HBINK a_hBink)
{
    if (a_hBink != nullptr)
        a_hBink->pMovie->Closing();
}

S32 BinkCopyToBuffer(HBINK a_hBink, void* a_pDest, S32 a_nDestPitch, U32 a_nDestHeight, U32 a_nDestX, U32 a_nDestY,
                     U32 a_nFlags)
{
    if (a_hBink == nullptr)
        return 1;
    return a_hBink->pMovie->CopyToBuffer(a_pDest, a_nDestPitch, a_nDestHeight, a_nDestX, a_nDestY, a_nFlags);
}

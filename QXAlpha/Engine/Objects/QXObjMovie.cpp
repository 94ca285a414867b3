// The movie kind: one open movie per number, its channel shared by every holder.
#include <unistd.h>

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Objects/QXObjSlotKind.h"
#include "QXAlpha/Engine/Objects/QXSoundFileReader.h"
#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "orvel/Files/ORVFile.h"

// Opens a movie file for its first holder and hands later holders of the same number a light copy
// that uses the same player channel. Creating takes a waiting request first, then loads; the slot
// table decides whether the movie is already open. Only the first object closes the channel and
// the file.
QX_DEFINE_OBJ_SLOT_KIND(Mov, QXMovObj)

QXMovObj* QXObjManager::CreateMovObj(int32_t a_nID, int32_t a_nParam)
{
    QXResTicket ticket;
    if (!TakeRequest(QXKIND_MOV, a_nID, ticket))
        return LoadMovObj(a_nID, a_nParam);
    return LoadMovObj(ticket.nNumber, ticket.nParam);
}

QXMovObj* QXObjManager::LoadMovObj(int32_t a_nID, int32_t /*a_nParam*/)
{
    const int32_t nSlot = GetObjSlotMov(a_nID);
    QXMovObj* pObj = SlotObjMov(nSlot);
    ASSERT(pObj != NULL);
    if (IsSharedSlotMov(nSlot)) {
        pObj = CopyMovObj(pObj);
        ASSERT(pObj != NULL);
        return pObj;
    }
    pObj->nKey = a_nID;
    // Set before anything can fail: FreeMovObj takes -1 and null as nothing to close.
    pObj->hFile = -1;
    pObj->pChannel = nullptr;
    try {
        std::uint64_t nLength = 0;
        pObj->hFile = BinkOpenHandle(QXMediaFileName(QX_FILE_MOVIE, a_nID).c_str(), &nLength);
        pObj->pChannel = g_pMovieSystem->OpenMovie(pObj->hFile, nLength);
    } catch (...) {
        PutObjSlotMov(pObj);
        throw;
    }
    if (pObj->pChannel == nullptr) {
        // A movie the player cannot open leaves neither its file nor its slot behind.
        PutObjSlotMov(pObj);
        ASSERT(pObj->pChannel != NULL);
    }
    return pObj;
}

// The copy takes no file handle, because the original alone closes it.
QXMovObj* QXObjManager::CopyMovObj(QXMovObj* a_pObj)
{
    auto pCopy = std::make_unique<QXMovObj>();
    pCopy->nKey = a_pObj->nKey;
    pCopy->pChannel = a_pObj->pChannel;
    return ObjSlotMov()->AdoptCopy(std::move(pCopy));
}

void QXObjManager::ReleaseMovObj(QXMovObj* a_pObj)
{
    PutObjSlotMov(a_pObj);
}

void QXObjManager::FreeMovObj(QXMovObj* a_pObj)
{
    // The channel was opened on the file handle, so it is closed before the handle.
    if (a_pObj->pChannel != nullptr) {
        g_pMovieSystem->CloseMovie(a_pObj->pChannel);
        a_pObj->pChannel = nullptr;
    }
    if (a_pObj->hFile != -1) {
        ::close(a_pObj->hFile);
        a_pObj->hFile = -1;
    }
}

// Nothing to free: the channel a copy holds belongs to the original.
void QXObjManager::FreeMovCopy(QXMovObj* /*a_pObj*/) {}

// The sound-effect and music kinds: a file's header and sample data, read once per number and
// shared by every holder. Music may be read ahead by the loader thread (a kind-3 request); the
// slot table itself is only ever touched here, on the game thread.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "QXAlpha/Engine/Objects/QXObjSlotKind.h"
#include "QXAlpha/Engine/Objects/QXSoundFileReader.h"
#include "QXAlpha/Kernel/System/QXError.h"

QX_DEFINE_OBJ_SLOT_KIND(Snd, QXSndObj)
QX_DEFINE_OBJ_SLOT_KIND(BGM, QXBGMObj)

namespace {

// Fills the first holder's record from a file read; a failed read is the critical error it names.
void FillSound(QXSndObj* a_pObj, QXSoundData& a_rData)
{
    a_pObj->nHeader1 = a_rData.nHeader1;
    a_pObj->nHeader2 = a_rData.nHeader2;
    std::memcpy(a_pObj->Header, a_rData.Header, sizeof(a_pObj->Header));
    a_pObj->nDataLength = static_cast<int32_t>(a_rData.Data.size());
    a_pObj->pData = new (std::nothrow) uint8_t[std::max<size_t>(a_rData.Data.size(), 1)];
    ASSERT(a_pObj->pData != NULL);
    std::copy(a_rData.Data.begin(), a_rData.Data.end(), a_pObj->pData);
}

void ReadInto(QXSndObj* a_pObj, uint16_t a_nType)
{
    QXSoundData data;
    const std::string strError = ReadSoundFile(a_nType, a_pObj->nKey, data);
    if (!strError.empty())
        ErrorCritical("%s", strError.c_str());
    FillSound(a_pObj, data);
}

// A load that throws leaves no slot taken by a record nobody holds.
template <class Load, class GiveBack>
void GiveBackOnThrow(QXSndObj* a_pObj, Load a_Load, GiveBack a_GiveBack)
{
    try {
        a_Load();
    } catch (...) {
        a_GiveBack(a_pObj);
        throw;
    }
}

// What a copy holds: the key and the shared data, not the header.
template <class T>
std::unique_ptr<T> SoundCopy(const T* a_pObj)
{
    auto pCopy = std::make_unique<T>();
    pCopy->nKey = a_pObj->nKey;
    pCopy->pData = a_pObj->pData;
    pCopy->nDataLength = a_pObj->nDataLength;
    return pCopy;
}

void FreeSoundData(QXSndObj* a_pObj)
{
    delete[] a_pObj->pData;
    a_pObj->pData = nullptr;
    a_pObj->nDataLength = 0;
}

}  // namespace

QXSndObj* QXObjManager::CreateSndObj(int32_t a_nID, int32_t a_nParam)
{
    QXResTicket ticket;
    if (!TakeRequest(QXKIND_SND, a_nID, ticket))
        return LoadSndObj(a_nID, a_nParam);
    return LoadSndObj(ticket.nNumber, ticket.nParam);
}

QXSndObj* QXObjManager::LoadSndObj(int32_t a_nID, int32_t /*a_nParam*/)
{
    const int32_t nSlot = GetObjSlotSnd(a_nID);
    QXSndObj* pObj = SlotObjSnd(nSlot);
    ASSERT(pObj != NULL);
    if (IsSharedSlotSnd(nSlot)) {
        pObj = CopySndObj(pObj);
        ASSERT(pObj != NULL);
        return pObj;
    }
    pObj->nKey = a_nID;
    GiveBackOnThrow(
        pObj, [&] { ReadInto(pObj, QX_FILE_SOUND); },
        [this](QXSndObj* p) { PutObjSlotSnd(static_cast<QXSndObj*>(p)); });
    return pObj;
}

QXSndObj* QXObjManager::CopySndObj(QXSndObj* a_pObj)
{
    return ObjSlotSnd()->AdoptCopy(SoundCopy(a_pObj));
}

void QXObjManager::ReleaseSndObj(QXSndObj* a_pObj)
{
    PutObjSlotSnd(a_pObj);
}

void QXObjManager::FreeSndObj(QXSndObj* a_pObj)
{
    FreeSoundData(a_pObj);
}

void QXObjManager::FreeSndCopy(QXSndObj* /*a_pObj*/) {}

QXBGMObj* QXObjManager::CreateBGMObj(int32_t a_nID, int32_t a_nParam)
{
    QXResTicket ticket;
    if (!TakeRequest(QXKIND_BGM, a_nID, ticket))
        return LoadBGMObj(a_nID, a_nParam);
    if (ticket.pSound != nullptr)
        return LoadBGMObj(ticket.nNumber, ticket.nParam, *ticket.pSound);
    return LoadBGMObj(ticket.nNumber, ticket.nParam);
}

QXBGMObj* QXObjManager::LoadBGMObj(int32_t a_nID, int32_t /*a_nParam*/)
{
    const int32_t nSlot = GetObjSlotBGM(a_nID);
    QXBGMObj* pObj = SlotObjBGM(nSlot);
    ASSERT(pObj != NULL);
    if (IsSharedSlotBGM(nSlot)) {
        pObj = CopyBGMObj(pObj);
        ASSERT(pObj != NULL);
        return pObj;
    }
    pObj->nKey = a_nID;
    GiveBackOnThrow(
        pObj, [&] { ReadInto(pObj, QX_FILE_MUSIC); },
        [this](QXSndObj* p) { PutObjSlotBGM(static_cast<QXBGMObj*>(p)); });
    return pObj;
}

QXBGMObj* QXObjManager::LoadBGMObj(int32_t a_nID, int32_t /*a_nParam*/, QXSoundData& a_rData)
{
    const int32_t nSlot = GetObjSlotBGM(a_nID);
    QXBGMObj* pObj = SlotObjBGM(nSlot);
    ASSERT(pObj != NULL);
    if (IsSharedSlotBGM(nSlot)) {
        // Already held: the file read ahead is not needed.
        pObj = CopyBGMObj(pObj);
        ASSERT(pObj != NULL);
        return pObj;
    }
    pObj->nKey = a_nID;
    FillSound(pObj, a_rData);
    return pObj;
}

QXBGMObj* QXObjManager::CopyBGMObj(QXBGMObj* a_pObj)
{
    return ObjSlotBGM()->AdoptCopy(SoundCopy(a_pObj));
}

void QXObjManager::ReleaseBGMObj(QXBGMObj* a_pObj)
{
    PutObjSlotBGM(a_pObj);
}

void QXObjManager::FreeBGMObj(QXBGMObj* a_pObj)
{
    FreeSoundData(a_pObj);
}

void QXObjManager::FreeBGMCopy(QXBGMObj* /*a_pObj*/) {}

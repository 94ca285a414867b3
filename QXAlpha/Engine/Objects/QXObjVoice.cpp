// The voice kind: every holder streams the voice on a channel of its own; the header (filter and
// its values) is read once, by the first holder, and copied to the others.
#include <cstring>
#include <memory>

#include "QXAlpha/Engine/Objects/QXObjSlotKind.h"
#include "QXAlpha/Engine/Objects/QXSoundFileReader.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXError.h"

QX_DEFINE_OBJ_SLOT_KIND(Voc, QXVocObj)

namespace {

// A stream channel open on the voice's name; the sound system's file callbacks find its data.
int32_t OpenVoiceStream(int32_t a_nID)
{
    int32_t channel = g_pSoundSystem->AllocStream();
    ASSERT(channel != -1);
    g_pSoundSystem->OpenStream(channel, QXMediaFileName(QX_FILE_VOICE, a_nID).c_str());
    ASSERT(channel != -1);
    return channel;
}

void CloseVoiceStream(QXVocObj* a_pObj)
{
    if (a_pObj->ChannelID == -1)
        return;
    g_pSoundSystem->CloseStream(a_pObj->ChannelID);
    g_pSoundSystem->FreeStream(a_pObj->ChannelID);
    a_pObj->ChannelID = -1;
}

}  // namespace

QXVocObj* QXObjManager::CreateVocObj(int32_t a_nID, int32_t a_nParam)
{
    QXResTicket ticket;
    if (!TakeRequest(QXKIND_VOC, a_nID, ticket))
        return LoadVocObj(a_nID, a_nParam);
    return LoadVocObj(ticket.nNumber, ticket.nParam);
}

QXVocObj* QXObjManager::LoadVocObj(int32_t a_nID, int32_t /*a_nParam*/)
{
    const int32_t nSlot = GetObjSlotVoc(a_nID);
    QXVocObj* pObj = SlotObjVoc(nSlot);
    ASSERT(pObj != NULL);
    if (IsSharedSlotVoc(nSlot)) {
        pObj = CopyVocObj(pObj);
        ASSERT(pObj != NULL);
        return pObj;
    }
    pObj->nKey = a_nID;
    pObj->ChannelID = -1;
    try {
        const std::string strHeaderName = QXVoiceHeaderName(QXMediaFileName(QX_FILE_VOICE, a_nID));
        QXVoiceHeader header;
        const std::string strError = ReadVoiceHeader(strHeaderName, header);
        if (!strError.empty())
            ErrorCritical("%s", strError.c_str());
        pObj->nHeader = header.nHeader;
        pObj->nFilter = header.nFilter;
        std::memcpy(pObj->FilterValues, header.FilterValues, sizeof(pObj->FilterValues));
        pObj->ChannelID = OpenVoiceStream(a_nID);
    } catch (...) {
        PutObjSlotVoc(pObj);
        throw;
    }
    return pObj;
}

QXVocObj* QXObjManager::CopyVocObj(QXVocObj* a_pObj)
{
    auto pCopy = std::make_unique<QXVocObj>(*a_pObj);
    pCopy->ChannelID = -1;
    pCopy->ChannelID = OpenVoiceStream(a_pObj->nKey);
    return ObjSlotVoc()->AdoptCopy(std::move(pCopy));
}

void QXObjManager::ReleaseVocObj(QXVocObj* a_pObj)
{
    PutObjSlotVoc(a_pObj);
}

void QXObjManager::FreeVocObj(QXVocObj* a_pObj)
{
    CloseVoiceStream(a_pObj);
}

void QXObjManager::FreeVocCopy(QXVocObj* a_pObj)
{
    CloseVoiceStream(a_pObj);
}

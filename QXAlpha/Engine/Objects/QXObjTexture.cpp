// The texture kind: engine textures by number, or made from a picture an image request read.
#include <memory>

#include "QXAlpha/Engine/Objects/QXObjSlotKind.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Tables/ORVTextureLoad.h"
#include "orvel/Pictures/CImage.h"

QX_DEFINE_OBJ_SLOT_KIND(Texture, QXTextureObj)

namespace {

// The alpha mode every game texture load passes: the loader's default format choice.
constexpr int kAlphaMode = 8;

}  // namespace

QXTextureObj* QXObjManager::CreateTextureObj(int32_t a_nID, int32_t a_nParam, int32_t /*a_nUnused*/)
{
    QXResTicket ticket;
    if (!TakeRequest(QXKIND_IMAGE, a_nID, ticket))
        return LoadTextureObj(a_nID, a_nParam, nullptr);
    return LoadTextureObj(ticket.nNumber, ticket.nParam, ticket.pImage.get());
}

QXTextureObj* QXObjManager::LoadTextureObj(int32_t a_nID, int32_t a_nParam, CImage* a_pImage)
{
    const int32_t nSlot = GetObjSlotTexture(a_nID);
    QXTextureObj* pObj = SlotObjTexture(nSlot);
    ASSERT(pObj != NULL);
    if (IsSharedSlotTexture(nSlot)) {
        if (a_nParam == 1)
            return pObj;
        pObj = CopyTextureObj(pObj);
        ASSERT(pObj != NULL);
        return pObj;
    }
    int32_t nAlpha = 0;
    int32_t nTexture = -1;
    if (a_pImage != nullptr)
        nTexture =
            ORVLoadTexture(gOrvel, a_pImage, m_bMipmap, static_cast<uint32_t>(m_nTextureQuality), &nAlpha, kAlphaMode);
    else
        nTexture = ORVLoadTexture(gOrvel, static_cast<uint32_t>(a_nID), m_bMipmap,
                                  static_cast<uint32_t>(m_nTextureQuality), nullptr, &nAlpha, kAlphaMode);
    pObj->nTexture = nTexture;
    pObj->nAlpha = nAlpha;
    if (nTexture == -1) {
        // Nobody will give this record back: the slot is freed now, so a later create loads again.
        PutObjSlotTexture(pObj);
        return nullptr;
    }
    return pObj;
}

QXTextureObj* QXObjManager::CopyTextureObj(QXTextureObj* a_pObj)
{
    // A copy shares the slot's texture, wherever it came from; the texture lives until the slot's
    // last holder gives its record back.
    auto pCopy = std::make_unique<QXTextureObj>(*a_pObj);
    return ObjSlotTexture()->AdoptCopy(std::move(pCopy));
}

void QXObjManager::ReleaseTextureObj(QXTextureObj* a_pObj)
{
    PutObjSlotTexture(a_pObj);
}

void QXObjManager::FreeTextureObj(QXTextureObj* a_pObj)
{
    if (a_pObj->nTexture != -1 && gOrvel != nullptr) {
        const ORVuint nName = static_cast<ORVuint>(a_pObj->nTexture);
        gOrvel->orvDeleteTextures(1, &nName);
    }
    a_pObj->nTexture = -1;
}

void QXObjManager::FreeTextureCopy(QXTextureObj* /*a_pObj*/) {}

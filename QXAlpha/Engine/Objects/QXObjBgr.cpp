// The background-picture kind: a list of rectangles and a picture from "Bgr\%04d.bgr", the picture
// made one engine texture without mip-maps at middle quality.
#include <memory>

#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Engine/Objects/QXBgrObj.h"
#include "QXAlpha/Engine/Objects/QXObjSlotKind.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/CLoadManager.h"
#include "orvel/Tables/ORVTextureLoad.h"
#include "orvel/Pictures/CImage.h"
#include "platform/pivrel/Exception.h"

// Reading and releasing follow one path: CreateBgrObj settles the number, LoadBgrObj fills a fresh
// slot or copies a shared one, and the table calls FreeBgrObj for the slot's record and
// FreeBgrCopy for a copy.
QX_DEFINE_OBJ_SLOT_KIND(Bgr, QXBgrObj)

namespace {

// Passed in place of the manager's own texture quality, which this kind does not hand to the
// loader.
constexpr uint32_t kBgrQuality = 1;
constexpr int kAlphaMode = 8;

}  // namespace

QXBgrObj* QXObjManager::CreateBgrObj(int32_t a_nID, int32_t a_nParam)
{
    QXResTicket ticket;
    if (!TakeRequest(QXKIND_BGR, a_nID, ticket))
        return LoadBgrObj(a_nID, a_nParam);
    return LoadBgrObj(ticket.nNumber, ticket.nParam);
}

QXBgrObj* QXObjManager::LoadBgrObj(int32_t a_nID, int32_t /*a_nParam*/)
{
    const int32_t nSlot = GetObjSlotBgr(a_nID);
    QXBgrObj* pObj = SlotObjBgr(nSlot);
    ASSERT(pObj != NULL);
    if (IsSharedSlotBgr(nSlot)) {
        pObj = CopyBgrObj(pObj);
        ASSERT(pObj != NULL);
        return pObj;
    }
    *pObj = QXBgrObj();
    pObj->nKey = a_nID;

    char szName[ORV_MAX_PATH];
    CLoadManager::GetFileName(QX_BGR_FILE_TYPE, static_cast<uint32_t>(a_nID), szName);
    CFilePtr pFile(Cfopen(szName, "rb"));
    if (pFile == nullptr)
        ErrorCritical("CreateBgrObj : %s Not Found", szName);
    CFILE* file = pFile.get();

    // The rectangle count is bytes 4 to 7; the first four bytes are skipped.
    Cfseek(file, 4, 0);
    int32_t nRect = 0;
    QXReadData(file, &nRect, sizeof(nRect));
    if (nRect >= 1) {
        // The count is checked against the file before it sizes an allocation.
        QXCheckRows(file, nRect, sizeof(QXBgrRect));
        pObj->pRect = std::make_shared<QXBgrRect[]>(static_cast<size_t>(nRect));
        ASSERT(pObj->pRect);
        QXReadData(file, pObj->pRect.get(), static_cast<uint32_t>(nRect) * sizeof(QXBgrRect));
        pObj->nRect = nRect;
    }
    int32_t nType = 0;
    QXReadData(file, &nType, sizeof(nType));
    // Origin 1 seeks from the current position. In a file without rectangles the type is bytes 8
    // to 11 and the picture starts at byte 24; rectangles move both back by their size.
    Cfseek(file, 12, 1);

    // A picture that does not decode is handled like one the renderer cannot take: no texture.
    CImage image;
    if (image.ReadFile(file, nType) != 0) {
        pObj->nTexture = ORVLoadTexture(gOrvel, &image, 0, kBgrQuality, nullptr, kAlphaMode);
        // These calls act on whichever texture is bound, so no other bind may come between the
        // load and them.
        gOrvel->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        gOrvel->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    }
    if (pObj->nTexture == -1)
        ErrorWarning("Create Texture Failed from BgrObj %d\n", a_nID);
    pObj->nWidth = image.GetWidth();  // 0 x 0 for a picture that did not decode
    pObj->nHeight = image.GetHeight();
    return pObj;
}

QXBgrObj* QXObjManager::CopyBgrObj(QXBgrObj* a_pObj)
{
    // The copy takes the texture name as a plain number and one more share of the rectangles.
    return ObjSlotBgr()->AdoptCopy(std::make_unique<QXBgrObj>(*a_pObj));
}

void QXObjManager::ReleaseBgrObj(QXBgrObj* a_pObj)
{
    PutObjSlotBgr(a_pObj);
}

void QXObjManager::FreeBgrObj(QXBgrObj* a_pObj)
{
    // Without a renderer there is nothing to delete the name from; the record is still reset to
    // -1.
    if (a_pObj->nTexture != -1 && gOrvel != nullptr) {
        const ORVuint nName = static_cast<ORVuint>(a_pObj->nTexture);
        gOrvel->orvDeleteTextures(1, &nName);
    }
    a_pObj->nTexture = -1;
    if (a_pObj->nRect >= 1) {
        ASSERT(a_pObj->pRect != NULL);
        a_pObj->pRect.reset();
        a_pObj->nRect = 0;
    }
}

// The texture belongs to the slot's record, and the copy's share of the rectangles ends with the
// copy itself.
void QXObjManager::FreeBgrCopy(QXBgrObj* /*a_pObj*/) {}

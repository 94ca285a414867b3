// The world-map kind: "Map\%04d.wrd" read into a shared QXBrushWorld, its light-map pages made
// renderer textures and its groups engine meshes and animations.
#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "QXAlpha/Engine/LightMaps/LightMapTextures.h"
#include "QXAlpha/Engine/Objects/QXObjSlotKind.h"
#include "QXAlpha/Engine/WorldFiles/QXBrushObj.h"
#include "QXAlpha/Engine/WorldFiles/WorldFile.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Tables/ORVMesh.h"
#include "platform/pivrel/Exception.h"

#include <cstdio>

QX_DEFINE_OBJ_SLOT_KIND(Brush, QXBrushObj)

std::string QXBrushFileName(int32_t a_nID)
{
    char szName[64];
    // Four digits are a minimum: 7 gives 0007, while 12345 keeps all five.
    std::snprintf(szName, sizeof szName, "Map\\%04d.wrd", static_cast<int>(a_nID));
    return szName;
}

// Runs when the last share of the world goes. A mesh or animation of -1 was not made and is passed
// over.
QXBrushWorld::~QXBrushWorld()
{
    for (QXBrushGroup& group : Groups) {
        if (group.nMesh != -1)
            FreeWorldMesh(pOrvel, group.nMesh);
        if (group.nAnim != -1)
            DeleteBoneAnim(group.nAnim);
    }
    if (pOrvel != nullptr)
        DeleteLightMapTextures(pOrvel, PageTextures);
}

// Finds the page with the given key that has a_nIndex such pages before it. The index drops only
// on a matching key: with keys 5, 7, 5, key 5 and index 1 give page 2. Too few matches give -1.
int QXBrushWorld::PageOfKey(int a_nKey, int a_nIndex) const
{
    for (int i = 0; i < nPageCount; ++i)
        if (pPages[i].nKey == a_nKey && a_nIndex-- == 0)
            return i;
    return -1;
}

QXBrushObj* QXObjManager::CreateBrushObj(int32_t a_nID)
{
    QXResTicket ticket;
    if (!TakeRequest(QXKIND_BRUSH, a_nID, ticket))
        return LoadBrushObj(a_nID);
    return LoadBrushObj(ticket.nNumber);
}

QXBrushObj* QXObjManager::LoadBrushObj(int32_t a_nID)
{
    const int32_t nSlot = GetObjSlotBrush(a_nID);
    QXBrushObj* pObj = SlotObjBrush(nSlot);
    ASSERT(pObj != NULL);
    if (IsSharedSlotBrush(nSlot)) {
        pObj = CopyBrushObj(pObj);
        ASSERT(pObj != NULL);
        return pObj;
    }
    try {
        *pObj = ReadWorldFile(gOrvel, QXBrushFileName(a_nID).c_str(), GetMipmap(), GetTextureQuality());
    } catch (...) {
        // Gives back the hold taken above, as the caller gets no record to release.
        PutObjSlotBrush(pObj);
        throw;
    }
    // Set after the read, which replaces the whole record and would overwrite an earlier key.
    pObj->nKey = a_nID;
    return pObj;
}

QXBrushObj* QXObjManager::CopyBrushObj(QXBrushObj* a_pObj)
{
    return ObjSlotBrush()->AdoptCopy(std::make_unique<QXBrushObj>(*a_pObj));
}

void QXObjManager::ReleaseBrushObj(QXBrushObj* a_pObj)
{
    PutObjSlotBrush(a_pObj);
}

void QXObjManager::FreeBrushObj(QXBrushObj* a_pObj)
{
    // Drops only the slot's share; the world is destroyed once no copy holds it either.
    a_pObj->pWorld.reset();
}

void QXObjManager::FreeBrushCopy(QXBrushObj* /*a_pObj*/) {}

// The model kind: "3dOBS\%04d.3do", read once per number while any holder lives; every further
// holder gets a copy of its own (the engine object points into it).
#include <cstdio>
#include <memory>
#include <vector>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Resources.h"
#include "QXAlpha/Engine/Objects/QXObjSlotKind.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/CLoadManager.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Time.h"

QX_DEFINE_OBJ_SLOT_KIND(Obs3, QXObs3Obj)

namespace {

constexpr uint32_t kSlotUVFormat = 274;
constexpr uint32_t kPreloadPollMs = 10;

// Brings the file into the preloader's memory so that the open below reads from there. A name
// the preloader cannot find is left to the open, which reports it.
void Preload(CLoadManager* a_pLoadManager, const char* a_szName)
{
    if (a_pLoadManager == nullptr)
        return;
    uint32_t nRequest = 0;
    try {
        nRequest = a_pLoadManager->Open(a_szName);
    } catch (const SystemError&) {
        return;
    }
    while (!a_pLoadManager->IsComplete(nRequest))
        Sleep(kPreloadPollMs);
}

}  // namespace

namespace {

// The manager as the model reader sees it: key animations are shared through its table.
class ManagerResources : public QXObs3Resources {
public:
    explicit ManagerResources(QXObjManager& a_rOM) : m_rOM(a_rOM) {}
    QXBoneAnimObj* CreateBoneAnim(int32_t a_nKey) override { return m_rOM.CreateBoneAnimObj(a_nKey, 1, 0, 0); }
    void ReleaseBoneAnim(QXBoneAnimObj* a_pAnim) override { m_rOM.ReleaseBoneAnimObj(a_pAnim); }
    int32_t GetMipmap() override { return m_rOM.GetMipmap(); }
    int32_t GetTextureQuality() override { return m_rOM.GetTextureQuality(); }

private:
    QXObjManager& m_rOM;
};

}  // namespace

QXObs3Obj* QXObjManager::CreateObs3Obj(int32_t a_nID, int32_t a_nA)
{
    QXResTicket ticket;
    if (!TakeRequest(QXKIND_OBS3, a_nID, ticket))
        return LoadObs3Obj(a_nID, a_nA);
    return LoadObs3Obj(ticket.nNumber, a_nA);
}

QXObs3Obj* QXObjManager::LoadObs3Obj(int32_t a_nID, int32_t /*a_nA*/)
{
    const int32_t nSlot = GetObjSlotObs3(a_nID);
    QXObs3Obj* pObj = SlotObjObs3(nSlot);
    ASSERT(pObj != NULL);
    pObj->nKey = a_nID;
    if (IsSharedSlotObs3(nSlot)) {
        pObj = CopyObs3Obj(pObj);
        ASSERT(pObj != NULL);
        return pObj;
    }

    char szName[ORV_MAX_PATH];
    std::snprintf(szName, sizeof(szName), "3dOBS\\%04d.3do", a_nID);
    CFILE* pFile = nullptr;
    try {
        Preload(m_pLoadManager, szName);
        pFile = Cfopen(szName, "rb");
    } catch (const SystemError&) {
        pFile = nullptr;
    }
    if (pFile == nullptr) {
        ObjSlotObs3()->SetRef(nSlot, 0);
        ErrorCritical("OBS3 Open Error! %s", szName);
    }
    CFilePtr pOwned(pFile);
    try {
        QXReadObs3(pFile, *pObj, GetObs3Resources());
    } catch (...) {
        // The slot goes back unused so that a later create reads again.
        ObjSlotObs3()->SetRef(nSlot, 0);
        throw;
    }
    return pObj;
}

QXObs3Resources& QXObjManager::GetObs3Resources()
{
    if (m_pObs3Resources == nullptr)
        m_pObs3Resources = std::make_unique<ManagerResources>(*this);
    return *m_pObs3Resources;
}

QXObs3Obj* QXObjManager::CopyObs3Obj(QXObs3Obj* a_pObj)
{
    std::unique_ptr<QXObs3Obj> pCopy(QXCopyObs3(*a_pObj));
    return ObjSlotObs3()->AdoptCopy(std::move(pCopy));
}

void QXObjManager::ReleaseObs3Obj(QXObs3Obj* a_pObj)
{
    PutObjSlotObs3(a_pObj);
}

namespace {

void CheckMorphs(const QXObs3Obj* a_pObj)
{
    if (a_pObj->nVertexAnim <= 0)
        return;
    ASSERT(a_pObj->pVertexAnim != NULL);
    for (int32_t k = 0; k < a_pObj->nVertexAnim; ++k) {
        ASSERT(a_pObj->pVertexAnim[k].pIndex != NULL);
        ASSERT(a_pObj->pVertexAnim[k].pVertex != NULL);
    }
}

}  // namespace

void QXObjManager::FreeObs3Obj(QXObs3Obj* a_pObj)
{
    CheckMorphs(a_pObj);
    QXFreeObs3(*a_pObj, GetObs3Resources());
}

void QXObjManager::FreeObs3Copy(QXObs3Obj* a_pObj)
{
    CheckMorphs(a_pObj);
    QXFreeObs3Copy(*a_pObj);
}

void QXObjManager::ScaleSlotUVs(ORVMeshNode* a_pNode, ORVSubMesh* a_pSubMesh, QXObs3TexSlot* a_pSlot)
{
    ASSERT(a_pNode != NULL && a_pSubMesh != NULL && a_pSlot != NULL);
    if (a_pSlot->nKind == 0) {
        // The submesh trades the reference it held for the one handed over.
        if (a_pSubMesh->texture != -1 && a_pSubMesh->texture != a_pSlot->nTexture)
            DeleteORVTexture(gOrvel, a_pSubMesh->texture);
        a_pSubMesh->texture = a_pSlot->nTexture;
        return;
    }
    if (a_pSlot->nKind != 1 || a_pNode->vertexformat != kSlotUVFormat || a_pSubMesh->facecount == 0)
        return;
    const QXTSlot* pSlot = a_pSlot->pSlot;
    ASSERT(pSlot != NULL && pSlot->pBuffer != NULL);
    const uint32_t nIndices = 3 * a_pSubMesh->facecount;
    auto* pVertices = static_cast<uint8_t*>(
        gOrvel->orvLockVertexBuffer(a_pNode->vertexbuffer, 0, static_cast<ORVint>(a_pNode->vertexcount)));
    auto* pIndices = static_cast<const uint16_t*>(
        gOrvel->orvLockIndexBuffer(a_pSubMesh->indexbuffer, 0, static_cast<ORVint>(nIndices)));
    if (pVertices != nullptr && pIndices != nullptr) {
        // A vertex shared by several triangles is mapped once: mapping it again would move it on.
        std::vector<uint8_t> mapped(a_pNode->vertexcount, 0);
        for (uint32_t i = 0; i < nIndices; ++i) {
            const uint16_t n = pIndices[i];
            if (n >= a_pNode->vertexcount || mapped[n] != 0)
                continue;
            mapped[n] = 1;
            MapSlotUV(pSlot->pBuffer->GetSlotWidth(), pSlot->pBuffer->GetSlotHeight(),
                      reinterpret_cast<float*>(pVertices + static_cast<size_t>(n) * a_pNode->stride), pSlot);
        }
    }
    if (pIndices != nullptr)
        gOrvel->orvUnlockIndexBuffer(a_pSubMesh->indexbuffer);
    if (pVertices != nullptr)
        gOrvel->orvUnlockVertexBuffer(a_pNode->vertexbuffer);
    a_pSlot->nTexture = pSlot->pBuffer->GetTexture();
}

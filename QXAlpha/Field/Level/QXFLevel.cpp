/*
 * Builds the visible ground of a map and its collision tree, then answers point and segment
 * questions by passing them to that tree. The segment test leaves its hit node in the tree and the
 * normal query reads it from there, so the two are used as a pair. Decorations live in a separate
 * list of owned groups and work without a ground.
 */
#include "QXAlpha/Field/Level/QXFLevel.h"

#include <algorithm>

#include "QXAlpha/Engine/Bsp/QXBSPTree.h"
#include "QXAlpha/Engine/WorldFiles/QXBrushObj.h"
#include "QXAlpha/Engine/WorldMaps/QXVBgrSetObj.h"
#include "QXAlpha/Engine/WorldMaps/QXVGuideObj.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kNoMap = -1;
constexpr int kBrushTypeID = 351;

}  // namespace

QXFLevel::QXFLevel(int32_t a_nMapID, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXFObjGroup(a_pDealer, a_pParent, a_ID)
{
    if (a_nMapID == kNoMap)
        return;
    m_pBrush = std::make_unique<QXVBgrSetObj>(a_nMapID, m_pVObject.get(), kBrushTypeID);
    ASSERT(m_pBrush != NULL);
    // The guide's number comes from the brush's record, so the brush has to be made first.
    m_pGuide = std::make_unique<QXVGuideObj>(m_pBrush->GetBrushObj()->nGuide, m_pVObject.get());
    ASSERT(m_pGuide != NULL);
    m_pVObject->TransformTree();
}

QXFLevel::~QXFLevel()
{
    // Left to themselves, the members would go in reverse order of declaration, the guide before
    // the brush; the explicit calls fix the order.
    ClearDecor();
    m_pBrush.reset();
    m_pGuide.reset();
}

int QXFLevel::OnReceive(QXGameObj2*, int, QXMsgArg, QXMsgArg)
{
    return 0;
}

int QXFLevel::TestPoint(float a_fX, float a_fY, float a_fZ)
{
    if (m_pGuide == nullptr)
        return 0;
    return m_pGuide->m_pTree->TestPoint(a_fX, a_fY, a_fZ);
}

int QXFLevel::TestSegment(float a_fX1, float a_fY1, float a_fZ1, float a_fX2, float a_fY2, float a_fZ2)
{
    if (m_pGuide == nullptr)
        return 0;
    return m_pGuide->m_pTree->TestSegment(a_fX1, a_fY1, a_fZ1, a_fX2, a_fY2, a_fZ2);
}

ORVVector3 QXFLevel::GetHitNormal() const
{
    if (m_pGuide == nullptr || m_pGuide->m_pTree->GetHitNode() == nullptr)
        return ORVVector3(0, 0, 0);
    return m_pGuide->m_pTree->GetHitNode()->m_Plane.GetNormal();
}

int32_t QXFLevel::AddDecor(int32_t a_nKind, int32_t a_nKey, int32_t a_nID, int32_t a_nAct, int32_t a_nLoops,
                           const ORVVector3& a_rPosition, const ORVVector3& a_rRotation)
{
    auto pGroup = std::make_unique<QXFDecor>(m_pDealer, this, QXOID_FDECOR);
    pGroup->AddObject(a_nKind, a_nID, a_nAct, a_nLoops, a_rPosition, a_rRotation);
    m_DecorList.push_back({a_nKey, std::move(pGroup)});
    return a_nKey;
}

QXVObject* QXFLevel::FindDecor(int32_t a_nKey) const
{
    for (const DecorEntry& entry : m_DecorList) {
        if (entry.nKey == a_nKey)
            return entry.pGroup->m_pDecorObj;
    }
    return nullptr;
}

void QXFLevel::RemoveDecor(int32_t a_nKey)
{
    // Erasing an entry destroys its unique_ptr and with it the group, so a pointer got from
    // FindDecor for this key must not be used afterwards.
    std::erase_if(m_DecorList, [a_nKey](const DecorEntry& a_rEntry) { return a_rEntry.nKey == a_nKey; });
}

void QXFLevel::ClearDecor()
{
    m_DecorList.clear();
}

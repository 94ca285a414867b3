// The field dealer's set-up pieces: actor slots, the player at its field link, the characters of
// the actor records, the run-time objects of the object records, and the field's fog.
#include <algorithm>
#include <string>

#include "QXAlpha/Data/QXWinDiData.h"
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Actors/QXFActiveChr.h"
#include "QXAlpha/Field/Actors/QXFActiveObj.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Level/QXFLevel.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Field/Play/QXStageSetUp.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Text.h"

namespace {

// Global switches of a pending field link.
constexpr int32_t kSwitchLinkPending = 5;
constexpr int32_t kSwitchLinkObject = 6;
constexpr int32_t kSwitchLinkDirection = 7;
// Decoration kinds of the level's AddDecor for sprite and model objects.
constexpr int32_t kDecorSprite = 335;
constexpr int32_t kDecorModel = 338;
// Box switch values: above 1 opened (3 once shown so), except 4, which the play tick hands over.
constexpr int32_t kBoxShownOpened = 3;
constexpr int32_t kBoxClosedAtStart = 4;
// The box act of an opened box.
constexpr int32_t kBoxActOpen = 2;

int32_t& GlobalSwitch(int32_t a_nIndex)
{
    ASSERT(g_pEvent != NULL);
    ASSERT(a_nIndex >= 0 && a_nIndex < g_pEvent->m_nSwitch);
    return g_pEvent->m_pSwitch[a_nIndex];
}

// The index of the first actor record whose field holds the value; the record count when none does.
int32_t FindActorRecord(const QXFldInfo& a_rInfo, int32_t QXFldActorInfo::*a_pField, int32_t a_nValue)
{
    int32_t nIndex = 0;
    while (nIndex < a_rInfo.nActor && a_rInfo.pActor[nIndex].*a_pField != a_nValue)
        ++nIndex;
    return nIndex;
}

// The record's rotation on a character that stands.
void Stand(QXFChr* a_pChr, const ORVVector3& a_rRotation)
{
    a_pChr->GetModel()->SetRotationOrder(0);
    a_pChr->GetModel()->SetRotation(a_rRotation.x, a_rRotation.y, a_rRotation.z);
    QXFChrAction action;
    action.nKind = QXFCA_STAND;
    a_pChr->SetAction(action);
}

}  // namespace

void QXFldDealer::MakeActorSlots()
{
    m_nActorSlot = std::max(m_FldInfo.nActor, 1);
    m_ppActors = std::make_unique<QXFChr*[]>(static_cast<size_t>(m_nActorSlot));
    ASSERT(m_ppActors != NULL);
}

void QXFldDealer::CreateActor(int32_t a_nActorID)
{
    const int32_t nSlot = FindActorRecord(m_FldInfo, &QXFldActorInfo::ActorID, a_nActorID);
    ASSERT(nSlot < m_FldInfo.nActor && "pActor != NULL");
    if (m_ppActors[nSlot] != nullptr)
        return;
    const QXFldActorInfo& rActor = m_FldInfo.pActor[nSlot];
    auto* pChr = new QXFChr(this, rActor.ActorID, rActor.CharID, 0, m_pLevel, QXOID_FCHR);
    m_ppActors[nSlot] = pChr;
    pChr->SetLocation(rActor.Pos.x, rActor.Pos.y, rActor.Pos.z);
    Stand(pChr, rActor.Rot);
    pChr->TransformTree();
}

void QXFldDealer::DeleteActor(int32_t a_nActorID)
{
    const int32_t nSlot = FindActorRecord(m_FldInfo, &QXFldActorInfo::ActorID, a_nActorID);
    ASSERT(nSlot < m_FldInfo.nActor && "pActor != NULL");
    // The player lives as long as the field: it is hidden and paused instead, in its slot.
    if (m_ppActors[nSlot] != nullptr && m_ppActors[nSlot] == m_pPlayActor) {
        m_pPlayActor->SetDisableTime(-1);
        return;
    }
    delete m_ppActors[nSlot];
    m_ppActors[nSlot] = nullptr;
}

void QXFldDealer::CreatePlayActor()
{
    const int32_t nChrID = m_Party.GetFieldPlayer();
    const int32_t nSlot = FindActorRecord(m_FldInfo, &QXFldActorInfo::CharID, nChrID);
    const bool bRecord = nSlot < m_FldInfo.nActor;
    m_pPlayActor = new QXFChr(this, bRecord ? m_FldInfo.pActor[nSlot].ActorID : -1, nChrID, 0, m_pLevel, QXOID_FCHR);
    ASSERT(m_pPlayActor != NULL);
    if (bRecord) {
        const QXFldActorInfo& rActor = m_FldInfo.pActor[nSlot];
        m_ppActors[nSlot] = m_pPlayActor;
        Stand(m_pPlayActor, rActor.Rot);
        if (GlobalSwitch(kSwitchLinkPending) == 1) {
            GlobalSwitch(kSwitchLinkPending) = 0;
            const int32_t nLink = GlobalSwitch(kSwitchLinkObject);
            const int32_t nDirection = GlobalSwitch(kSwitchLinkDirection);
            const QXFldObjInfo* pLink = FindObjectData(nLink);
            if (pLink == nullptr) {
                static const std::string strText = Utf8ToCp949("필드 링크를 찾을 수 없습니다.");
                ErrorCritical("%s Field %d, Link %d\n", strText.c_str(), m_FldInfo.FieldID, nLink);
            }
            m_pPlayActor->SetLocation(pLink->Pos.x, pLink->Pos.y, pLink->Pos.z);
            const QXFldObjInfo* pDirection = FindObjectData(nDirection);
            if (pDirection == nullptr) {
                static const std::string strText = Utf8ToCp949("필드 링크 방향을 찾을 수 없습니다.");
                ErrorWarning("%s Field %d, Link %d\n", strText.c_str(), m_FldInfo.FieldID, nDirection);
            } else {
                m_pPlayActor->LookAt(pDirection->Pos.x, pDirection->Pos.y, pDirection->Pos.z);
            }
        } else {
            m_pPlayActor->SetLocation(rActor.Pos.x, rActor.Pos.y, rActor.Pos.z);
        }
    }
    if (m_pObserver != nullptr) {
        const ORVVector3 vTarget = m_pPlayActor->GetLocation() + m_pPlayActor->GetHeightOffset();
        m_pObserver->SetTarget(vTarget.x, vTarget.y, vTarget.z);
    }
}

void QXFldDealer::CreateFieldObjects()
{
    m_nActiveObj = 0;
    m_vCompassTarget = ORVVector3(0, 1e8f, 0);
    for (int32_t i = 0; i < m_FldInfo.nObj; ++i) {
        const QXFldObjInfo& rObj = m_FldInfo.pObj[i];
        switch (rObj.Kind) {
        case QXFOT_SPRITE:
        case QXFOT_MODEL:
            m_pLevel->AddDecor(rObj.Kind == QXFOT_SPRITE ? kDecorSprite : kDecorModel, rObj.ID, rObj.FileID, 0, -1,
                               rObj.Pos, rObj.Rot);
            break;
        case QXFOT_NPC: {
            auto* pChr = new QXFActiveChr(rObj.ID, rObj.FileID, this, m_pLevel, QXOID_FNPC);
            pChr->Place(rObj.Block[5], rObj.Pos.x, rObj.Pos.y, rObj.Pos.z, rObj.Rot.x, rObj.Rot.y, rObj.Rot.z);
            m_nActiveObj = m_ActiveObjList.AddTail(pChr);
            break;
        }
        case QXFOT_COMPASS:
            m_vCompassTarget = rObj.Pos;
            break;
        case QXFOT_BOX:
        case QXFOT_LOCKBOX: {
            auto* pBox = new QXFActiveObj(rObj.ID, rObj.FileID, this, m_pLevel, QXOID_FBOXOBJ);
            pBox->Place(rObj.Pos.x, rObj.Pos.y, rObj.Pos.z, rObj.Rot.x, rObj.Rot.y, rObj.Rot.z);
            // An opened box stays open; 4 is a box whose item is still to come, so it stays closed.
            int32_t& rState = ObjectSwitch(rObj);
            if (rState > 1 && rState != kBoxClosedAtStart) {
                pBox->m_pVObj->SetAct(kBoxActOpen);
                rState = kBoxShownOpened;
            }
            m_nActiveObj = m_ActiveObjList.AddTail(pBox);
            break;
        }
        default:
            break;
        }
    }
}

QXFldFog QXFldDealer::FogOf(int32_t a_nFogDensity)
{
    return QXFogOf(a_nFogDensity);
}

void QXFldDealer::ApplyFog()
{
    QXApplyStageFog(m_FldInfo);
}

void QXFldDealer::SetFog(int32_t a_nColorTable, int32_t a_nFogDensity)
{
    QXSetFog(a_nColorTable, a_nFogDensity);
}

/*
 * Starts the dealer with no field loaded and looks things up in a loaded one by id. File records
 * come from the arrays of m_FldInfo, while live characters and objects come from the slots and
 * lists that the set-up fills. The lookups hand out plain pointers that the dealer's data still
 * owns, so a caller must not delete them or keep them past the field.
 */
#include "QXAlpha/Field/Play/QXFldDealer.h"

#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Kinds/QXVWaterPlane.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXLight.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Field/Actors/QXFActiveObj.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Level/QXFLevel.h"
#include "platform/win32/Win32Time.h"

namespace {

// The first of the records whose id is a_nID, or null.
template <class T>
T* FindRecord(T* a_pRecords, int32_t a_nCount, int32_t a_nID)
{
    // A count of 0 returns null without touching the array. With ids 7, 9, 9 a search for 9 gives
    // the record at index 1.
    for (int32_t i = 0; i < a_nCount; ++i) {
        if (a_pRecords[i].ID == a_nID)
            return &a_pRecords[i];
    }
    return nullptr;
}

}  // namespace

QXFldDealer::QXFldDealer(QXJob* a_pJob, QXGameObj2* a_pParent, int a_ID)
    : QXDealer(a_pJob, a_pParent, a_ID),
      m_pObserver(nullptr),
      m_pEvent(nullptr),
      m_Party(),
      m_dwPlayStamp(timeGetTime()),
      m_pLevel(nullptr),
      m_nActorSlot(0),
      m_pPlayActor(nullptr),
      m_nWater(0),
      m_nActiveObj(0),
      m_vCompassTarget(0, 1e8f, 0),
      m_nMode(0),
      m_nModeTick(0),
      m_nEventLock(0),
      m_bLoadingFrame(0),
      m_nExitCount(0),
      m_nInteractTarget(-1),
      m_vStartPosition(0, 0, 0),
      m_vStartDirection(0, 0, 0),
      m_pEncounterTrasition(nullptr),
      m_pFadeInCurtain(nullptr),
      m_pFadeOutCurtain(nullptr),
      m_pFadeIn(nullptr),
      m_pFadeOut(nullptr),
      m_pNpcTalk(nullptr)
{}

QXFldDealer::~QXFldDealer() = default;

QXFldObjInfo* QXFldDealer::FindObjectData(int32_t a_nObjID)
{
    return FindRecord(m_FldInfo.pObj.get(), m_FldInfo.nObj, a_nObjID);
}

QXFldRegion* QXFldDealer::FindRegion(int32_t a_nRegionID)
{
    return FindRecord(m_FldInfo.pRegion.get(), m_FldInfo.nRegion, a_nRegionID);
}

QXFldEventCam* QXFldDealer::FindEventCamera(int32_t a_nCameraID)
{
    return FindRecord(m_FldInfo.pEventCam.get(), m_FldInfo.nEventCam, a_nCameraID);
}

QXFChr* QXFldDealer::FindActor(int32_t a_nActorID)
{
    for (int32_t i = 0; i < m_nActorSlot; ++i) {
        QXFChr* pChr = m_ppActors[i];
        // A slot is null while its record has no character. A player character made without a
        // record holds no slot, so this search misses it.
        if (pChr != nullptr && pChr->GetActorID() == a_nActorID)
            return pChr;
    }
    return nullptr;
}

QXFActiveObjBase* QXFldDealer::FindActiveObject(int32_t a_nObjID)
{
    POSITION pos = m_ActiveObjList.GetHeadPosition();
    while (pos != nullptr) {
        // GetNext also moves pos on, so it is called once per pass. The cast is unchecked: the
        // list may hold nothing but QXFActiveObjBase objects.
        auto* pObj = static_cast<QXFActiveObjBase*>(m_ActiveObjList.GetNext(pos));
        if (pObj->m_nObjID == a_nObjID)
            return pObj;
    }
    return nullptr;
}

const char* QXFldDealer::GetText(int32_t a_nTextID) const
{
    return m_FldInfo.PlayBook.FindText(a_nTextID);
}

void QXFldDealer::SplashWater(float a_fX, float a_fY, float a_fZ, float a_fStrength)
{
    // The point goes unchanged to each surface, with no test here of whether it lies over that
    // water.
    POSITION pos = m_WaterList.GetHeadPosition();
    while (pos != nullptr)
        static_cast<QXVWaterPlane*>(m_WaterList.GetNext(pos))->SplashWorld(a_fX, a_fY, a_fZ, a_fStrength);
}

// A field dealer set up by hand for the tests: the scene root and the level of a map, the loaded
// field records, characters in actor slots, active objects and water surfaces, as the field's
// set-up would leave them.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "QXAlpha/Engine/Kinds/QXVWaterPlane.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Field/Actors/QXFActiveChr.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Files/QXFldCommon.h"
#include "QXAlpha/Field/Level/QXFLevel.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"

class TestFldDealer : public QXFldDealer {
public:
    // The level of map a_nMapID (-1: no ground) under a fresh scene root.
    explicit TestFldDealer(int32_t a_nMapID) : QXFldDealer(nullptr, nullptr, -1)
    {
        m_pRemote = std::make_unique<QXGameObj2>(nullptr, 9);
        m_pLevel = new QXFLevel(a_nMapID, this, m_pRemote.get(), QXOID_FLEVEL);
    }

    // A level made by the test in place of the map's, made with this dealer and GetRemote() as parent.
    void ReplaceLevel(QXFLevel* a_pLevel)
    {
        delete m_pLevel;
        m_pLevel = a_pLevel;
    }

    // The field file of that number with its play book, and its plans into the event object when
    // one was made; its actor slots empty.
    void LoadField(int32_t a_nFieldID)
    {
        QXFldCommon::LoadField(a_nFieldID, &m_FldInfo, m_pEvent);
        m_nActorSlot = m_FldInfo.nActor > 0 ? m_FldInfo.nActor : 1;
        m_ppActors = std::make_unique<QXFChr*[]>(static_cast<size_t>(m_nActorSlot));
    }
    void MakeSlots(int32_t a_nCount)
    {
        m_nActorSlot = a_nCount;
        m_ppActors = std::make_unique<QXFChr*[]>(static_cast<size_t>(a_nCount));
    }
    // A character of the level (costume 0) in the slot, or outside any slot with -1.
    QXFChr* AddActor(int32_t a_nSlot, int32_t a_nActorID, int32_t a_nChrID)
    {
        auto* pChr = new QXFChr(this, a_nActorID, a_nChrID, 0, m_pLevel, QXOID_FCHR);
        if (a_nSlot >= 0)
            m_ppActors[a_nSlot] = pChr;
        return pChr;
    }
    void DeleteActor(int32_t a_nSlot)
    {
        delete m_ppActors[a_nSlot];
        m_ppActors[a_nSlot] = nullptr;
    }
    void AddActive(QXFActiveObjBase* a_pObj) { m_nActiveObj = m_ActiveObjList.AddTail(a_pObj); }
    // A water visual for every surface of the loaded field, in file order.
    void AddFieldWaters()
    {
        for (int32_t i = 0; i < m_FldInfo.nWaterPlane; ++i) {
            auto* pWater = new QXVWaterPlane(m_pRemote.get(), QXOID_WATER);
            pWater->m_pWaterObj = &m_FldInfo.pWaterPlane[i];
            pWater->Initialize();
            m_nWater = m_WaterList.AddTail(pWater);
        }
    }
    ORVWaterPlane& Water(int32_t a_nIndex) { return m_FldInfo.pWaterPlane[a_nIndex]; }

    // A player of that character without an actor record, standing at the point.
    QXFChr* AddPlayer(int32_t a_nChrID, ORVVector3 a_vAt)
    {
        m_pPlayActor = AddActor(-1, -1, a_nChrID);
        m_pPlayActor->SetLocation(a_vAt.x, a_vAt.y, a_vAt.z);
        return m_pPlayActor;
    }
    void SetEventOnly(int32_t a_bOn) { m_FldInfo.EventOnly = a_bOn; }
    QXGameObj2* GetRemote() const { return m_pRemote.get(); }

    // The field's event object with its 2000 local switches, in the scene tree.
    QXFldEvent* MakeEvent()
    {
        auto* pEvent = new QXFldEvent(this, m_pRemote.get(), QXOID_FLDEVENT);
        pEvent->Create(2000, 150, 10);
        m_pEvent = pEvent;
        return pEvent;
    }
    QXEvent* Event() const { return m_pEvent; }
    // A camera manager of the dealer's own.
    QXObserver* MakeObserver()
    {
        m_pObserver = std::make_unique<QXObserver>();
        return m_pObserver.get();
    }
    // Deletes the event object as the field's tear-down does.
    void DeleteEvent()
    {
        m_pEvent->Destroy();
        delete m_pEvent;
        m_pEvent = nullptr;
    }
    // The time of the last play-time update, as timeGetTime gives it.
    void SetPlayStamp(uint32_t a_dwStamp) { m_dwPlayStamp = a_dwStamp; }
    ORVVector3 StartPosition() const { return m_vStartPosition; }
    ORVVector3 StartDirection() const { return m_vStartDirection; }

    // The object the event's sounds, voices and music play under, as the field's set-up makes it.
    QXRuleObject* MakeEnvironment()
    {
        m_pEnvironmentObj = new QXRuleObject(this, 17);
        return m_pEnvironmentObj;
    }

    using QXFldDealer::ApplyFog;
    using QXFldDealer::CreateCurtains;
    using QXFldDealer::CreateFieldObjects;
    using QXFldDealer::MakeActorSlots;
    QXFldInfo& FieldInfo() { return m_FldInfo; }
    ORVVector3 CompassTarget() const { return m_vCompassTarget; }
    QXPtrList& ActiveObjects() { return m_ActiveObjList; }
};

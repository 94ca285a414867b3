// The field dealer's side of saved games: the party copy back to the data manager with its play
// time, a slot written from the current field, and a slot read into the field being set up.
#include <algorithm>
#include <cstring>
#include <memory>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Time.h"

namespace {

std::vector<int32_t> Switches(const QXEvent* a_pEvent)
{
    ASSERT(a_pEvent != NULL);
    // The two pointers pick the vector's range constructor, so this copies all m_nSwitch values;
    // the snapshot stays as it is when the event's switches change later.
    return {a_pEvent->m_pSwitch.get(), a_pEvent->m_pSwitch.get() + a_pEvent->m_nSwitch};
}

void TakeSwitches(QXEvent* a_pEvent, const std::vector<int32_t>& a_Switches)
{
    // The smaller count bounds the copy: 40 saved switches into an event of 50 set the first 40
    // and leave the last 10 as they were, while 60 saved ones lose their last 10.
    const size_t nCount = std::min(a_Switches.size(), static_cast<size_t>(a_pEvent->m_nSwitch));
    std::copy_n(a_Switches.begin(), nCount, a_pEvent->m_pSwitch.get());
}

}  // namespace

void QXFldDealer::StorePartyData()
{
    const uint32_t dwNow = timeGetTime();
    // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFF00 to
    // 0x100 it gives 512.
    m_Party.AddPlayTime(dwNow - m_dwPlayStamp);
    // Moving the stamp makes the next call count only the time since this one; otherwise a save
    // followed by mode 7 would add the same span twice.
    m_dwPlayStamp = dwNow;
    g_pDM->m_PartyData = m_Party;
}

bool QXFldDealer::Save(int32_t a_nSaveSlot)
{
    ASSERT(a_nSaveSlot >= 0);
    ASSERT(m_pPlayActor != NULL);
    // This must come before m_Party is copied below, so that the slot holds the play time up to
    // now.
    StorePartyData();
    QXSaveGame game;
    std::memcpy(game.Name, m_FldInfo.Name, sizeof(game.Name));
    game.FieldID = m_FldInfo.FieldID;
    game.Party = m_Party;
    game.LocalSwitch = Switches(m_pEvent);
    game.GlobalSwitch = Switches(g_pEvent);
    game.Location = m_pPlayActor->GetLocation();
    game.Direction = m_pPlayActor->GetDirection();
    return QXSaveFile::Write(a_nSaveSlot, game);
}

// Everything is read into a local game first, so a false return leaves the party, switches and
// start placement untouched.
bool QXFldDealer::LoadSave(int32_t a_nSaveSlot, const QXSaveRecord* a_pRecord)
{
    ASSERT(a_nSaveSlot >= 0);
    ASSERT(m_pEvent != NULL && g_pEvent != NULL);
    QXSaveGame game;
    const int32_t nLocal = m_pEvent->m_nSwitch;
    const int32_t nGlobal = g_pEvent->m_nSwitch;
    if (a_pRecord != nullptr ? !QXSaveFile::Take(*a_pRecord, m_FldInfo.FieldID, nLocal, nGlobal, &game)
                             : !QXSaveFile::Load(a_nSaveSlot, m_FldInfo.FieldID, nLocal, nGlobal, &game))
        return false;
    m_Party = game.Party;
    TakeSwitches(m_pEvent, game.LocalSwitch);
    TakeSwitches(g_pEvent, game.GlobalSwitch);
    m_vStartPosition = game.Location;
    m_vStartDirection = game.Direction;
    return true;
}

void QXFldDealer::LoadGame(int32_t a_nSaveSlot, std::shared_ptr<const QXSaveRecord> a_pRecord)
{
    ASSERT(a_nSaveSlot >= 0);
    if (a_pRecord == nullptr)
        a_pRecord = QXSaveFile::ForLoad(a_nSaveSlot, QXSaveFile::ReadSlot(a_nSaveSlot));
    // The ID is taken here because the record pointer is moved into the job's parameter below.
    const int32_t nFieldID = a_pRecord->Game.FieldID;
    // A loaded game starts its encounters afresh.
    g_pDM->m_nEncounterStep = 0;
    g_pDM->m_nEncounterCnt = 0;
    ExitWithLoadingFrame();
    auto pParam = std::make_unique<QXFieldParam>();
    pParam->nKind = QXFPK_LOAD;
    pParam->nValue = a_nSaveSlot;
    pParam->pSave = std::move(a_pRecord);
    g_JobManager.SetNextJob(31, nFieldID, std::move(pParam));
}

// The field event object: its life, its conditions and the command table.
#include "QXAlpha/Field/Events/QXFldEvent.h"

#include <algorithm>
#include <iterator>

#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

using F = QXFldEvent;

// Every field command code, ascending.
const QXFldEvent::Command kCommands[] = {
    {4, &F::EndToField, "EndToField"},
    {5, &F::EndToFieldAt, "EndToFieldAt"},
    {7, &F::BeginEvent, "BeginEvent"},
    {8, &F::EndEvent, "EndEvent"},
    {9, &F::EndToBattle, "EndToBattle"},
    {15, &F::SetCompass, "SetCompass"},
    {16, &F::EndToTitle, "EndToTitle"},
    {100, &F::SetLocalSwitch, "SetLocalSwitch"},
    {101, &F::CalcLocalSwitch, "CalcLocalSwitch"},
    {102, &F::SetGlobalSwitch, "SetGlobalSwitch"},
    {103, &F::CalcGlobalSwitch, "CalcGlobalSwitch"},
    {200, &F::PlayMotion, "PlayMotion"},
    {201, &F::PlayMotionAndFreeze, "PlayMotionAndFreeze"},
    {202, &F::WalkToObject, "WalkToObject"},
    {203, &F::RunToObject, "RunToObject"},
    {204, &F::SlideToObject, "SlideToObject"},
    {205, &F::MoveAlongFacing, "MoveAlongFacing"},
    {206, &F::TurnToTarget, "TurnToTarget"},
    {207, &F::TurnByAngle, "TurnByAngle"},
    {208, &F::FadeCharacter, "FadeCharacter"},
    {209, &F::TintCharacter, "TintCharacter"},
    {210, &F::ScaleCharacter, "ScaleCharacter"},
    {211, &F::CreateCharacter, "CreateCharacter"},
    {212, &F::DeleteCharacter, "DeleteCharacter"},
    {213, &F::DisableCharacter, "DisableCharacter"},
    {214, &F::EnableCharacter, "EnableCharacter"},
    {215, &F::PauseCharacter, "PauseCharacter"},
    {216, &F::ResumeCharacter, "ResumeCharacter"},
    {217, &F::GlideToObject, "GlideToObject"},
    {218, &F::GlideFastToObject, "GlideFastToObject"},
    {219, &F::StepForward, "StepForward"},
    {220, &F::StepForwardFast, "StepForwardFast"},
    {221, &F::MorphCharacter, "MorphCharacter"},
    {223, &F::MorphCharacterLater, "MorphCharacterLater"},
    {224, &F::LipSync, "LipSync"},
    {225, &F::RotateAttachment, "RotateAttachment"},
    {226, &F::SetMotionBlend, "SetMotionBlend"},
    {300, &F::PlayObjectAct, "PlayObjectAct"},
    {301, &F::PauseObject, "PauseObject"},
    {302, &F::ShowObject, "ShowObject"},
    {303, &F::HideObject, "HideObject"},
    {304, &F::MoveObjectToObject, "MoveObjectToObject"},
    {305, &F::MoveObjectAlongFacing, "MoveObjectAlongFacing"},
    {306, &F::TurnObjectToTarget, "TurnObjectToTarget"},
    {307, &F::RotateObject, "RotateObject"},
    {308, &F::FadeObject, "FadeObject"},
    {309, &F::TintObject, "TintObject"},
    {310, &F::ScaleObject, "ScaleObject"},
    {311, &F::ReplaceObjectModel, "ReplaceObjectModel"},
    {400, &F::ResumeSprite, "ResumeSprite"},
    {401, &F::PauseSprite, "PauseSprite"},
    {402, &F::ShowSprite, "ShowSprite"},
    {403, &F::HideSprite, "HideSprite"},
    {404, &F::MoveSpriteToObject, "MoveSpriteToObject"},
    {408, &F::FadeSprite, "FadeSprite"},
    {409, &F::TintSprite, "TintSprite"},
    {410, &F::ScaleSprite, "ScaleSprite"},
    {411, &F::ReplaceSpriteSet, "ReplaceSpriteSet"},
    {500, &F::PlayEventCamera, "PlayEventCamera"},
    {501, &F::ChangeFixedCamera, "ChangeFixedCamera"},
    {502, &F::StartFadeInCurtain, "StartFadeInCurtain"},
    {503, &F::StartFadeOutCurtain, "StartFadeOutCurtain"},
    {504, &F::ReleaseLook, "ReleaseLook"},
    {505, &F::PlayMovie, "PlayMovie"},
    {506, &F::PlayFadeInCurtain, "PlayFadeInCurtain"},
    {507, &F::PlayFadeOutCurtain, "PlayFadeOutCurtain"},
    {508, &F::LookAtCharacter, "LookAtCharacter"},
    {509, &F::LookAtObject, "LookAtObject"},
    {510, &F::PopCameraLook, "PopCameraLook"},
    {511, &F::SetFog, "SetFog"},
    {512, &F::ClearFog, "ClearFog"},
    {513, &F::TurnOnLight, "TurnOnLight"},
    {514, &F::TurnOffLight, "TurnOffLight"},
    {515, &F::FadeIn, "FadeIn"},
    {516, &F::FadeOut, "FadeOut"},
    {518, &F::ShowPicture, "ShowPicture"},
    {519, &F::HidePicture, "HidePicture"},
    {600, &F::EnableFieldSound, "EnableFieldSound"},
    {601, &F::DisableFieldSound, "DisableFieldSound"},
    {602, &F::PlaySound3D, "PlaySound3D"},
    {603, &F::PlaySound, "PlaySound"},
    {604, &F::PlayVoice, "PlayVoice"},
    {605, &F::ChangeMusic, "ChangeMusic"},
    {606, &F::StopMusic, "StopMusic"},
    {607, &F::ChangeMusic2, "ChangeMusic2"},
    {608, &F::StopMusic2, "StopMusic2"},
    {609, &F::RestoreMasterVolume, "RestoreMasterVolume"},
    {610, &F::LowerMasterVolume, "LowerMasterVolume"},
    {611, &F::FadeOutIfNoEncounter, "FadeOutIfNoEncounter"},
    {612, &F::FadeOutMasterVolume, "FadeOutMasterVolume"},
    {613, &F::FadeMusicVolume, "FadeMusicVolume"},
    {614, &F::SetEventVoiceVolume, "SetEventVoiceVolume"},
    {616, &F::PlayMusicObject, "PlayMusicObject"},
    {618, &F::MoveFieldSound, "MoveFieldSound"},
    {700, &F::Talk, "Talk"},
    {701, &F::ShowText, "ShowText"},
    {702, &F::AskChoice, "AskChoice"},
    {703, &F::AddChoice, "AddChoice"},
    {704, &F::TalkWithCamera, "TalkWithCamera"},
    {705, &F::ShowText2, "ShowText2"},
    {800, &F::SetCharacterValue, "SetCharacterValue"},
    {801, &F::CalcCharacterValue, "CalcCharacterValue"},
    {804, &F::AddPartyMember, "AddPartyMember"},
    {805, &F::RemovePartyMember, "RemovePartyMember"},
    {807, &F::ChooseChildSingi, "ChooseChildSingi"},
    {808, &F::ClearRunelStones, "ClearRunelStones"},
    {809, &F::SetFieldPlayer, "SetFieldPlayer"},
    {810, &F::AddCharacterAbility, "AddCharacterAbility"},
};

}  // namespace

// The same dealer goes to the base and is kept here under its field type, so the handlers need no
// cast. The destructor still asks it for the observer, so the dealer has to outlive the event.
QXFldEvent::QXFldEvent(QXFldDealer* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXStageEvent(a_pDealer, a_pParent, a_ID), m_pFldDealer(a_pDealer)
{}

QXFldEvent::~QXFldEvent()
{
    // m_pRemote must still be set at this point. Resetting it takes the movers of unfinished
    // commands with it, so no action's temp1 may be used afterwards.
    ASSERT(m_pRemote != NULL);
    m_pRemote.reset();
    RemoveAllEventCamIDs();
}

// A binary search, so kCommands must stay in ascending order with each code listed once; an entry
// put in the wrong place could make its own code or others impossible to find.
const QXFldEvent::Command* QXFldEvent::FindCommand(int32_t a_nCode)
{
    const auto* pEnd = std::end(kCommands);
    const auto* pAt =
        std::lower_bound(std::begin(kCommands), pEnd, a_nCode,
                         [](const Command& a_rCommand, int32_t a_nKey) { return a_rCommand.nCode < a_nKey; });
    // The search gives the first entry not below the code, which need not be the code itself: 222
    // lands on 223, fails the equality test and answers null. A code above 810 gives pEnd, which
    // must be ruled out before it is read.
    return pAt != pEnd && pAt->nCode == a_nCode ? pAt : nullptr;
}

// The table is static and stays valid for the whole run; the caller must not free it.
const QXFldEvent::Command* QXFldEvent::GetCommands(int32_t* a_pCount)
{
    *a_pCount = static_cast<int32_t>(std::size(kCommands));
    return kCommands;
}

void QXFldEvent::AddEventCamID(int32_t a_nID)
{
    // Duplicates are not filtered: an id added twice is removed from the observer twice, while
    // ForgetEventCamID drops every copy at once.
    m_CamIDList.push_back(a_nID);
}

void QXFldEvent::ForgetEventCamID(int32_t a_nID)
{
    // Only the list changes; the camera itself stays with the observer. An id that is not listed
    // leaves everything as it was.
    m_CamIDList.erase(std::remove(m_CamIDList.begin(), m_CamIDList.end(), a_nID), m_CamIDList.end());
}

void QXFldEvent::RemoveAllEventCamIDs()
{
    // Without a dealer or an observer there is nothing to remove the cameras from, but the list is
    // still emptied.
    QXObserver* pObserver = m_pFldDealer != nullptr ? m_pFldDealer->GetObserver() : nullptr;
    for (const int32_t nID : m_CamIDList) {
        if (pObserver != nullptr)
            pObserver->RemoveEventCam(nID);
    }
    // Emptied so that a second call, such as the destructor's after an earlier one, does not
    // remove the same ids again.
    m_CamIDList.clear();
}

void QXFldEvent::WarnOnce(int32_t a_nCode, const char* a_szWhat)
{
    // The code alone is the key, not the text: once a code has warned, a later warning for it with
    // another reason is dropped too.
    if (std::find(m_WarnedCodes.begin(), m_WarnedCodes.end(), a_nCode) != m_WarnedCodes.end())
        return;
    m_WarnedCodes.push_back(a_nCode);
    // A code outside the table has no name, so the name and the space before it are printed as
    // empty strings: 200 reads "command 200 PlayMotion", 222 just "command 222".
    const Command* pCommand = FindCommand(a_nCode);
    DebugPrint("QXFldEvent: command %d%s%s %s", a_nCode, pCommand != nullptr ? " " : "",
               pCommand != nullptr ? pCommand->szName : "", a_szWhat);
}

int QXFldEvent::CheckIf(QXEventCommand* a_pItem)
{
    // Condition codes are numbered apart from command codes: 100 compares a local switch here,
    // while 100 in kCommands runs SetLocalSwitch. What is not listed goes to the base class.
    switch (a_pItem->nKind) {
    case 0:
        return IsFirstTick(*a_pItem);
    case 100:
        return CompareLocalSwitch(*a_pItem);
    case 101:
        return CompareGlobalSwitch(*a_pItem);
    case 304:
        return IsCharacterInRegion(*a_pItem);
    default:
        return QXEvent::CheckIf(a_pItem);
    }
}

int QXFldEvent::IsFirstTick(const QXEventCommand& /*a_rItem*/)
{
    // The count is tested first because m_pTimer[0] may only be read when there is a timer;
    // without one the condition is false.
    return m_nTimer > 0 && m_pTimer[0].nTicks == 0 ? 1 : 0;
}

int QXFldEvent::CompareLocalSwitch(const QXEventCommand& a_rItem)
{
    // Word 0 picks the switch and is checked against m_nSwitch before it is used as an index.
    // Words 2 and 1 go to Compare in that order, the reverse of their order in the record.
    const int32_t nSwitch = a_rItem.nParam[0];
    ASSERT(nSwitch >= 0 && nSwitch < m_nSwitch);
    return Compare(m_pSwitch[nSwitch], a_rItem.nParam[2], a_rItem.nParam[1]);
}

int QXFldEvent::CompareGlobalSwitch(const QXEventCommand& a_rItem)
{
    // The same word layout as the local comparison, but the switches and their count belong to
    // g_pEvent, which must exist before a script tests one.
    const int32_t nSwitch = a_rItem.nParam[0];
    ASSERT(g_pEvent != NULL);
    ASSERT(nSwitch >= 0 && nSwitch < g_pEvent->m_nSwitch);
    return Compare(g_pEvent->m_pSwitch[nSwitch], a_rItem.nParam[2], a_rItem.nParam[1]);
}

int QXFldEvent::IsCharacterInRegion(const QXEventCommand& a_rItem)
{
    // The region is looked up before the character id is judged, so an unknown region fails the
    // assertion even when the id names no field character.
    const QXFldRegion* pRegion = m_pFldDealer->FindRegion(a_rItem.nParam[1]);
    ASSERT(pRegion != NULL);
    if (a_rItem.nParam[0] < QXV_FIELD_OBJ_BASE)
        return 0;
    const QXFChr* pChr = m_pFldDealer->FindActor(a_rItem.nParam[0] - QXV_FIELD_OBJ_BASE);
    ASSERT(pChr != NULL);
    // The point tested is the character's location raised by its height offset, not the location
    // alone.
    const ORVVector3 vPoint = pChr->GetLocation() + pChr->GetHeightOffset();
    // The region is the space behind all its planes, so one plane with the point in front of it
    // settles the answer as outside. A point that Classify does not put in front, such as one
    // lying on a plane, counts as inside, and a region without planes holds every point.
    for (const QXPlane& rPlane : pRegion->Plane) {
        if (rPlane.Classify(vPoint) == QXPLANE_FRONT)
            return 0;
    }
    return 1;
}

int QXFldEvent::DoThen(int a_nIndex)
{
    // pObj is read only before the handler runs: a handler may free the slot, so nothing after the
    // call may rely on the action.
    const QXEventObject* pObj = GetObject(a_nIndex);
    const Command* pCommand = FindCommand(pObj->nKind);
    if (pCommand == nullptr) {
        WarnOnce(pObj->nKind, "is no field command; it stays live and does nothing");
        return QXEvent::DoThen(a_nIndex);
    }
    (this->*pCommand->pHandler)(a_nIndex);
    // Answers 1 whether the handler has ended the command or left it live; freeing the slot is
    // what tells the two apart.
    return 1;
}

// The field's event-script object: the interpreter with the field's conditions and commands. The
// field dealer makes one for every field it builds and loads the field file's plans into it. Every
// command code runs one handler through a single code-to-handler table; a handler is called once per
// tick with its action slot, reads its words from the command record on every call, does its set-up
// when the slot's tick count is 0, and ends itself by freeing the slot.
//
// Field characters are named in scripts as QXV_FIELD_OBJ_BASE + actor id; party and record commands
// take data-table character ids. Movers that commands make hang under a detached rule object that
// the scene never processes: each command steps its own mover once per call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Data/QXGameRule.h"
#include "QXAlpha/Field/Events/QXStageEvent.h"
#include "orvel/Math/ORVVector.h"

class QXFadeCurtain;
class QXFChr;
class QXFldDealer;
class QXMover;
class QXObs3Physique;
class QXRuleObject;
class QXVObject;
class QXVObs2Obj;
class QXVObs3CountObj;
class QXTalkBox;
struct QXFldObjInfo;
struct QXSingiData;

constexpr int QXOID_FLDEVENT = 6;

// The rises a Singi gives, in the order its result box tells them.
enum : int {
    QXSINGI_RISE_HP_BASE = 0,  // then strength, armour class, intelligence and dexterity
    QXSINGI_RISE_DEX = 4,
    QXSINGI_RISE_ELEMENT = 5,
    QXSINGI_RISE_COUNT = 6,
};

class QXFldEvent : public QXStageEvent {
public:
    using Handler = void (QXFldEvent::*)(int);
    // One entry of the command table.
    struct Command {
        int32_t nCode;
        Handler pHandler;
        const char* szName;
    };

    // The dealer is the owner; a_pParent is the field's scene root.
    QXFldEvent(QXFldDealer* a_pDealer, QXGameObj2* a_pParent, int a_ID);
    // Deletes the movers still running and removes every listed event camera from the camera manager.
    ~QXFldEvent() override;

    // 1 when the condition item holds; codes the field does not know are false.
    int CheckIf(QXEventCommand* a_pItem) override;
    // One call of the command in the slot. A code outside the table does nothing and stays live
    // (noted once per code in the debug output); answers 1 for a field code.
    int DoThen(int a_nIndex) override;

    // The command table, sorted by code; null for a code outside it.
    static const Command* FindCommand(int32_t a_nCode);
    static const Command* GetCommands(int32_t* a_pCount);

    // The event cameras a running command has started, removed from the camera manager when the
    // object dies unless the command has forgotten them first.
    void AddEventCamID(int32_t a_nID);
    void ForgetEventCamID(int32_t a_nID);
    void RemoveAllEventCamIDs();
    const std::vector<int32_t>& GetEventCamIDs() const { return m_CamIDList; }

    // Conditions.
    int IsFirstTick(const QXEventCommand& a_rItem);
    int CompareLocalSwitch(const QXEventCommand& a_rItem);
    int CompareGlobalSwitch(const QXEventCommand& a_rItem);
    int IsCharacterInRegion(const QXEventCommand& a_rItem);

    // Leaving the field, event locks and the compass.
    void EndToField(int a_nIndex);
    void EndToFieldAt(int a_nIndex);
    void BeginEvent(int a_nIndex);
    void EndEvent(int a_nIndex);
    void EndToBattle(int a_nIndex);
    void SetCompass(int a_nIndex);
    void EndToTitle(int a_nIndex);
    // Character records and the party.
    void SetCharacterValue(int a_nIndex);
    void CalcCharacterValue(int a_nIndex);
    void AddPartyMember(int a_nIndex);
    void RemovePartyMember(int a_nIndex);
    void ChooseChildSingi(int a_nIndex);
    // What a new Singi row raised, in the talk box's markup: the title, then the line of each rise
    // of a_nRisen (bit QXSINGI_RISE_HP_BASE to QXSINGI_RISE_ELEMENT), what rose and by how much;
    // the element's line is empty for a row without an element.
    static std::string SingiRaiseText(const std::string& a_strTitle, const QXSingiData& a_rRow,
                                      uint32_t a_nRisen = (1u << QXSINGI_RISE_COUNT) - 1);
    // Gives the records a Singi row's rises, each one through the game's rule to all of them
    // together; the rises given, as bits for SingiRaiseText.
    static uint32_t GiveSingiRises(const std::vector<QXChrParam*>& a_Records, const QXSingiData& a_rRow);
    void ClearRunelStones(int a_nIndex);
    void SetFieldPlayer(int a_nIndex);
    void AddCharacterAbility(int a_nIndex);
    // Character actions and moves. A character id below QXV_FIELD_OBJ_BASE names no field character:
    // the command ends at once.
    void PlayMotion(int a_nIndex);
    void PlayMotionAndFreeze(int a_nIndex);
    void WalkToObject(int a_nIndex);
    void RunToObject(int a_nIndex);
    void SlideToObject(int a_nIndex);
    void MoveAlongFacing(int a_nIndex);
    void TurnToTarget(int a_nIndex);
    void TurnByAngle(int a_nIndex);
    void CreateCharacter(int a_nIndex);
    void DeleteCharacter(int a_nIndex);
    void DisableCharacter(int a_nIndex);
    void EnableCharacter(int a_nIndex);
    void PauseCharacter(int a_nIndex);
    void ResumeCharacter(int a_nIndex);
    void GlideToObject(int a_nIndex);
    void GlideFastToObject(int a_nIndex);
    void StepForward(int a_nIndex);
    void StepForwardFast(int a_nIndex);
    // How characters look: fades, colour effects, scale, morph weights, lip sync from a file, turns of
    // attached models and the blending between motions. A character id below QXV_FIELD_OBJ_BASE
    // names no field character: fades, colour effects, scale and morph weight end at once.
    void FadeCharacter(int a_nIndex);
    void TintCharacter(int a_nIndex);
    void ScaleCharacter(int a_nIndex);
    void MorphCharacter(int a_nIndex);
    void MorphCharacterLater(int a_nIndex);
    // The key table read at the start is owned by the action (temp2), so it goes with the action
    // whether the command ends or the field ends first.
    void LipSync(int a_nIndex);
    void RotateAttachment(int a_nIndex);
    void SetMotionBlend(int a_nIndex);
    // Decorations, found on every call by their object id: model decorations (acts, moves, turns,
    // fades, colour effects, scale, another model), sprite decorations, and the showing, hiding and
    // pausing of active objects.
    void PlayObjectAct(int a_nIndex);
    void PauseObject(int a_nIndex);
    void ShowObject(int a_nIndex);
    void HideObject(int a_nIndex);
    void MoveObjectToObject(int a_nIndex);
    void MoveObjectAlongFacing(int a_nIndex);
    void TurnObjectToTarget(int a_nIndex);
    void RotateObject(int a_nIndex);
    void FadeObject(int a_nIndex);
    void TintObject(int a_nIndex);
    void ScaleObject(int a_nIndex);
    void ReplaceObjectModel(int a_nIndex);
    void ResumeSprite(int a_nIndex);
    void PauseSprite(int a_nIndex);
    void ShowSprite(int a_nIndex);
    void HideSprite(int a_nIndex);
    void MoveSpriteToObject(int a_nIndex);
    void FadeSprite(int a_nIndex);
    void TintSprite(int a_nIndex);
    void ScaleSprite(int a_nIndex);
    void ReplaceSpriteSet(int a_nIndex);
    // Camera, fades, movie, fog, lights and the event picture.
    void PlayEventCamera(int a_nIndex);
    void ChangeFixedCamera(int a_nIndex);
    void StartFadeInCurtain(int a_nIndex);
    void StartFadeOutCurtain(int a_nIndex);
    void ReleaseLook(int a_nIndex);
    void PlayMovie(int a_nIndex);
    void PlayFadeInCurtain(int a_nIndex);
    void PlayFadeOutCurtain(int a_nIndex);
    void LookAtCharacter(int a_nIndex);
    void LookAtObject(int a_nIndex);
    void PopCameraLook(int a_nIndex);
    void SetFog(int a_nIndex);
    void ClearFog(int a_nIndex);
    void TurnOnLight(int a_nIndex);
    void TurnOffLight(int a_nIndex);
    void FadeIn(int a_nIndex);
    void FadeOut(int a_nIndex);
    void ShowPicture(int a_nIndex);
    void HidePicture(int a_nIndex);
    // Placed sounds, sound effects, voices, music and volumes. Loop counts below 1 repeat for ever.
    void EnableFieldSound(int a_nIndex);
    void DisableFieldSound(int a_nIndex);
    void PlaySound3D(int a_nIndex);
    void PlaySound(int a_nIndex);
    void PlayVoice(int a_nIndex);
    void ChangeMusic(int a_nIndex);
    void StopMusic(int a_nIndex);
    void ChangeMusic2(int a_nIndex);
    void StopMusic2(int a_nIndex);
    void RestoreMasterVolume(int a_nIndex);
    void LowerMasterVolume(int a_nIndex);
    void FadeOutIfNoEncounter(int a_nIndex);
    void FadeOutMasterVolume(int a_nIndex);
    // Channel 0 empty: nothing to fade, the command ends at once.
    void FadeMusicVolume(int a_nIndex);
    void SetEventVoiceVolume(int a_nIndex);
    void PlayMusicObject(int a_nIndex);
    void MoveFieldSound(int a_nIndex);
    // Choices; the talk and text boxes are the stage's. A choice answer outside the local switches
    // fails its precondition.
    void AskChoice(int a_nIndex);
    void AddChoice(int a_nIndex);

    QXFldDealer* m_pFldDealer;
    std::vector<int32_t> m_CamIDList;

protected:
    // The stage's answers to the talk commands: field characters, the field's play book, the field
    // menu's event window and the field's camera manager.
    QXFChr* ScriptCharacter(int32_t a_nID) override;
    const char* GetStageText(int32_t a_nKey) override;
    QXWindow* GetTalkWindow() override;
    QXObserver* GetTalkObserver() override;
    float GetTalkLookRate() const override { return 1.0f; }

private:
    // The field object record of the id; an assertion when there is none.
    QXFldObjInfo* ObjectRecord(int32_t a_nID);
    // The frame count n of a record word that holds n - 1.
    static int32_t Frames(int32_t a_nWord);
    // The goal of the walks and glides: mode 1 the object's position, else its x and y at the
    // character's height.
    ORVVector3 ObjectGoal(int32_t a_nObjID, int32_t a_nMode, const QXFChr* a_pChr);
    // A time mover under m_pRemote from the start, kept in temp1.
    QXMover* StartTimeMover(QXEventObject* a_pObj, const ORVVector3& a_vStart);
    // A time mover from the start that reaches the goal in a_nFrame steps, kept in temp1.
    void StartGoalMover(QXEventObject* a_pObj, const ORVVector3& a_vStart, const ORVVector3& a_vGoal, int32_t a_nFrame);
    // The first call of a scaling command: a time mover from the scale to word 2 percent of it in
    // the frames of word 3.
    void StartScaleMover(QXEventObject* a_pObj, const ORVVector3& a_vScale);
    // An accelerating mover under m_pRemote from the start that adds a_vStep to its value a_nFrame
    // times, kept in temp1.
    QXMover* StartStepMover(QXEventObject* a_pObj, const ORVVector3& a_vStart, const ORVVector3& a_vStep,
                            int32_t a_nFrame);
    // One step of the action's mover: 1 when it moved (the value in *a_pValue), 0 when it had
    // stopped: then it is deleted, a_pStand (when given) stands and the command ends.
    int StepMover(int a_nIndex, ORVVector3* a_pValue, QXFChr* a_pStand);
    void PlayMotionThen(int a_nIndex, int32_t a_bFreeze);
    void GoToObject(int a_nIndex, float a_fSpeed, int32_t a_nAction, int32_t a_bWholeValue);
    void GlideTo(int a_nIndex, float a_fSpeed);
    void StepAlongFacing(int a_nIndex, float a_fStep);
    void SetCharacterPause(int a_nIndex, int32_t a_nTime);
    // The record of a data-table character id; an assertion when there is none.
    class QXChrParam* CharacterRecord(int32_t a_nID);
    // Makes a command's change to the saved game through the game's rule (QXChangeGame). A change
    // the rule refuses changes nothing: the data set is at fault, not the player's game, and the
    // warning names the command, a_nValue (the value the command brings) and what the rule found.
    QXChangeResult ChangeGameBy(int a_nIndex, int32_t a_nValue, const std::vector<QXChrParam*>& a_Records,
                                QXPartyData* a_pParty, const std::function<bool(QXGameCopy&)>& a_Change);
    // The warning of a data set's command that changes nothing: the command, a_nValue and why.
    void WarnRefused(int a_nIndex, int32_t a_nValue, const char* a_szWhy);
    // Sets the value a selector names in the record of the command's character (word 1) to what
    // a_NewValue makes of the old one, through the game's rule; ends the command.
    void ChangeCharacterValue(int a_nIndex, int32_t a_nSelector, const std::function<int64_t(int64_t)>& a_NewValue);
    // The heading toward a_vTo seen from a_vFrom and the goal of a turn to it: *a_pHeading is brought
    // into -pi to pi; a_nDirection not 0 turns with rising angle, 0 with falling.
    static float TurnGoal(const ORVVector3& a_vFrom, const ORVVector3& a_vTo, float* a_pHeading, int32_t a_nDirection);
    // The fade and the colour effect of words 2 to 4 on a mode and its percent (a model's or a
    // sprite's blend or colour-effect pair), one call; they end the command when done.
    void RunFade(int a_nIndex, int32_t& a_rMode, int32_t& a_rPercent);
    void RunTint(int a_nIndex, int32_t& a_rKind, int32_t& a_rPercent);
    // The decoration of word 1: a model decoration (type id 340) or a sprite decoration (335);
    // an assertion when it is missing or of the other kind.
    QXVObs3CountObj* ModelDecor(int a_nIndex);
    QXVObs2Obj* SpriteDecor(int a_nIndex);
    // 301 to 303: the active object of a record of an active kind, else the model decoration.
    void SetObjectTime(int a_nIndex, int32_t a_nActiveTime, bool a_bHide, int32_t a_nTime);
    void SetSpriteTime(int a_nIndex, bool a_bHide, int32_t a_nTime);
    // The decoration moved to the object of word 2 over words 3 and 4 (304, 404).
    void MoveDecorToObject(int a_nIndex, QXVObject* a_pDecor);
    // The decoration's scale times word 2 percent over word 3's frames (310, 410).
    void ScaleDecor(int a_nIndex, QXVObject* a_pDecor);
    // The skinned model of the character, which holds its morph sets; an assertion without one.
    static QXObs3Physique* MorphModel(QXFChr* a_pChr);
    // Screen commands.
    void StartCurtain(int a_nIndex, QXFadeCurtain* a_pCurtain);
    void PlayCurtain(int a_nIndex, QXFadeCurtain* a_pCurtain);
    // The field's own fade toward a_nGoal over 60 ticks.
    void RunFieldFade(int a_nIndex, QXFadeCurtain* a_pCurtain, int32_t a_nGoal);
    // Ends the command once the curtain is done, freezing it at its last alpha.
    void WaitCurtain(int a_nIndex, QXFadeCurtain* a_pCurtain);
    void LookAt(int a_nIndex, const ORVVector3* a_pFollow, const ORVVector3& a_vPoint, const ORVVector3& a_vOffset,
                float a_fRate);
    // Sound commands.
    void PlayEffect(int a_nIndex, bool a_b3D);
    void ChangeChannelMusic(int a_nIndex, int32_t a_nChannel);
    void StopChannelMusic(int a_nIndex, int32_t a_nChannel);
    // A fade of one value: a time mover from a_fFrom in temp1, to a_fGoal at a_fSpeed a tick
    // (a_nFrames 0) or in a_nFrames ticks.
    void StartFade(QXEventObject* a_pObj, float a_fFrom, float a_fGoal, float a_fSpeed, int32_t a_nFrames);
    // One step of the action's fade: 1 with the integer part of its value in *a_pValue while it
    // runs; 0 once it has arrived (the mover is then deleted).
    int StepFade(QXEventObject* a_pObj, int32_t* a_pValue);
    // The master volume faded to a_nGoal; the command ends when it arrives.
    void FadeMasterVolume(int a_nIndex, int32_t a_nGoal, float a_fSpeed, int32_t a_nFrames);
    void WarnOnce(int32_t a_nCode, const char* a_szWhat);

    std::vector<int32_t> m_WarnedCodes;
};

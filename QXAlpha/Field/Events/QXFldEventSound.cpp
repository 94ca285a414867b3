// Field commands for what the field sounds like: its placed sounds switched and moved, sound
// effects and voices, the music of channels 0 and 1 changed and stopped with fades, the master
// volume faded, and the volume of later event voices.
#include <algorithm>

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVBGMObj.h"
#include "QXAlpha/Engine/Kinds/QXVSampleObj.h"
#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Kinds/QXVVocObj.h"
#include "QXAlpha/Engine/Music/QXMusicFade.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Rules/QXMover.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

// The sound system and the music manager that the engine's start-up makes.
QXSoundSystem* Sound()
{
    ASSERT(g_pSoundSystem != NULL);
    return g_pSoundSystem;
}

QXMusicManager* Music()
{
    ASSERT(g_pMM != NULL);
    return g_pMM;
}

QXRuleObject* Environment(QXFldDealer* a_pDealer)
{
    QXRuleObject* pEnvironment = a_pDealer->GetEnvironment();
    ASSERT(pEnvironment != NULL);
    return pEnvironment;
}

// A volume computed from a script's percent word, kept to the 0 to 100 the sound layer takes.
int32_t PercentVolume(int64_t a_nVolume)
{
    return static_cast<int32_t>(std::clamp<int64_t>(a_nVolume, 0, 100));
}

QXVBGMObj* ChannelMusic(int32_t a_nChannel)
{
    QXVBGMObj* pTarget = Music()->GetMusic(a_nChannel);
    ASSERT(pTarget != NULL);
    return pTarget;
}

}  // namespace

// Uses a mover's x component as a plain number, with y and z left at 0. The mover is found again
// in temp1 by StepFade, so temp1 must hold nothing else while the fade runs.
void QXFldEvent::StartFade(QXEventObject* a_pObj, float a_fFrom, float a_fGoal, float a_fSpeed, int32_t a_nFrames)
{
    auto* pTarget = static_cast<QXTimeMover*>(StartTimeMover(a_pObj, ORVVector3(a_fFrom, 0, 0)));
    ASSERT(pTarget != NULL);
    // A positive frame count wins and a_fSpeed is then ignored; with 0 or fewer frames the goal is
    // approached at a_fSpeed.
    if (a_nFrames > 0)
        pTarget->SetGoal(a_fGoal, 0, 0, a_nFrames, 0.0f, QXMOVER_ACCEL_ADD);
    else
        pTarget->SetMotion(a_fGoal, 0, 0, a_fSpeed, 0.0f, QXMOVER_ACCEL_ADD);
}

// Returns 1 with the next value while the fade runs. On 0 the mover is gone and *a_pValue is left
// untouched, so callers must not use it.
int QXFldEvent::StepFade(QXEventObject* a_pObj, int32_t* a_pValue)
{
    auto* pTarget = a_pObj->temp1.Get<QXMover>();
    ASSERT(pTarget != NULL);
    // Activity is tested before the step, so a mover that finishes inside Process still delivers
    // its last value; the end is noticed one call later.
    if (pTarget->IsActive() == 1) {
        pTarget->Process();
        *a_pValue = static_cast<int32_t>(pTarget->GetValue().x);
        return 1;
    }
    delete pTarget;
    a_pObj->temp1.pObject = nullptr;
    return 0;
}

// Must be called on every tick of the command. Tick 0 both creates the fade and takes its first
// step; the command ends on the call after the last value was set.
void QXFldEvent::FadeMasterVolume(int a_nIndex, int32_t a_nGoal, float a_fSpeed, int32_t a_nFrames)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    // The starting volume is read on tick 0 only. A master volume set by something else during the
    // fade is overwritten by the next step.
    if (pObj->nTicks == 0)
        StartFade(pObj, static_cast<float>(Sound()->GetMasterVolume()), static_cast<float>(a_nGoal), a_fSpeed,
                  a_nFrames);
    int32_t nVolume = 0;
    if (StepFade(pObj, &nVolume) != 0)
        Sound()->SetMasterVolume(nVolume);
    else
        FreeObject(a_nIndex);
}

void QXFldEvent::EnableFieldSound(int a_nIndex)
{
    m_pFldDealer->EnableSoundObject(Word(GetObject(a_nIndex), 1));
    FreeObject(a_nIndex);
}

void QXFldEvent::DisableFieldSound(int a_nIndex)
{
    m_pFldDealer->DisableSoundObject(Word(GetObject(a_nIndex), 1));
    FreeObject(a_nIndex);
}

// Tick 0 builds and starts the sound; later ticks only poll it, and only for a sound with a loop
// count of 1 or more.
void QXFldEvent::PlayEffect(int a_nIndex, bool a_b3D)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    // In the 3D form word 2 is the id of the actor or object to sound from, which moves the loop
    // count to word 3.
    const int32_t nLoop = Word(pObj, a_b3D ? 3 : 2);
    if (pObj->nTicks == 0) {
        const int32_t fileid = Word(pObj, 1);
        ASSERT(fileid > -1);
        // -1 is the lowest loop count accepted.
        ASSERT(nLoop > -2);
        QXVObject* pContainer = Environment(m_pFldDealer)->GetVObject();
        QXVSampleObj* pSnd = nullptr;
        if (a_b3D) {
            pSnd = new QXVSnd3Obj(fileid, nLoop, pContainer, QXOID_SND3);
            ASSERT(pSnd != NULL);
            // At a field character of that actor id, else at the object record of that id.
            if (const QXFChr* pChr = m_pFldDealer->FindActor(Word(pObj, 2))) {
                const ORVVector3 vAt = pChr->GetLocation();
                const ORVVector3 vAngles = pChr->GetAngles();
                pSnd->SetPosition(vAt.x, vAt.y, vAt.z);
                pSnd->SetRotation(vAngles.x, vAngles.y, vAngles.z);
            } else {
                const QXFldObjInfo* pRecord = ObjectRecord(Word(pObj, 2));
                pSnd->SetPosition(pRecord->Pos.x, pRecord->Pos.y, pRecord->Pos.z);
                pSnd->SetRotation(pRecord->Rot.x, pRecord->Rot.y, pRecord->Rot.z);
            }
        } else {
            pSnd = new QXVSndObj(fileid, nLoop, pContainer, QXOID_SND);
            ASSERT(pSnd != NULL);
        }
        // Position and rotation must be set before this point, so that the sound is already in
        // place when it starts.
        pSnd->TransformTree();
        pSnd->Play();
        // A sound that repeats for ever stays in the scene; the command does not wait for it.
        if (nLoop <= 0) {
            FreeObject(a_nIndex);
            return;
        }
        // Kept because the command now owns the sound: later ticks wait for it to stop playing and
        // then delete it.
        pObj->temp1.pObject = pSnd;
        return;
    }
    auto* pSnd = pObj->temp1.Get<QXVSampleObj>();
    ASSERT(pSnd != NULL);
    if (pSnd->GetPlayState() == QXSND_PLAYING)
        return;
    delete pSnd;
    pObj->temp1.pObject = nullptr;
    FreeObject(a_nIndex);
}

void QXFldEvent::PlaySound3D(int a_nIndex)
{
    PlayEffect(a_nIndex, true);
}

void QXFldEvent::PlaySound(int a_nIndex)
{
    PlayEffect(a_nIndex, false);
}

// Waits by time instead of polling the voice: temp1 keeps its length in frames and temp2 the voice
// itself.
void QXFldEvent::PlayVoice(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    if (pObj->nTicks == 0) {
        const int32_t nLoop = Word(pObj, 2);
        ASSERT(nLoop > 0);
        auto* pVoice = new QXVVocObj(Word(pObj, 1), nLoop, Environment(m_pFldDealer)->GetVObject(), QXOID_VOC);
        // Set before Play so that the voice starts at the event volume. SetEventVoiceVolume does
        // not reach a voice that is already running.
        pVoice->SetVolume(m_nVoiceVolume);
        pVoice->Play();
        pObj->temp1.nValue = pVoice->GetPlayFrames();
        pObj->temp2.pObject = pVoice;
        return;
    }
    // With a length of 90 the voice is kept while nTicks is at most 90 and deleted on the first
    // tick beyond that.
    if (pObj->nTicks <= pObj->temp1.nValue)
        return;
    delete pObj->temp2.Get<QXVVocObj>();
    pObj->temp2.pObject = nullptr;
    FreeObject(a_nIndex);
}

// Word 2 chooses between an immediate change (0) and a fade, whose speed comes from word 3.
void QXFldEvent::ChangeChannelMusic(int a_nIndex, int32_t a_nChannel)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    const int32_t fileID = Word(pObj, 1);
    ASSERT(fileID != -1);
    if (Word(pObj, 2) == 0) {
        Music()->Play(a_nChannel, fileID, 0);
        FreeObject(a_nIndex);
        return;
    }
    // The fade must be in temp1 before StepAction runs, which happens on tick 0 as well. Nothing
    // is freed here afterwards: ending the command is left to StepAction.
    if (pObj->nTicks == 0)
        pObj->temp1.Own(QXMusicFade::Change(a_nChannel, fileID, QXMusicFade::SpeedOf(Word(pObj, 3))));
    QXMusicFade::StepAction(*this, a_nIndex);
}

// Works like ChangeChannelMusic, but with no file word the mode sits in word 1 and the speed
// selector in word 2.
void QXFldEvent::StopChannelMusic(int a_nIndex, int32_t a_nChannel)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    if (Word(pObj, 1) == 0) {
        Music()->Stop(a_nChannel);
        FreeObject(a_nIndex);
        return;
    }
    if (pObj->nTicks == 0)
        pObj->temp1.Own(QXMusicFade::Stop(a_nChannel, QXMusicFade::SpeedOf(Word(pObj, 2))));
    QXMusicFade::StepAction(*this, a_nIndex);
}

void QXFldEvent::ChangeMusic(int a_nIndex)
{
    ChangeChannelMusic(a_nIndex, 0);
}

void QXFldEvent::StopMusic(int a_nIndex)
{
    StopChannelMusic(a_nIndex, 0);
}

void QXFldEvent::ChangeMusic2(int a_nIndex)
{
    ChangeChannelMusic(a_nIndex, 1);
}

void QXFldEvent::StopMusic2(int a_nIndex)
{
    StopChannelMusic(a_nIndex, 1);
}

// Brings the volume back to the sound system's maximum, at once when word 1 is 0.
void QXFldEvent::RestoreMasterVolume(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    const int32_t nMax = Sound()->GetMaxVolume();
    if (Word(pObj, 1) == 0) {
        Sound()->SetMasterVolume(nMax);
        FreeObject(a_nIndex);
        return;
    }
    const int32_t nSelector = Word(pObj, 2);
    // Selectors 0, 1 and 2 give 9, 6 and 3, and any other value gives 1, so a higher selector
    // means a slower rise.
    const float fSpeed = nSelector == 0 ? 9.0f : nSelector == 1 ? 6.0f : nSelector == 2 ? 3.0f : 1.0f;
    // Passing 0 frames makes StartFade use the speed, so the duration depends on how far the
    // volume has to rise.
    FadeMasterVolume(a_nIndex, nMax, fSpeed, 0);
}

void QXFldEvent::LowerMasterVolume(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    if (Word(pObj, 1) == 0) {
        Sound()->SetMasterVolume(0);
        FreeObject(a_nIndex);
        return;
    }
    const int32_t nSelector = Word(pObj, 2);
    // Here the selector fixes the duration instead of the speed: 0, 1 and 2 take 30, 60 and 90
    // frames, any other value a single frame.
    const int32_t nFrames = nSelector == 0 ? 30 : nSelector == 1 ? 60 : nSelector == 2 ? 90 : 1;
    FadeMasterVolume(a_nIndex, 0, 0.0f, nFrames);
}

void QXFldEvent::FadeOutIfNoEncounter(int a_nIndex)
{
    if (GetObject(a_nIndex)->nTicks == 0) {
        // The BattleID list decides, not the encounter rows. One entry other than -1 ends the
        // command with the volume untouched; the list is not looked at again once the fade has
        // begun.
        for (const int32_t nBattle : m_pFldDealer->GetFieldInfo().BattleID) {
            if (nBattle != -1) {
                FreeObject(a_nIndex);
                return;
            }
        }
    }
    FadeMasterVolume(a_nIndex, 0, 0.0f, 60);
}

void QXFldEvent::FadeOutMasterVolume(int a_nIndex)
{
    // The frame count is worked out on each tick but matters only on tick 0, when the fade is
    // created.
    FadeMasterVolume(a_nIndex, 0, 0.0f, Frames(Word(GetObject(a_nIndex), 1)));
}

// Fades the music of channel 0 to a percentage of the music volume setting, not of its present
// volume.
void QXFldEvent::FadeMusicVolume(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    if (pObj->nTicks == 0) {
        const int32_t nFrame = Frames(Word(pObj, 2));
        // Without music there is nothing to fade, and ChannelMusic below would assert.
        if (Music()->IsUsed(0) == 0) {
            FreeObject(a_nIndex);
            return;
        }
        // With a setting of 80, word 1 of 50 gives 40, while 150 gives 120 and is cut to 100. The
        // product is formed in 64 bits so that a large word cannot overflow before the clamp.
        const int32_t nGoal = PercentVolume(static_cast<int64_t>(Sound()->GetBgmVolume()) * Word(pObj, 1) / 100);
        StartFade(pObj, static_cast<float>(ChannelMusic(0)->GetVolume()), static_cast<float>(nGoal), 0.0f, nFrame);
    }
    int32_t nVolume = 0;
    // Stepped before the channel is checked, so the mover runs to its end and is deleted even if
    // the music has gone.
    if (StepFade(pObj, &nVolume) == 0) {
        FreeObject(a_nIndex);
        return;
    }
    // The music may have been stopped by another command meanwhile.
    if (Music()->IsUsed(0) != 0)
        ChannelMusic(0)->SetVolume(nVolume);
}

void QXFldEvent::SetEventVoiceVolume(int a_nIndex)
{
    // The fraction is dropped: 75 percent of a voice volume of 50 is 37.5 and becomes 37. Talk
    // boxes made later receive this volume too.
    m_nVoiceVolume = PercentVolume(
        static_cast<int64_t>(static_cast<double>(Word(GetObject(a_nIndex), 1)) * Sound()->GetVoiceCurrent() / 100.0));
    FreeObject(a_nIndex);
}

void QXFldEvent::PlayMusicObject(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    if (pObj->nTicks == 0) {
        const int32_t nLoop = Word(pObj, 2);
        ASSERT(nLoop > -2);
        auto* pMusic = new QXVBGMObj(Word(pObj, 1), nLoop, Environment(m_pFldDealer)->GetVObject(), QXOID_BGM);
        ASSERT(pMusic != NULL);
        pMusic->Play();
        // Only -1 leaves the music running unattended. Unlike in PlayEffect, a count of 0 is kept
        // and waited for.
        if (nLoop < 0) {
            FreeObject(a_nIndex);
            return;
        }
        pObj->temp1.pObject = pMusic;
        return;
    }
    auto* pMusic = pObj->temp1.Get<QXVBGMObj>();
    // A channel status of 0 keeps the command waiting; any other value deletes the music and ends
    // it.
    if (pMusic->GetChannelStatus() == 0)
        return;
    delete pMusic;
    pObj->temp1.pObject = nullptr;
    FreeObject(a_nIndex);
}

void QXFldEvent::MoveFieldSound(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXFldObjInfo* obj = m_pFldDealer->FindObjectData(Word(pObj, 1));
    ASSERT(obj != NULL);
    ASSERT(obj->Kind == QXFOT_SOUND);
    if (pObj->nTicks == 0) {
        const int32_t nFrame = Frames(Word(pObj, 3));
        // The goal is read once, on tick 0. An actor that walks on afterwards is not followed.
        ORVVector3 vGoal;
        if (const QXFChr* pChr = m_pFldDealer->FindActor(Word(pObj, 2)))
            vGoal = pChr->GetLocation();
        else
            vGoal = ObjectRecord(Word(pObj, 2))->Pos;
        auto* pTarget = static_cast<QXTimeMover*>(StartTimeMover(pObj, obj->Pos));
        ASSERT(pTarget != NULL);
        pTarget->SetGoal(vGoal.x, vGoal.y, vGoal.z, nFrame, 0.0f, QXMOVER_ACCEL_ADD);
    }
    ORVVector3 vValue;
    // On 0 the command is not freed here; StepMover has the index and is left to end it.
    if (StepMover(a_nIndex, &vValue, nullptr) == 0)
        return;
    // The record is moved even when it has no sound object at present; an existing one is moved
    // along with it.
    obj->Pos = vValue;
    if (auto* pSnd = obj->Temp1.GetObject<QXVSampleObj>()) {
        pSnd->SetPosition(vValue.x, vValue.y, vValue.z);
        pSnd->TransformTree();
    }
}

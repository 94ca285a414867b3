// The field dealer's placed sounds, with their repeat modes, and the footsteps of its characters by
// floor kind.
#include <iterator>

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Visual/QXActHolder.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "platform/pivrel/Exception.h"

namespace {

// Block words of a placed sound record.
constexpr int32_t kBlockPositional = 0;
constexpr int32_t kBlockRepeat = 1;
constexpr int32_t kBlockEnabled = 2;

// Repeat modes: 0 loops, 1 plays once, 2 to 6 play at random while idle.
constexpr int32_t kRepeatLoop = 0;
constexpr int32_t kRepeatOnce = 1;
constexpr int32_t kRepeatRandomFirst = 2;
// The chance 1 in N of a play per idle tick, for modes 2 to 6.
constexpr int32_t kRandomChance[] = {700, 550, 400, 250, 100};
constexpr int32_t kRepeatRandomLast = kRepeatRandomFirst + static_cast<int32_t>(std::size(kRandomChance)) - 1;

QXVSampleObj* SoundOf(const QXFldObjInfo& a_rObj)
{
    return a_rObj.Temp1.GetObject<QXVSampleObj>();
}

// The act the footstep ends with: the current one of the model that sent it, so that the step is
// heard to its end while the model walks on; a parent without acts follows none.
int16_t ActOf(QXGameObj2* a_pParent)
{
    if (a_pParent == nullptr || a_pParent->m_ID < QXOID_ACT_HOLDER_FIRST || a_pParent->m_ID > QXOID_ACT_HOLDER_LAST)
        return -1;
    auto* pHolder = dynamic_cast<QXActHolder*>(a_pParent);
    return pHolder != nullptr ? static_cast<int16_t>(pHolder->GetCurrentAct()) : -1;
}

}  // namespace

void QXFldDealer::ProcessSounds()
{
    for (int32_t i = 0; i < m_FldInfo.nObj; ++i) {
        QXFldObjInfo* pObj = &m_FldInfo.pObj[i];
        ASSERT(pObj != NULL);
        if (pObj->Kind == QXFOT_SOUND)
            ProcessSound(pObj);
    }
}

void QXFldDealer::ProcessSound(QXFldObjInfo* a_pObj)
{
    ASSERT(a_pObj != NULL);
    if (a_pObj->Block[kBlockEnabled] == 0)
        return;
    const int32_t nRepeat = a_pObj->Block[kBlockRepeat];
    if (a_pObj->Counter == 0) {
        ASSERT(a_pObj->FileID != -1);
        ASSERT(m_pEnvironmentObj != NULL);
        QXVObject* pContainer = m_pEnvironmentObj->GetVObject();
        const int32_t nLoop = nRepeat == kRepeatLoop ? -1 : 1;
        QXVSampleObj* pSnd = nullptr;
        if (a_pObj->Block[kBlockPositional] != 0) {
            auto* pSnd3 = new QXVSnd3Obj(a_pObj->FileID, nLoop, pContainer, QXOID_SND3);
            pSnd3->SetPosition(a_pObj->Pos);
            pSnd3->SetRotation(a_pObj->Rot.x, a_pObj->Rot.y, a_pObj->Rot.z);
            pSnd = pSnd3;
        } else {
            pSnd = new QXVSndObj(a_pObj->FileID, nLoop, pContainer, QXOID_SND);
        }
        ASSERT(pSnd != NULL);
        pSnd->Transform();
        if (nRepeat == kRepeatLoop || nRepeat == kRepeatOnce)
            pSnd->Play();
        a_pObj->Temp1.SetObject(pSnd);
        ++a_pObj->Counter;
        return;
    }
    ASSERT(!a_pObj->Temp1.IsEmpty() && "a_pObj->Temp1 != NULL");
    QXVSampleObj* pSnd = SoundOf(*a_pObj);
    if (pSnd->IsFinished() == 0 && pSnd->IsIdle() == 0)
        return;
    if (nRepeat == kRepeatOnce) {
        delete pSnd;
        a_pObj->Temp1.Clear();
        a_pObj->Counter = 0;
        a_pObj->Block[kBlockEnabled] = 0;
    } else if (nRepeat >= kRepeatRandomFirst && nRepeat <= kRepeatRandomLast) {
        if (Rand() % kRandomChance[nRepeat - kRepeatRandomFirst] == 0)
            pSnd->Play();
    }
}

void QXFldDealer::EnableSoundObject(int32_t a_nObjID)
{
    QXFldObjInfo* pObj = FindObjectData(a_nObjID);
    ASSERT(pObj != NULL);
    ASSERT(pObj->Kind == QXFOT_SOUND);
    // A sound of the record that still exists would go on beside the new one: an endless loop
    // would be heard twice.
    delete SoundOf(*pObj);
    pObj->Temp1.Clear();
    pObj->Block[kBlockEnabled] = 1;
    pObj->Counter = 0;
}

void QXFldDealer::DisableSoundObject(int32_t a_nObjID)
{
    QXFldObjInfo* pObj = FindObjectData(a_nObjID);
    ASSERT(pObj != NULL);
    ASSERT(pObj->Kind == QXFOT_SOUND);
    if (!pObj->Temp1.IsEmpty()) {
        delete SoundOf(*pObj);
        pObj->Temp1.Clear();
        pObj->Counter = 0;
    }
    pObj->Block[kBlockEnabled] = 0;
}

void QXFldDealer::LoadWalkSounds()
{
    ASSERT(m_pPlayActor != NULL);
    const QXChrParam& rParam = m_pPlayActor->GetChrParam();
    for (int32_t nHalf = 0; nHalf < 2; ++nHalf) {
        const int32_t nWalkID = rParam.m_Word[QX_CHAR_WORD_WALK + nHalf];
        if (nWalkID != -1)
            m_Footsteps.Fill(nHalf, QXWalkSounds::Load(nWalkID));
    }
}

void QXFldDealer::PlayFootstep(int32_t a_nEntry, QXGameObj2* a_pParent)
{
    ASSERT(a_pParent != NULL);
    if (m_nCurFloor < 0)
        m_nCurFloor = 0;
    ASSERT(m_nCurFloor < 9);
    // An entry outside the table is a model's event naming no footstep: silence, rather than the
    // sound of some other entry (another foot, or the other walk file).
    const int32_t nSound = m_Footsteps.Sound(m_nCurFloor, a_nEntry);
    if (nSound == -1)
        return;
    auto* pSnd = new QXVSnd3OnceObj(nSound, 1, ActOf(a_pParent), a_pParent, QXOID_SND3_ONCE);
    ASSERT(pSnd != NULL);
}

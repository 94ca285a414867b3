// Field commands that change how a character looks while a scene plays: fades and colour effects of
// its model, its scale, morph weights of its skinned model, lip sync from a lip-sync file, turns of
// the models attached to its model, and the blending between motions of every model.
#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Models/QXObs3Physique.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "QXAlpha/Field/Files/QXLipSync.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr float kPi = 3.1415927f;
// How many calls the last mouth shape takes to close: 1.0 down to 0.2 in steps of 0.2, then 0.
constexpr intptr_t kLipFadeCalls = 6;
constexpr float kLipFadeStep = 0.2f;

// The character's model wrapper, which holds its drawing settings.
QXObs3* Model(QXFChr* a_pChr)
{
    QXVObs3Obj* pVChr = a_pChr->GetModel();
    ASSERT(pVChr != NULL);
    return pVChr->m_pObs3.get();
}

// The morph set of the key; a key the model does not have is a failed precondition.
OBS_VERTEX_ANIM_SET* MorphSet(QXObs3Physique* a_pPhy, int32_t a_nKey)
{
    OBS_VERTEX_ANIM_SET* pSet = a_pPhy->GetVertexAnimSet(a_nKey);
    ASSERT(pSet != NULL);
    return pSet;
}

}  // namespace

QXObs3Physique* QXFldEvent::MorphModel(QXFChr* a_pChr)
{
    QXObs3Physique* pPhy = Model(a_pChr)->Physique();
    ASSERT(pPhy != NULL);
    return pPhy;
}

void QXFldEvent::FadeCharacter(int a_nIndex)
{
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    QXObs3* pModel = Model(pChr);
    RunFade(a_nIndex, pModel->m_nEffect, pModel->m_nEffectLevel);
}

void QXFldEvent::TintCharacter(int a_nIndex)
{
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    QXObs3* pModel = Model(pChr);
    RunTint(a_nIndex, pModel->m_nTint, pModel->m_nTintLevel);
}

void QXFldEvent::ScaleCharacter(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    if (pObj->nTicks == 0)
        StartScaleMover(pObj, pChr->GetScale());
    ORVVector3 vValue;
    if (StepMover(a_nIndex, &vValue, nullptr) == 0)
        return;
    pChr->SetVisualScale(vValue.x, vValue.y, vValue.z);
}

void QXFldEvent::MorphCharacter(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    const int32_t nFrame = Frames(Word(pObj, 4));
    QXObs3Physique* pPhy = MorphModel(pChr);
    const int32_t nKey = Word(pObj, 2);
    const OBS_VERTEX_ANIM_SET* pSet = MorphSet(pPhy, nKey);
    const float fTarget = static_cast<float>(Word(pObj, 3)) / 100.0f;
    if (pObj->nTicks == 0)
        pObj->temp4.fValue = (fTarget - pSet->weight) / static_cast<float>(nFrame);
    if (pObj->nTicks < nFrame) {
        pPhy->VertexAnimation(nKey, pSet->weight + pObj->temp4.fValue);
        return;
    }
    // Exactly on the target, whatever the steps added up to.
    pPhy->VertexAnimation(nKey, fTarget);
    FreeObject(a_nIndex);
}

void QXFldEvent::MorphCharacterLater(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    const int32_t fileID = Word(pObj, 1);
    ASSERT(fileID >= QXV_FIELD_OBJ_BASE);
    // Both are held less one; widened so that the largest word does not wrap.
    const int64_t nFrame = static_cast<int64_t>(Word(pObj, 5)) + 1;
    ASSERT(nFrame >= 0);
    const int64_t nDelay = static_cast<int64_t>(Word(pObj, 4)) + 1;
    ASSERT(nDelay >= 0);
    const int64_t nTick = pObj->nTicks;
    if (nTick < nDelay)
        return;
    QXObs3Physique* pPhy = MorphModel(ScriptCharacter(fileID));
    const int32_t nKey = Word(pObj, 2);
    const OBS_VERTEX_ANIM_SET* pSet = MorphSet(pPhy, nKey);
    const float fTarget = static_cast<float>(Word(pObj, 3)) / 100.0f;
    // No frames: the target at once, and no step to divide out.
    if (nTick == nDelay && nFrame > 0)
        pObj->temp4.fValue = (fTarget - pSet->weight) / static_cast<float>(nFrame);
    if (nTick - nDelay < nFrame) {
        pPhy->VertexAnimation(nKey, pSet->weight + pObj->temp4.fValue);
        return;
    }
    pPhy->VertexAnimation(nKey, fTarget);
    FreeObject(a_nIndex);
}

void QXFldEvent::LipSync(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    if (pObj->nTicks == 0) {
        auto pFile = std::make_unique<QXLipSync>(QXLipSync::Load(Word(pObj, 3)));
        pObj->temp1.nValue = static_cast<intptr_t>(pFile->Keys.size());
        pObj->temp2.Own(std::move(pFile));
        pObj->temp3.nValue = 0;
        pObj->temp4.nValue = 0;
    }
    if (pObj->nTicks < Word(pObj, 2))
        return;
    QXFChr* pChr = ScriptCharacter(Word(pObj, 1));
    ASSERT(pChr != NULL);
    QXObs3Physique* pPhy = MorphModel(pChr);
    const QXLipSyncKey* pKeys = pObj->temp2.Get<QXLipSync>()->Keys.data();
    const intptr_t nNext = pObj->temp3.nValue;
    if (nNext >= pObj->temp1.nValue) {
        pObj->temp2.Disown();
        // The mouth shape applied last goes back to rest; a model that never took one has none.
        if (pPhy->GetVertexAnimSet(pPhy->m_nCurVertexAnim) != nullptr)
            pPhy->VertexAnimation(pPhy->m_nCurVertexAnim, 0.0f);
        FreeObject(a_nIndex);
        return;
    }
    const int32_t nPrevShape = nNext > 0 ? pKeys[nNext - 1].nMorphKey : QX_LIPSYNC_NO_SHAPE;
    // A key is taken once its frame has come, so a key out of order or already passed is taken at
    // once instead of holding the command for ever.
    if (pObj->nTicks >= pKeys[nNext].nFrame) {
        if (nPrevShape != QX_LIPSYNC_NO_SHAPE)
            pPhy->VertexAnimation(nPrevShape, 0.0f);
        if (pKeys[nNext].nMorphKey != QX_LIPSYNC_NO_SHAPE)
            pPhy->VertexAnimation(pKeys[nNext].nMorphKey, 1.0f);
        pObj->temp3.nValue = nNext + 1;
        pObj->temp4.nValue = 0;
        return;
    }
    if (nPrevShape != QX_LIPSYNC_NO_SHAPE && pObj->temp4.nValue < kLipFadeCalls) {
        pPhy->VertexAnimation(nPrevShape, 1.0f - static_cast<float>(pObj->temp4.nValue) * kLipFadeStep);
        ++pObj->temp4.nValue;
    }
}

void QXFldEvent::RotateAttachment(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    const int64_t frm = static_cast<int64_t>(Word(pObj, 6)) + 1;
    ASSERT(frm > 0);
    QXFChr* pChr = ScriptCharacter(Word(pObj, 1));
    ASSERT(pChr != NULL);
    if (pObj->nTicks == 0)
        pObj->temp1.fValue = static_cast<float>(Word(pObj, 4)) * kPi / 180.0f / static_cast<float>(frm);
    const int32_t nDelay = Word(pObj, 5);
    if (pObj->nTicks < nDelay)
        return;
    if (static_cast<int64_t>(pObj->nTicks) - nDelay >= frm) {
        FreeObject(a_nIndex);
        return;
    }
    const float fStep = pObj->temp1.fValue;
    QXVObs3Obj* pVChr = pChr->GetModel();
    ASSERT(pVChr != NULL);
    switch (Word(pObj, 3)) {
    case 0:
        pVChr->RotateAttached(Word(pObj, 2), 0, 0, fStep);
        break;
    case 1:
        pVChr->RotateAttached(Word(pObj, 2), 0, fStep, 0);
        break;
    case 2:
        pVChr->RotateAttached(Word(pObj, 2), fStep, 0, 0);
        break;
    default:
        RaiseAssertionFailedException("Axis Value is not Valid!", __FILE__, __LINE__);
    }
}

void QXFldEvent::SetMotionBlend(int a_nIndex)
{
    QXObs3::EnableBlend(Word(GetObject(a_nIndex), 1));
    FreeObject(a_nIndex);
}

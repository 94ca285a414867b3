// Field commands on the objects of a field that are not characters: model decorations (an act a
// number of times, pausing, showing and hiding, moves, turns, fades, colour effects, scale and
// another model), sprite decorations (the same without acts, turns and moves along the facing, and
// another sprite set), and active objects shown, hidden and paused through their records.
#include <cstdint>

#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Sprites/QXVObs2Obj.h"
#include "QXAlpha/Engine/Sprites/SpriteKinds.h"
#include "QXAlpha/Field/Actors/QXFActiveObj.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "QXAlpha/Field/Files/QXFldInfo.h"
#include "QXAlpha/Field/Level/QXFLevel.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "platform/pivrel/Exception.h"

namespace {

// A model decoration is a model that counts the loops of its act.
constexpr int QXOID_VOBS3LOOPOBJ = QXOID_VOBS3_COUNT;
// The blend mode whose percent is the opacity.
constexpr int32_t kBlendAlpha = 3;
// One degree in radians: 90 degrees times this is about 1.5708.
constexpr float kDegree = 0.017453292f;

// The percent a_nTick of a_nFrame ticks from a_nStart to a_nTarget, the division truncated. Wide
// enough for any two words of a script; the result lies between them.
int32_t PercentAt(int64_t a_nStart, int64_t a_nTarget, int64_t a_nTick, int64_t a_nFrame)
{
    // Multiplying before dividing makes the last tick land exactly on the target. From 100 to 0 in
    // 3 ticks the values are 67, 34 and 0; dividing first would end at 1. a_nFrame must not be 0.
    return static_cast<int32_t>((a_nTarget - a_nStart) * a_nTick / a_nFrame + a_nStart);
}

// Records of these kinds have an active object (a wandering character or a treasure box).
bool IsActiveKind(int32_t a_nKind)
{
    // SetObjectTime uses this to choose between the active object and the model decoration of the
    // same number.
    return a_nKind == QXFOT_NPC || a_nKind == QXFOT_BOX || a_nKind == QXFOT_LOCKBOX;
}

// The four drawing settings of a model wrapper or a sprite.
struct DrawSettings {
    // Carries the settings of a decoration across its removal, so the replacement can be drawn in
    // the same way.
    int32_t nBlend;
    int32_t nBlendLevel;
    int32_t nColor;
    int32_t nColorLevel;
};

}  // namespace

// Runs one tick of a fade on a mode and percent owned by the caller, which lets characters, models
// and sprites share it. Word 2 is the mode, word 3 the target percent and word 4 the duration. The
// first tick only prepares; the later ones interpolate from the percent saved in temp1.
void QXFldEvent::RunFade(int a_nIndex, int32_t& a_rMode, int32_t& a_rPercent)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    const int32_t nMode = Word(pObj, 2);
    const int32_t nFrame = Frames(Word(pObj, 4));
    if (pObj->nTicks == 0) {
        if (nMode == kBlendAlpha) {
            // An object not yet alpha-blended starts fully opaque, because its old percent was not
            // an opacity. One that is already alpha-blended continues from its current percent.
            if (a_rMode != kBlendAlpha) {
                a_rMode = kBlendAlpha;
                a_rPercent = 100;
            }
        } else if (nMode != 0 || a_rMode != kBlendAlpha) {
            // Any other blend mode, or normal drawing for an object that is not alpha-blended, has
            // no opacity to move. The mode is switched at once, and the target percent is not
            // used.
            a_rMode = nMode;
            a_rPercent = 0;
            FreeObject(a_nIndex);
            return;
        }
        // Fading to a blend of its own, or an alpha-blended object back to normal: from here.
        pObj->temp1.nValue = a_rPercent;
        return;
    }
    // Going back to normal first raises the opacity to 100, whatever word 3 says. From 40 percent
    // over 10 frames, tick 5 gives 70 and tick 10 gives 100; only then does the mode become 0.
    const int32_t nTarget = nMode != 0 ? Word(pObj, 3) : 100;
    a_rPercent = PercentAt(pObj->temp1.nValue, nTarget, pObj->nTicks, nFrame);
    if (pObj->nTicks < nFrame)
        return;
    // The mode changes last, since leaving the alpha blend earlier would cut the fade short.
    a_rMode = nMode;
    if (nMode == 0)
        a_rPercent = 0;
    FreeObject(a_nIndex);
}

// The counterpart of RunFade for the colour effect, with the same first tick and the same word
// order. The percent is not reset when the kind changes, so a new effect starts from the percent
// the former one had.
void QXFldEvent::RunTint(int a_nIndex, int32_t& a_rKind, int32_t& a_rPercent)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    const int32_t nFrame = Frames(Word(pObj, 4));
    if (pObj->nTicks == 0) {
        // Kind 0 keeps the colour effect and moves only its percent.
        if (Word(pObj, 2) != 0)
            a_rKind = Word(pObj, 2);
        pObj->temp1.nValue = a_rPercent;
        return;
    }
    a_rPercent = PercentAt(pObj->temp1.nValue, Word(pObj, 3), pObj->nTicks, nFrame);
    if (pObj->nTicks < nFrame)
        return;
    // Tested only at the end, because the percent can be 0 on the way: going from 0 to 50 over 100
    // frames, tick 1 still gives 0, and the effect must survive that.
    if (a_rPercent == 0)
        a_rKind = 0;
    FreeObject(a_nIndex);
}

// Finds the decoration by word 1 on every call, so no pointer is kept from one tick to the next.
// The kind is checked before the cast, which would otherwise be wrong for a sprite that has this
// number.
QXVObs3CountObj* QXFldEvent::ModelDecor(int a_nIndex)
{
    QXVObject* pObj = m_pFldDealer->GetLevel()->FindDecor(Word(GetObject(a_nIndex), 1));
    ASSERT(pObj != NULL);
    ASSERT(pObj->m_ID == QXOID_VOBS3LOOPOBJ);
    return static_cast<QXVObs3CountObj*>(pObj);
}

// As ModelDecor, but for sprites: the number must belong to a decoration of the sprite kind before
// the cast is valid.
QXVObs2Obj* QXFldEvent::SpriteDecor(int a_nIndex)
{
    QXVObject* pObj = m_pFldDealer->GetLevel()->FindDecor(Word(GetObject(a_nIndex), 1));
    ASSERT(pObj != NULL);
    ASSERT(pObj->m_ID == QXOID_VOBS2OBJ);
    return static_cast<QXVObs2Obj*>(pObj);
}

void QXFldEvent::PlayObjectAct(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    QXVObs3CountObj* pDecor = ModelDecor(a_nIndex);
    if (pObj->nTicks == 0) {
        // Lifts a pause left by an earlier PauseObject before the act is started.
        pDecor->SetPauseTimeTree(0);
        pDecor->SetAct(Word(pObj, 2));
        // Zero or more is a loop limit, and the command stays alive until the decoration reports
        // that it is done. Any negative word means no limit, and the command ends in this same
        // tick.
        if (Word(pObj, 3) >= 0) {
            pDecor->SetLoopLimit(Word(pObj, 3));
            return;
        }
        // Without a limit the act loops on and nothing waits for it.
        pDecor->SetLoopLimit(-1);
        FreeObject(a_nIndex);
        return;
    }
    if (pDecor->IsDone() != 0)
        FreeObject(a_nIndex);
}

// One number can stand for an active object or a model decoration, and the record's kind decides
// which. Active objects have only a disable time, so a_bHide and a_nTime count for decorations
// alone, and pausing or hiding an active object comes to the same thing. The commands below pass
// -1 to pause or hide and 0 to show.
void QXFldEvent::SetObjectTime(int a_nIndex, int32_t a_nActiveTime, bool a_bHide, int32_t a_nTime)
{
    const int32_t nID = Word(GetObject(a_nIndex), 1);
    const QXFldObjInfo* pObjData = m_pFldDealer->FindObjectData(nID);
    ASSERT(pObjData != NULL);
    if (IsActiveKind(pObjData->Kind)) {
        QXFActiveObjBase* pObj = m_pFldDealer->FindActiveObject(nID);
        ASSERT(pObj != NULL);
        pObj->SetDisableTime(a_nActiveTime);
    } else {
        QXVObs3CountObj* pDecor = ModelDecor(a_nIndex);
        if (a_bHide)
            pDecor->SetHideTimeTree(a_nTime);
        else
            pDecor->SetPauseTimeTree(a_nTime);
    }
    FreeObject(a_nIndex);
}

void QXFldEvent::PauseObject(int a_nIndex)
{
    SetObjectTime(a_nIndex, -1, false, -1);
}

void QXFldEvent::ShowObject(int a_nIndex)
{
    SetObjectTime(a_nIndex, 0, true, 0);
}

void QXFldEvent::HideObject(int a_nIndex)
{
    SetObjectTime(a_nIndex, -1, true, -1);
}

// Shared by model and sprite decorations. Start and goal are fixed on the first tick from the
// object's record, so a later change of that record does not bend the path. Nothing is applied on
// ticks where StepMover returns 0.
void QXFldEvent::MoveDecorToObject(int a_nIndex, QXVObject* a_pDecor)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    if (pObj->nTicks == 0) {
        const int32_t nFrame = Frames(Word(pObj, 4));
        const QXFldObjInfo* pObj2 = m_pFldDealer->FindObjectData(Word(pObj, 2));
        ASSERT(pObj2 != NULL);
        const ORVVector3 vStart = a_pDecor->GetPosition();
        // Mode 1 takes the object's height too; any other keeps the decoration's.
        const ORVVector3 vGoal = Word(pObj, 3) == 1 ? pObj2->Pos : ORVVector3(pObj2->Pos.x, pObj2->Pos.y, vStart.z);
        StartGoalMover(pObj, vStart, vGoal, nFrame);
    }
    ORVVector3 vValue;
    if (StepMover(a_nIndex, &vValue, nullptr) == 0)
        return;
    a_pDecor->SetPosition(vValue);
    a_pDecor->TransformTree();
}

void QXFldEvent::MoveObjectToObject(int a_nIndex)
{
    MoveDecorToObject(a_nIndex, ModelDecor(a_nIndex));
}

void QXFldEvent::MoveObjectAlongFacing(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXVObs3CountObj* pDecor = ModelDecor(a_nIndex);
    if (pObj->nTicks == 0) {
        const int32_t nFrame = Frames(Word(pObj, 3));
        // The decoration's rotation and scale without its place: its -y is its facing.
        ORVMatrix mTurn = pDecor->GetMatrix();
        // Clears the translation, which would otherwise be added to the step and send the
        // decoration off by its own position.
        mTurn.m[12] = mTurn.m[13] = mTurn.m[14] = 0.0f;
        // Word 2 counts tens of units, and a negative one moves backwards. With no rotation and a
        // scale of 1, a word of 3 over 30 frames gives a step of -1 in y per frame. The scale is
        // still in the matrix, so a decoration of scale 2 goes twice as far.
        const ORVVector3 vStep =
            mTurn * ORVVector3(0, -10.0f * static_cast<float>(Word(pObj, 2)), 0) / static_cast<float>(nFrame);
        StartStepMover(pObj, pDecor->GetPosition(), vStep, nFrame);
    }
    ORVVector3 vValue;
    if (StepMover(a_nIndex, &vValue, nullptr) == 0)
        return;
    pDecor->SetPosition(vValue);
    pDecor->TransformTree();
}

void QXFldEvent::TurnObjectToTarget(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXVObs3CountObj* pDecor = ModelDecor(a_nIndex);
    if (pObj->nTicks == 0) {
        const int32_t nFrame = Frames(Word(pObj, 3));
        ORVVector3 vTarget;
        // An actor with this number is preferred, and its current location is used. Otherwise the
        // number must be that of an object record.
        if (const QXFChr* pTarget = m_pFldDealer->FindActor(Word(pObj, 2)); pTarget != nullptr) {
            vTarget = pTarget->GetLocation();
        } else {
            const QXFldObjInfo* pObj2 = m_pFldDealer->FindObjectData(Word(pObj, 2));
            ASSERT(pObj2 != NULL);
            vTarget = pObj2->Pos;
        }
        float fHeading = pDecor->GetRotation().z;
        const float fGoal = TurnGoal(pDecor->GetPosition(), vTarget, &fHeading, Word(pObj, 4));
        // TurnGoal receives the heading by pointer and may change it. Writing it back keeps the
        // decoration's own angle equal to the mover's start.
        pDecor->GetRotationPtr()->z = fHeading;
        StartGoalMover(pObj, ORVVector3(0, 0, fHeading), ORVVector3(0, 0, fGoal), nFrame);
    }
    ORVVector3 vValue;
    if (StepMover(a_nIndex, &vValue, nullptr) == 0)
        return;
    // Only the heading is moved; the other two angles are set to 0.
    pDecor->SetRotationZXY(0, 0, vValue.z);
    pDecor->TransformTree();
}

void QXFldEvent::RotateObject(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    const int32_t axis = Word(pObj, 2);
    ASSERT(axis > -1 && axis < 3);
    QXVObs3CountObj* pDecor = ModelDecor(a_nIndex);
    if (pObj->nTicks == 0) {
        const int32_t nFrame = Frames(Word(pObj, 4));
        const ORVVector3 vStart = pDecor->GetRotation();
        // The angle is not reduced to one circle, so 720 gives two full turns. Word 5 equal to 0
        // reverses the direction: 90 then adds about -1.5708.
        float fTurn = static_cast<float>(Word(pObj, 3)) * kDegree;
        if (Word(pObj, 5) == 0)
            fTurn = -fTurn;
        ORVVector3 vGoal = vStart;
        // The script's axis numbers run backwards: 0 is z, 1 is y and 2 is x.
        float& rAngle = axis == 0 ? vGoal.z : axis == 1 ? vGoal.y : vGoal.x;
        rAngle += fTurn;
        StartGoalMover(pObj, vStart, vGoal, nFrame);
    }
    ORVVector3 vValue;
    if (StepMover(a_nIndex, &vValue, nullptr) == 0)
        return;
    // The turned axis is applied last, after the other two.
    if (axis == 0)
        pDecor->SetRotationZXY(vValue);
    else if (axis == 1)
        pDecor->SetRotationZYX(vValue.x, vValue.y, vValue.z);
    else
        pDecor->SetRotation(vValue.x, vValue.y, vValue.z);
    pDecor->TransformTree();
}

void QXFldEvent::FadeObject(int a_nIndex)
{
    QXObs3* pModel = ModelDecor(a_nIndex)->m_pObs3.get();
    // The model's own fields are passed by reference, so each tick takes effect without being
    // written back, unlike in FadeSprite.
    RunFade(a_nIndex, pModel->m_nEffect, pModel->m_nEffectLevel);
}

void QXFldEvent::TintObject(int a_nIndex)
{
    QXObs3* pModel = ModelDecor(a_nIndex)->m_pObs3.get();
    RunTint(a_nIndex, pModel->m_nTint, pModel->m_nTintLevel);
}

// The percent is relative to the scale at the start, not to the original size: 50 takes a scale of
// 2 to 1, and running 200 twice gives four times the size. ScaleCharacter uses the same words and
// the same rule.
void QXFldEvent::StartScaleMover(QXEventObject* a_pObj, const ORVVector3& a_vScale)
{
    const int32_t nFrame = Frames(Word(a_pObj, 3));
    StartGoalMover(a_pObj, a_vScale, a_vScale * (static_cast<float>(Word(a_pObj, 2)) / 100.0f), nFrame);
}

void QXFldEvent::ScaleDecor(int a_nIndex, QXVObject* a_pDecor)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    if (pObj->nTicks == 0)
        StartScaleMover(pObj, a_pDecor->GetScale());
    ORVVector3 vValue;
    if (StepMover(a_nIndex, &vValue, nullptr) == 0)
        return;
    a_pDecor->SetScale(vValue);
    a_pDecor->TransformTree();
}

void QXFldEvent::ScaleObject(int a_nIndex)
{
    ScaleDecor(a_nIndex, ModelDecor(a_nIndex));
}

void QXFldEvent::ReplaceObjectModel(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    QXVObs3CountObj* pOld = ModelDecor(a_nIndex);
    const int32_t nKey = Word(pObj, 1);
    // Everything the new model takes over is copied out here, because pOld and rOld must not be
    // used once RemoveDecor has run.
    const int32_t nLoopLimit = pOld->m_nLoopLimit;
    const ORVVector3 vPosition = pOld->GetPosition();
    const ORVVector3 vRotation = pOld->GetRotation();
    const QXObs3& rOld = *pOld->m_pObs3;
    const DrawSettings draw{rOld.m_nEffect, rOld.m_nEffectLevel, rOld.m_nTint, rOld.m_nTintLevel};
    QXFLevel* pLevel = m_pFldDealer->GetLevel();
    pLevel->RemoveDecor(nKey);
    // The old key is used again, so later commands find the new model under the same number.
    // ModelDecor below asserts the loop-counting kind, so AddDecor has to produce that kind for
    // this id.
    pLevel->AddDecor(QXOID_VOBS3, nKey, Word(pObj, 2), 0, nLoopLimit, vPosition, vRotation);
    // Looked up again, as the earlier pointer belongs to the removed decoration.
    QXObs3& rNew = *ModelDecor(a_nIndex)->m_pObs3;
    rNew.m_nEffect = draw.nBlend;
    rNew.m_nEffectLevel = draw.nBlendLevel;
    rNew.m_nTint = draw.nColor;
    rNew.m_nTintLevel = draw.nColorLevel;
    FreeObject(a_nIndex);
}

// Hiding and pausing go through separate calls, and the flag picks one. The four commands below
// pass -1 to start the state and 0 to end it.
void QXFldEvent::SetSpriteTime(int a_nIndex, bool a_bHide, int32_t a_nTime)
{
    QXVObs2Obj* pDecor = SpriteDecor(a_nIndex);
    if (a_bHide)
        pDecor->SetHideTimeTree(a_nTime);
    else
        pDecor->SetPauseTimeTree(a_nTime);
    FreeObject(a_nIndex);
}

void QXFldEvent::ResumeSprite(int a_nIndex)
{
    SetSpriteTime(a_nIndex, false, 0);
}

void QXFldEvent::PauseSprite(int a_nIndex)
{
    SetSpriteTime(a_nIndex, false, -1);
}

void QXFldEvent::ShowSprite(int a_nIndex)
{
    SetSpriteTime(a_nIndex, true, 0);
}

void QXFldEvent::HideSprite(int a_nIndex)
{
    SetSpriteTime(a_nIndex, true, -1);
}

void QXFldEvent::MoveSpriteToObject(int a_nIndex)
{
    MoveDecorToObject(a_nIndex, SpriteDecor(a_nIndex));
}

void QXFldEvent::FadeSprite(int a_nIndex)
{
    QXSprite* pSprite = SpriteDecor(a_nIndex)->m_pObs2.get();
    // The sprite offers its settings through getters, so RunFade works on local copies.
    // SetDrawSettings takes all four values at once, so the filter pair is passed back as it was.
    int32_t nMode = pSprite->GetBlend();
    int32_t nPercent = pSprite->GetAlpha();
    RunFade(a_nIndex, nMode, nPercent);
    pSprite->SetDrawSettings(nMode, nPercent, pSprite->GetFilter(), pSprite->GetFilterPercent());
}

void QXFldEvent::TintSprite(int a_nIndex)
{
    QXSprite* pSprite = SpriteDecor(a_nIndex)->m_pObs2.get();
    int32_t nKind = pSprite->GetFilter();
    int32_t nPercent = pSprite->GetFilterPercent();
    RunTint(a_nIndex, nKind, nPercent);
    // Written back even on the tick in which RunTint frees the command, or the final percent would
    // be lost.
    pSprite->SetDrawSettings(pSprite->GetBlend(), pSprite->GetAlpha(), nKind, nPercent);
}

void QXFldEvent::ScaleSprite(int a_nIndex)
{
    ScaleDecor(a_nIndex, SpriteDecor(a_nIndex));
}

void QXFldEvent::ReplaceSpriteSet(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    QXVObs2Obj* pOld = SpriteDecor(a_nIndex);
    const int32_t nKey = Word(pObj, 1);
    const ORVVector3 vPosition = pOld->GetPosition();
    const ORVVector3 vRotation = pOld->GetRotation();
    const QXSprite& rOld = *pOld->m_pObs2;
    // Copied before the removal for the same reason as in ReplaceObjectModel.
    const DrawSettings draw{rOld.GetBlend(), rOld.GetAlpha(), rOld.GetFilter(), rOld.GetFilterPercent()};
    QXFLevel* pLevel = m_pFldDealer->GetLevel();
    pLevel->RemoveDecor(nKey);
    // The loop limit is -1, the value PlayObjectAct uses for no limit.
    pLevel->AddDecor(QXOID_VOBS2OBJ, nKey, Word(pObj, 2), 0, -1, vPosition, vRotation);
    SpriteDecor(a_nIndex)->m_pObs2->SetDrawSettings(draw.nBlend, draw.nBlendLevel, draw.nColor, draw.nColorLevel);
    FreeObject(a_nIndex);
}

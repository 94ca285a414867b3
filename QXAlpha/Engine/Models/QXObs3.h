// The game's animated 3-D model: a model record of the object manager, the engine object that
// draws it (QXObs3Physique for a skinned model, QXObs3Static for a static one), and the act being
// played frame by frame. Each tick ProcessAct fires the events of the frame to the listener (the
// visual object that owns the model), the render pass calls Draw for the frame processed last.
// Main thread only.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Objects/QXObjHolder.h"
#include "QXAlpha/Engine/Visual/QXObsListener.h"
#include "QXAlpha/Kernel/Base/QXPtrList.h"
#include "orvel/Math/ORVVector.h"
#include "orvel/Models/ORVObs.h"

struct QXObs3Act;
class QXObs3Physique;
class QXObs3Static;

class QXObs3 : public QXObsListener {
public:
    QXObs3(int a_nModel, QXObsListener* a_pListener);
    ~QXObs3() override;
    QXObs3(const QXObs3&) = delete;
    QXObs3& operator=(const QXObs3&) = delete;

    int32_t OnObsEvent(int16_t /*a_nCode*/, const uint8_t* /*a_pParam*/, int32_t /*a_bStart*/) override { return 0; }

    void SetListener(QXObsListener* a_pListener) { m_pListener = a_pListener; }
    // Starts an act, unless it is the act playing and has not reached its end. An act the model
    // does not have fails "m_pAct != NULL" (when an act was set before).
    void SetAct(int a_nAct);
    // Starts the act from frame 0 whatever plays, running its start events again.
    void RestartAct(int a_nAct);
    // One tick: the events of the frame, the engine object's tick, the next frame.
    void ProcessAct();
    // Queues the model under the renderer's model-view matrix for the frame processed last.
    void Draw();
    // Attach events of every act's start list that name model a_nFrom name a_nTo instead.
    void ReplaceAttachModel(int a_nFrom, int a_nTo);
    // The first attach event of the current act's start list naming that model turns further.
    void SetAttachRotation(int a_nModel, float a_fX, float a_fY, float a_fZ);

    // Process-wide blend of act changes on skinned models.
    static void SetLinearBlend();
    static void SetDefaultBlend();
    static void EnableBlend(int a_bOn);

    // The engine object's current act number (-1 before any).
    int GetAct() const { return m_nAct; }
    // The engine object's frame counter (ticks processed).
    int GetEngineTick() const;
    ORVObs* Engine() const { return m_pORVObs3; }
    QXObs3Physique* Physique() const;
    QXObs3Static* Static() const;

    ORVVector3 m_vPosition;
    QXPtrList m_List;
    int32_t m_nEffect = 0;
    int32_t m_nEffectLevel = 0;
    int32_t m_nTint = 0;
    int32_t m_nTintLevel = 0;
    int32_t m_nAct = -1;
    QXObs3Act* m_pAct = nullptr;
    int32_t m_bLoop = 1;
    uint32_t m_nFrame = 0;
    int32_t m_nPrevFrame = -1;
    int32_t m_nSpare = 0;
    int16_t m_nKeySlot = -1;
    int16_t m_nKey = -1;
    int32_t m_nLoopCount = 0;  // completions of the act
    QXObsListener* m_pListener = nullptr;
    QXObjHolder<QXObs3Obj> m_pObs3Obj;
    ORVObs* m_pORVObs3 = nullptr;

private:
    void CreateEngineObject(QXObs3Obj* a_pObj);
    void DeleteEngineObject();
    void PrepareCommands();
    void ReleaseCommands();
    // The texture a kind-3 event swaps: this model's own texture of the submesh, or null.
    int32_t* SubMeshTexture(int a_nIndex);
    void InitActState();
    void ResetActEffects();
    void DefaultCommand(OBS_SEQ_COMMAND* a_pCmd, int a_nUnused, int a_bReset);
    // Each event of a list to the listener, falling back to DefaultCommand.
    void FireList(OBS_SEQ_COMMAND* a_pList, int32_t a_bStart);
    void StartAct(int a_nAct, bool a_bRestart);
    template <class F>
    void ForEachKeyCommand(uint32_t a_nKeys, F&& a_Call);
};

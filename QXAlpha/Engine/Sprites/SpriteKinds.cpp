/*
 * Carries out the ticks, act changes, act events and ending rule that the flat and camera-facing
 * sprites have in common, working on the object and sprite that the caller passes in. A tick of a
 * sprite can raise an event, which may build a child whose own first act raises further events.
 * The counter g_nSpawnDepth is shared across that nesting and bounds it.
 */
#include "QXAlpha/Engine/Sprites/SpriteKinds.h"

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Objects/QXObs2Obj.h"
#include "QXAlpha/Engine/Sprites/QXSprite.h"
#include "QXAlpha/Engine/Visual/QXActHolder.h"
#include "orvel/Math/ORVVector.h"
#include "platform/pivrel/Exception.h"

namespace {

// Children being built, one inside the other (main thread only).
int g_nSpawnDepth = 0;

class SpawnDepth {
public:
    // Raises the counter for the lifetime of the scope, so it falls again even when a child's
    // constructor throws. A copy would lower it twice, hence the deleted copy operations.
    SpawnDepth() { ++g_nSpawnDepth; }
    ~SpawnDepth() { --g_nSpawnDepth; }
    SpawnDepth(const SpawnDepth&) = delete;
    SpawnDepth& operator=(const SpawnDepth&) = delete;
};

void SpawnChild(QXVObject& a_rSelf, QXSprite& a_rSprite, QXSpriteFamily a_nFamily, const uint8_t* a_pParam,
                int32_t a_bKeep)
{
    // At depth 8 the child is dropped silently; SpriteKindEvent still answers 1, so the event
    // counts as taken.
    if (g_nSpawnDepth >= QX_SPRITE_SPAWN_DEPTH)
        return;
    SpawnDepth depth;
    const int16_t nID = ObsEventValue(a_pParam, 0);
    const int16_t nAct = ObsEventValue(a_pParam, 1);
    // The child sits 2 units lower in y than the event says: values 10, 50, 0 place it at (10, 48,
    // 0).
    const ORVVector3 vPos(ObsEventValue(a_pParam, 2), ObsEventValue(a_pParam, 3) - 2.0f, ObsEventValue(a_pParam, 4));
    if (a_nFamily == QXSpriteFamily::Facing)
        SpawnFacingSpriteChild(a_rSelf, nID, nAct, a_rSprite.m_ActID, vPos, a_bKeep);
    else
        SpawnFlatSpriteChild(a_rSelf, nID, nAct, a_rSprite.m_ActID, vPos, a_bKeep);
}

}  // namespace

void ProcessSpriteKind(QXVObject& a_rSelf, QXSprite& a_rSprite, int32_t& a_rFrameCount)
{
    // The qualified name bypasses virtual dispatch. A plain Process() would reach the sprite
    // kind's override, which calls this function again without end.
    a_rSelf.QXVObject::Process();
    if (a_rSelf.IsPaused())
        return;
    a_rSprite.Process();
    ++a_rFrameCount;
}

void ChangeSpriteKindAct(QXVObject& a_rSelf, QXSprite& a_rSprite, int32_t a_nAct)
{
    // Every child hears code 0: spawned ones delete themselves on it, and one that ignores it
    // holds none of the others back. The sibling is taken first, as the child may go.
    QXGameObj2* pChild = a_rSelf.m_pChildHead;
    while (pChild != nullptr) {
        QXGameObj2* pNext = pChild->m_pNext;
        a_rSelf.SendTo(pChild, 0, 0, 0);
        pChild = pNext;
    }
    // This must follow the loop above: children spawned by the new act's first tick would
    // otherwise be told to go as well.
    a_rSprite.SetAct2(a_nAct);
    a_rSprite.Process();
}

int32_t SpriteKindEvent(QXVObject& a_rSelf, QXSprite* a_pSprite, QXSpriteFamily a_nFamily, int16_t a_nCode,
                        const uint8_t* a_pParam, int32_t a_bStart)
{
    if (a_pSprite == nullptr || a_pSprite->m_pObs2Obj == nullptr)
        return 0;
    switch (a_nCode) {
    case QXOBS_EVENT_SOUND: {
        // A start event's sound repeats; a timed event's plays once.
        const int32_t nID = ObsEventValue(a_pParam, 0);
        const int32_t nLoop = a_bStart == 0 ? 1 : 0;
        if (a_nFamily == QXSpriteFamily::Facing)
            new QXVSnd3OnceObj(nID, nLoop, a_pSprite->m_ActID, &a_rSelf, QXOID_SND3_ONCE);
        else
            new QXVSndOnceObj(nID, nLoop, a_pSprite->m_ActID, &a_rSelf, QXOID_SND_ONCE);
        return 1;
    }
    case QXOBS_EVENT_CHILD:
        SpawnChild(a_rSelf, *a_pSprite, a_nFamily, a_pParam, a_bStart);
        return 1;
    case QXOBS_EVENT_TAKEN:
        return 1;
    default:
        return 0;
    }
}

bool SpriteChildEnded(const QXSprite& a_rSprite, int32_t a_nFrameCount, int32_t a_bKeep, int16_t a_nParentAct,
                      QXGameObj2* a_pParent)
{
    // With an act length of 10, a counter of 11 gives 10 > 10 and the child stays; a counter of 12
    // ends it.
    if (a_bKeep == 0 && a_nFrameCount - 1 > a_rSprite.GetActLength())
        return true;
    // Answered before the cast, so a child that follows no act may have a parent that is not a
    // QXActHolder.
    if (a_nParentAct == -1)
        return false;
    auto* pParent = dynamic_cast<QXActHolder*>(a_pParent);
    ASSERT(pParent);
    return pParent->GetCurrentAct() != a_nParentAct;
}

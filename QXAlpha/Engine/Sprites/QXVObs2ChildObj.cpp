/*
 * Ties the life of a camera-facing sprite to its own act and to an act of its parent. Both
 * constructors finish through Place, which runs the first tick; after that, Process asks
 * SpriteChildEnded whether the sprite is over and deletes it if so.
 */
#include "QXAlpha/Engine/Sprites/QXVObs2ChildObj.h"

#include "QXAlpha/Engine/Sprites/SpriteKinds.h"
#include "platform/pivrel/Exception.h"

QXVObs2ChildObj::QXVObs2ChildObj(int32_t a_nFileID, int32_t a_nAct, int16_t a_nParentAct, const ORVVector3& a_rPos,
                                 int32_t a_bKeep, QXGameObj2* a_pParent, int a_ID)
    : QXVObs2Obj(a_nFileID, a_nAct, a_pParent, a_ID), m_nParentAct(a_nParentAct), m_bKeep(a_bKeep)
{
    auto* pParent = dynamic_cast<QXVObs2Obj*>(a_pParent);
    ASSERT(pParent);
    // The parent's act is what the child follows, so one must already be playing.
    ASSERT(pParent->m_pObs2->m_ActID != -1);
    Place(a_rPos);
}

QXVObs2ChildObj::QXVObs2ChildObj(int32_t a_nFileID, int32_t a_nAct, float a_fX, float a_fY, float a_fZ, int32_t a_bKeep,
                                 QXGameObj2* a_pParent, int a_ID)
    : QXVObs2Obj(a_nFileID, a_nAct, a_pParent, a_ID), m_nParentAct(-1), m_bKeep(a_bKeep)
{
    Place(ORVVector3(a_fX, a_fY, a_fZ));
}

void QXVObs2ChildObj::Place(const ORVVector3& a_rPos)
{
    SetPosition(a_rPos);
    ProcessTree();
    TransformTree();
    // Set only after ProcessTree, whose tick must not delete an object still under construction.
    m_bBuilt = true;
}

void QXVObs2ChildObj::Process()
{
    QXVObs2Obj::Process();
    // Deletion stays the last step, as no member may be touched after it.
    if (m_bBuilt && SpriteChildEnded(*m_pObs2, m_nFrameCount, m_bKeep, m_nParentAct, m_pParent))
        delete this;
}

int QXVObs2ChildObj::OnReceive(QXGameObj2* /*a_pFrom*/, int a_nCode, QXMsgArg /*a_nA*/, QXMsgArg /*a_nB*/)
{
    if (a_nCode == 0)
        delete this;
    return 0;
}

void SpawnFacingSpriteChild(QXVObject& a_rParent, int16_t a_nID, int16_t a_nAct, int16_t a_nParentAct,
                            const ORVVector3& a_rPos, int32_t a_bKeep)
{
    // The tree owns the child: it ends itself, or goes with its parent.
    new QXVObs2ChildObj(a_nID, a_nAct, a_nParentAct, a_rPos, a_bKeep, &a_rParent, QXOID_VOBS2CHILDOBJ);
}

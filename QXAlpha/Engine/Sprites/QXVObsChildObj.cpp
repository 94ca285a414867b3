/*
 * Gives a child sprite its place under a parent and lets it end by itself, by asking
 * SpriteChildEnded after each tick once it is built.
 */
#include "QXAlpha/Engine/Sprites/QXVObsChildObj.h"

#include "QXAlpha/Engine/Sprites/SpriteKinds.h"

QXVObsChildObj::QXVObsChildObj(int32_t a_nFileID, int32_t a_nAct, float a_fX, float a_fY, float a_fZ, int32_t a_bKeep,
                               int16_t a_nParentAct, QXGameObj2* a_pParent, int a_ID)
    : QXVObsObj(a_nFileID, a_nAct, a_pParent, a_ID), m_nParentAct(a_nParentAct), m_bKeep(a_bKeep)
{
    SetPosition(a_fX, a_fY, a_fZ);
    ProcessTree();
    TransformTree();
    // Stays last: the tick run by ProcessTree must not delete the object inside its own
    // constructor.
    m_bBuilt = true;
}

void QXVObsChildObj::Process()
{
    QXVObsObj::Process();
    // Nothing may follow the deletion, since the members are gone.
    if (m_bBuilt && SpriteChildEnded(*m_pObs2, m_nFrameCount, m_bKeep, m_nParentAct, m_pParent))
        delete this;
}

int QXVObsChildObj::OnReceive(QXGameObj2* /*a_pFrom*/, int a_nCode, QXMsgArg /*a_nA*/, QXMsgArg /*a_nB*/)
{
    if (a_nCode == 0)
        delete this;
    return 0;
}

void SpawnFlatSpriteChild(QXVObject& a_rParent, int16_t a_nID, int16_t a_nAct, int16_t a_nParentAct,
                          const ORVVector3& a_rPos, int32_t a_bKeep)
{
    // The tree owns the child: it ends itself, or goes with its parent.
    new QXVObsChildObj(a_nID, a_nAct, a_rPos.x, a_rPos.y, a_rPos.z, a_bKeep, a_nParentAct, &a_rParent,
                       QXOID_VOBSCHILDOBJ);
}

/*
 * Makes a camera-facing sprite out of a placement record and hangs it in the container's tree,
 * ready to draw.
 */
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Sprites/QXVObs2Obj.h"
#include "QXAlpha/Engine/Sprites/SpriteKinds.h"
#include "platform/pivrel/Exception.h"

QXVObs2Obj* QXRuleObject::AddSprite(QXSpritePlacement a_Placement)
{
    if (a_Placement.nKind != QXOID_VOBS2OBJ)
        return nullptr;
    // The container's tree owns the sprite.
    auto* pObj = new QXVObs2Obj(a_Placement.nFileID, a_Placement.nAct, m_pVObject.get(), a_Placement.nTypeID);
    ASSERT(pObj != NULL);
    pObj->Move(a_Placement.fOffset[0], a_Placement.fOffset[1], a_Placement.fOffset[2]);
    pObj->SetRotation(a_Placement.fRotation[0], a_Placement.fRotation[1], a_Placement.fRotation[2]);
    // Offset and rotation go in first so that the matrices built here already contain them.
    pObj->TransformTree();
    return pObj;
}

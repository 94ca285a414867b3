/*
 * Puts a visual, either a sprite or a 3D object, into the group's container and keeps a pointer to
 * it, which the destructor deletes.
 */
#include "QXAlpha/Field/Level/QXFDecor.h"

#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Sprites/QXVObs2Obj.h"
#include "QXAlpha/Engine/Sprites/SpriteKinds.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kBoxKind = 360;
constexpr int32_t kLockedBoxKind = 361;

}  // namespace

QXFDecor::QXFDecor(QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXFObjGroup(a_pDealer, a_pParent, a_ID), m_pDecorObj(nullptr)
{}

// This body runs before the base class's members are destroyed, so the container still exists when
// the visual unlinks itself.
QXFDecor::~QXFDecor()
{
    // The visual unlinks itself from the container, which then deletes only what is left.
    delete m_pDecorObj;
}

// a_nLoops reaches only the 3D object; the sprite branch does not use it.
void QXFDecor::AddObject(int32_t a_nKind, int32_t a_nID, int32_t a_nAct, int32_t a_nLoops,
                         const ORVVector3& a_rPosition, const ORVVector3& a_rRotation)
{
    QXVObject* pObj = nullptr;
    if (a_nKind == QXOID_VOBS2OBJ) {
        pObj = AddSprite({QXOID_VOBS2OBJ,
                          QXOID_VOBS2OBJ,
                          a_nID,
                          a_nAct,
                          {a_rPosition.x, a_rPosition.y, a_rPosition.z},
                          {a_rRotation.x, a_rRotation.y, a_rRotation.z}});
        ASSERT(pObj != NULL);
    } else if (a_nKind == QXOID_VOBS3 || a_nKind == kBoxKind || a_nKind == kLockedBoxKind) {
        // Kinds 360 and 361 serve as the type id themselves; QXOID_VOBS3 is passed on as
        // QXOID_VOBS3_COUNT.
        const int nTypeID = a_nKind == QXOID_VOBS3 ? QXOID_VOBS3_COUNT : a_nKind;
        pObj = new QXVObs3CountObj(a_nID, a_nAct, a_nLoops, m_pVObject.get(), nTypeID);
        pObj->SetPosition(a_rPosition);
        pObj->SetRotation(a_rRotation.x, a_rRotation.y, a_rRotation.z);
    } else {
        // Any other kind adds nothing and leaves m_pDecorObj as it was.
        return;
    }
    TransformTree();
    m_pDecorObj = pObj;
}

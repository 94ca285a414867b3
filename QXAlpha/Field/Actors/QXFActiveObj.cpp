/*
 * Puts a treasure box's model under the visual container and poses that container; no code here
 * runs per tick.
 */
#include "QXAlpha/Field/Actors/QXFActiveObj.h"

#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "platform/pivrel/Exception.h"

QXFActiveObj::QXFActiveObj(int32_t a_nObjID, int32_t a_nModel, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXFActiveObjBase(a_nObjID, a_pDealer, a_pParent, a_ID)
{
    // The model is told to repeat without end by the -1.
    m_pVObj = std::make_unique<QXVObs3CountObj>(a_nModel, 0, -1, m_pVObject.get(), QXOID_VOBS3_COUNT);
    ASSERT(m_pVObj != NULL);
    m_pVObj->SetOwner(this);
}

QXFActiveObj::~QXFActiveObj() = default;

void QXFActiveObj::Place(float a_fX, float a_fY, float a_fZ, float a_fRX, float a_fRY, float a_fRZ)
{
    SetVisualPosition(a_fX, a_fY, a_fZ);
    SetVisualRotation(a_fRX, a_fRY, a_fRZ);
    // One transform after both setters covers position and rotation.
    TransformTree();
}

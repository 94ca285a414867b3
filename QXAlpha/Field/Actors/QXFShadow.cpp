/*
 * Makes one model object inside the given container, lifts it 1.5 units along z and updates its
 * transforms before handing it back.
 */
#include "QXAlpha/Field/Actors/QXFShadow.h"

#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kShadowModel = 198;
constexpr float kShadowHeight = 1.5f;

}  // namespace

QXVObs3Obj* QXFAddShadow(QXVObject* a_pContainer)
{
    auto* pShadow = new QXVObs3Obj(kShadowModel, 0, a_pContainer, QXOID_VOBS3);
    ASSERT(pShadow != NULL);
    pShadow->SetPosition(0, 0, kShadowHeight);
    pShadow->TransformTree();
    return pShadow;
}

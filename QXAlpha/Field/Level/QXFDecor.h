// One decoration of a field or battle map: a group holding a camera-facing sprite or a looping
// model, placed by the map's file or an event command and found by the level through its key.
#pragma once

#include <cstdint>

#include "QXAlpha/Field/Level/QXFObjGroup.h"
#include "orvel/Math/ORVVector.h"

constexpr int QXOID_FDECOR = 26;

class QXFDecor : public QXFObjGroup {
public:
    QXFDecor(QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);
    // The visual made last goes first; any earlier ones go with the visual container.
    ~QXFDecor() override;

    // Kind 335: a camera-facing sprite of sprite set a_nID, the position added to the sprite's own;
    // 338: a model of a_nID repeating its act a_nLoops times (-1 without end), type id 340; 360 and
    // 361: the same model with the kind as its type id. Any other kind makes nothing. The rotation
    // is in order X, Y, Z.
    void AddObject(int32_t a_nKind, int32_t a_nID, int32_t a_nAct, int32_t a_nLoops, const ORVVector3& a_rPosition,
                   const ORVVector3& a_rRotation);

    QXVObject* m_pDecorObj;  // the visual made last, a child of the container; null until then
};

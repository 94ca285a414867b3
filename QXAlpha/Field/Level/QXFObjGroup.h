// A group of field objects: a rule object whose visual objects live in its visual container and are
// processed and drawn by the rule object's own machinery. The base of the field's decorations and
// of the level itself.
#pragma once

#include "QXAlpha/Engine/Rules/QXRuleObject.h"

class QXFObjGroup : public QXRuleObject {
public:
    QXFObjGroup(QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID) : QXRuleObject(a_pDealer, a_pParent, a_ID) {}
};

// A plain field object: a rule object on a field map with nothing of its own.
#pragma once

#include "QXAlpha/Engine/Rules/QXRuleObject.h"

class QXFObj : public QXRuleObject {
public:
    QXFObj(QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID) : QXRuleObject(a_pDealer, a_pParent, a_ID) {}
    QXFObj(QXGameObj2* a_pParent, int a_ID) : QXRuleObject(a_pParent, a_ID) {}
};

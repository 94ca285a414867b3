// What an effect-script player asks of the battle controller besides what it asks of every host:
// the battle level its models stand under and the camera manager its camera paths play in. The
// controller implements it beside its dealer base; a player finds it through the dealer it is given.
#pragma once

#include "QXAlpha/Battle/Actors/QXAffectHost.h"

class QXBLevel;
class QXObserver;

class QXAffectDealerLink : public QXAffectHost {
public:
    virtual QXBLevel* GetBattleLevel() = 0;
    // Null while the battle has no camera manager.
    virtual QXObserver* GetObserver() = 0;
};

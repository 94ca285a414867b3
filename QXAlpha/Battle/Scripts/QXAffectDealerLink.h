// What an effect-script player asks of the battle controller besides what it asks of every host:
// the battle level its models stand under, the camera manager its camera paths and looks play in,
// the curtains and fades it starts, the layer its movies are placed on, and the hold a full-screen
// movie puts on the battle. The controller implements it beside its dealer base; a player finds it
// through the dealer it is given.
#pragma once

#include "QXAlpha/Battle/Actors/QXAffectHost.h"

class QXBLevel;
class QXFadeInCurtain;
class QXFadeOutCurtain;
class QXGameObj2;
class QXObserver;

class QXAffectDealerLink : public QXAffectHost {
public:
    virtual QXBLevel* GetBattleLevel() = 0;
    // Null while the battle has no camera manager.
    virtual QXObserver* GetObserver() = 0;

    // The screen's own fades and the curtains effects draw over the battle; null until made.
    virtual QXFadeInCurtain* GetFadeIn() = 0;
    virtual QXFadeOutCurtain* GetFadeOut() = 0;
    virtual QXFadeInCurtain* GetFadeInCurtain() = 0;
    virtual QXFadeOutCurtain* GetFadeOutCurtain() = 0;
    // The interface layer movies are placed on (null while there is none), and the depth an
    // overlay movie is drawn at there.
    virtual QXGameObj2* GetMovieLayer() = 0;
    virtual float GetOverlayDepth() = 0;
    // A full-screen movie of the player starts: the battle stops, all but the player, which must
    // go on to see the movie end. EndMovie, once for each BeginMovie, lets the battle go on when no
    // movie is left.
    virtual void BeginMovie(QXBtlAffect* a_pAffect) = 0;
    virtual void EndMovie(QXBtlAffect* a_pAffect) = 0;
};

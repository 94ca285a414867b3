// What a game may hold: the rule a save is loaded by and that every change play makes to a saved
// value keeps (the runel tab's stones and elements, the equipment, the field's character commands),
// so that the game never holds, and never writes, a game it would refuse. The battle's assertions
// on the stats stand behind it: nothing a save or play can bring reaches them.
#pragma once

#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Data/QXPartyData.h"

// What keeps a party character's record from being played, or QXCHR_USABLE. Its own fields
// (QXChrParam::FindFault), and then: every ability slot empty or an ability with its targeting
// row; every equipment slot empty or an item of the table; its Singi none or a row of the table;
// its talk face none or both a screen (the status screen's face) and a picture (the talk box's
// portrait) the game has, its turn face none or a screen; its footstep files none or files the game
// has; its Apocalypse gauge not above full; a max TP and a max HP of at least 1; and bare, with
// none of its stones and none of its equipment, no stat below 0 and a max TP and max HP still of
// at least 1, so that the runel tab's minus and the equipment tab's taking off never need a check.
// The data manager's tables must be loaded.
QXChrFault QXFindChrFault(const QXChrParam& a_rPrm);

// Whether a change play makes may stand: a party character the rule takes (QXFindChrFault) stays
// one it takes, and a party block the game can use (QXDataManager::CheckParty: its members, its
// pools not past their most) stays one it can use. A change that does not keep the rule is not
// made; where the player made it, the player hears the refusal (QXPlayRefusedSound). A record or
// a block the rule does not take already (another character's, or what a data set brings in)
// changes as asked: play never takes a game into the rule's bounds, it only keeps it there.
bool QXChangeKeepsRule(const QXChrParam& a_rBefore, const QXChrParam& a_rAfter);
bool QXChangeKeepsRule(const QXPartyData& a_rBefore, const QXPartyData& a_rAfter);

// The sound of something the game refuses: a change the rule does not take, a battle command
// without targets or TP, a choice the actor cannot pay for.
constexpr int32_t QX_SOUND_REFUSED = 568;
// Plays it over the interface.
void QXPlayRefusedSound();

// What a game may hold: the rule a save is loaded and written by, and the one gate through which
// every change to a saved value passes (QXChangeGame): the status screen's tabs, the field's
// character and party commands, the Singi, the battle's keys and its write-back, the pools. A game
// the rule takes stays one it takes whatever the player does and the data set's commands do, so the
// game never holds, and never writes, a game it would refuse. The battle's assertions on the stats
// stand behind it: nothing a save or play can bring reaches them.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Data/QXPartyData.h"

// What keeps a party character's record from being played, or QXCHR_USABLE. Its own fields
// (QXChrParam::FindFault), and then: every ability slot empty or an ability with its targeting
// row; every equipment slot empty or an item of the table; its Singi none or a row of the table;
// its talk face none or both a screen (the status screen's face) and a picture (the talk box's
// portrait) the game has, its turn face none or a screen; its footstep files none or files the game
// has; its Apocalypse gauge not above full; a max TP and a max HP of at least 1.
//
// And the least that play can take it to, so that the rule is closed under play: what takes a stat
// down is never refused (the runel tab's minus and the field's command that clears the stones take
// every stone out; the equipment tab takes off any piece, and a piece that raises a stat takes its
// rise with it), while a piece that lowers a stat may stay worn. So, each stat weighed at its own
// least, with none of its stones, every piece that raises it off and every piece that lowers it
// still on: no stat below 0, and a max TP and a max HP of at least 1. What raises a stat (a stone
// in, a swap, a piece put on or taken off, a Singi's rise, a command) is asked of the rule and
// refused past 9999.
//
// The stones of an element may stand above its value: the value bounds what the runel tab's plus
// fills in, nothing more. The battle's key that lowers the values leaves the stones where they are,
// and a piece taken off gives back to the pool only the stones the pool has room for.
//
// The files the record names are looked up once per data set (QXDataManager::HasDataFile); the
// data manager's tables must be loaded.
QXChrFault QXFindChrFault(const QXChrParam& a_rPrm);

// What came of a change (QXChangeGame).
enum QXChangeResult : int32_t {
    QXCHANGE_MADE = 0,  // stored
    QXCHANGE_CANNOT,    // the change cannot be made as the game stands (nothing to take, no room, a
                        // value past its word): nothing changed
    QXCHANGE_REFUSED,   // made on the copies, it would take the game out of the rule: nothing changed
};

// The game a change works on: copies of the character records it names, in their order, and of
// the party block when it names one.
struct QXGameCopy {
    std::vector<QXChrParam> Records;
    QXPartyData Party{};

    QXChrParam& Record(size_t a_nIndex = 0) { return Records.at(a_nIndex); }
};

// The one way a saved value changes: a_Change works on copies of the records a_Records names (the
// data manager's listed records, or a mode's working copies of them) and of the party block
// a_pParty (null when the change touches none), and answers false when the change cannot be made;
// the copies are stored only when the rule takes what a_Change made of them. The rule holds the
// change to a party character's record the rule takes (QXFindChrFault) and to a party block the
// game can use (QXDataManager::CheckParty) alike; a record or a block the rule does not take
// already (another character's, or what a data set brings in) changes as asked: play never takes
// a game into the rule's bounds, it only keeps it there. What the rule found wrong goes to
// *a_pszFault (may be null) when the change is refused. Who made the change tells the player or
// names the command; this only decides.
QXChangeResult QXChangeGame(const std::vector<QXChrParam*>& a_Records, QXPartyData* a_pParty,
                            const std::function<bool(QXGameCopy&)>& a_Change, const char** a_pszFault = nullptr);

// The commander of every actor that is not a party member. Asked once a tick while such an actor
// has its turn, it decides afresh from the positions, the TP and the tables: act with the best
// affordable ability that has targets in range, walk toward the nearest hostile (now and then
// another one), or wait. It keeps no state between decisions.
//
// An ability is priced as its execution charges it: ten TP for every action it uses, plus the
// walk since the actor's saved move origin. So an act the AI picks is never refused by the
// targeting check for want of TP, whatever the actor's max TP and wherever its last act left it.
#pragma once

#include <cstdint>

#include "QXAlpha/Battle/Actors/QXCommandWorkInfo.h"
#include "QXAlpha/Kernel/Base/QXObject.h"

class QXBChr;
class QXBtlDealer;

class QXBtlAI : public QXObject {
public:
    explicit QXBtlAI(QXBtlDealer* a_pBtlDealer) : m_pBtlDealer(a_pBtlDealer) {}
    virtual ~QXBtlAI() = default;

    // Type 5 with Key, 2 with MoveTo, or 3, for the controller's current actor; nothing else of the
    // record is touched.
    void Decide(QXCommandWorkInfo& a_rInfo);

    // A live hostile that regards the actor as hostile lies strictly closer than the actor's whole
    // move range (Dex / 20 tiles of six steps of ten units).
    bool FindReachable();
    // The best affordable ability with targets in its range from where the actor stands.
    bool ChooseAbility(QXCommandWorkInfo& a_rInfo);
    // The TP the ability's execution would charge now: its actions and the walk so far.
    int32_t GetAbilityCost(int32_t a_nAbility);
    bool CanPayAbility(int32_t a_nAbility);
    // b only when it is stronger, dearer and affordable; a otherwise.
    int32_t CompareAbility(int32_t a_nA, int32_t a_nB);
    // A walk to the edge of the best ability's range from the nearest hostile, cut back in tenths
    // until the sweep lets some of it through.
    bool ChooseMove(QXCommandWorkInfo& a_rInfo);
    // The strongest and dearest ability, TP aside; -1 without any.
    int32_t PickMoveAbility();
    int32_t CompareForMove(int32_t a_nA, int32_t a_nB);
    // The live actors hostile to the actor, in slot order, into a_ppOut (room for 64).
    int32_t GetHostiles(QXBChr* a_pActor, QXBChr** a_ppOut, int32_t a_nMax);

private:
    QXBChr* GetActor();

    QXBtlDealer* m_pBtlDealer;  // not owned
};

// What the battle's commands ask of the battle menu while a command is assembled: the TP gauge, the
// row of target faces, the Apocalypse gauge and the status panel. The battle menu implements it; a
// controller without one (a battle being set up, or under test) shows nothing.
#pragma once

#include <cstdint>

class QXBtlStatusPanel;

class QXBtlCommandMenu {
public:
    virtual ~QXBtlCommandMenu() = default;

    // The TP left, in percent of the maximum.
    virtual void SetTPGraph(int32_t a_nPercent) = 0;
    // The faces of the listed targets, nearest first.
    virtual void ClearTargetingSeq() = 0;
    virtual void AddTargetingEntry(int32_t a_nFace) = 0;
    // The Apocalypse gauge of the current ability's actor; -1 closes it.
    virtual void ShowApocalypse(int32_t a_nValue) = 0;
    // The party side's health bars; null while the menu has none.
    virtual QXBtlStatusPanel* GetStrategyInfo() = 0;
};

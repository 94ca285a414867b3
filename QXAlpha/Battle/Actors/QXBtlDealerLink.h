// What a battle character asks of the battle controller: its actors by serial, the current command,
// the element bonuses won, particle bursts and the number pop-ups. The controller implements it
// beside its dealer base; the character finds it through its dealer.
#pragma once

#include <cstdint>

#include "QXAlpha/Battle/Actors/QXCommandWorkInfo.h"
#include "orvel/Math/ORVVector.h"

class QXBChr;

class QXBtlDealerLink {
public:
    virtual ~QXBtlDealerLink() = default;

    // The actor in that slot; null for an empty or invalid slot.
    virtual QXBChr* FindActor(int32_t a_nSerial) = 0;
    // The current actor's command.
    virtual const QXCommandWorkInfo& GetCommandWorkInfo() const = 0;
    // Adds a won element bonus (element 0 to 6).
    virtual void AddRunelBonus(int32_t a_nElement, int32_t a_nAmount) = 0;
    // a_nCount particles of the row, aimed from a_rFrom at a_rTo.
    virtual void EmitParticles(int32_t a_nParticle, int32_t a_nCount, const ORVVector3& a_rFrom,
                               const ORVVector3& a_rTo) = 0;
    // The number pop-ups over a character.
    virtual void ShowDamagePopup(QXBChr* a_pChr, int32_t a_nValue) = 0;
    virtual void ShowRecoverPopup(QXBChr* a_pChr, int32_t a_nValue) = 0;
};

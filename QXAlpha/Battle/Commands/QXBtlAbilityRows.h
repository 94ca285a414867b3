// The rows the battle's commands read for an ability: the ability row, its targeting row with the
// shape, side, range size, value and action cost of the ability, and its links. A missing row or a
// cost outside 0 to 3 actions fails its assertion.
#pragma once

#include <cstdint>
#include <vector>

#include "QXAlpha/Data/QXDataRows.h"
#include "QXAlpha/Engine/UI/QXRefusal.h"  // QX_SOUND_REFUSED

enum : int32_t {
    QX_TARGET_WORD_SHAPE = 1,  // the range area's shape: 0 one in a circle, 1 all in a circle, 2 box, 3 all
    QX_TARGET_WORD_SIDE = 2,   // 0 hostile targets, 1 friendly ones (the actor included)
    QX_TARGET_WORD_SIZE = 5,   // range size in tiles
};

constexpr int32_t MAX_ABILITY_LINK = 3;
constexpr int32_t QX_TP_PER_ACTION = 10;

struct QXBtlAbilityRows {
    const QXAbilityData* pAbt;
    const QXTargetData* pTarget;

    int32_t Shape() const;
    int32_t Side() const;
    int32_t Size() const;
    int32_t Value() const;
    int32_t UseTP() const;
    // The range key of the side: 3 for friendly targets, else 1.
    int32_t RangeKey() const;
    // Link 1 to 3 (-1 none).
    int32_t Link(int32_t a_nLink) const;
    bool HasApocalypse() const { return pAbt->ApocalypseAbility != -1; }
};

class QXBChr;
class ORVVector3;

// Inserts the character before the first entry strictly farther from the point than itself, so
// that equal distances keep their order of arrival.
void QXInsertByDistance(std::vector<QXBChr*>& a_rList, QXBChr* a_pChr, const ORVVector3& a_rPoint);

// The TP the walk since the character's saved move origin costs: every started action's worth of
// it is ten TP.
int32_t QXWalkCost(const QXBChr& a_rChr);

// The rows of the ability; a_pAbtExpr and a_pTargetExpr name them in the assertions.
QXBtlAbilityRows QXFindAbilityRows(int32_t a_nAbility, const char* a_pAbtExpr = "pAbt != NULL",
                                   const char* a_pTargetExpr = "pTarget != NULL");

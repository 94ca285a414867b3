// The acts of a model: per act its keys (a bone-animation reference and a sample each, plus the
// closing key the last one blends towards) and the events that fire at the keys or when the act
// starts. A model's first holder owns the bone-animation references; copies borrow them and have
// event lists of their own.
#pragma once

#include <cstdint>

#include "orvel/Models/ORVObs.h"

struct QXBoneAnimObj;
class QXGidReader;
class QXObs3Resources;

struct QXObs3Act {
    uint32_t nAct = 0;  // the number by which the act is found
    uint32_t nLength = 0;
    uint32_t framepersample = 0;  // frames per key
    uint32_t nKeys = 0;           // K; the arrays have K + 1 entries, none when K is 0
    uint32_t nWord[2] = {0, 0};
    QXBoneAnimObj** pKeyAnim = nullptr;
    uint32_t* pKeySample = nullptr;
    OBS_SEQ_COMMAND** pKeyCommand = nullptr;  // entry K is always empty
    OBS_SEQ_COMMAND* pAlwaysCommand = nullptr;
};

// Reads the act block at the reader's position: a count, then each act's header, keys and
// events. Each key takes a bone-animation reference at once. Keys whose sample lies past their
// animation and events of a key past the act's last are refused with SystemError, and then
// every reference taken is given back and nothing is left allocated.
void QXReadObs3Acts(QXGidReader& a_rIn, QXObs3Act*& a_rActs, int32_t& a_rCount, QXObs3Resources& a_rRes);
// A copy with arrays and event lists of its own, sharing the bone-animation references.
[[nodiscard]] QXObs3Act* QXCopyObs3Acts(const QXObs3Act* a_pActs, int32_t a_nCount);
// Frees the arrays and event lists; a_bRelease also gives back the bone-animation references
// (the first holder's acts only).
void QXFreeObs3Acts(QXObs3Act* a_pActs, int32_t a_nCount, QXObs3Resources* a_pRelease);

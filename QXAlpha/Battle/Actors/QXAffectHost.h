// What an effect-script player asks of the one it works for (a battle character acting, or the
// battle controller at the end of a battle): the characters of a target kind, and the list of the
// players still working for it. A host deletes the players it started before it goes itself, so
// that a player leaving the list on its way out always finds the host whole.
#pragma once

#include <cstdint>

class QXBChr;
class QXBtlAffect;

// Target kinds of effect scripts and of the controller's commands.
constexpr int32_t QXBAT_CASTER = 0;
constexpr int32_t QXBAT_ALL_TARGETS = 1;
constexpr int32_t QXBAT_NONE = 15;
constexpr int32_t QXBAT_TARGETS_BUT_FIRST = 16;

class QXAffectHost {
public:
    virtual ~QXAffectHost() = default;

    // The characters of the kind into a_ppChr, at most a_nMax of them: their number, 0 for none,
    // -1 for a kind the host cannot answer.
    virtual int32_t GetTargets(int32_t a_nKind, QXBChr** a_ppChr, int32_t a_nMax) = 0;
    // The list of players at work; a player leaves it when its script has ended.
    virtual void AddAffect(QXBtlAffect* a_pAffect) = 0;
    virtual void RemoveAffect(QXBtlAffect* a_pAffect) = 0;
    // True when the player is no longer listed.
    virtual int32_t IsAffectDone(QXBtlAffect* a_pAffect) = 0;
};

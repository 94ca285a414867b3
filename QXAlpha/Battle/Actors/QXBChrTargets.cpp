// The battle character's target kinds: how effect scripts name the characters of its command.
#include <algorithm>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Actors/QXBtlDealerLink.h"
#include "platform/pivrel/Exception.h"

namespace {

// Target kinds.
enum : int32_t {
    QXBAT_SELF = 0,
    QXBAT_ALL = 1,
    QXBAT_ONE_FIRST = 2,
    QXBAT_ONE_LAST = 9,
    QXBAT_FRIEND_FIRST = 10,
    QXBAT_FRIEND_LAST = 12,
    QXBAT_ALL_FRIENDS = 13,
    QXBAT_SELF_AND_FRIENDS = 14,
    QXBAT_ALL_BUT_FIRST = 16,
};

// Serials past the table cannot name an actor.
int32_t TableCount(int32_t a_nCount)
{
    // The limit works from above only, so a negative count passes through unchanged and the
    // callers' comparisons treat it as no entries.
    return std::min(a_nCount, QX_BTL_MAX_ACTOR);
}

}  // namespace

// Resolves a kind into pointers by looking up the serials of this character's own command copy
// through the dealer link. The result is the number of entries written, 0 for QXBAT_NONE, and -1
// when the kind cannot be served.
int32_t QXBChr::GetTargets(int32_t a_nKind, QXBChr** a_ppChr, int32_t a_nChr)
{
    QXBtlDealerLink* pDealer = GetLink();
    ASSERT(pDealer != NULL);
    const QXCommandWorkInfo& cmd = m_CommandWorkInfo;
    // One named character: written only when there is room for it.
    auto One = [&](int32_t a_nSerial) {
        if (a_nChr < 1)
            return -1;
        a_ppChr[0] = pDealer->FindActor(a_nSerial);
        if (a_ppChr[0] == nullptr)
            RaiseAssertionFailedException("a_ppChr[ 0 ] != NULL", __FILE__, __LINE__);
        return 1;
    };
    auto Put = [&](int32_t a_nAt, int32_t a_nSerial) {
        a_ppChr[a_nAt] = pDealer->FindActor(a_nSerial);
        if (a_ppChr[a_nAt] == nullptr)
            RaiseAssertionFailedException("a_ppChr[ i ] != NULL", __FILE__, __LINE__);
    };

    if (a_nKind == QXBAT_SELF) {
        if (a_nChr < 1)
            return -1;
        a_ppChr[0] = this;
        return 1;
    }
    if (a_nKind == QXBAT_ALL) {
        ASSERT(m_CommandWorkInfo.nTarget > 0);
        // Targets beyond the caller's room are dropped silently: five targets with room for three
        // give the first three and return 3.
        const int32_t n = std::min(TableCount(cmd.nTarget), a_nChr);
        for (int32_t i = 0; i < n; ++i)
            Put(i, cmd.Target[i]);
        return std::max(n, 0);
    }
    if (a_nKind >= QXBAT_ONE_FIRST && a_nKind <= QXBAT_ONE_LAST) {
        ASSERT(m_CommandWorkInfo.nTarget > 0);
        const int32_t nNum = a_nKind - QXBAT_ONE_FIRST;
        ASSERT(nNum >= 0);
        // Kind 5 asks for index 3, so it needs a command with at least four targets.
        if (nNum >= TableCount(cmd.nTarget))
            return -1;
        return One(cmd.Target[nNum]);
    }
    if (a_nKind >= QXBAT_FRIEND_FIRST && a_nKind <= QXBAT_SELF_AND_FRIENDS)
        ASSERT(m_CommandWorkInfo.nFriendly >= 0);
    const int32_t nFriendly = TableCount(cmd.nFriendly);
    if (a_nKind >= QXBAT_FRIEND_FIRST && a_nKind <= QXBAT_FRIEND_LAST) {
        const int32_t nNum = a_nKind - QXBAT_FRIEND_FIRST;
        ASSERT(nNum >= 0);
        if (nNum >= nFriendly)
            return -1;
        return One(cmd.Friendly[nNum]);
    }
    if (a_nKind == QXBAT_ALL_FRIENDS) {
        // All friends or nothing: three friends with room for two return -1 and write nothing,
        // unlike QXBAT_ALL, which cuts the list.
        if (nFriendly == 0 || a_nChr < nFriendly)
            return -1;
        for (int32_t i = 0; i < nFriendly; ++i)
            Put(i, cmd.Friendly[i]);
        return nFriendly;
    }
    if (a_nKind == QXBAT_SELF_AND_FRIENDS) {
        ASSERT(a_nChr > 0);
        // A character without friends gets -1 here, not a list of itself alone.
        if (nFriendly == 0)
            return -1;
        a_ppChr[0] = this;
        // One slot is already taken by the character, so room for three and five friends give
        // itself plus the two nearest, and 3 is returned.
        const int32_t n = std::min(nFriendly, a_nChr - 1);
        for (int32_t i = 0; i < n; ++i)
            Put(i + 1, cmd.Friendly[i]);
        return 1 + n;
    }
    if (a_nKind == QXBAT_NONE)
        return 0;
    if (a_nKind == QXBAT_ALL_BUT_FIRST) {
        ASSERT(m_CommandWorkInfo.nTarget > 0);
        // With a single target nobody is left after the first, which is reported as -1 and not as
        // an empty list.
        if (cmd.nTarget == 1)
            return -1;
        ASSERT(m_CommandWorkInfo.nTarget > 1);
        // Target[0] is skipped: four targets and room for two give min(3, 2) = 2 entries,
        // Target[1] and Target[2].
        const int32_t n = std::min(TableCount(cmd.nTarget) - 1, std::max(a_nChr, 0));
        for (int32_t i = 0; i < n; ++i)
            Put(i, cmd.Target[i + 1]);
        return n;
    }
    return -1;
}
